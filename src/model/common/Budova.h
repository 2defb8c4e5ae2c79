#pragma once

#include "model/base/Objekty.h"

#include <QStringList>

namespace kx {

// One building object of the construction. The calculation window fills the two lists with the
// compartments that belong to it and their rooms.
class tBudova : public tPol
{
    Q_OBJECT
public:
    tBudova(const QString& iName, tDataFile* iData, const tPrintObjects* iPrintObjects,
            std::initializer_list<IEditorPanel*> iCtrl);

    QStringList fUseky;
    QStringList fMistnosti;
};

} // namespace kx
