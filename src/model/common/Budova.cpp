/*
 * The constructor only forwards its arguments to tPol, adding the fixed identifier idBudova as the
 * second.
 */
#include "model/common/Budova.h"

namespace kx {

tBudova::tBudova(const QString& iName, tDataFile* iData, const tPrintObjects* iPrintObjects,
                 std::initializer_list<IEditorPanel*> iCtrl)
    : tPol(iName, QString::fromUtf16(idBudova), iData, iPrintObjects, iCtrl)
{
}

} // namespace kx
