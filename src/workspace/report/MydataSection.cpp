/*
 * Supplies a template's repeated sections with records and evaluates the conditions that decide
 * what prints. The constructor collects the records from the model, the document data or the
 * tables, narrowed by the enclosing section and by the work objects in CalcReportSource. Open,
 * Next and eof then walk them, and SetRecNo makes the current building, compartment or room the
 * work object. Sections nested inside take their own records from it, so an outer section has to
 * stand on its record before an inner one is constructed.
 */
#include "workspace/report/MydataSection.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/table/MemTable.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "model/base/Klice.h"
#include "model/base/Seznam.h"
#include "model/common/Budova.h"
#include "model/common/Mistnost.h"
#include "model/common/Obsah.h"
#include "model/common/Otvor.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "workspace/KonstrukceTables.h"
#include "workspace/report/ReportSource.h"
#include "workspace/report/TiskRadky.h"
#include "workspace/report/ZaznamyTisku.h"

#include <QColor>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The constructor calls this in its initializer list, so a source without data throws before any
// record is built.
tDataFile& DataOf(CalcReportSource& source)
{
    if (!source.Data().data)
        KX_THROW(Exception, u"Data nejsou otevřena"_s);
    return *source.Data().data;
}

// A missing key reads as 0, which means a construction of one object.
bool VicObjektu(tDataFile& data)
{
    return data.ReadInteger(QString::fromUtf16(cObjektSection), klic::TypVypoctu.Name(), 0) == 1;
}

// The last return takes every type not tested above it, so callers filter with HasCondValue first.
ConditionValue FieldValue(const FieldDef& field, const QVariant& v)
{
    if (IsTextField(field.type))
        return ConditionValue::string(v.toString());
    if (IsIntegerField(field.type))
        return ConditionValue::integer(v.toLongLong());
    if (field.type == FieldType::Boolean)
        return ConditionValue::boolean(v.toBool());
    return ConditionValue::extended(v.toDouble());
}

bool HasCondValue(const FieldDef& field)
{
    return IsTextField(field.type) || IsIntegerField(field.type) || field.type == FieldType::Boolean
        || field.type == FieldType::Float;
}

} // namespace

tMydataSection::tMydataSection(const QString& aDefine, CalcReportSource& aMainVyp, tMydataSection* Owner)
    : fMainVyp(aMainVyp), fOwner(Owner), fDef(aDefine),
      fPodminky(DataOf(aMainVyp), Owner ? &Owner->fPodminky : nullptr)
{
    // The nearest owner that is not static decides what the records are narrowed to. For a room
    // section inside a static one inside a compartment section, fOpakV becomes toUsek. This has to
    // precede BuildRecords, which reads fOpakV and fDefV.
    for (tMydataSection* o = fOwner; o; o = o->fOwner) {
        if (o->fType == tsStatic)
            continue;
        fOpakV = o->fOpak;
        fDefV = o->fDef;
        break;
    }
    fName = fDef.Name();
    fType = fDef.TypeSection();
    fOpak = fDef.Opakovani();
    fTypO = fDef.TypOpakovani();
    if (fType == tsRepeat || fType == tsTable) {
        // Kinds above toUzavery are refused here because the switch in BuildRecords has no default
        // branch to catch them.
        if (fOpak > toUzavery)
            KX_THROW(Exception, Format(u"Neznámá sekce pro opakování \"%s\"", {fName}));
        BuildRecords();
    }
    fPodminky.SetDbKonstrukci(fMainVyp.fOptions.dbKonstrukci);
    // The callback receives the caption first, while showError takes the text first.
    fPodminky.SetOnError([this](const QString& caption, const QString& text) {
        if (fMainVyp.fHooks.showError)
            fMainVyp.fHooks.showError(text, caption);
    });
    // Counted last: when the constructor throws, the destructor does not run, and the count stays
    // balanced.
    ++fMainVyp.fOpenSections;
}

tMydataSection::~tMydataSection()
{
    --fMainVyp.fOpenSections;
}

// --- Records ---

void tMydataSection::ListUseky(QList<tPol*>& out) const
{
    // The compartments of the work building: of a construction of one object, all of them.
    tUseky* useky = fMainVyp.fData.useky;
    if (!useky)
        return;
    const bool several = VicObjektu(*fMainVyp.fData.data);
    for (const tPolItem& item : useky->Items()) {
        auto* usek = dynamic_cast<tUsek*>(item.object);
        if (!usek)
            continue;
        // The filter needs both a work building and several objects; with either one absent each
        // compartment passes.
        if (fMainVyp.workBudova && several && usek->Budova() != fMainVyp.workBudova)
            continue;
        out.append(usek);
    }
}

// With byBuilding the owner is only tested for null, and the compartments come from ListUseky,
// which goes by workBudova. Otherwise the owner is itself the compartment.
void tMydataSection::RoomsOf(tPol* owner, bool byBuilding, QList<tPol*>& out) const
{
    if (!owner)
        return;
    QList<tPol*> useky;
    if (byBuilding)
        ListUseky(useky);
    else
        useky.append(owner);
    for (tPol* p : useky)
        if (auto* usek = dynamic_cast<tUsek*>(p))
            for (const tPolItem& room : usek->MojeMistnosti())
                if (room.object)
                    out.append(room.object);
}

// Under any other enclosing kind the list stays empty, and the section then has no records.
void tMydataSection::AddRooms(QList<tPol*>& rooms)
{
    switch (fOpakV) {
    case toBudova:
        RoomsOf(fMainVyp.workBudova, true, rooms);
        break;
    case toUsek:
        RoomsOf(fMainVyp.workUsek, false, rooms);
        break;
    case toMistnost:
        if (fMainVyp.workMistnost)
            rooms.append(fMainVyp.workMistnost);
        break;
    default:
        break;
    }
}

void tMydataSection::TableRows(bool uzavery)
{
    tKonstrukceTables* tables = fMainVyp.fData.tabulky;
    if (!tables)
        return;
    fDataSet = uzavery ? &tables->tbUzavery : &tables->tbKonstrukce;
    // The rows are chosen by comparing their fields here; the window's table, its filter and
    // its cursor stay as they are.
    tVyberRadku vyber;
    // Set when the enclosing section asks for a compartment or building but none is current. The
    // section then has no rows, instead of the rows of the whole table.
    bool none = false;
    if (fDefV) {
        if (fOpakV == toUsek) {
            vyber.kde = tVyberRadku::useku;
            none = !fMainVyp.workUsek;
            if (!none)
                vyber.guid = fMainVyp.workUsek->ReadGUID();
        } else if (VicObjektu(*fMainVyp.fData.data)) {
            vyber.kde = tVyberRadku::objektu;
            none = !fMainVyp.workBudova;
            if (!none)
                vyber.guid = fMainVyp.workBudova->ReadGUID();
        }
    }
    if (none)
        return;
    const int pu = fDataSet->fieldIndex(u"PU");
    const int objekt = fDataSet->fieldIndex(u"Objekt");
    for (int record : fDataSet->orderedRecords(false)) {
        // A column the table lacks compares as an empty string.
        const QString PU = pu >= 0 ? fDataSet->storedValue(record, pu).toString() : QString();
        const QString Objekt = objekt >= 0 ? fDataSet->storedValue(record, objekt).toString() : QString();
        if (vyber.Vybran(PU, Objekt)) {
            tZaznam z;
            z.row = record;
            fZaznamy.push_back(z);
        }
    }
}

// The records are fixed at construction; moving the work objects afterwards does not change them.
// Kinds that need a current object end up empty when there is none.
void tMydataSection::BuildRecords()
{
    fHasRecords = true;
    tReportData& d = fMainVyp.fData;
    auto addPol = [this](tPol* p, const QString& caption) {
        tZaznam z;
        z.pol = p;
        z.caption = caption.isEmpty() && p ? p->Name : caption;
        fZaznamy.push_back(z);
    };
    switch (fOpak) {
    case toObjekt:
        // Open then counts 0 records, so eof() holds at once.
        fHasRecords = false;
        break;
    case toBudova: {
        const QList<tPol*> all = d.budovy ? d.budovy() : QList<tPol*>{};
        const bool several = VicObjektu(*d.data);
        const QList<tPol*> budovy = BudovyKTisku(all, several);
        // The message has been shown by the time EAbort leaves the constructor.
        if (several && budovy.isEmpty()) {
            if (fMainVyp.fHooks.showError)
                fMainVyp.fHooks.showError(cZadnyObjektKTisku, u"Chyba"_s);
            throw EAbort();
        }
        for (tPol* b : budovy)
            addPol(b, b->Name);
        break;
    }
    case toMistnost: {
        QList<tPol*> rooms;
        if (fOpakV == toBudova)
            RoomsOf(fMainVyp.workBudova, true, rooms);
        else if (fOpakV == toUsek)
            RoomsOf(fMainVyp.workUsek, false, rooms);
        for (tPol* r : rooms)
            addPol(r, r->Name);
        break;
    }
    case toUsek: {
        // OnlyUsek is a position in the complete compartment list. When it is set, the filter by
        // building is bypassed, because a shortened list would shift the positions.
        fOnlyRec = fMainVyp.OnlyUsek;
        QList<tPol*> useky;
        if (fOnlyRec < 0 && fMainVyp.workBudova) {
            ListUseky(useky);
        } else if (d.useky) {
            // Items without an object are kept too, so that record numbers match positions in the
            // list.
            for (const tPolItem& item : d.useky->Items())
                useky.append(item.object);
        }
        for (tPol* u : useky)
            addPol(u, u ? u->Name : QString());
        break;
    }
    case toCesty:
    case toOdstupy:
    case toPHP: {
        QList<tPol*> useky;
        if (fOpakV == toBudova)
            ListUseky(useky);
        else if (fOpakV == toUsek && fMainVyp.workUsek)
            useky.append(fMainVyp.workUsek);
        for (tPol* p : useky) {
            auto* u = dynamic_cast<tUsek*>(p);
            if (!u)
                continue;
            // The section owns its rows; each record points at its row.
            auto add = [&](auto rows, auto& store, auto field) {
                // The pointer is taken before the row moves into the store; moving a unique_ptr
                // leaves the object at the same address, so the record stays valid.
                for (auto& row : rows) {
                    tZaznam z;
                    z.caption = u->Name;
                    z.*field = row.get();
                    fZaznamy.push_back(z);
                    store.push_back(std::move(row));
                }
            };
            if (fOpak == toCesty)
                add(RadkyCest(*u), fCesty, &tZaznam::cesta);
            else if (fOpak == toOdstupy)
                add(RadkyOdstupu(*u), fOdstupy, &tZaznam::odstup);
            else
                add(RadkyPHP(*u), fPHP, &tZaznam::php);
        }
        break;
    }
    // The caption is the list item's text here, and addPol falls back to the object's name when
    // that text is empty.
    case toOdvetravani:
        if (auto* u = dynamic_cast<tUsek*>(fMainVyp.workUsek))
            for (const tPolItem& item : u->VVetrani().Items())
                if (item.object)
                    addPol(item.object, item.text);
        break;
    case toObsah:
    case toOtvory: {
        QList<tPol*> rooms;
        AddRooms(rooms);
        // The items come from a comma list in the room's section of the document, one record for
        // each item. A room whose list has three items gives three records with the same caption,
        // and a room with an empty list gives none.
        const QString key = (fOpak == toObsah ? klic::PnAn : klic::Otvory).Name();
        for (tPol* room : rooms) {
            const QString list = d.data->ReadCommaString(room->Section(), key, QString());
            for (const QString& item : FromCommaText(list)) {
                tZaznam z;
                z.caption = room->Name;
                if (fOpak == toObsah) {
                    // The store holds pointers, not the objects themselves, so its growth does not
                    // invalidate what earlier records point at.
                    fObsahy.push_back(std::make_unique<tObsah>(item));
                    z.obsah = fObsahy.back().get();
                } else {
                    fOtvory.push_back(std::make_unique<tOtvor>(item));
                    z.otvor = fOtvory.back().get();
                }
                fZaznamy.push_back(z);
            }
        }
        break;
    }
    case toKonstrukce:
    case toUzavery:
        TableRows(fOpak == toUzavery);
        break;
    }
}

// Close sets the count to -1, which marks the section as not open; 0 is an open section without
// records.
void tMydataSection::check() const
{
    if (fRecCount < 0)
        KX_THROW(Exception, u"Data nejsou otevřena"_s);
}

void tMydataSection::Open()
{
    // The count has to be in place before SetRecNo, which tests eof() and Current() against it.
    fRecCount = fHasRecords ? int(fZaznamy.size()) : 0;
    fPodminky.SetPocet(fRecCount);
    SetRecNo(0);
}

void tMydataSection::First()
{
    check();
    SetRecNo(0);
}

void tMydataSection::Next()
{
    check();
    // At the end this does nothing, so a further call does not move past the end position.
    if (!eof())
        SetRecNo(fRecNo + 1);
}

void tMydataSection::Last()
{
    check();
    SetRecNo(fRecCount - 1);
}

void tMydataSection::Prev()
{
    check();
    // Unlike Next, which stops quietly at the end, stepping back from the first record is an
    // error.
    if (fRecNo <= 0)
        KX_THROW(Exception, u"Před první záznam nelze couvat"_s);
    SetRecNo(fRecNo - 1);
}

bool tMydataSection::eof() const
{
    // A compartment that is not in the list is never visited.
    if (fOnlyRec >= 0)
        return fRecNo != fOnlyRec || fRecNo >= fRecCount;
    return fRecNo >= fRecCount;
}

bool tMydataSection::bof() const
{
    check();
    return fRecNo == 0;
}

int tMydataSection::RecCount() const
{
    check();
    return fRecCount;
}

int tMydataSection::RecNo() const
{
    check();
    return fRecNo;
}

void tMydataSection::Close()
{
    // The hint appears when the walk through the compartments is over and replaces the one naming
    // the last compartment.
    if (fOpak == toUsek && fMainVyp.fHooks.hint)
        fMainVyp.fHooks.hint(u"Formátuji protokol..."_s);
    fRecCount = -1;
}

const tMydataSection::tZaznam* tMydataSection::Current() const
{
    // The record vector outlives Close, so the test against fRecCount is what makes a closed
    // section return null.
    if (fRecNo < 0 || fRecNo >= int(fZaznamy.size()) || fRecNo >= fRecCount)
        return nullptr;
    return &fZaznamy[std::size_t(fRecNo)];
}

void tMydataSection::NoteTable(int recNo)
{
    // The tables met on the way: a later row of the same table code replaces the name.
    if (!fDataSet)
        return;
    const int csn = fDataSet->fieldIndex(u"TabCSN");
    const int nazev = fDataSet->fieldIndex(u"TabNazev");
    // fNoted remembers how far the rows were read, so each row is noted once even when the section
    // is walked again.
    for (; fNoted <= recNo && fNoted < int(fZaznamy.size()); ++fNoted) {
        const int record = fZaznamy[std::size_t(fNoted)].row;
        const QString code = csn >= 0 ? fDataSet->storedValue(record, csn).toString() : QString();
        const QString name = nazev >= 0 ? fDataSet->storedValue(record, nazev).toString() : QString();
        bool found = false;
        for (auto& [c, n] : fTabItems) {
            // Codes that differ only in case share one entry, which keeps its place in the list
            // and takes the newer name.
            if (c.compare(code, Qt::CaseInsensitive) == 0) {
                n = name;
                found = true;
                break;
            }
        }
        if (!found)
            fTabItems.append({code, name});
    }
}

void tMydataSection::SetRecNo(int Value)
{
    // With fOnlyRec 2 in a list of 5, position 0 becomes 2, and Next moves to 3, where eof()
    // holds. With fOnlyRec 7 the position is 7, beyond the count, and eof() holds at once.
    fRecNo = Value == 0 && fOnlyRec >= 0 ? fOnlyRec : Value;
    // A row is noted when it is left. Of 3 rows the last has index 2 and is noted by the move to
    // position 3, which is why this stands before the return at eof.
    if (fDataSet && fRecNo > 0)
        NoteTable(fRecNo - 1);
    // At the end the work objects and the conditions keep the values of the last record visited.
    if (eof())
        return;
    PositionConditions();
    const tZaznam* z = Current();
    const auto hint = [this](const QString& text) {
        if (fMainVyp.fHooks.hint)
            fMainVyp.fHooks.hint(text);
    };
    // Only these three kinds move a work object; the others leave the enclosing section's choice
    // in place.
    switch (fOpak) {
    case toBudova:
        fMainVyp.workBudova = z ? z->pol : nullptr;
        hint(z && !z->caption.isEmpty() ? Format(u"Stavební objekt \"%s\"...", {z->caption}) : u"Stavební objekt..."_s);
        break;
    case toMistnost:
        fMainVyp.workMistnost = z ? z->pol : nullptr;
        break;
    case toUsek:
        fMainVyp.workUsek = z ? z->pol : nullptr;
        if (fOnlyRec >= 0)
            hint(Format(u"Zpracovávám úsek \"%s\"...", {z ? z->caption : QString()}));
        else
            hint(Format(u"Zpracovávám %d. úsek z %d (\"%s\")...", {fRecNo + 1, fRecCount, z ? z->caption : QString()}));
        break;
    default:
        break;
    }
    if (fMainVyp.fHooks.processMessages)
        fMainVyp.fHooks.processMessages();
}

// Brings the condition variables in line with the current record. The record kind is told by which
// pointer is set, and a table row, which has none, is recognised by its row number.
void tMydataSection::PositionConditions()
{
    const tZaznam* z = Current();
    if (!z) {
        fPodminky.ZadnyZaznam();
    } else if (z->pol) {
        fPodminky.Objekt(*z->pol);
    } else if (z->cesta) {
        fPodminky.Cesta(*z->cesta);
    } else if (z->odstup) {
        fPodminky.Odstup(*z->odstup);
    } else if (z->php) {
        // These three kinds hand over only their list of names, with no object to take values
        // from.
        fPodminky.JenJmena(mainvyp::tPHP::NamesList());
    } else if (z->otvor) {
        fPodminky.JenJmena(tOtvor::NamesList());
    } else if (z->obsah) {
        fPodminky.JenJmena(tObsah::NamesList());
    } else if (fDataSet && z->row >= 0) {
        QList<std::pair<QString, ConditionValue>> fields;
        for (int f = 0; f < fDataSet->fieldCount(); ++f) {
            const FieldDef& field = fDataSet->field(f);
            // Fields of other types are left out, so a condition cannot refer to them.
            if (HasCondValue(field))
                fields.append({field.name, FieldValue(field, fDataSet->storedValue(z->row, f))});
        }
        fPodminky.Radek(std::move(fields));
    } else {
        fPodminky.ZadnyZaznam();
    }
}

bool tMydataSection::print()
{
    const tZaznam* z = Current();
    if (z && dynamic_cast<tBudova*>(z->pol)) {
        // A building without compartments has nothing to print.
        tPol* saved = fMainVyp.workBudova;
        // ListUseky filters by the work building, so the record's building is put there for the
        // count and the previous one is restored afterwards. The section's own condition script is
        // not run for a building record.
        fMainVyp.workBudova = z->pol;
        QList<tPol*> useky;
        ListUseky(useky);
        fMainVyp.workBudova = saved;
        return !useky.isEmpty();
    }
    return fPodminky.RunScript(fDef.PodminkaRec(), fName);
}

bool tMydataSection::PrintSection(const QString& aDefine)
{
    // Decides for a nested section, before it is opened, whether it prints. Kinds up to toBudova
    // skip the count of records and depend on their condition alone.
    const tDefineKX def(aDefine);
    const tTypeSection type = def.TypeSection();
    if ((type == tsRepeat || type == tsTable) && def.Opakovani() > toBudova) {
        // Counting is enough: opening would move the work objects of the enclosing record.
        tMydataSection temp(aDefine, fMainVyp, this);
        // The count is set by hand because Open would call SetRecNo. The temporary section has
        // this one as owner, so it is narrowed just as the real one would be.
        temp.fRecCount = temp.fHasRecords ? int(temp.fZaznamy.size()) : 0;
        if (temp.fRecCount == 0)
            return false;
    }
    // The condition runs against this section's current record, since the nested section has no
    // position yet.
    if (!def.Podminka().isEmpty())
        return fPodminky.RunScript(def.Podminka(), def.Name());
    return true;
}

bool tMydataSection::BreakMergeRaw()
{
    const tZaznam* z = Current();
    // A sum row does not break the merge, whatever its own flag says.
    return z && z->cesta && !z->cesta->Suma() && z->cesta->BreakMerge();
}

void tMydataSection::FormatCell(tTableCellRef& cell)
{
    const tZaznam* z = Current();
    // Sum rows get a grey background; cells of other records are left as they came.
    if (z && z->cesta && z->cesta->Suma())
        cell.background = QColor(192, 192, 192);
}

} // namespace kx
