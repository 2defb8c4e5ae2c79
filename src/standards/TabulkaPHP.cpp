/*
 * Keeps a table of named entries with unit counts for types A and B, drawn from a built-in
 * resource, an optional text file and the user's settings. Adding, editing or deleting a user
 * entry leaves the table object alone and fills a changed copy. The program's current table is a
 * shared pointer swapped under a mutex, so a reader keeps its snapshot. The free functions take a
 * snapshot, ask a callback, build the copy, then save and swap it. tPHPBrowser walks the entries
 * that fit a type, and tPHPtab counts pieces by rating and takes them off.
 */
#include "standards/TabulkaPHP.h"

#include "core/app/AppIdentity.h"
#include "core/app/Exceptions.h"
#include "core/expr/CheckedInt.h"
#include "core/settings/IniMain.h"
#include "core/text/Cp1250.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

// The resources live in a static library; this keeps them linked in.
static void initPhpResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function has to stay outside kx.
    // The local static runs it once, also when several threads call.
    static const bool registered = [] {
        Q_INIT_RESOURCE(php);
        return true;
    }();
    (void)registered;
}

namespace kx {

namespace {

const QString UserSection = u"PHP"_s;

bool isComment(const QString& line)
{
    return line.startsWith(u"--") || line.startsWith(u"//");
}

int unitsOf(const QStringList& cells, int index)
{
    return index < cells.size() ? StrToIntDef(cells.at(index).trimmed(), 0) : 0;
}

// A rating such as "21A": the number without its trailing letter, 0 when it is not one.
int readRating(QString rating)
{
    // At most one trailing character is dropped: "21A" gives 21, while "21AB" leaves "21A" and
    // gives 0.
    rating = rating.trimmed();
    if (!rating.isEmpty() && !rating.back().isDigit())
        rating.chop(1);
    return StrToIntDef(rating, 0);
}

int ratingOf(const QString& text, QChar letter)
{
    const int letterPos = text.indexOf(letter);
    if (letterPos < 0)
        return 0;
    const int comma = text.indexOf(u',');
    if (comma < 0)
        return readRating(text);
    // The side of the first comma on which the letter stands picks the part: in "21A,113B" the B
    // stands after it, so "113B" is read and gives 113. The two parts may come in either order.
    return readRating(letterPos < comma ? text.left(comma) : text.mid(comma + 1));
}

} // namespace

// --- tPHP ---

tPHP::tPHP(const QString& line)
{
    if (line.isEmpty())
        return;
    const QStringList cells = line.split(u'\t');
    Nazev = cells.at(0).trimmed();
    PocetHJA = unitsOf(cells, 1);
    PocetHJB = unitsOf(cells, 2);
    if (cells.size() > 3)
        HaSchop = cells.at(3).trimmed().left(MaxHaSchop).trimmed();
}

QString tPHP::AsString() const
{
    // The cells stand in the order in which the constructor reads them, because stored user
    // entries and AddedUserPHP go through this text and back.
    return Format(u"%s\t%d\t%d\t%s", {Nazev, PocetHJA, PocetHJB, HaSchop});
}

rLinePHP tPHP::Get(tTypPozaru Typ) const
{
    rLinePHP line;
    line.Nazev = Nazev.left(10);
    switch (Typ) {
    case tpA: line.PocetHJ = PocetHJA; break;
    case tpB: line.PocetHJ = PocetHJB; break;
    // The larger count, not the sum: 6 and 10 give 10.
    case tpAB: line.PocetHJ = std::max(PocetHJA, PocetHJB); break;
    }
    line.HaSchop = HaSchop.left(MaxHaSchop);
    return line;
}

bool tPHP::MaData(tTypPozaru Typ) const
{
    switch (Typ) {
    case tpA: return PocetHJA > 0;
    case tpB: return PocetHJB > 0;
    case tpAB: return PocetHJA > 0 || PocetHJB > 0;
    }
    return false;
}

// --- tTabulkaPHP ---

tTabulkaPHP::tTabulkaPHP(const QStringList& lines)
{
    QStringList rest = lines;
    if (!rest.isEmpty()) {
        fHlava = rest.takeFirst().split(u'\t').mid(0, 4);
    }
    AddPHP(rest);
    // What the table holds now counts as built in; entries from this index on are the user's. Only
    // those are edited, deleted or saved, so nothing may be inserted before it later.
    fStartUserPHP = Count();
}

tTabulkaPHP tTabulkaPHP::CreateFromRes(const QString& resName, const QString& folder)
{
    initPhpResources();
    const QDir resources(u":/php"_s);
    // Listed rather than opened by name, as resource names are case-sensitive and resName may
    // differ in case.
    for (const QString& name : resources.entryList(QDir::Files)) {
        if (name.compare(resName, Qt::CaseInsensitive) != 0)
            continue;
        QFile file(resources.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            return CreateFromStream(file, folder);
    }
    KX_THROW(EFileError, Format(u"Nenalezen zdroj %s", {resName}));
}

tTabulkaPHP tTabulkaPHP::CreateFromStream(QIODevice& stream, const QString& folder)
{
    QStringList lines = FromLinesText(DecodeAnsiText(stream.readAll()));
    QFile extra(AddBackslash(folder) + u"PHP.txt"_s);
    // These lines join before the table is built, so their entries count as built in and are not
    // saved with the user's. Cells may be separated by semicolons here.
    if (extra.exists() && extra.open(QIODevice::ReadOnly))
        lines += FromLinesText(DecodeAnsiText(extra.readAll()).replace(u';', u'\t'));
    return tTabulkaPHP(lines);
}

void tTabulkaPHP::AddPHP(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (isComment(line))
            continue;
        tPHP entry(line);
        // A nameless entry could never be chosen, edited or deleted; a name that begins as a
        // comment (after blanks) would be skipped once stored, so it is skipped now.
        if (entry.Nazev.isEmpty() || isComment(entry.Nazev))
            continue;
        if (Count() >= MaxEntries)
            return;
        const QString asRead = entry.Nazev;
        // A repeated name gets a number in lower-case hexadecimal: a second "X" becomes "X 2", a
        // tenth "X a". Starting from asRead each time keeps the suffixes from piling up.
        for (int x = 2; IndexOf(entry.Nazev) >= 0; ++x)
            entry.Nazev = asRead + u' ' + Format(u"%x", {x}).toLower();
        fItems.emplace_back(entry.Nazev, entry);
    }
}

tTabulkaPHP tTabulkaPHP::WithUserPHP(const QStringList& storedLines) const
{
    tTabulkaPHP result = *this;
    // The old user entries are cut off first, so loading the settings again replaces them instead
    // of adding them once more under new names.
    result.fItems.resize(fStartUserPHP);
    result.AddPHP(storedLines);
    return result;
}

QStringList tTabulkaPHP::ReadUserPHP(const T_Ini& ini)
{
    QStringList lines;
    return ini.ReadStrings(UserSection, lines);
}

void tTabulkaPHP::SaveUserPHP(T_Ini& ini) const
{
    ini.WriteStrings(UserSection, UserLines());
}

QStringList tTabulkaPHP::UserLines() const
{
    QStringList lines;
    for (int i = fStartUserPHP; i < Count(); ++i)
        lines.append(fItems[i].second.AsString());
    return lines;
}

int tTabulkaPHP::IndexOf(const QString& name) const
{
    // Names compare as the string list of the original does: without regard to case.
    for (int i = 0; i < Count(); ++i)
        if (fItems[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool tTabulkaPHP::IsUserPHP(const QString& name) const
{
    // An unknown name gives -1, which is below the boundary and so counts as not the user's.
    return IndexOf(name) >= fStartUserPHP;
}

bool tTabulkaPHP::IsUnique(const QString& name, const tPHP& entry) const
{
    return name.compare(entry.Nazev, Qt::CaseInsensitive) == 0 || IndexOf(name) < 0;
}

QString tTabulkaPHP::GetPopis(int column) const
{
    return column >= 0 && column < fHlava.size() ? fHlava.at(column) : QString();
}

bool tTabulkaPHP::AddedUserPHP(const tPHP& entry, tTabulkaPHP& result) const
{
    // The limit is tested here because AddPHP drops surplus entries without a sign. On false,
    // result is left as it was.
    if (entry.Nazev.trimmed().isEmpty() || isComment(entry.Nazev.trimmed()) || Count() >= MaxEntries)
        return false;
    result = *this;
    // Going through the text gives the new entry the same trimming and cutting as a stored one. A
    // name already in use gets a suffix here, while EditedUserPHP refuses it.
    result.AddPHP({entry.AsString()});
    return true;
}

bool tTabulkaPHP::EditedUserPHP(const QString& name, const tPHP& entry, tTabulkaPHP& result) const
{
    const int index = IndexOf(name);
    if (index < fStartUserPHP || entry.Nazev.trimmed().isEmpty() || isComment(entry.Nazev.trimmed()))
        return false;
    // Finding the edited entry itself is allowed, so a name may change in its case alone.
    const int other = IndexOf(entry.Nazev);
    if (other >= 0 && other != index)
        return false;
    result = *this;
    result.fItems[index] = {entry.Nazev, entry};
    return true;
}

bool tTabulkaPHP::DeletedUserPHP(const QString& name, tTabulkaPHP& result) const
{
    const int index = IndexOf(name);
    if (index < fStartUserPHP)
        return false;
    result = *this;
    // The index lies at or after fStartUserPHP, so the boundary still holds after the erase.
    result.fItems.erase(result.fItems.begin() + index);
    return true;
}

bool tTabulkaPHP::OkHaSchop(const QString& haSchop, int& hsA, int& hsB)
{
    hsA = ratingOf(haSchop, u'A');
    hsB = ratingOf(haSchop, u'B');
    return hsA > 0 || hsB > 0;
}

// --- tPHPBrowser ---

tPHPBrowser::tPHPBrowser(std::shared_ptr<const tTabulkaPHP> table) : fTable(std::move(table)) {}

void tPHPBrowser::SetType(tTypPozaru Typ)
{
    fHasTyp = true;
    fTyp = Typ;
    fCnt = 0;
    fIdx = 0;
    if (!fTable)
        return;
    for (int i = 0; i < fTable->Count(); ++i)
        if (fTable->Item(i).MaData(Typ))
            ++fCnt;
}

rLinePHP tPHPBrowser::GetRadek()
{
    if (!fTable || !fHasTyp)
        return {};
    // Entries without data are skipped here and not in Next, so repeated calls without Next give
    // the same line.
    while (fIdx < fTable->Count() && !fTable->Item(fIdx).MaData(fTyp))
        ++fIdx;
    return fIdx < fTable->Count() ? fTable->Item(fIdx).Get(fTyp) : rLinePHP();
}

void tPHPBrowser::Next()
{
    ++fIdx;
}

bool tPHPBrowser::eof() const
{
    return fCnt == 0 || !fTable || fIdx >= fTable->Count();
}

// --- tPHPtab ---

tPHPtab::tPHPtab(const QStringList& rows)
{
    for (const QString& row : rows) {
        QString text = row;
        text.remove(u' ');
        QStringList fields = text.split(u',');
        const int count = StrToIntDef(fields.at(0), 0);
        if (count <= 0 || fields.size() < 4)
            continue;
        // The capability may itself hold commas, so the fields from the fourth on are joined
        // again: 2,x,y,"21A,113B" gives 21A,113B with the count 2.
        QString capability = fields.mid(3).join(u',');
        if (capability.startsWith(u'"'))
            capability.remove(0, 1);
        if (capability.endsWith(u'"'))
            capability.chop(1);
        // The commas at both ends make later searches match whole parts only: ",13B," is not found
        // in ",113B,".
        const QString key = u',' + capability + u',';
        auto it = std::find_if(fItems.begin(), fItems.end(), [&](const auto& item) { return item.first == key; });
        if (it == fItems.end())
            fItems.emplace_back(key, count);
        else
            it->second = AddChecked(it->second, count);
    }
    std::stable_sort(fItems.begin(), fItems.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
}

int tPHPtab::PocetPHP(const QString& haSchop) const
{
    int total = 0;
    for (const QString& alternative : haSchop.split(u',')) {
        const QString part = u',' + alternative.trimmed() + u',';
        for (const auto& [key, count] : fItems)
            if (key.contains(part))
                total = AddChecked(total, count);
    }
    return total;
}

// Each alternative is asked only for what the ones before it left open. Pieces already taken stay
// taken when the request cannot be met in full.
bool tPHPtab::VemPHP(const QString& haSchop, int Kolik)
{
    int missing = Kolik;
    for (const QString& alternative : haSchop.split(u',')) {
        if (missing <= 0)
            break;
        missing = Take(alternative.trimmed(), missing);
    }
    return missing <= 0;
}

int tPHPtab::Take(const QString& haSchop, int missing)
{
    const QString part = u',' + haSchop + u',';
    auto takeFrom = [&missing](int& count) {
        const int taken = std::min(count, missing);
        count -= taken;
        missing -= taken;
    };
    // Exact items go first, which spares the pieces with several ratings. With 2 pieces under
    // ",21A," and 3 under ",21A,113B,", a request for 4 takes 2 from each and returns 0.
    for (auto& [key, count] : fItems)
        if (key == part && count > 0)
            takeFrom(count);
    for (auto& [key, count] : fItems) {
        if (missing <= 0)
            break;
        if (count > 0 && key.contains(part))
            takeFrom(count);
    }
    return missing;
}

// --- the program's table ---

namespace {

std::mutex& tableMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers hold tableMutex while they use the reference.
std::shared_ptr<const tTabulkaPHP>& currentTable()
{
    static std::shared_ptr<const tTabulkaPHP> table;
    return table;
}

// Swaps in a changed table and stores its user entries.
void commit(const tTabulkaPHP& table)
{
    // Saved before the swap: if saving throws, the current table stays as it was.
    table.SaveUserPHP(_Ini());
    SetTabPHP(std::make_shared<const tTabulkaPHP>(table));
}

} // namespace

std::shared_ptr<const tTabulkaPHP> TabPHP()
{
    std::lock_guard lock(tableMutex());
    return currentTable();
}

void SetTabPHP(std::shared_ptr<const tTabulkaPHP> table)
{
    std::lock_guard lock(tableMutex());
    currentTable().swap(table);
    // The old snapshot goes when its last reader lets it go (outside the lock, below).
}

void InitTabPHP(const QString& folder)
{
    const QString where = folder.isEmpty() ? AppDataPath() : folder;
    SetTabPHP(std::make_shared<const tTabulkaPHP>(tTabulkaPHP::CreateFromRes(u"tabulkaphp"_s, where)));
    // The loader does nothing without a table, so one is set first. It asks for the current table
    // on each run, keeps the built-in part and replaces the user's entries.
    T_Ini::SetExtinguisherEntriesLoader([](T_Ini& ini) {
        if (const auto table = TabPHP())
            SetTabPHP(std::make_shared<const tTabulkaPHP>(table->WithUserPHP(tTabulkaPHP::ReadUserPHP(ini))));
    });
}

void FreeTabPHP()
{
    T_Ini::SetExtinguisherEntriesLoader({});
    SetTabPHP(nullptr);
}

bool AddUserPHP(const EditPHPHandler& editor)
{
    // The editor runs on this snapshot without the lock. The commit replaces the whole table, so
    // changes must come one after another, or the later one would drop the earlier.
    const auto table = TabPHP();
    if (!table)
        return false;
    tPHP entry;
    tTabulkaPHP changed;
    if (!editor(entry, *table) || !table->AddedUserPHP(entry, changed))
        return false;
    commit(changed);
    return true;
}

bool EditUserPHP(const QString& name, const EditPHPHandler& editor)
{
    const auto table = TabPHP();
    if (!table || !table->IsUserPHP(name))
        return false;
    // IsUserPHP has passed on this same snapshot, so IndexOf cannot give -1 here.
    tPHP entry = table->Item(table->IndexOf(name));
    tTabulkaPHP changed;
    if (!editor(entry, *table) || !table->EditedUserPHP(name, entry, changed))
        return false;
    commit(changed);
    return true;
}

bool DelUserPHP(const QString& name, const ConfirmHandler& confirm)
{
    const auto table = TabPHP();
    if (!table || !table->IsUserPHP(name))
        return false;
    tTabulkaPHP changed;
    if (!confirm(DelUserPHPQuestion(name)) || !table->DeletedUserPHP(name, changed))
        return false;
    commit(changed);
    return true;
}

QString DelUserPHPQuestion(const QString& name)
{
    return Format(u"Opravdu chcete vymazat \"%s\" z tabulky?", {name});
}

} // namespace kx
