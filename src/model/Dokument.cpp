/*
 * Loads a document's buildings, rooms and compartments from its data file, recalculates them and
 * writes them back without any window. NewObject picks the editor and classes for each room or
 * compartment from the standard stored in its own section, and the objects reach the lists and the
 * message log through that editor. Prepocitej works on the objects in memory, Zapis puts them into
 * the data, and SaveToFile stores that data, so results reach the disk only when called in this
 * order.
 */
#include "model/Dokument.h"
#include "model/Budova.h"
#include "model/Mistnost.h"
#include "model/Mistnost02.h"
#include "model/Mistnost04.h"
#include "model/Usek.h"
#include "model/Usek02.h"
#include "model/Usek04.h"

#include "core/DataFile.h"
#include "core/StringList.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

// Holds a reference to the document and looks the lists up at each call, so it can exist before
// they do; until then Mistnosti and Useky return null.
class tDokument::tEditor : public IVypocet
{
public:
    tEditor(tDokument& doc, int norma) : fDoc(doc), fNorma(norma) {}

    // The two editors are each other's neighbour: 2 gives 4, and 4 gives 2.
    IVypocet* Soused() override { return &fDoc.Editor(fNorma == 2 ? 4 : 2); }
    IListOwner* ListOwner() override { return &fDoc; }
    tMistnosti* Mistnosti() override { return fDoc.fMistnosti.get(); }
    tUseky* Useky() override { return fDoc.fUseky.get(); }
    QList<tPol*> Budovy() override { return fDoc.Budovy(); }
    void ShowError(const QString& text, const QString& caption) override
    {
        // With no window to show it in, the error joins the document's messages as "caption:
        // text".
        fDoc.Zpravy.append(caption + u": "_s + text);
    }

private:
    tDokument& fDoc;
    int fNorma;
};

namespace {

// A room of a family, bound to the family's editor.
template <typename T>
std::unique_ptr<tPol> NovaMistnost(const QString& name, IVypocet* editor, tDataFile* data)
{
    return tPol::Make<T>(name, data, editor->PrintList(u"PrintMistnost"_s), editor->Page(u"sxMistnost"_s), nullptr,
                         std::initializer_list<IEditorPanel*>{editor->Panel(u"sxMistnost"_s)});
}

} // namespace

tDokument::tRodina tDokument::Rodina(int mainNorma)
{
    // Families not built yet calculate with the common classes.
    (void)mainNorma;
    tRodina r;
    r.NewUsek = [mainNorma](const QString& name, IVypocet* editor, tDataFile* data) -> std::unique_ptr<tPol> {
        if (mainNorma == 2)
            return tPol::Make<tUsek02>(name, editor, data);
        if (mainNorma == 4)
            return tPol::Make<tUsek04>(name, editor, data);
        return tPol::Make<tUsek>(name, editor, data);
    };
    r.NewMistnost = [mainNorma](const QString& name, IVypocet* editor, tDataFile* data) -> std::unique_ptr<tPol> {
        if (mainNorma == 2)
            return NovaMistnost<tMistnost02>(name, editor, data);
        if (mainNorma == 4)
            return NovaMistnost<tMistnost04>(name, editor, data);
        return NovaMistnost<tMistnost>(name, editor, data);
    };
    return r;
}

// The editors are made first because the factories hand them to every room and compartment. Each
// list is stored in its member before its Read, so the editors can already return it, and rooms
// are read before compartments, whose list takes the room list.
tDokument::tDokument(std::unique_ptr<tDataFile> data)
    : fData(std::move(data)), fEditor02(std::make_unique<tEditor>(*this, 2)),
      fEditor04(std::make_unique<tEditor>(*this, 4))
{
    const QString objekt = QString::fromUtf16(cObjektSection);
    // Blank names in the stored list make no building.
    for (const QString& name : FromCommaText(fData->ReadCommaString(objekt, u"Budovy"_s, QString())))
        if (!name.trimmed().isEmpty())
            fBudovy.push_back(tPol::Make<tBudova>(name.trimmed(), fData.get(), nullptr,
                                                  std::initializer_list<IEditorPanel*>{}));
    fMistnosti = std::make_unique<tMistnosti>(
        this, this, objekt, u"Místnosti"_s, u"Místnost"_s, fData.get(),
        [this](const QString& n) { return NewObject(n, QString::fromUtf16(idMistnost), false); }, nullptr);
    fMistnosti->Read();
    fUseky = std::make_unique<tUseky>(
        this, this, fMistnosti.get(), objekt, u"Úseky"_s, u"Úsek"_s, fData.get(),
        [this](const QString& n) { return NewObject(n, QString::fromUtf16(idUsek), true); }, nullptr);
    fUseky->Read();
}

tDokument::~tDokument()
{
    // Compartments refer to rooms: they go first.
    fUseky.reset();
    fMistnosti.reset();
}

std::unique_ptr<tDokument> tDokument::Open(const QString& fileName)
{
    return std::make_unique<tDokument>(tDataFile::CreateFromFile(fileName));
}

std::unique_ptr<tPol> tDokument::NewObject(const QString& name, const QString& id, bool usek)
{
    // The object's own section says which family makes it; a new object falls to ČSN 73 0802.
    int norma = fData->ReadInteger(id + u'\\' + name + u'\\', u"Norma"_s, 2);
    // Codes above 100 count by their last digit: 342 gives 2 and 344 gives 4. Smaller codes stay
    // whole, so 42 and 45 are matched as they are, and whatever is not matched goes to the 02
    // editor.
    const int main = norma > 100 ? norma % 10 : norma;
    tEditor& editor = main == 4 || main == 42 || main == 45 ? *fEditor04 : *fEditor02;
    // The classes are chosen from the editor just picked, not from the code again, so the two
    // cannot disagree.
    const tRodina r = Rodina(&editor == fEditor04.get() ? 4 : 2);
    return usek ? r.NewUsek(name, &editor, fData.get()) : r.NewMistnost(name, &editor, fData.get());
}

QList<tPol*> tDokument::Budovy() const
{
    QList<tPol*> list;
    for (const auto& b : fBudovy)
        list.append(b.get());
    return list;
}

// Any value other than 4 gives the 02 editor.
IVypocet& tDokument::Editor(int mainNorma) const
{
    return mainNorma == 4 ? *fEditor04 : *fEditor02;
}

int tDokument::Prepocitej()
{
    int errors = 0;
    for (const tPolItem& item : fUseky->Items()) {
        if (!item.object)
            continue;
        // An error is kept with its compartment, so the loop goes on to the next one.
        try {
            item.object->Recalc();
        } catch (const ECalcError& e) {
            item.object->SetErrorStr(e.message());
        }
        // Counting asks the object rather than the catch above, so errors it recorded without
        // raising count too.
        if (!item.object->OkVypocet())
            ++errors;
    }
    for (const tPolItem& item : fMistnosti->Items()) {
        auto* room = dynamic_cast<tMistnost*>(item.object);
        // A room inside a compartment was calculated with it in the first loop; doing it here
        // again would also count its error separately.
        if (!room || room->Usek())
            continue;
        try {
            room->Vypocet();
        } catch (const ECalcError& e) {
            room->SetErrorStr(e.message());
        }
        if (!room->OkVypocet())
            ++errors;
    }
    return errors;
}

// Changes only the data in memory. The objects write their own sections first, then the two lists
// write themselves; entries without an object are skipped.
void tDokument::Zapis()
{
    for (const auto& b : fBudovy)
        b->Write();
    for (const tPolItem& item : fMistnosti->Items())
        if (item.object)
            item.object->Write();
    for (const tPolItem& item : fUseky->Items())
        if (item.object)
            item.object->Write();
    fMistnosti->Write();
    fUseky->Write();
}

void tDokument::SaveToFile(const QString& fileName)
{
    fData->SaveToFile(fileName);
}

} // namespace kx
