#pragma once

#include "model/base/WindowInterfaces.h"
#include "model/document/Dokument.h"

#include <QString>

namespace kx {

// The headless document's editor of one family: what the objects ask of their editor window,
// answered from the document (its lists, buildings and messages) without a window.
class tDokument::tEditor : public IVypocet
{
public:
    tEditor(tDokument& doc, int norma) : fDoc(doc), fNorma(norma) {}

    IVypocet* Soused() override { return &fDoc.Editor(fNorma == 2 ? 4 : 2); }
    IListOwner* ListOwner() override { return &fDoc; }
    tMistnosti* Mistnosti() override { return fDoc.fMistnosti.get(); }
    tUseky* Useky() override { return fDoc.fUseky.get(); }
    QList<tPol*> Budovy() override { return fDoc.Budovy(); }
    bool VicObjektu() override { return fDoc.VicObjektu(); }
    bool CopyMistnosti() override { return true; }
    void Modified() override { fDoc.fModified = true; }
    void ShowError(const QString& text, const QString& caption) override;

private:
    tDokument& fDoc;
    int fNorma;
};

} // namespace kx
