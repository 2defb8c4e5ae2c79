/*
 * Holds text as named sections of lines, where a line of the form name=value serves as a key, plus
 * a separate options block. Non-empty text, packed bytes and files all end up in ReadLines, which
 * rebuilds the sections; saving goes back through SaveTo, which flattens them to lines that
 * SaveToStream encodes and, without dmText, packs. Key writes go through WriteString and SetKey
 * and then Changed, which sets fChange, renews the edit stamp and calls OnChange. Section lookups
 * share fIndex, the position last found or inserted, so code that moves or removes sections must
 * reset it.
 */
#include "database/DataFile.h"

#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"
#include "core/text/Encodings.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx::vendral {

namespace {

// Key under which edit stamps sit among ordinary lines: "|E|=..." covers a whole section or the
// options, "|E|.name=..." a single key. It is part of the saved data, so with another value the
// stamps in existing files would no longer be found.
const QString cSectionStamp = u"|E|"_s;

// A line without "=" counts as being all name.
QString NameOf(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.left(eq);
}

bool LessText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

void SortLines(QStringList& lines)
{
    std::stable_sort(lines.begin(), lines.end(), LessText);
}

// Needs lines already ordered by LessText, since upper_bound does a binary search. A line equal to
// existing ones, ignoring case, goes after them, the same order a stable sort would give.
void InsertSorted(QStringList& lines, const QString& line)
{
    lines.insert(std::upper_bound(lines.begin(), lines.end(), line, LessText), line);
}

QString StripBrackets(QString name)
{
    while (name.startsWith(u'['))
        name.remove(0, 1);
    while (name.endsWith(u']'))
        name.chop(1);
    return name;
}

// A packed file date-time: the date in the high word, the time (two-second steps) in the low one.
std::int32_t PackedDateTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    // Seven bits of year since 1980, four of month, five of day; earlier years are stored as 1980.
    // 6 May 2024 gives 44 << 9 | 5 << 5 | 6 = 22694.
    const std::uint32_t date = std::uint32_t(std::max(0, d.year() - 1980) << 9 | d.month() << 5 | d.day());
    // 13:45:30 gives 13 << 11 | 45 << 5 | 15 = 28079; an odd second is rounded down.
    const std::uint32_t time = std::uint32_t(h.hour() << 11 | h.minute() << 5 | h.second() / 2);
    // With the date 22694 and the time 28079 this is 1487302063. From 2044 on the year sets the
    // top bit and the result is negative, so a stamp must not be tested with "> 0".
    return std::int32_t(date << 16 | time);
}

QDateTime UnpackDateTime(std::int32_t packed)
{
    // Goes through unsigned so that a negative stamp shifts in zeros rather than sign bits.
    const auto v = std::uint32_t(packed);
    const std::uint32_t date = v >> 16, time = v & 0xFFFF;
    return QDateTime(QDate(int(date >> 9) + 1980, int(date >> 5 & 15), int(date & 31)),
                     QTime(int(time >> 11), int(time >> 5 & 63), int(time & 31) * 2));
}

// Low byte first whatever the machine's byte order, so 0x41544144 yields the bytes D, A, T, A at
// the start of a packed file.
QByteArray IdBytes(std::uint32_t id)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(id >> (8 * i) & 0xFF);
    return b;
}

QStringList TextLines(const QByteArray& bytes)
{
    return FromLinesText(DecodeAnsiText(bytes));
}

} // namespace

tDataFile::tDataFile(int mode) : fMode(mode) {}

// Virtual calls made from here reach tDataFile's own FreeData, not an override. A derived class
// whose FreeData releases something must call Clear in its own destructor.
tDataFile::~tDataFile()
{
    Clear();
}

// The Create functions build a plain tDataFile. A derived class with its own PackID, OptionsID or
// FreeData has to be constructed directly and then filled with one of the Read methods.
std::unique_ptr<tDataFile> tDataFile::CreateFrom(const QStringList& lines, int mode)
{
    auto f = std::make_unique<tDataFile>(mode);
    f->ReadLines(lines);
    return f;
}

std::unique_ptr<tDataFile> tDataFile::CreateFromText(const QString& text, int mode)
{
    return CreateFrom(FromLinesText(text), mode);
}

std::unique_ptr<tDataFile> tDataFile::CreateFromCommaText(const QString& text, int mode)
{
    return CreateFrom(FromCommaText(text), mode);
}

std::unique_ptr<tDataFile> tDataFile::CreateFromStream(const QByteArray& stream, int mode)
{
    auto f = std::make_unique<tDataFile>(mode);
    f->ReadStream(stream);
    return f;
}

std::unique_ptr<tDataFile> tDataFile::CreateFromFile(const QString& fileName, int mode)
{
    auto f = std::make_unique<tDataFile>(mode);
    f->ReadFile(fileName);
    return f;
}

void tDataFile::ReadLines(const QStringList& lines)
{
    Clear();
    const int saved = fMode;
    // InsertSection calls Changed for each header; with stamping left on, loading would write a
    // fresh stamp into the options.
    fMode &= ~dmAutoSign;
    // Runs on an exception too. Loading has set fChange through Clear and InsertSection, but a
    // store that has just been read counts as unchanged.
    auto restore = qScopeGuard([&] {
        fMode = saved;
        fChange = false;
    });
    // Taken from saved because the bit has just been cleared in fMode.
    const bool stamps = (saved & dmAutoSign) != 0;
    const QString options = OptionsID();
    // Points into the current block. It stays valid while more sections are added because each
    // Section is a separate heap object; only the pointers to them move when the vector grows.
    QStringList* target = nullptr;
    for (QString line : lines) {
        if (stamps)
            line.replace(u"_Auto_Time_Stamp_"_s, cSectionStamp);
        const QString t = line.trimmed();
        // A header is a line whose first "]" is its last character after trimming: "  [abc] " is
        // one, "[a]=1" is not. Other lines are stored untrimmed.
        if (t.startsWith(u'[') && t.indexOf(u']') == t.size() - 1) {
            if (t.contains(options))
                target = &fOptions;
            else
                target = &fSections[size_t(InsertSection(t.mid(1, t.size() - 2)))]->lines;
            continue;
        }
        if (!target)
            continue;  // before the first header
        if (t.isEmpty() && !(fMode & dmBlankLines))
            continue;
        // The options keep their order from the text even in sorted mode, as SetOption also treats
        // them as unsorted.
        if (fMode & dmSorted && target != &fOptions)
            InsertSorted(*target, line);
        else
            target->append(line);
    }
}

QByteArray tDataFile::Pack(const QByteArray& text, const QString& fileName) const
{
    if (fMode & dmTempFile && !fileName.isEmpty()) {
        const QString tmp = fileName + u".tmp"_s;
        WriteFileAtomic(tmp, text);
        // Set up only after the write has succeeded, and run after the return value has been
        // built, so the temporary file is removed even if reading or compressing throws.
        auto remove = qScopeGuard([&] { QFile::remove(tmp); });
        return ZCompress(ReadFileBytes(tmp));
    }
    return ZCompress(text);
}

// The reverse of Pack; expects the data without the four identifying bytes, which ReadStream cuts
// off.
QByteArray tDataFile::Unpack(const QByteArray& packed, const QString& fileName) const
{
    if (fMode & dmTempFile && !fileName.isEmpty()) {
        const QString tmp = fileName + u".tmp"_s;
        WriteFileAtomic(tmp, ZDecompress(packed));
        auto remove = qScopeGuard([&] { QFile::remove(tmp); });
        return ReadFileBytes(tmp);
    }
    return ZDecompress(packed);
}

void tDataFile::ReadStream(const QByteArray& stream)
{
    if (stream.isEmpty()) {
        Clear();
        fChange = false;
        return;
    }
    // The form is recognised from the bytes, not from dmText, so a store reads both forms whatever
    // its mode.
    if (stream.startsWith(IdBytes(PackID())))
        ReadLines(TextLines(Unpack(stream.mid(4), MyFileName)));
    else
        ReadLines(TextLines(stream));
}

void tDataFile::ReadFile(const QString& fileName)
{
    // Set before reading because ReadStream hands it to Unpack, which derives the temporary file's
    // name from it.
    MyFileName = fileName;
    // A missing file is not an error: the store becomes empty and unchanged, and a later save
    // creates the file.
    if (!QFileInfo::exists(fileName)) {
        Clear();
        fChange = false;
        return;
    }
    const QByteArray bytes = ReadFileBytes(fileName);
    if (bytes.isEmpty() || bytes.startsWith(IdBytes(PackID()))) {
        ReadStream(bytes);
        return;
    }
    // A byte-order mark is honoured: the text after it must begin with the first header.
    const QString text = DecodeAnsiText(bytes);
    // Stricter than ReadStream, which silently drops lines before the first header. Here even a
    // leading blank line or comment makes the file be refused.
    if (!text.startsWith(u'['))
        throw EFileError(u"Neznámý formát souboru %1."_s.arg(fileName), __FILE__, __LINE__);
    ReadLines(FromLinesText(text));
}

QString tDataFile::Name(int index) const
{
    return index >= 0 && index < Count() ? fSections[size_t(index)]->name : QString();
}

QStringList* tDataFile::GetSection(int index)
{
    return index >= 0 && index < Count() ? &fSections[size_t(index)]->lines : nullptr;
}

const QStringList* tDataFile::GetSection(int index) const
{
    return index >= 0 && index < Count() ? &fSections[size_t(index)]->lines : nullptr;
}

// Tries the section found last, by exact name, before searching the list without regard to case.
// Since it stores the hit in fIndex, even const reads write to the object, and threads sharing a
// store need a lock.
int tDataFile::IndexOfSection(const QString& name) const
{
    const QString n = StripBrackets(name);
    if (fIndex >= 0 && fIndex < Count() && fSections[size_t(fIndex)]->name == n)
        return fIndex;
    for (int i = 0; i < Count(); ++i)
        if (fSections[size_t(i)]->name.compare(n, Qt::CaseInsensitive) == 0) {
            fIndex = i;
            return i;
        }
    return -1;
}

// Does not look for an existing section of that name; FindSection does that first. The name must
// already be free of brackets.
int tDataFile::InsertSection(const QString& name)
{
    auto s = std::make_unique<Section>();
    s->name = name;
    int at = Count();
    if (fMode & dmSorted) {
        at = 0;
        // Steps past equal names too, so a new section lands behind its namesakes.
        while (at < Count() && !LessText(name, fSections[size_t(at)]->name))
            ++at;
    }
    fSections.insert(fSections.begin() + at, std::move(s));
    fIndex = at;
    Changed(-1);
    return at;
}

// The reference survives the adding of other sections but not the deletion of this one. Creating a
// section already reports a change, before the caller has put anything into it.
QStringList& tDataFile::FindSection(const QString& name)
{
    int i = IndexOfSection(name);
    if (i < 0)
        i = InsertSection(StripBrackets(name));
    return fSections[size_t(i)]->lines;
}

void tDataFile::SectionChanged(const QString& name)
{
    const int i = IndexOfSection(name);
    if (i >= 0)
        Changed(i);
}

// Takes a section index, or -1 when the section list or the options are concerned; the stamp then
// goes into the options. OnChange is called even when no stamp is written.
void tDataFile::Changed(int section)
{
    fChange = true;
    if (fMode & dmAutoSign && fSignOff == 0) {
        ++fSignOff;
        auto resume = qScopeGuard([&] { --fSignOff; });
        const QString line = cSectionStamp + u'=' + NewStamp();
        QStringList& lines = section < 0 ? fOptions : fSections[size_t(section)]->lines;
        // In sorted mode the old stamp lines are removed and the new one inserted at its place,
        // because its text, and so its position, changes with the time.
        if (fMode & dmSorted && section >= 0) {
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [](const QString& l) { return NameOf(l) == cSectionStamp; }),
                        lines.end());
            InsertSorted(lines, line);
        } else {
            SetKey(lines, cSectionStamp, NewStamp(), false);
        }
    }
    if (OnChange)
        OnChange();
}

void tDataFile::DeleteSection(const QString& name)
{
    const QString n = StripBrackets(name);
    bool any = false;
    // Goes backwards so that erasing does not shift the indexes still to be visited; every section
    // of that name is removed.
    for (int i = Count() - 1; i >= 0; --i)
        if (fSections[size_t(i)]->name.compare(n, Qt::CaseInsensitive) == 0) {
            FreeData(fSections[size_t(i)]->lines);
            fSections.erase(fSections.begin() + i);
            any = true;
        }
    if (any) {
        fIndex = -1;
        Changed(-1);
    }
}

void tDataFile::RenameSection(const QString& oldName, const QString& newName)
{
    // Compared with regard to case, so a rename that changes only the case is carried out.
    if (oldName == newName)
        return;
    const int i = IndexOfSection(oldName);
    if (i < 0)
        return;
    // Taken out of the list before the new place is searched, so that it is not compared with
    // itself. Its lines stay at the same address, but FreeData is not called.
    auto s = std::move(fSections[size_t(i)]);
    fSections.erase(fSections.begin() + i);
    s->name = StripBrackets(newName);
    int at = i;
    if (fMode & dmSorted) {
        at = 0;
        while (at < Count() && !LessText(s->name, fSections[size_t(at)]->name))
            ++at;
    }
    fSections.insert(fSections.begin() + at, std::move(s));
    fIndex = -1;
    Changed(-1);
}

void tDataFile::CopySection(const QString& source, const QString& target)
{
    if (source.compare(target, Qt::CaseInsensitive) == 0)
        return;
    const int s = IndexOfSection(source);
    // Copied before FindSection, which may insert the target and shift the index s. A missing
    // source leaves the target existing but empty.
    const QStringList lines = s >= 0 ? fSections[size_t(s)]->lines : QStringList();
    FindSection(target) = lines;
    SectionChanged(target);
}

void tDataFile::DeleteBlank()
{
    bool any = false;
    for (int i = Count() - 1; i >= 0; --i)
        if (fSections[size_t(i)]->lines.isEmpty()) {
            FreeData(fSections[size_t(i)]->lines);
            fSections.erase(fSections.begin() + i);
            any = true;
        }
    if (any) {
        fIndex = -1;
        Changed(-1);
    }
}

// Sets fChange only if there was something to remove, and neither stamps nor calls OnChange;
// callers report the change themselves where it matters.
void tDataFile::Clear()
{
    for (auto& s : fSections)
        FreeData(s->lines);
    const bool had = !fSections.empty() || !fOptions.isEmpty();
    fSections.clear();
    fOptions.clear();
    fIndex = -1;
    if (had)
        fChange = true;
}

// Orders sections and their lines, stamps and comments included, once and in any mode; the options
// are left as they are.
void tDataFile::SortAll()
{
    std::stable_sort(fSections.begin(), fSections.end(),
                     [](const auto& a, const auto& b) { return LessText(a->name, b->name); });
    for (auto& s : fSections)
        SortLines(s->lines);
    fIndex = -1;
    Changed(-1);
}

// The whole line must match, including case, unlike names and values in the two searches below.
int tDataFile::FindSectionOfLine(const QString& line, int start) const
{
    for (int i = std::max(0, start); i < Count(); ++i)
        if (fSections[size_t(i)]->lines.contains(line))
            return i;
    return -1;
}

int tDataFile::FindSectionOfName(const QString& name, int start) const
{
    for (int i = std::max(0, start); i < Count(); ++i)
        if (KeyLine(fSections[size_t(i)]->lines, name) >= 0)
            return i;
    return -1;
}

int tDataFile::FindSectionOfValue(const QString& value, int start) const
{
    for (int i = std::max(0, start); i < Count(); ++i)
        for (const QString& l : fSections[size_t(i)]->lines) {
            const qsizetype eq = l.indexOf(u'=');
            if (eq >= 0 && l.mid(eq + 1).compare(value, Qt::CaseInsensitive) == 0)
                return i;
        }
    return -1;
}

// Only lines with "=" can be keys, and the name is everything before the first one, untrimmed: "a
// =1" is not found as "a". With repeated names the first line counts.
int tDataFile::KeyLine(const QStringList& lines, const QString& name) const
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString& l = lines[i];
        const qsizetype eq = l.indexOf(u'=');
        if (eq >= 0 && QStringView(l).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString tDataFile::KeyValue(const QStringList& lines, const QString& name, bool* found) const
{
    const int i = KeyLine(lines, name);
    *found = i >= 0;
    return i >= 0 ? lines[i].mid(lines[i].indexOf(u'=') + 1) : QString();
}

// Stores one key without calling Changed, so callers report the change. An empty value deletes the
// key rather than storing "name=".
void tDataFile::SetKey(QStringList& lines, const QString& name, const QString& value, bool sorted)
{
    // The old line is removed and the new one inserted, since lines are ordered by their whole
    // text and a new value can move it.
    if (sorted) {
        const int i = KeyLine(lines, name);
        if (i >= 0)
            lines.removeAt(i);
        if (!value.isEmpty())
            InsertSorted(lines, name + u'=' + value);
        return;
    }
    int i = KeyLine(lines, name);
    if (value.isEmpty()) {
        if (i >= 0)
            lines.removeAt(i);
        return;
    }
    if (i >= 0)
        lines[i] = name + u'=' + value;
    else
        lines.append(name + u'=' + value);
    bool found = false;
    if (KeyValue(lines, name, &found) != value) {
        while ((i = KeyLine(lines, name)) >= 0)
            lines.removeAt(i);
        lines.append(name + u'=' + value);
    }
}

// The integer, bool, float and escaped writers all come through here, so an override or ReadOnly
// affects them too. The section is created even if the value is empty and only deletes a key.
void tDataFile::WriteString(const QString& section, const QString& name, const QString& value)
{
    if (ReadOnly)
        return;
    QStringList& lines = FindSection(section);
    SetKey(lines, name, value, fMode & dmSorted);
    if ((fMode & (dmAutoSign | dmKeySign)) == (dmAutoSign | dmKeySign) && fSignOff == 0) {
        ++fSignOff;
        // Written for a deletion as well, so the key's stamp then remains and shows who removed it
        // and when.
        SetKey(lines, cSectionStamp + u'.' + name, NewStamp(), fMode & dmSorted);
        --fSignOff;
    }
    // Looked up by name because only the lines, not the index, are at hand.
    Changed(IndexOfSection(section));
}

void tDataFile::WriteInteger(const QString& section, const QString& name, int value)
{
    WriteString(section, name, QString::number(value));
}

void tDataFile::WriteBool(const QString& section, const QString& name, bool value)
{
    WriteString(section, name, value ? u"1"_s : u"0"_s);
}

void tDataFile::WriteFloat(const QString& section, const QString& name, double value)
{
    WriteString(section, name, Format(u"%n", {value}));
}

void tDataFile::WriteEscString(const QString& section, const QString& name, const QString& value)
{
    WriteString(section, name, StringToEscStr(value));
}

QString tDataFile::ReadString(const QString& section, const QString& name, const QString& def) const
{
    const int s = IndexOfSection(section);
    if (s < 0)
        return def;
    bool found = false;
    const QString v = KeyValue(fSections[size_t(s)]->lines, name, &found);
    return found ? v : def;
}

// The default applies only when the section or key is missing. Presence is checked in the stored
// lines, because an empty text from ReadString could mean either a missing key or an empty value.
int tDataFile::ReadInteger(const QString& section, const QString& name, int def) const
{
    const QString v = ReadString(section, name, QString());
    const int s = IndexOfSection(section);
    if (s < 0 || KeyLine(fSections[size_t(s)]->lines, name) < 0)
        return def;
    return StrToInt(v.trimmed());
}

// Unlike ReadInteger, returns the default for text that is not a number instead of raising.
std::int64_t tDataFile::ReadInt64(const QString& section, const QString& name, std::int64_t def) const
{
    bool ok = false;
    const std::int64_t v = ReadString(section, name, QString()).trimmed().toLongLong(&ok);
    return ok ? v : def;
}

// Any non-zero number is true; text that is not a number raises as in ReadInteger.
bool tDataFile::ReadBool(const QString& section, const QString& name, bool def) const
{
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

double tDataFile::ReadFloat(const QString& section, const QString& name, double def) const
{
    QString v = ReadString(section, name, QString());
    if (v.isEmpty())
        return def;
    // WriteFloat stores "%n", whose thousands separators the number reader does not take.
    v.remove(GlobalFormatSettings().ThousandSeparator);
    v.remove(u' ');
    double value = 0;
    if (!TryStrToFloat(v, value))
        throw EConvertError(u"Chyba při převodu čísla! (%1.%2)"_s.arg(section, name), __FILE__, __LINE__);
    return value;
}

// Puts quotes around a text that does not begin with one, so that one, two comes back as "one,
// two". The default is treated the same way; an empty text stays empty.
QString tDataFile::ReadCommaString(const QString& section, const QString& name, const QString& def) const
{
    const QString v = ReadString(section, name, def);
    return !v.isEmpty() && !v.startsWith(u'"') ? u'"' + v + u'"' : v;
}

// The default is unescaped too, so it has to be passed in escaped form.
QString tDataFile::ReadEscString(const QString& section, const QString& name, const QString& def) const
{
    return EscStrToString(ReadString(section, name, def));
}

// A missing key counts as 0. The sum is returned even when ReadOnly keeps it from being stored.
int tDataFile::IncValue(const QString& section, const QString& name, int add)
{
    const int v = ReadInteger(section, name, 0) + add;
    WriteInteger(section, name, v);
    return v;
}

// Takes the complete line, such as "name=value", with its exact case, and removes the first match
// only.
void tDataFile::DeleteValue(const QString& section, const QString& line)
{
    const int s = IndexOfSection(section);
    if (s < 0)
        return;
    QStringList& lines = fSections[size_t(s)]->lines;
    const int i = int(lines.indexOf(line));
    if (i >= 0) {
        lines.removeAt(i);
        Changed(s);
    }
}

QString tDataFile::Option(const QString& name) const
{
    bool found = false;
    return KeyValue(fOptions, name, &found);
}

// An empty value removes the option. Reports the change itself instead of calling Changed, so the
// general stamp of the options is not renewed here.
void tDataFile::SetOption(const QString& name, const QString& value)
{
    SetKey(fOptions, name, value, false);
    if ((fMode & (dmAutoSign | dmKeySign)) == (dmAutoSign | dmKeySign))
        SetKey(fOptions, cSectionStamp + u'.' + name, NewStamp(), false);
    fChange = true;
    if (OnChange)
        OnChange();
}

void tDataFile::WOInteger(int name, int value)
{
    SetOption(QString::number(name), QString::number(value));
}

void tDataFile::WOString(int name, const QString& value)
{
    SetOption(QString::number(name), value);
}

void tDataFile::WOBool(int name, bool value)
{
    SetOption(QString::number(name), value ? u"1"_s : u"0"_s);
}

int tDataFile::ROInteger(int name) const
{
    bool ok = false;
    const int v = Option(QString::number(name)).trimmed().toInt(&ok);
    return ok ? v : -1;
}

QString tDataFile::ROString(int name) const
{
    return Option(QString::number(name));
}

bool tDataFile::ROBool(int name) const
{
    return Option(QString::number(name)) == u"1";
}

// Empty lines count as comments, so clearing comments removes them too. The ";" must be the very
// first character.
bool tDataFile::isComment(const QString& line) const
{
    return line.isEmpty() || line.startsWith(u';');
}

void tDataFile::ClearComentsInSection(const QString& section)
{
    const int s = IndexOfSection(section);
    if (s < 0)
        return;
    QStringList& lines = fSections[size_t(s)]->lines;
    const qsizetype before = lines.size();
    lines.erase(std::remove_if(lines.begin(), lines.end(), [this](const QString& l) { return isComment(l); }),
                lines.end());
    if (lines.size() != before)
        Changed(s);
}

void tDataFile::ClearAllComent()
{
    for (int i = 0; i < Count(); ++i)
        ClearComentsInSection(fSections[size_t(i)]->name);
}

QString tDataFile::NewStamp()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    // The two names are filled in by one arg call, so a "%" sequence in the user name is not taken
    // for a place marker.
    return u"%1\t%2\t%3"_s.arg(PackedDateTime(QDateTime::currentDateTime())).arg(user, QSysInfo::machineHostName());
}

QString tDataFile::GetSign(const QString& section, const QString& key) const
{
    return ReadString(section, key.isEmpty() ? cSectionStamp : cSectionStamp + u'.' + key, QString());
}

tSignRec tDataFile::GetSignRec(const QString& section, const QString& key, bool expand) const
{
    tSignRec rec;
    // value() returns an empty text for a missing part, so an absent stamp gives TimeStamp 0 and
    // empty names.
    const QStringList parts = GetSign(section, key).split(u'\t');
    rec.TimeStamp = parts.value(0).toInt();
    rec.Editor = parts.value(1);
    rec.EditPC = parts.value(2);
    if (expand && rec.TimeStamp != 0)
        rec.Edited = FormatDateTime(u"d.m.yyyy, h:nn", UnpackDateTime(rec.TimeStamp));
    return rec;
}

// Appends to lines without clearing them. It also resets fChange, so producing the text or stream
// marks the store as saved.
void tDataFile::SaveTo(QStringList& lines)
{
    fChange = false;
    // SaveLineFilter sees the line as stored; ChangeLine then alters only the output, not the
    // store.
    auto put = [&](const QString& line) {
        if (SaveLineFilter && !SaveLineFilter(line))
            return;
        lines.append(ChangeLine ? ChangeLine(line) : line);
    };
    if (!fOptions.isEmpty()) {
        lines.append(u'[' + OptionsID() + u']');
        for (const QString& l : fOptions)
            put(l);
    }
    for (const auto& s : fSections) {
        // Sections without a name or without lines are not written, so they are gone after a
        // reload. SaveFilter is not asked about the options.
        if (s->name.isEmpty() || s->lines.isEmpty() || (SaveFilter && !SaveFilter(s->name)))
            continue;
        lines.append(u'[' + s->name + u']');
        for (const QString& l : s->lines)
            put(l);
    }
}

QString tDataFile::SaveToText()
{
    QStringList lines;
    SaveTo(lines);
    return ToLinesText(lines);
}

QByteArray tDataFile::SaveToStream()
{
    QStringList lines;
    SaveTo(lines);
    const QByteArray text = EncodeAnsiLines(lines);
    if (fMode & dmText)
        return text;
    // The identifying bytes stay outside the compressed part, so ReadStream can recognise the form
    // before unpacking.
    return IdBytes(PackID()) + Pack(text, MyFileName);
}

void tDataFile::SaveToFile(const QString& fileName)
{
    const QString name = fileName.isEmpty() ? MyFileName : fileName;
    // Decided before MyFileName changes, and done before the write, while the old content is still
    // on disk. Saving under another name makes no backup.
    if ((fileName.isEmpty() || fileName == MyFileName) && fMode & dmBackup)
        MakeBackup(name);
    // Must come before SaveToStream, whose packing may use "<name>.tmp" beside the new target.
    MyFileName = name;
    WriteFileAtomic(name, SaveToStream());
}

// The given mode replaces all bits for this one save, e.g. dmText alone writes plain text without
// a backup. MyFileName still moves to the new name.
void tDataFile::SaveToFileEx(const QString& fileName, int mode)
{
    const int saved = fMode;
    fMode = mode;
    auto restore = qScopeGuard([&] { fMode = saved; });
    SaveToFile(fileName);
}

void tDataFile::Save()
{
    if (fChange)
        SaveToFile(MyFileName);
}

void tDataFile::MakeBackup(const QString& fileName)
{
    const QString name = fileName.isEmpty() ? MyFileName : fileName;
    const QFileInfo info(name);
    const QString ext = info.suffix();
    // Skips files that are backups themselves, have an extension shorter than two characters, or
    // do not exist.
    if (ext.startsWith(u'~') || ext.size() < 2 || !info.exists())
        return;
    // "a.b.ini" is copied to "a.b.~ini" in the same folder.
    const QString backup = info.path() + u'/' + info.completeBaseName() + u".~"_s + ext;
    WriteFileAtomic(backup, ReadFileBytes(name));
}

void tDataFile::Assign(const tDataFile& source)
{
    if (&source == this)
        return;
    Clear();
    // Copies each Section, so the two stores share no section objects. Mode, file name and
    // callbacks of the target stay its own.
    for (const auto& s : source.fSections)
        fSections.push_back(std::make_unique<Section>(*s));
    fOptions = source.fOptions;
    Changed(-1);
}

// Merges keys into this store, replacing those of the same name and keeping the others. The
// options and lines without "=" are not taken over.
void tDataFile::CopyFrom(const tDataFile& source)
{
    for (const auto& s : source.fSections)
        for (const QString& l : s->lines) {
            const qsizetype eq = l.indexOf(u'=');
            if (eq < 0)
                continue;
            const QString name = l.left(eq).trimmed();
            // The source's stamps, for sections and keys alike, are left out; the writes below
            // create new ones if this store's mode asks for them.
            if (name.startsWith(cSectionStamp))
                continue;
            // An empty source value deletes the key here.
            WriteString(s->name, name, l.mid(eq + 1).trimmed());
        }
}

} // namespace kx::vendral
