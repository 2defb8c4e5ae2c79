#include "model/base/Objekty.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/text/Encodings.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "model/base/Klice.h"
#include "model/base/ModelContext.h"
#include "model/base/ResultKeys.h"
#include "standards/Values.h"

#include <QDateTime>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QScopedValueRollback>
#include <QUuid>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace kx {

const QStringList& ObjectKindIds()
{
    static const QStringList ids = {
        QString::fromUtf16(idUsek),      QString::fromUtf16(idMistnost),   QString::fromUtf16(idBudova),
        QString::fromUtf16(idVarOdstupu), QString::fromUtf16(idVarCesty),  QString::fromUtf16(idVarVetrani),
        QString::fromUtf16(idCesta),     QString::fromUtf16(idUsekCesty),  QString::fromUtf16(idOdstup),
        QString::fromUtf16(idVetrani),   QString::fromUtf16(idPlochaKU),
    };
    return ids;
}

bool isGUID(const QString& text)
{
    // What QUuid reads from a text in braces, without its parse (every object and list entry of a
    // document is tested): "{8-4-4-4-12}" in hexadecimal digits of either case, not all zero; like
    // QUuid, nothing between the digits and the closing brace is read.
    const qsizetype n = text.size();
    const QChar* u = text.constData();
    if (n < 38 || u[0] != u'{' || u[n - 1] != u'}')
        return false;
    if (u[9] != u'-' || u[14] != u'-' || u[19] != u'-' || u[24] != u'-')
        return false;
    // The 32 digits as eight words of four units, each tested at once: per 16-bit lane, bit 7 of
    // (c + 0x50) is set from '0' on and of (c + 0x46) past '9'; of (c | 0x20) + 0x1F from 'a' on
    // and of (c | 0x20) + 0x19 past 'f' (no lane below 0x80 carries into the next).
    constexpr std::uint64_t High = 0x0080008000800080ull;
    auto hexWord = [](std::uint64_t w) {
        if ((w & 0xFF80FF80FF80FF80ull) != 0)
            return false;
        const std::uint64_t l = w | 0x0020002000200020ull;
        const std::uint64_t digit = (w + 0x0050005000500050ull) & ~(w + 0x0046004600460046ull);
        const std::uint64_t letter = (l + 0x001F001F001F001Full) & ~(l + 0x0019001900190019ull);
        return ((digit | letter) & High) == High;
    };
    std::uint64_t any = 0;
    for (const int at : {1, 5, 10, 15, 20, 25, 29, 33}) {
        std::uint64_t w;
        std::memcpy(&w, u + at, sizeof w);
        if (!hexWord(w))
            return false;
        any |= w ^ 0x0030003000300030ull;
    }
    return any != 0;
}

QString NewGUID()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool SameGUID(const QString& a, const QString& b)
{
    // Stored GUIDs are nearly always spelled alike: the plain comparison settles most.
    return a == b || a.compare(b, Qt::CaseInsensitive) == 0;
}

void tStrayEntries::Add(int before, const QString& text)
{
    const auto at = std::upper_bound(fEntries.begin(), fEntries.end(), before,
                                     [](int b, const Entry& e) { return b < e.before; });
    fEntries.insert(at, {before, text});
}

void tStrayEntries::MemberRemoved(int index)
{
    for (Entry& e : fEntries)
        if (e.before > index)
            --e.before;
}

QList<tPolItem> tStrayEntries::Merged(const QList<tPolItem>& members) const
{
    if (fEntries.isEmpty())
        return members;
    QList<tPolItem> out;
    out.reserve(members.size() + fEntries.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < members.size(); ++i) {
        for (; next < fEntries.size() && fEntries[next].before <= i; ++next)
            out.append({fEntries[next].text, nullptr});
        out.append(members[i]);
    }
    for (; next < fEntries.size(); ++next)
        out.append({fEntries[next].text, nullptr});
    return out;
}

QString ItemsAsCommaText(const QList<tPolItem>& items, const tStrayEntries& stray)
{
    const QList<tPolItem> all = stray.Merged(items);
    QStringList texts;
    texts.reserve(all.size());
    for (const tPolItem& item : all)
        texts.append(item.object ? item.object->ReadGUID() : item.text);
    return ToCommaText(texts);
}

QList<tPolItem> GUIDlist(const QList<tPolItem>* items)
{
    QList<tPolItem> out;
    if (!items)
        return out;
    for (const tPolItem& item : *items)
        out.append({item.object ? item.object->ReadGUID() : item.text, item.object});
    return out;
}

// --- tPol ---

tPol::tPol(const QString& iName, const QString& iID, tDataFile* iData, const tPrintObjects* iPrintObjects,
           std::initializer_list<IEditorPanel*> iCtrl)
    : Data(iData), ID(iID), PrintObjects(iPrintObjects)
{
    for (IEditorPanel* panel : iCtrl)
        if (panel)
            Ctrl.append(panel);
    if (isGUID(iName)) {
        fGUID = iName;
    } else {
        Name = iName.trimmed();
        fGUID = NewGUID();
    }
}

tPol::tPol() = default;
tPol::~tPol() = default;

void tPol::Init()
{
    SetVerze(GetVerze());
    WorkEx(false);
    Created();
}

tDataFile& tPol::Doc() const
{
    // An object without a document is a programming error, not a user's.
    if (!Data)
        KX_THROW(Exception, u"Objekt nemá dokument."_s);
    return *Data;
}

DataSection& tPol::OwnSection()
{
    tDataFile& d = Doc();
    // The name is mostly the very text looked up last, shared: no copy and no comparison of it.
    const bool sameName =
        (fSection.constData() == fOwnName.constData() && fSection.size() == fOwnName.size()) || fSection == fOwnName;
    if (!fOwn || fOwnData != &d || fOwnLayout != d.Layout() || !sameName) {
        fOwn = &d.FindSection(fSection);
        fOwnData = &d;
        fOwnLayout = d.Layout();
        fOwnName = fSection;
    }
    return *fOwn;
}

const QString& tPol::ReadGUID()
{
    if (fGUID.isEmpty())
        fGUID = NewGUID();
    return fGUID;
}

int VerzeDokumentu(tDataFile& data)
{
    // Every object asks while a document is opened: the section is held between the questions
    // while the document's layout stays (layout counts are unique across documents, so a held
    // section is never taken for one of another document), and the context is looked up only for
    // a version that is missing or no integer.
    static const QString desktop = QString::fromUtf16(cDesktopSection);
    thread_local const tDataFile* heldData = nullptr;
    thread_local std::uint64_t heldLayout = 0;
    thread_local DataSection* held = nullptr;
    if (heldData != &data || heldLayout != data.Layout()) {
        held = &data.FindSection(desktop);
        heldData = &data;
        heldLayout = data.Layout();
    }
    QStringView stored;
    const bool found = held->Find(klic::Verze, stored);
    constexpr int none = std::numeric_limits<int>::min();
    int verze = found ? tDataFile::StoredInteger(stored, none) : none;
    if (verze == none) {
        const int def = ModelContext(&data).PrevodVerze ? 0 : cVerzeDokumentu;
        verze = found ? tDataFile::StoredInteger(stored, def) : def;
    }
    // A negative version is damage, not an old document: it never selects the name-keyed sections.
    return verze < 0 ? cVerzeDokumentu : verze;
}

int tPol::GetVerze()
{
    if (fVerze == 0)
        fVerze = VerzeDokumentu(Doc());
    return fVerze;
}

int tPol::MainNorma() const
{
    return Norma <= 100 ? Norma : Norma % 10;
}

int tPol::NormaKontrukce() const
{
    return (Norma == 4 || Norma == 45 || Norma == 344) ? 4 : 2;
}

void tPol::SetSection(std::initializer_list<QStringView> parts)
{
    // Built in one buffer and every run of backslashes kept as one: an object is made for each
    // section of a document, so this runs as often as the document has sections.
    qsizetype n = ID.size() + 1;
    for (const QStringView part : parts)
        n += part.size() + 1;
    QString s(n, Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(s.data());
    char16_t* out = start;
    auto put = [&out](QStringView text) {
        if (!text.isEmpty())
            std::memcpy(out, text.utf16(), static_cast<std::size_t>(text.size()) * sizeof(char16_t));
        out += text.size();
    };
    put(ID);
    for (const QStringView part : parts) {
        *out++ = u'\\';
        put(part);
    }
    *out++ = u'\\';
    // The first backslash that follows another (n when none), found from backslash to backslash.
    const QStringView built(start, n);
    qsizetype k = n;
    for (qsizetype b = built.indexOf(QChar(u'\\')); b >= 0 && b + 1 < n; b = built.indexOf(QChar(u'\\'), b + 1))
        if (start[b + 1] == u'\\') {
            k = b + 1;
            break;
        }
    if (k < n) {
        for (qsizetype i = k; i < n; ++i)
            if (start[i] != u'\\' || start[k - 1] != u'\\')
                start[k++] = start[i];
        s.truncate(k);
    }
    fSection = std::move(s);
}

void tPol::SetVerze(int V)
{
    fVerze = V;
    SetSection({V >= 2 ? ReadGUID() : Name});
}

// --- Typed access ---

namespace {

// Removes the minus that asks for a value without its unit: "Tau-" and "<Tau->" read "Tau" and
// "<Tau>".
bool StripUnitRequest(QString& key)
{
    if (key.endsWith(u"->"_s)) {
        key.remove(key.size() - 2, 1);
        return true;
    }
    if (key.endsWith(u'-')) {
        key.chop(1);
        return true;
    }
    return false;
}

QString TypeWord(int type)
{
    switch (type) {
    case dtFloat: return u"(dtFloat)"_s;
    case dtInteger: return u"(dtInteger)"_s;
    case dtString: return u"(dtString)"_s;
    default: return QString();
    }
}

} // namespace

QString YesNoText(bool value, const QString& aFormat)
{
    const qsizetype bar = aFormat.indexOf(u'|');
    if (bar >= 0)
        return value ? aFormat.left(bar) : aFormat.mid(bar + 1);
    if (aFormat.contains(u"%s"_s))
        return Format(aFormat, {value ? u"ano"_s : u"ne"_s});
    return value ? u"ano"_s : u"ne"_s;
}

namespace {

// Whether ReadStr reads the key without its unit (see StripUnitRequest).
bool AsksWithoutUnit(QStringView key)
{
    return key.endsWith(u'-') || key.endsWith(u"->");
}

// A read that failed, with what was read.
[[noreturn]] void ThrowReadError(const QString& key, int type, const QString& aFormat, const QString& stored,
                                 const Exception& e)
{
    KX_THROW(Exception, Format(u"Proměnná: %s %s\rFormat: %s\rHodnota: %s\rChyba: %s",
                               {key, TypeWord(type), aFormat, stored, e.message()}));
}

} // namespace

QString tPol::ReadStrAfterValue(const QString& key)
{
    QString stored;
    try {
        // "<key>" on the stack: a key without a value is read on every recalculation.
        QVarLengthArray<char16_t, 64> result;
        result.append(u'<');
        result.append(reinterpret_cast<const char16_t*>(key.constData()), key.size());
        result.append(u'>');
        QStringView raw;
        if (OwnSection().Find(QStringView(result.constData(), result.size()), raw))
            stored = tDataFile::StoredText(raw);
    } catch (const Exception& e) {
        ThrowReadError(key, dtNone, QString(), QString(), e);
    }
    return stored.isEmpty() ? ReadValue(key, QString()) : stored;
}

QString tPol::ReadStr(const QString& iLine, const QString& aFormat)
{
    if (iLine.isEmpty())
        return QString();
    QString key = iLine;
    const bool withoutUnit = StripUnitRequest(key);
    int type = dtNone;
    QString stored;

    // One section and one look-up of the value and of its type per name tried.
    auto readOnce = [&](const QString& k) -> QString {
        const DataSection& s = OwnSection();
        QStringView raw;
        // Only a format asks for the type.
        if (aFormat.isEmpty()) {
            stored = s.Find(k, raw) ? tDataFile::StoredText(raw) : QString();
            return stored;
        }
        QStringView typeText;
        const bool found = s.FindWithType(k, raw, typeText);
        stored = found ? tDataFile::StoredText(raw) : QString();
        type = typeText.isNull() ? dtNone : tDataFile::StoredInteger(typeText, dtNone);
        if (type < dtNone || type > dtStream)
            type = dtNone;
        auto asFloat = [&](double def) { return found ? tDataFile::StoredFloat(raw, def) : def; };
        auto asInteger = [&](int def) { return found ? tDataFile::StoredInteger(raw, def) : def; };
        switch (type) {
        case dtFloat: {
            const double v = asFloat(NoneDouble);
            return v == NoneDouble ? QString() : Format(aFormat, {v});
        }
        case dtInteger: {
            const int v = asInteger(std::numeric_limits<int>::max());
            return v == std::numeric_limits<int>::max() ? QString() : Format(aFormat, {v});
        }
        case dtString:
            switch (FormatToType(aFormat)) {
            case dtFloat: return Format(aFormat, {asFloat(0)});
            case dtInteger: return Format(aFormat, {asInteger(0)});
            case dtString: return Format(aFormat, {stored});
            default: return stored;
            }
        case dtBool: return YesNoText(found && tDataFile::StoredBool(raw), aFormat);
        default: return stored;
        }
    };

    QString result;
    try {
        result = readOnce(key);
        if (result.isEmpty())
            result = readOnce(NameResult(key));
    } catch (const Exception& e) {
        ThrowReadError(key, type, aFormat, stored, e);
    }
    if (result.isEmpty())
        result = ReadValue(key, aFormat);
    if (withoutUnit) {
        const qsizetype bracket = result.lastIndexOf(u'[');
        if (bracket >= 0)
            result.truncate(bracket);
    }
    return result;
}

QString tPol::ReadValue(const QString&, const QString&)
{
    return QString();
}

namespace {

// The fast read of a float: a stored plain value; false leaves the read to ReadStr's rules.
bool StoredPlainFloat(const DataSection& s, const auto& key, double& value)
{
    QStringView stored;
    if (!s.Find(key, stored) || stored.isEmpty() || stored.startsWith(QStringView(EscMarker)))
        return false;
    value = tDataFile::StoredFloat(stored, 0.0);
    return true;
}

template <typename Key>
int StoredIntegerOr(const DataSection& s, const Key& key, int missing)
{
    QStringView stored;
    return s.Find(key, stored) ? tDataFile::StoredInteger(stored, 0) : missing;
}

// A value that is not an integer reads as false.
template <typename Key>
bool StoredBoolOr(const DataSection& s, const Key& key, bool missing)
{
    QStringView stored;
    try {
        return s.Find(key, stored) ? tDataFile::StoredBool(stored) : missing;
    } catch (const EConvertError&) {
        return false;
    }
}

// The number of a text ReadStr gave; none for a text without one (a missing value).
std::optional<double> FloatOfText(const QString& read)
{
    QString text = StripA0(read);
    if (text.isEmpty())
        return std::nullopt;
    double v = 0;
    return TryStrToFloat(text, v) ? v : 0.0;
}

} // namespace

double tPol::ReadFloat(const QString& key)
{
    return ReadFloatOr(key, 0.0);
}

double tPol::ReadFloatOr(const QString& key, double missing)
{
    // A stored value read as ReadStr reads it, without its copy: one look-up and the number.
    double v = 0;
    if (!key.endsWith(u'-') && StoredPlainFloat(OwnSection(), key, v))
        return v;
    return FloatOfText(ReadStr(key)).value_or(missing);
}

double tPol::ReadFloat(const DataKey& key)
{
    return ReadFloatOr(KeyRef(key), nullptr);
}

double tPol::ReadFloatOr(const KeyRef& key, const tKlic* schema)
{
    const QString name = QString::fromRawData(key.text.data(), key.text.size());
    QString text;
    if (key.text.endsWith(u'-')) {
        text = ReadStr(name);
    } else {
        // A key never entered is read without a second look-up of its own value.
        QStringView stored;
        if (!OwnSection().Find(key, stored))
            text = AsksWithoutUnit(key.text) ? ReadStr(name) : ReadStrAfterValue(name);
        else if (!stored.isEmpty() && !stored.startsWith(QStringView(EscMarker)))
            return tDataFile::StoredFloat(stored, 0.0);
        else
            text = ReadStr(name);
    }
    const std::optional<double> read = FloatOfText(text);
    return read ? *read : schema ? schema->ImplicFloat() : 0.0;
}

QString tPol::ReadStr(const tKlic& key)
{
    // ReadStr's first try, without hashing the name; the fall-backs are its own.
    QStringView stored;
    if (!key.Jmeno.endsWith(u'-') && OwnSection().Find(key, stored) && !stored.isEmpty()) {
        QString text = tDataFile::StoredText(stored);
        if (!text.isEmpty())
            return text;
    }
    // What ReadStr reads after its own value read as empty.
    return AsksWithoutUnit(key.Jmeno) ? ReadStr(key.Name()) : ReadStrAfterValue(key.Name());
}

int tPol::ReadInteger(const QString& key)
{
    return ReadIntegerOr(key, 0);
}

int tPol::ReadIntegerOr(const QString& key, int missing)
{
    return StoredIntegerOr(OwnSection(), QStringView(key), missing);
}

int tPol::ReadInteger(const DataKey& key)
{
    return ReadIntegerOr(KeyRef(key), 0);
}

int tPol::ReadIntegerOr(const KeyRef& key, int missing)
{
    return StoredIntegerOr(OwnSection(), key, missing);
}

bool tPol::ReadBool(const QString& key)
{
    return ReadBoolOr(key, false);
}

bool tPol::ReadBoolOr(const QString& key, bool missing)
{
    return StoredBoolOr(OwnSection(), QStringView(key), missing);
}

bool tPol::ReadBool(const DataKey& key)
{
    return ReadBoolOr(KeyRef(key), false);
}

bool tPol::ReadBoolOr(const KeyRef& key, bool missing)
{
    return StoredBoolOr(OwnSection(), key, missing);
}

// A read-only document gets no section from a write.
void tPol::WriteStr(const QString& key, const QString& value, bool CommaSeparate)
{
    if (!Doc().ReadOnly)
        Doc().WriteString(OwnSection(), Section(), key, CommaSeparate ? wsCommaSep : wsString, value);
}

void tPol::WriteStr(const DataKey& key, const QString& value, bool CommaSeparate)
{
    WriteStrAs(key, value, CommaSeparate);
}

void tPol::WriteStrAs(const KeyRef& key, const QString& value, bool CommaSeparate)
{
    if (!Doc().ReadOnly)
        Doc().WriteString(OwnSection(), Section(), key, CommaSeparate ? wsCommaSep : wsString, value);
}

void tPol::WriteFloat(const QString& key, double value)
{
    // A quantity without a value ("no limit applies", "not determined") is stored in its printed
    // form, never as the sentinel number that a reader would take for a tiny value.
    if (value == cNeniHodnota) {
        WriteStr(key, cNeniHodnotaStr);
        return;
    }
    if (!Doc().ReadOnly)
        Doc().WriteFloat(OwnSection(), Section(), key, value);
}

void tPol::WriteFloat(const DataKey& key, double value)
{
    WriteFloatAs(key, value);
}

void tPol::WriteFloatAs(const KeyRef& key, double value)
{
    if (value == cNeniHodnota) {
        WriteStrAs(key, cNeniHodnotaStr, false);
        return;
    }
    if (!Doc().ReadOnly)
        Doc().WriteFloat(OwnSection(), Section(), key, value);
}

void tPol::WriteInteger(const QString& key, int value)
{
    if (!Doc().ReadOnly)
        Doc().WriteInteger(OwnSection(), Section(), key, value);
}

void tPol::WriteInteger(const DataKey& key, int value)
{
    WriteIntegerAs(key, value);
}

void tPol::WriteIntegerAs(const KeyRef& key, int value)
{
    if (!Doc().ReadOnly)
        Doc().WriteInteger(OwnSection(), Section(), key, value);
}

void tPol::WriteBool(const QString& key, bool value)
{
    if (!Doc().ReadOnly)
        Doc().WriteBool(OwnSection(), Section(), key, value);
}

void tPol::WriteBool(const DataKey& key, bool value)
{
    WriteBoolAs(key, value);
}

void tPol::WriteBoolAs(const KeyRef& key, bool value)
{
    if (!Doc().ReadOnly)
        Doc().WriteBool(OwnSection(), Section(), key, value);
}

namespace {

// What a calculation makes again and again of the same texts (the key of a result name, the names
// of a result line's format), mostly literals whose text stays where it is: kept per thread, found
// by the text's address and checked by its text. Made on the thread's first use.
template <typename Value, int Bits>
class tPerText
{
public:
    template <typename Make>
    const Value& Get(const QString& text, Make&& make)
    {
        if (!fSlots)
            fSlots = std::make_unique<std::array<Slot, std::size_t{1} << Bits>>();
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text.constData()));
        Slot& slot = (*fSlots)[static_cast<std::size_t>(((address >> 3) * 0x9E3779B97F4A7C15ull) >> (64 - Bits))];
        if (!slot.value || slot.text != text) {
            slot.text = text;
            slot.value.emplace(make());
        }
        return *slot.value;
    }

private:
    struct Slot
    {
        QString text;
        std::optional<Value> value;
    };
    std::unique_ptr<std::array<Slot, std::size_t{1} << Bits>> fSlots;
};

// "<name>" with its hashes, so that a write neither builds nor hashes its key.
const DataKey& ResultKey(const QString& name)
{
    thread_local tPerText<DataKey, 9> keys;
    return keys.Get(name, [&name] { return DataKey(NameResult(name)); });
}

// The result names before the "|" of a result line's format: they then stay where they are, and
// ResultKey finds them by their address.
const QStringList& ResultNames(const QString& format, qsizetype bar)
{
    thread_local tPerText<QStringList, 8> names;
    return names.Get(format, [&] { return FromCommaText(QStringView(format).left(bar)); });
}

} // namespace

void tPol::WriteResult(const QString& name, int value)
{
    WriteIntegerAs(ResultKey(name), value);
}

void tPol::WriteResult(const QString& name, double value)
{
    WriteFloatAs(ResultKey(name), value);
}

void tPol::WriteResult(const QString& name, const QString& value)
{
    WriteStrAs(ResultKey(name), value, false);
}

void tPol::WriteResult(const QString& name, bool value)
{
    WriteBoolAs(ResultKey(name), value);
}

int tPol::DataType(const QString& key)
{
    return Doc().DataType(Section(), key);
}

void tPol::DeleteValue(const QString& key)
{
    Doc().DeleteValue(Section(), key, false);
}

// --- Errors ---

namespace {

// Every calculation writes both: their keys are hashed once.
struct tErrorKeys
{
    DataKey ok{NameResult(u"OkVypocet"_s)};
    DataKey error{NameResult(u"Error"_s)};
};

const tErrorKeys& ErrorKeys()
{
    static const tErrorKeys keys;
    return keys;
}

} // namespace

void tPol::SetErrorStr(const QString& s)
{
    fErrorStr = s;
    WriteBool(ErrorKeys().ok, false);
    WriteStr(ErrorKeys().error, s);
}

void tPol::Error(const QString& Msg)
{
    // The calculating kind catches the abort and stores the text it carries.
    throw ECalcError(Format(u"%s !", {Msg}));
}

void tPol::OverRozsah(double V, double Min, double Max, const QString& name)
{
    const auto quoted = [&] { return u'"' + name + u'"'; };
    if (Min != Max) {
        if (V < Min || V > Max)
            Error(quoted() + Format(u" je mimo rozsah (%n až %n)", {Min, Max}));
    } else if (V == Min) {
        Error(quoted() + Format(u" je rovno %n", {V}));
    }
}

QString tPol::ErrorStrToPrint(const QString& text)
{
    static const QString mark = u"^E! ! ! ! !  "_s;
    QString out = mark;
    for (QChar c : text) {
        out += c;
        if (c == u'\r')
            out += mark;
    }
    return out;
}

// --- Results ---

QString tPol::FormatVys(const QString& FormatStr, const QList<FormatArg>& Args)
{
    const qsizetype bar = FormatStr.indexOf(u'|');
    const bool named = bar > 0;
    const QStringList names = named ? ResultNames(FormatStr, bar) : QStringList();
    if (named) {
        for (qsizetype i = 0; i < Args.size(); ++i) {
            if (i >= names.size())
                KX_THROW(Exception, u"Chyba v proměnných!"_s);
            const auto& v = Args[i].value();
            if (const auto* n = std::get_if<std::int64_t>(&v))
                WriteResult(names[i], static_cast<int>(*n));
            else if (const auto* f = std::get_if<double>(&v))
                WriteResult(names[i], *f);
            else
                WriteResult(names[i], std::get<QString>(v));
        }
    }
    if (fJenVysledky)
        return QString();
    if (!ModelContext(Data).TiskJmenPromennych || !named)
        return Format(FormatStr, Args);

    // Variable-name mode: every placeholder becomes the marker of its result.
    const QString text = FormatStr.mid(bar + 1);
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < text.size() && !QStringView(u"dfnsx").contains(text[j]))
            ++j;
        QString marker;
        if (next < names.size()) {
            const QString& n = names[next++];
            const int type = DataType(NameResult(n));
            marker = type != dtNone ? Format(u"%s.%d", {n, type}) : n;
        }
        out += Format(u"‹%s›", {marker});
        i = j;
    }
    return out;
}

void tPol::DeleteResults()
{
    // Results "<...>" and intermediates "*...*" go in one pass over the section; the calculation
    // that follows mostly writes the same ones again, in their places.
    OwnSection().RewriteNames([](QStringView key) {
        return key.size() >= 3
            && ((key.startsWith(u'<') && key.endsWith(u'>')) || (key.startsWith(u'*') && key.endsWith(u'*')));
    });
}

QString tPol::NamesList()
{
    tDataFile& d = Doc();
    const QString saved = fSection;
    const QString temp = Format(u"***TEMP***%d***", {QDateTime::currentMSecsSinceEpoch()});
    QStringList lines;
    fSection = temp;
    try {
        Work(true);
    } catch (...) {
        d.DeleteSection(temp);
        fSection = saved;
        throw;
    }
    for (const QString& line : d.FindSection(temp).Lines()) {
        const QString name = line.section(u'=', 0, 0);
        if (tDataFile::isNameDataType(name))
            lines.append(line);
    }
    d.DeleteSection(temp);
    fSection = saved;
    for (const QString& line : d.FindSection(fSection).Lines()) {
        const QString name = line.section(u'=', 0, 0);
        if (tDataFile::isNameDataType(name) && !lines.contains(line, Qt::CaseInsensitive))
            lines.append(line);
    }
    QString out;
    for (const QString& line : lines)
        out += line + u"\r\n"_s;
    return out;
}

// --- Storage ---

void tPol::WorkEx(bool Save)
{
    static const DataKey name(u"Name");
    static const DataKey guid(u"GUID");
    if (Save) {
        WriteStr(name, Name);
        WriteStr(guid, ReadGUID());
    } else {
        const DataSection& s = OwnSection();
        QStringView stored;
        if (s.Find(name, stored))
            Name = tDataFile::StoredText(stored);
        fGUID = s.Find(guid, stored) ? tDataFile::StoredText(stored) : ReadGUID();
    }
}

void tPol::Work(bool Save)
{
    tDataFile& d = Doc();
    // Reads create the section they name, and an empty section is never saved: both are "no section".
    if (!Save && (!d.SectionExists(Section()) || d.FindSection(Section()).IsEmpty())) {
        WorkEx(Save);
        MakeNew();
        return;
    }
    WorkEx(Save);
    for (IEditorPanel* panel : Ctrl)
        panel->Work(d, Section(), Save);
}

void tPol::Read()
{
    Work(false);
    WorkEx(false);
}

void tPol::Write()
{
    Work(true);
    WorkEx(true);
}

void tPol::MakeNew()
{
    for (IEditorPanel* panel : Ctrl)
        panel->MakeNew(Doc());
}

void tPol::Delete()
{
    Doc().DeleteSection(Section());
}

void tPol::CopyTo(QStringList& S)
{
    S.append(Format(u"[%s]", {Section()}));
    S.append(Doc().FindSection(Section()).Lines());
}

void tPol::PrevedVerzi(int oldVer, int NewVer)
{
    if (oldVer == NewVer || GetVerze() >= NewVer)
        return;
    Read();
    if (oldVer < 2 && NewVer >= 2) {
        const QString oldSection = Section();
        SetVerze(NewVer);
        Doc().RenameSection(oldSection, Section());
    }
    Write();
}

// --- Calculation ---

void tPol::Vypocet()
{
    // The error results are cleared and at once dropped with the others (every kind's
    // VymazVysledky drops the results): what their writes leave is their type lines, and unless
    // the log records the writes those are all that is written.
    tDataFile& d = Doc();
    if (d.LogEnabled() || d.ReadOnly) {
        SetErrorStr(QString());
    } else {
        fErrorStr.clear();
        DataSection& own = OwnSection();
        const QChar boolType(u'0' + dtBool);
        const QChar stringType(u'0' + dtString);
        own.SetType(ErrorKeys().ok, QStringView(&boolType, 1));
        own.SetType(ErrorKeys().error, QStringView(&stringType, 1));
    }
    ErrorStrEx.clear();
    WarningStr.clear();
    // StopVypocet stays: a stop asked for just before this start must still end it.
    VymazVysledky();
}

QString tPol::GetResult()
{
    return u"Abstract method"_s;
}

namespace {

// The stored properties of a kind: their keys hashed once per thread, not named and hashed anew
// for every object of every recalculation.
struct tStoredProperty
{
    QMetaProperty property;
    DataKey key;
};

const std::vector<tStoredProperty>& StoredProperties(const QMetaObject* mo)
{
    thread_local std::unordered_map<const QMetaObject*, std::vector<tStoredProperty>> kinds;
    auto it = kinds.find(mo);
    if (it != kinds.end())
        return it->second;
    std::vector<tStoredProperty> list;
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (p.isReadable() && p.isWritable() && p.isStored())
            list.push_back({p, DataKey(QString::fromLatin1(p.name()))});
    }
    return kinds.emplace(mo, std::move(list)).first->second;
}

} // namespace

void tPol::WriteVypocet()
{
    {
        // Only its results are wanted here: its text is not shown.
        const QScopedValueRollback<bool> jen(fJenVysledky, true);
        (void)GetLongResult();
    }
    tDataFile& d = Doc();
    if (d.ReadOnly)
        return;
    const QString sec = Section();
    for (const tStoredProperty& stored : StoredProperties(metaObject())) {
        const QMetaProperty& p = stored.property;
        const KeyRef key = stored.key;
        const QVariant v = p.read(this);
        DataSection& s = OwnSection();
        if (p.isFlagType()) {
            const QMetaEnum e = p.enumerator();
            QStringList members;
            const int value = v.toInt();
            for (int k = 0; k < e.keyCount(); ++k)
                if (e.value(k) != 0 && (value & e.value(k)) == e.value(k))
                    members.append(QString::fromLatin1(e.key(k)));
            d.WriteString(s, sec, key, wsString, u'[' + members.join(u',') + u']');
        } else if (p.isEnumType()) {
            d.WriteString(s, sec, key, wsString, QString::fromLatin1(p.enumerator().valueToKey(v.toInt())));
        } else {
            switch (p.metaType().id()) {
            case QMetaType::Bool: d.WriteBool(s, sec, key, v.toBool()); break;
            case QMetaType::Int:
            case QMetaType::LongLong: d.WriteInteger(s, sec, key, v.toInt()); break;
            case QMetaType::Double:
            case QMetaType::Float: d.WriteFloat(s, sec, key, v.toDouble()); break;
            default: break;
            }
        }
    }
}

} // namespace kx
