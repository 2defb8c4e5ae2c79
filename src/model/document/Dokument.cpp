#include "model/document/Dokument.h"
#include "model/document/DokumentEditor.h"
#include "model/base/Klice.h"
#include "model/common/Budova.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/csn0802/Mistnost02.h"
#include "model/csn0802/Usek02.h"
#include "model/csn0804/Mistnost04.h"
#include "model/csn0804/Usek04.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "core/text/TextFile.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace kx {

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
    // Codes of other families (none yet) calculate with the common classes.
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

tDokument::tDokument(std::unique_ptr<tDataFile> data)
    : fData(std::move(data)), fEditor02(std::make_unique<tEditor>(*this, 2)),
      fEditor04(std::make_unique<tEditor>(*this, 4))
{
    ModelContext(*fData); // made here, before a worker can read it
    NajdiPoskozeni();
    const QString objekt = QString::fromUtf16(cObjektSection);
    for (const QString& name : FromCommaText(fData->ReadCommaString(objekt, klic::Budovy.Name(), QString())))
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
    // The window's lists select their current items and the objects read themselves as the
    // window's click handlers make them; a save writes those, as the window's does.
    fMistnosti->ChangePol();
    fUseky->ChangePol();
    if (auto* usek = dynamic_cast<tUsek*>(fUseky->AktUsek())) {
        VyberAktualni(usek->VCesty());
        VyberAktualni(usek->VOdstupu());
        VyberAktualni(usek->VVetrani());
    }
    UpdateBudovy();
}

namespace {

// Whether a text holds a control character (below U+0020, or U+007F), tested four units at a
// time: per 16-bit lane c below U+8000, bit 15 of (c | 0x8000) - 0x20 is clear below U+0020 and
// that of ((c ^ 0x7F) | 0x8000) - 1 for U+007F.
bool HasControl(QStringView text) noexcept
{
    constexpr std::uint64_t Ones = 0x0001000100010001ull;
    constexpr std::uint64_t Tops = 0x8000800080008000ull;
    const char16_t* u = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint64_t w;
        std::memcpy(&w, u + i, sizeof w);
        // Lanes from U+8000 on never borrow into the next and are no control characters.
        const std::uint64_t low = w & ~Tops;
        const std::uint64_t below = (low | Tops) - 0x20 * Ones;
        const std::uint64_t del = ((low ^ 0x7F * Ones) | Tops) - Ones;
        if ((~below | ~del) & ~w & Tops)
            return true;
    }
    for (; i < n; ++i)
        if (u[i] < 0x20 || u[i] == 0x7F)
            return true;
    return false;
}

} // namespace

void tDokument::NajdiPoskozeni()
{
    // Sections the lists cannot tell apart (one name twice) or cannot name (a control character in
    // the header); both stay in the document and are saved as they are, but nothing can edit them.
    QStringList& damage = Context().Poskozeni;
    fChybaVerze = ChybaVerze(*fData);
    if (!fChybaVerze.isEmpty())
        damage.append(fChybaVerze);
    NajdiPoskozeniSekci(*fData, damage);
}

void tDokument::NajdiPoskozeniSekci(tDataFile& data, QStringList& damage)
{
    // A name is reported at its second section: the document's own index knows which sections
    // repeat a name, and only those are counted.
    const std::vector<qsizetype>& shadowed = data.ShadowedSections();
    auto nextShadowed = shadowed.begin();
    absl::flat_hash_map<QStringView, int, FoldedKeyHash, FoldedKeyEqual> repeats;
    for (qsizetype i = 0; i < data.Count(); ++i) {
        const QString& name = data.SectionName(i);
        const bool control = HasControl(name);
        if (control) {
            QString shown = name;
            for (QChar& c : shown)
                if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                    c = u'?';
            damage.append(u"Záhlaví sekce „%1“ obsahuje řídicí znak."_s.arg(shown));
        }
        if (nextShadowed != shadowed.end() && *nextShadowed == i) {
            ++nextShadowed;
            if (++repeats[QStringView(name)] == 1 && !name.isEmpty())
                damage.append(u"Sekce „%1“ je v dokumentu vícekrát."_s.arg(name));
        }
    }
}

void tDokument::VyberAktualni(tSeznam& list)
{
    // The variant pages click their lists down to the items; so do we, or the lists would save
    // no selection.
    list.ChangePol();
    if (auto* v = dynamic_cast<tVarianta*>(list.AktPol()); v && v->Polozky())
        VyberAktualni(*v->Polozky());
}

tDokument::~tDokument()
{
    // Compartments refer to rooms: they go first. The rooms' data goes with the document, so they
    // forget their compartments without writing that down in sections nobody reads again.
    if (fMistnosti)
        for (const tPolItem& item : fMistnosti->Items())
            if (auto* room = dynamic_cast<tMistnost*>(item.object))
                room->ForgetUsek();
    fUseky.reset();
    fMistnosti.reset();
}

std::unique_ptr<tDokument> tDokument::Open(const QString& fileName)
{
    // The program starts a new document from a missing file; a calculation of one is a mistake.
    if (!QFileInfo(fileName).isFile())
        KX_THROW(EFileError, u"Soubor „%1“ neexistuje."_s.arg(QDir::toNativeSeparators(fileName)));
    const QByteArray bytes = ReadFileBytes(fileName);
    auto data = tDataFile::CreateFromBytes(bytes);
    // An empty or truncated file, or one of another kind, decodes to no section at all.
    if (data->Count() == 0)
        KX_THROW(EFileError, u"Soubor „%1“ není výpočtový soubor."_s.arg(QDir::toNativeSeparators(fileName)));
    if (const QString verze = ChybaVerze(*data); !verze.isEmpty())
        KX_THROW(EFileError, u"Soubor „%1“: %2 Bez okna ho nelze otevřít ani jen pro čtení."_s.arg(
                                 QDir::toNativeSeparators(fileName), verze));
    NajdiUseknuti(fileName, bytes, *data);
    return std::make_unique<tDokument>(std::move(data));
}

void tDokument::NajdiUseknuti(const QString& fileName, QByteArrayView bytes, tDataFile& data)
{
    // Every save ends the last line: a file without that end was cut off, mid-section or later.
    const bool ended = bytes.endsWith('\n') || bytes.endsWith('\r') || bytes.endsWith(QByteArrayView("\n\0", 2)) ||
                       bytes.endsWith(QByteArrayView("\r\0", 2));
    if (!ended && data.Count() > 0)
        ModelContext(data).Poskozeno(u"Soubor „%1“ je useknutý: poslední sekce „%2“ nekončí."_s.arg(
            QDir::toNativeSeparators(fileName), data.SectionName(data.Count() - 1)));
}

void tDokument::ZkontrolujSoubor(const QString& fileName, QByteArrayView bytes, tDataFile& data)
{
    if (data.Count() == 0)
        KX_THROW(EFileError, u"Soubor „%1“ není výpočtový soubor."_s.arg(QDir::toNativeSeparators(fileName)));
    NajdiUseknuti(fileName, bytes, data);
    tModelContext& context = ModelContext(data);
    QStringList found;
    NajdiPoskozeniSekci(data, found);
    for (const QString& f : found)
        context.Poskozeno(f);
}

QString tDokument::ChybaVerze(tDataFile& data)
{
    const DataSection& desktop = data.FindSection(QString::fromUtf16(cDesktopSection));
    const qsizetype at = desktop.IndexOfName(u"verze");
    // No version is a document of the first versions: it is converted.
    if (at < 0)
        return QString();
    const QString text = desktop.ValueFromIndex(at).trimmed();
    // The data file reads only a decimal integer in range; anything else reads as the default.
    const int verze = data.ReadInteger(QString::fromUtf16(cDesktopSection), klic::Verze.Name(), -1);
    if (verze >= 0 && verze <= cVerzeDokumentu)
        return QString();
    return u"Dokument má verzi „%1“, kterou tento program nezná (zná verze 0 až %2); nepočítá se ani neukládá."_s.arg(
        text, QString::number(cVerzeDokumentu));
}

std::unique_ptr<tPol> tDokument::NewObject(const QString& name, const QString& id, bool usek)
{
    // The object's own section says which family makes it; a new object falls to ČSN 73 0802. A
    // stored one without its code is damaged: it would be calculated as ČSN 73 0802 and saved
    // with the code 0, which no standard has.
    const QString section = id + u'\\' + name + u'\\';
    const bool exists = isGUID(name) && fData->SectionExists(section);
    // Read from the section once, which adds it when it is missing as any read of it would.
    const DataSection& own = fData->FindSection(section);
    const bool stored = exists && !own.IsEmpty();
    QStringView value;
    const bool has = own.Find(klic::Norma, value);
    const QString code = has ? tDataFile::StoredText(value).trimmed() : QString();
    const bool missing = stored && code.isEmpty();
    const int norma = code.isEmpty() ? nCSN730802 : tDataFile::StoredInteger(value, 0);
    static const QSet<int> known = {nCSN730802,    nCSN730804,    nCSN730833, nCSN730835,
                                    nCSN730842,    nCSN730845,    nCSN730834_02, nCSN730834_04};
    const int main = norma > 100 ? norma % 10 : norma;
    const int rodina = main == nCSN730804 || main == nCSN730842 || main == nCSN730845 ? 4 : 2;
    tEditor& editor = rodina == 4 ? *fEditor04 : *fEditor02;
    const tRodina r = Rodina(rodina);
    std::unique_ptr<tPol> p = usek ? r.NewUsek(name, &editor, fData.get()) : r.NewMistnost(name, &editor, fData.get());
    if (usek && (missing || !known.contains(norma))) {
        // Calculated as ČSN 73 0802 it would give results of a standard nobody chose.
        fNeznamaNorma.insert(p->ReadGUID().toCaseFolded());
        Context().Poskozeno(missing ? u"Úsek „%1“ nemá kód normy; nepočítá se."_s.arg(p->Name)
                                    : u"Úsek „%1“ má neznámý kód normy „%2“; nepočítá se."_s.arg(p->Name, code));
    }
    return p;
}

QList<tPol*> tDokument::Budovy() const
{
    QList<tPol*> list;
    for (const auto& b : fBudovy)
        list.append(b.get());
    return list;
}

IVypocet& tDokument::Editor(int mainNorma) const
{
    return mainNorma == 4 ? *fEditor04 : *fEditor02;
}

bool tDokument::VicObjektu() const
{
    return fData->ReadInteger(QString::fromUtf16(cObjektSection), klic::TypVypoctu.Name(), 0) == 1;
}

void tDokument::UpdateBudovy()
{
    for (const auto& b : fBudovy) {
        b->fUseky.clear();
        b->fMistnosti.clear();
    }
    if (fBudovy.empty())
        return;
    const bool several = VicObjektu();
    for (const tPolItem& item : fUseky->Items()) {
        auto* usek = dynamic_cast<tUsek*>(item.object);
        if (!usek)
            continue;
        auto* budova = fBudovy.front().get();
        if (several) {
            budova = dynamic_cast<tBudova*>(usek->Budova());
            if (!budova)
                continue;
        }
        budova->fUseky.append(usek->Name);
        for (const tPolItem& room : usek->MojeMistnosti())
            budova->fMistnosti.append(room.object ? room.object->Name : room.text);
    }
}

int tDokument::Prepocitej()
{
    fVysledky.clear();
    // Results of a version this program does not know would be written as the current version.
    if (!fChybaVerze.isEmpty())
        KX_THROW(Exception, fChybaVerze);
    int errors = 0;
    for (const tPolItem& item : fUseky->Items()) {
        tPol* usek = item.object;
        if (!usek)
            continue;
        if (fNeznamaNorma.contains(usek->ReadGUID().toCaseFolded())) {
            fVysledky.append({usek->VisibleName(), false, u"Neznámý kód normy; úsek se nepočítá."_s});
            ++errors;
            continue;
        }
        try {
            usek->Recalc();
        } catch (const ECalcError& e) {
            usek->SetErrorStr(e.message());
        }
        tVysledek v;
        v.name = usek->VisibleName();
        v.ok = usek->OkVypocet();
        v.text = usek->ErrorStr().isEmpty() ? usek->GetResult() : usek->ErrorStr();
        fVysledky.append(v);
        if (!v.ok)
            ++errors;
    }
    // Rooms of compartments were calculated with them; the others get their own error result.
    for (const tPolItem& item : fMistnosti->Items()) {
        auto* room = dynamic_cast<tMistnost*>(item.object);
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

void tDokument::Zapis()
{
    // As the window writes the model: the lists with their current objects. The other objects
    // have no editor that could have changed their inputs, and their results are in the document.
    // Buildings are not written: a building named in "Budovy" gets a new GUID at every opening, so
    // each save would leave another section behind.
    fMistnosti->Write();
    fUseky->Write();
}

void tDokument::SaveToFile(const QString& fileName)
{
    if (Poskozeny())
        KX_THROW(EFileError, u"Dokument je poškozený, neukládá se (poškození by se zapsalo jako úplný dokument):\n"_s +
                                 Poskozeni().join(u'\n'));
    Zapis();
    fData->SaveToFile(fileName);
}

} // namespace kx
