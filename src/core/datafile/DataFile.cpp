#include "core/datafile/DataFile.h"

#include "core/app/Exceptions.h"
#include "core/datafile/FileHistory.h"
#include "core/datafile/SectionLines.h"
#include "core/text/Cp1250.h"
#include "core/text/Encodings.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFile.h"
#include "core/text/TextFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

std::atomic<bool> gLogWriteData{false};

// Layout counts are unique across documents: a section held from a document that is gone never
// passes for one of a new document made at the same address.
std::atomic<std::uint64_t> gLayouts{0};

std::uint64_t NextLayout()
{
    return gLayouts.fetch_add(1, std::memory_order_relaxed) + 1;
}

constexpr QStringView TypeSuffix = u".type";

// The log is a diagnostic aid; beyond this many lines the oldest tenth is dropped.
constexpr qsizetype MaxLogLines = 100000;

QString Fold(QStringView text)
{
    return text.toString().toCaseFolded();
}

// Records the position unless the name is there already; false for a shadowed name.
bool InsertFirst(FoldedIndex& index, QStringView key, qsizetype pos)
{
    return index.try_emplace(HashedKey{key, FoldedKeyHash()(key)}, pos).second;
}

// A name looked up by its text: hashed only if a large section's index needs it.
NameProbe Hashed(QStringView key)
{
    return {key, {}, 0, false};
}

// Sections up to this many lines are searched line by line; a look-up compares the lengths of
// the names before their texts, so that costs less than hashing each name into an index.
constexpr qsizetype ScanLimit = 64;

NameProbe Probe(const KeyRef& key)
{
    return {key.text, {}, key.hash};
}

NameProbe TypeProbe(const KeyRef& key)
{
    return {key.text, TypeSuffix, key.typeHash};
}

// Texts equal as they are spelt; mostly the very text, shared, which needs no comparison.
bool SameText(const QString& a, const QString& b) noexcept
{
    return a.size() == b.size() && (a.constData() == b.constData() || QStringView(a) == QStringView(b));
}

// Whether a stored value is in the marked escape form; most values do not even begin with its
// first character, which is tested before the whole marker.
bool IsEscaped(QStringView stored) noexcept
{
    return !stored.isEmpty() && stored.front() == QChar(EscMarker[0]) && stored.startsWith(QStringView(EscMarker));
}

// A UTF-8 or UTF-16 mark: such bytes are decoded as a whole, not a line at a time.
bool HasByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// The next byte c from `from` on, end when there is none.
const char* NextByte(const char* from, const char* end, char c)
{
    const void* hit = std::memchr(from, c, static_cast<size_t>(end - from));
    return hit ? static_cast<const char*>(hit) : end;
}

// Trim as the stored files expect it: every character up to the blank counts, nothing else.
QStringView TrimBlanks(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b].unicode() <= u' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= u' ')
        --e;
    return text.sliced(b, e - b);
}

// Most lines are not headers: only a line whose first non-blank is "[" needs the full test.
bool IsSectionHeader(const QString& line)
{
    return TrimBlanks(line).startsWith(u'[') && JeSekce(line);
}

// Whether no blank stands beside a backslash, as NormaliseSectionName leaves a name.
bool IsNormalised(QStringView name)
{
    // From blank to blank: names hold few of them and run long ("\Úsek cesty\" and four GUIDs).
    for (qsizetype i = name.indexOf(QChar(u' ')); i >= 0; i = name.indexOf(QChar(u' '), i + 1))
        if ((i > 0 && name[i - 1] == u'\\') || (i + 1 < name.size() && name[i + 1] == u'\\'))
            return false;
    return true;
}

// Drops every blank directly before or after a backslash. Names hold blanks between words
// ("\Úsek cesty\"), so runs are copied whole, not character by character.
QString NormaliseSectionName(const QString& name)
{
    // Most names have no blank beside a backslash: they stay as they are, shared.
    if (IsNormalised(name))
        return name;
    qsizetype i = name.indexOf(u' ');
    const qsizetype n = name.size();
    QString out;
    out.reserve(n);
    out.append(QStringView(name).left(i));
    while (i < n) {
        qsizetype j = i;
        while (j < n && name[j] == u' ')
            ++j;
        const bool afterBackslash = i > 0 && name[i - 1] == u'\\';
        const bool beforeBackslash = j < n && name[j] == u'\\';
        if (!afterBackslash && !beforeBackslash)
            out.append(QStringView(name).sliced(i, j - i));
        qsizetype k = name.indexOf(u' ', j);
        if (k < 0)
            k = n;
        out.append(QStringView(name).sliced(j, k - j));
        i = k;
    }
    return out;
}

QString HeaderName(QStringView line)
{
    const QStringView t = TrimBlanks(line);
    QString name = TrimBlanks(t.sliced(1, t.size() - 2)).toString();
    if (!name.endsWith(u'\\'))
        name += u'\\';
    return NormaliseSectionName(name);
}

// A line break inside a value would split its line when the file is read again, so such values
// (and values that happen to begin with the marker) are stored in the marked escape form; every
// other value is stored unchanged, and files without the marker read as before.
QString StoredForm(const QString& value)
{
    if (value.contains(u'\r') || value.contains(u'\n') || IsEscaped(value))
        return StringToEscStr(value, true);
    return value;
}


// An integer value is written in decimal; a hexadecimal form ("$10", "0x10") is no number the
// program stored or a user typed, so it reads as not an integer.
bool IsDecimalForm(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = !t.isEmpty() && (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
    if (i == t.size())
        return false;
    for (; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    return true;
}

QString QuotedForLog(const QString& value)
{
    QString out = value;
    out.replace(u'"', u"\"\""_s);
    return u'"' + out + u'"';
}


} // namespace

// ---------------------------------------------------------------------------------------------
// DataSection

namespace {

using fold_detail::MixWord;

// Czech names are Latin-1 and Latin Extended-A: their folding from a table, not Qt's.
constexpr auto LatinFold = [] {
    std::array<char16_t, 0x180> table{};
    for (char16_t c = 0; c < table.size(); ++c)
        table[c] = fold_detail::FoldLatin(c);
    return table;
}();

// Four ASCII units folded in the register. Per 16-bit lane: bit 7 of (c + 0x3F) is set from 'A'
// on, of (c + 0x25) past 'Z'.
constexpr std::uint64_t FoldAsciiWord(std::uint64_t w) noexcept
{
    const std::uint64_t upper = (w + 0x003F003F003F003Full) & ~(w + 0x0025002500250025ull) & 0x0080008000800080ull;
    return w | (upper >> 2);
}

// Folds one unit, or a surrogate pair at src[i], into out; gives the units taken.
inline qsizetype FoldUnit(const char16_t* src, qsizetype i, qsizetype n, char16_t* out) noexcept
{
    char32_t c = src[i];
    if (c < 0x80) {
        out[0] = static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 32 : c);
        return 1;
    }
    if (c < LatinFold.size()) {
        out[0] = LatinFold[c];
        return 1;
    }
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
        c = QChar::toCaseFolded(QChar::surrogateToUcs4(static_cast<char16_t>(c), src[i + 1]));
        out[0] = QChar::highSurrogate(c);
        out[1] = QChar::lowSurrogate(c);
        return 2;
    }
    out[0] = static_cast<char16_t>(QChar::toCaseFolded(c));
    return 1;
}

} // namespace

std::size_t FoldedKeyHash::operator()(QStringView key) const noexcept
{
    // Folded and hashed four units at a time without a copy of the key: a run of four ASCII units
    // is folded in the register, anything else unit by unit as the case-insensitive comparison
    // folds it. Folding keeps every unit in its place, so equal keys give the same words; a pair
    // that straddles two words carries its low unit into the next.
    const qsizetype n = key.size();
    const char16_t* src = key.utf16();
    std::uint64_t h = fold_detail::Seed ^ static_cast<std::uint64_t>(n);
    qsizetype i = 0;
    // Keys are mostly ASCII: their words need neither the carry nor the unit-by-unit folding.
    for (; i + 4 <= n; i += 4) {
        std::uint64_t w;
        std::memcpy(&w, src + i, sizeof w);
        if ((w & 0xFF80FF80FF80FF80ull) != 0)
            break;
        h = MixWord(h, FoldAsciiWord(w));
    }
    if (i + 4 > n) {
        if (i == n)
            return fold_detail::Finish(h);
        // The last one to three units, the empty lanes zero.
        std::uint64_t w = src[i];
        if (i + 1 < n)
            w |= static_cast<std::uint64_t>(src[i + 1]) << 16;
        if (i + 2 < n)
            w |= static_cast<std::uint64_t>(src[i + 2]) << 32;
        if ((w & 0xFF80FF80FF80FF80ull) == 0)
            return fold_detail::Finish((h ^ FoldAsciiWord(w)) * fold_detail::Mul);
    }
    char16_t carry = 0;
    bool carried = false;
    for (; i + 4 <= n; i += 4) {
        std::uint64_t w;
        if (!carried) {
            std::memcpy(&w, src + i, sizeof w);
            if ((w & 0xFF80FF80FF80FF80ull) == 0) {
                h = MixWord(h, FoldAsciiWord(w));
                continue;
            }
        }
        char16_t folded[5];
        qsizetype k = 0;
        if (carried) {
            folded[k++] = carry;
            carried = false;
        }
        while (k < 4)
            k += FoldUnit(src, i + k, n, folded + k);
        if (k == 5) {
            carry = folded[4];
            carried = true;
        }
        std::memcpy(&w, folded, sizeof w);
        h = MixWord(h, w);
    }
    if (i < n) {
        char16_t folded[4] = {};
        qsizetype k = 0;
        if (carried)
            folded[k++] = carry;
        while (i + k < n)
            k += FoldUnit(src, i + k, n, folded + k);
        std::uint64_t w = 0;
        std::memcpy(&w, folded, static_cast<std::size_t>(n - i) * sizeof(char16_t));
        h = (h ^ w) * fold_detail::Mul;
    }
    return fold_detail::Finish(h);
}

namespace fold_detail {

char16_t FoldedUnitAt(QStringView a, QStringView b, qsizetype i) noexcept
{
    const qsizetype n = a.size() + b.size();
    auto at = [&](qsizetype k) { return k < a.size() ? a[k].unicode() : b[k - a.size()].unicode(); };
    const char16_t c = at(i);
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(at(i + 1)))
        return QChar::highSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(c, at(i + 1))));
    if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(at(i - 1)))
        return QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(at(i - 1), c)));
    return static_cast<char16_t>(QChar::toCaseFolded(c));
}

void KeyCharacterNotFoldableAtCompileTime() {}

} // namespace fold_detail

DataKey::DataKey(QString text)
    : fText(std::move(text)), fHash(FoldedKeyHash()(fText)), fTypeHash(FoldedHash(fText, TypeSuffix))
{
}

// --- storage

namespace {

// The first c in text, -1 when none. Keys and values are short: a plain loop beats the
// library's search, which goes through its general string search.
qsizetype FindUnit(QStringView text, char16_t c) noexcept
{
    const char16_t* p = text.utf16();
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        if (p[i] == c)
            return i;
    return -1;
}

qsizetype FirstEq(QStringView text)
{
    return FindUnit(text, u'=');
}

// No block for no text: an empty section allocates nothing.
std::unique_ptr<char16_t[]> NewBlock(qsizetype size)
{
    return size > 0 ? std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(size)) : nullptr;
}

// Text of a block no line needs any more is only reclaimed once it outweighs the live text.
constexpr qsizetype MinBlock = 128;
constexpr qsizetype WasteAllowance = 1024;

} // namespace

char16_t* DataSection::MoveTexts(std::vector<Line>& lines, char16_t* out) noexcept
{
    for (Line& line : lines) {
        if (line.size > 0)
            std::memcpy(out, line.text, static_cast<std::size_t>(line.size) * sizeof(char16_t));
        line.text = out;
        out += line.size;
    }
    return out;
}

DataSection::DataSection(const QStringList& lines)
{
    Assign(lines);
}

DataSection::DataSection(const DataSection& other)
{
    *this = other;
}

DataSection& DataSection::operator=(const DataSection& other)
{
    if (this == &other)
        return *this;
    other.DropStale();
    std::vector<Line> lines = other.fLines;
    qsizetype total = 0;
    for (const Line& line : lines)
        total += line.size;
    auto block = NewBlock(total);
    MoveTexts(lines, block.get());
    Adopt(std::move(block), std::move(lines), total);
    return *this;
}

DataSection::DataSection(DataSection&& other) noexcept
{
    *this = std::move(other);
}

DataSection& DataSection::operator=(DataSection&& other) noexcept
{
    if (this == &other)
        return *this;
    fLines = std::move(other.fLines);
    fBlocks = std::move(other.fBlocks);
    fFree = std::exchange(other.fFree, nullptr);
    fFreeLeft = std::exchange(other.fFreeLeft, 0);
    fStored = std::exchange(other.fStored, 0);
    fLive = std::exchange(other.fLive, 0);
    fIndex = std::move(other.fIndex);
    fIndexValid = std::exchange(other.fIndexValid, false);
    fShadowed = std::exchange(other.fShadowed, 0);
    fTypeCursor = std::exchange(other.fTypeCursor, 0);
    fStaleFrom = std::exchange(other.fStaleFrom, -1);
    fRewritten = std::exchange(other.fRewritten, nullptr);
    fRewrittenFrom = std::exchange(other.fRewrittenFrom, 0);
    fRetired.clear();
    other.fLines.clear();
    other.fBlocks.clear();
    other.fRetired.clear();
    other.fIndex.clear();
    return *this;
}

DataSection::~DataSection() = default;

void DataSection::ReleaseBlocks() noexcept
{
    fBlocks.clear();
    fRetired.clear();
    fFree = nullptr;
    fFreeLeft = 0;
    fStored = 0;
}

void DataSection::Adopt(std::unique_ptr<char16_t[]> block, std::vector<Line> lines, qsizetype total)
{
    ReleaseBlocks();
    if (block)
        fBlocks.push_back(std::move(block));
    fLines = std::move(lines);
    fStored = fLive = total;
    fStaleFrom = -1;
    fIndexValid = false;
    fIndex.clear();
    fShadowed = 0;
    fRewritten = nullptr;
}

char16_t* DataSection::Reserve(qsizetype n)
{
    if (fFreeLeft < n) {
        if (fStored - fLive > fLive + WasteAllowance) {
            Compact(n);
        } else {
            const qsizetype size = std::max({n, MinBlock, fStored / 2});
            fBlocks.push_back(std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(size)));
            fFree = fBlocks.back().get();
            fFreeLeft = size;
        }
    }
    char16_t* out = fFree;
    fFree += n;
    fFreeLeft -= n;
    fStored += n;
    return out;
}

void DataSection::Compact(qsizetype extra)
{
    // The old blocks stay until the new texts are written: a text being stored may be one of them.
    const qsizetype size = std::max(fLive + extra + fLive / 2, MinBlock);
    auto block = std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(size));
    char16_t* const out = MoveTexts(fLines, block.get());
    std::vector<std::unique_ptr<char16_t[]>> old = std::move(fBlocks);
    fBlocks.clear();
    fBlocks.push_back(std::move(block));
    fStored = fLive;
    fFree = out;
    fFreeLeft = size - fLive;
    // The index holds views of the old texts: each now views its line's copy.
    if (fIndexValid)
        for (const auto& entry : fIndex)
            entry.first.text = QStringView(At(entry.second).text, entry.first.text.size());
    fRetired = std::move(old);
}

DataSection::Line DataSection::Store(QStringView text)
{
    Line line;
    line.size = text.size();
    line.eq = FirstEq(text);
    char16_t* out = Reserve(line.size);
    if (line.size > 0)
        std::memcpy(out, text.utf16(), static_cast<std::size_t>(line.size) * sizeof(char16_t));
    line.text = out;
    fRetired.clear();
    return line;
}

DataSection::Line DataSection::StoreJoined(const NameProbe& name, QStringView value)
{
    Line line;
    line.size = name.size() + 1 + value.size();
    char16_t* const start = Reserve(line.size);
    char16_t* out = start;
    // A piece may be empty and without characters at all: no copy from nothing.
    auto put = [&out](QStringView piece) {
        if (!piece.isEmpty())
            std::memcpy(out, piece.utf16(), static_cast<std::size_t>(piece.size()) * sizeof(char16_t));
        out += piece.size();
    };
    put(name.text);
    put(name.suffix);
    *out++ = u'=';
    put(value);
    line.text = start;
    // A key rarely holds "=" itself; the line's name ends at the first one all the same.
    const qsizetype inText = FirstEq(name.text);
    const qsizetype inSuffix = inText < 0 ? FirstEq(name.suffix) : -1;
    line.eq = inText >= 0 ? inText : inSuffix >= 0 ? name.text.size() + inSuffix : name.size();
    fRetired.clear();
    return line;
}

void DataSection::Assign(const QStringList& lines)
{
    std::vector<Line> parsed;
    parsed.reserve(static_cast<std::size_t>(lines.size()));
    qsizetype total = 0;
    for (const QString& line : lines)
        total += line.size();
    auto block = NewBlock(total);
    char16_t* out = block.get();
    for (const QString& line : lines) {
        if (!line.isEmpty())
            std::memcpy(out, line.utf16(), static_cast<std::size_t>(line.size()) * sizeof(char16_t));
        parsed.push_back({out, line.size(), FirstEq(line)});
        out += line.size();
    }
    Adopt(std::move(block), std::move(parsed), total);
}

void DataSection::AssignCp1250(const std::vector<QByteArrayView>& lines)
{
    qsizetype total = 0;
    for (const QByteArrayView& line : lines)
        total += line.size();
    auto block = NewBlock(total);
    std::vector<Line> parsed;
    // Room for the few lines an object adds when it is made, without moving the others.
    parsed.reserve(lines.size() + 4);
    char16_t* out = block.get();
    for (const QByteArrayView& bytes : lines) {
        Cp1250Decode(bytes, out);
        const auto* eq =
            static_cast<const char*>(std::memchr(bytes.data(), '=', static_cast<std::size_t>(bytes.size())));
        parsed.push_back({out, bytes.size(), eq ? eq - bytes.data() : -1});
        out += bytes.size();
    }
    Adopt(std::move(block), std::move(parsed), total);
}

QStringList DataSection::Lines() const
{
    DropStale();
    QStringList lines;
    lines.reserve(Size());
    for (const Line& line : fLines)
        lines.append(QString(reinterpret_cast<const QChar*>(line.text), line.size));
    return lines;
}

QString DataSection::Names(qsizetype i) const
{
    return NameOf(fLines.at(static_cast<std::size_t>(i))).toString();
}

QString DataSection::ValueFromIndex(qsizetype i) const
{
    const Line& line = fLines.at(static_cast<std::size_t>(i));
    return line.eq < 0 ? QString() : QStringView(line.text, line.size).sliced(line.eq + 1).toString();
}

// --- index and look-up

bool DataSection::IndexLine(qsizetype i) const
{
    const Line& line = At(i);
    if (line.eq < 0)
        return true;
    return InsertFirst(fIndex, QStringView(line.text, line.eq), i);
}

void DataSection::EnsureIndex() const
{
    if (fIndexValid)
        return;
    fIndex.clear();
    fIndex.reserve(fLines.size());
    fShadowed = 0;
    for (qsizetype i = 0; i < Size(); ++i)
        if (!IndexLine(i))
            ++fShadowed;
    fIndexValid = true;
}

bool DataSection::UsesIndex() const noexcept
{
    return fIndexValid || Size() > ScanLimit;
}

namespace {

constexpr std::uint64_t NonAscii = 0xFF80FF80FF80FF80ull;
constexpr std::uint64_t CaseBits = 0x0020002000200020ull;

// False when the first four units of two ASCII names differ beyond letter case: most names of a
// section have another start, and telling them apart here spares the whole comparison.
inline bool SameStart(const char16_t* a, std::uint64_t b) noexcept
{
    std::uint64_t w;
    std::memcpy(&w, a, sizeof w);
    return w == b || ((w | b) & NonAscii) != 0 || (w | CaseBits) == (b | CaseBits);
}

} // namespace

qsizetype DataSection::ScanFor(const NameProbe& name, qsizetype begin, qsizetype end) const noexcept
{
    const qsizetype n = name.size();
    // A name of fewer than four units has no start word to tell lines apart by.
    const bool byStart = name.text.size() >= 4;
    std::uint64_t start = 0;
    if (byStart)
        std::memcpy(&start, name.text.utf16(), sizeof start);
    for (qsizetype i = begin; i < end; ++i) {
        const Line& line = At(i);
        if (line.eq == n && (!byStart || SameStart(line.text, start))
            && HashedKeyEqual::Matches(QStringView(line.text, n), name))
            return i;
    }
    return -1;
}

qsizetype DataSection::ScanStart(const NameProbe& name) const
{
    return fRewritten && name.suffix.isEmpty() && fRewritten(name.text) ? fRewrittenFrom : 0;
}

qsizetype DataSection::RawIndexOf(const NameProbe& name) const
{
    if (!UsesIndex())
        return ScanFor(name, ScanStart(name), Size());
    EnsureIndex();
    NameProbe probe = name;
    if (!probe.hashed) {
        probe.hash = name.suffix.isEmpty() ? FoldedKeyHash()(name.text) : FoldedHash(name.text, name.suffix);
        probe.hashed = true;
    }
    const auto it = fIndex.find(probe);
    return it == fIndex.end() ? -1 : it->second;
}

qsizetype DataSection::IndexOf(const NameProbe& name) const
{
    const qsizetype i = RawIndexOf(name);
    return fStaleFrom >= 0 && i >= fStaleFrom ? -1 : i;
}

qsizetype DataSection::IndexOfName(QStringView name) const
{
    return IndexOf(Hashed(name));
}

qsizetype DataSection::IndexOfName(const KeyRef& name) const
{
    return IndexOf(Probe(name));
}

bool DataSection::FindHashed(const NameProbe& name, QStringView& stored) const
{
    const qsizetype i = IndexOf(name);
    if (i < 0)
        return false;
    // The index holds names up to the first "=", and only names of the key's length match.
    const Line& line = At(i);
    stored = QStringView(line.text, line.size).sliced(name.size() + 1);
    return true;
}

bool DataSection::Find(QStringView name, QStringView& stored) const
{
    return FindHashed(Hashed(name), stored);
}

bool DataSection::Find(const KeyRef& name, QStringView& stored) const
{
    return FindHashed(Probe(name), stored);
}

bool DataSection::FindType(const KeyRef& name, QStringView& stored) const
{
    return FindHashed(TypeProbe(name), stored);
}

// --- changes

void DataSection::AppendLine(const Line& line, const std::size_t* hash)
{
    fLines.push_back(line);
    fLive += line.size;
    if (!fIndexValid || line.eq < 0)
        return;
    const QStringView name(line.text, line.eq);
    if (!fIndex.try_emplace(HashedKey{name, hash ? *hash : FoldedKeyHash()(name)}, Size() - 1).second)
        ++fShadowed;
}

void DataSection::Add(QStringView line)
{
    DropStale();
    AppendLine(Store(line));
}

void DataSection::SetLine(qsizetype i, QStringView line)
{
    // Positions are those below Count(); a stale one is no line any more.
    if (fStaleFrom >= 0 && i >= fStaleFrom)
        DropStale();
    (void)fLines.at(static_cast<std::size_t>(i));
    ReplaceLine(i, Store(line));
    // The line may now bear a rewritten name before where they stand.
    if (i < fRewrittenFrom)
        fRewritten = nullptr;
}

void DataSection::ReplaceLine(qsizetype i, const Line& line)
{
    Line& old = fLines[static_cast<std::size_t>(i)];
    if (fIndexValid) {
        const bool sameName = (old.eq < 0 && line.eq < 0)
                              || (old.eq >= 0 && line.eq >= 0
                                  && FoldedKeyEqual()(QStringView(old.text, old.eq), QStringView(line.text, line.eq)));
        if (!sameName) {
            fIndexValid = false;
        } else if (line.eq >= 0) {
            // The index holds a view of the old text: it views the new one. The name is the same
            // without case, so its hash and its place in the index are too.
            const auto it = fIndex.find(QStringView(old.text, old.eq));
            if (it != fIndex.end() && it->second == i)
                it->first.text = QStringView(line.text, line.eq);
        }
    }
    fLive += line.size - old.size;
    old = line;
}

void DataSection::SetValue(QStringView name, QStringView value)
{
    SetHashed(Hashed(name), value);
}

void DataSection::SetValue(const KeyRef& name, QStringView value)
{
    SetHashed(Probe(name), value);
}

void DataSection::SetType(const KeyRef& name, QStringView value)
{
    SetHashed(TypeProbe(name), value);
}

void DataSection::SetValueAndType(const KeyRef& name, QStringView value, QStringView type)
{
    SetTypeAfter(SetHashed(Probe(name), value), TypeProbe(name), type);
}

void DataSection::SetValueAndType(QStringView name, QStringView value, QStringView type)
{
    SetTypeAfter(SetHashed(Hashed(name), value), NameProbe{name, TypeSuffix, 0, false}, type);
}

void DataSection::SetTypeAfter(qsizetype i, const NameProbe& type, QStringView value)
{
    // The type line follows its value, or (once a recalculation moved the results to the end)
    // stands among the other type lines in the order the results are written: after the one
    // written last.
    if (SetNext(i + 1, type, value))
        return;
    if (SetNext(fTypeCursor, type, value)) {
        ++fTypeCursor;
        return;
    }
    fTypeCursor = SetHashed(type, value) + 1;
}

bool DataSection::FindWithType(QStringView name, QStringView& stored, QStringView& type) const
{
    const qsizetype i = IndexOf(Hashed(name));
    const NameProbe t{name, TypeSuffix, 0, false};
    if (i >= 0) {
        const Line& line = At(i);
        stored = QStringView(line.text, line.size).sliced(name.size() + 1);
        if (IsNextLine(i + 1, t, Count())) {
            const Line& next = At(i + 1);
            type = QStringView(next.text, next.size).sliced(t.size() + 1);
            return true;
        }
    }
    if (!FindHashed(t, type))
        type = QStringView();
    return i >= 0;
}

bool DataSection::IsNextLine(qsizetype j, const NameProbe& key, qsizetype end) const
{
    if (j <= 0 || j >= end)
        return false;
    if (!LineIsNamed(At(j), key))
        return false;
    // Without duplicate names the line is the first of its name, as the index would give it; a
    // small section without an index is searched before the line instead.
    if (!UsesIndex())
        return ScanFor(key, 0, j) < 0;
    return fIndexValid && fShadowed == 0;
}

bool DataSection::SetNext(qsizetype j, const NameProbe& key, QStringView value)
{
    // A type line mostly follows its value, live or the next stale one; any other case is
    // SetHashed's.
    const bool stale = j == fStaleFrom;
    if (!IsNextLine(j, key, stale ? Size() : Count()))
        return false;
    if (stale && ++fStaleFrom == Size())
        fStaleFrom = -1;
    WriteAt(j, key, value);
    return true;
}

qsizetype DataSection::SetHashed(const NameProbe& key, QStringView value)
{
    // A recalculation writes its results again in the order it wrote them: the next stale line,
    // the only one of its name, is the one to take over, found without a look-up.
    const bool next = fStaleFrom > 0 && fIndexValid && fShadowed == 0 && LineIsNamed(At(fStaleFrom), key);
    qsizetype i = next ? fStaleFrom : RawIndexOf(key);
    if (fStaleFrom >= 0 && i >= fStaleFrom) {
        if (i == fStaleFrom) {
            // The write repeats the next stale line: it takes that line's place, as it would be
            // appended after the lines written so far.
            if (++fStaleFrom == Size())
                fStaleFrom = -1;
        } else {
            i = -1;
        }
    }
    if (i < 0) {
        DropStale();
        // The name looked up is the line's name, unless the key holds "=" itself.
        const Line line = StoreJoined(key, value);
        AppendLine(line, line.eq == key.size() && key.hashed ? &key.hash : nullptr);
        return Size() - 1;
    }
    WriteAt(i, key, value);
    return i;
}

void DataSection::WriteAt(qsizetype i, const NameProbe& key, QStringView value)
{
    // A recalculation mostly writes what is there already: spare the new text and its re-index.
    const Line& old = At(i);
    const qsizetype n = key.size();
    // Compared piece by piece in place: the pieces are a few units each.
    auto same = [](const char16_t* at, QStringView piece) {
        return piece.isEmpty()
               || std::memcmp(at, piece.utf16(), static_cast<std::size_t>(piece.size()) * sizeof(char16_t)) == 0;
    };
    if (old.size == n + 1 + value.size() && old.text[n] == u'=' && same(old.text, key.text)
        && same(old.text + key.text.size(), key.suffix) && same(old.text + n + 1, value))
        return;
    ReplaceLine(i, StoreJoined(key, value));
}

bool DataSection::RewriteNames(bool (*rewritten)(QStringView name))
{
    DropStale();
    const qsizetype n = Size();
    // The lines before where the same names were rewritten last hold none of them still.
    qsizetype from = fRewritten == rewritten ? std::min(fRewrittenFrom, n) : 0;
    while (from < n && !rewritten(NameOf(At(from))))
        ++from;
    fRewritten = rewritten;
    fRewrittenFrom = from;
    if (from == n)
        return false;
    qsizetype other = from + 1;
    while (other < n && rewritten(NameOf(At(other))))
        ++other;
    if (other == n) {
        fStaleFrom = from;
        return true;
    }
    // Other lines stand among them (a type line written with its result, an input written after
    // them): they are dropped at once. Without duplicate names every named line is in the index,
    // so its entries move with their lines instead of the index being built again.
    if (!fIndexValid || fShadowed > 0) {
        RemoveNames(rewritten);
        fRewritten = rewritten;
        fRewrittenFrom = Size();
        return true;
    }
    std::vector<qsizetype> moved(static_cast<std::size_t>(n));
    std::vector<Line> kept;
    kept.reserve(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const Line& line = At(i);
        if (i >= from && rewritten(NameOf(line))) {
            moved[static_cast<std::size_t>(i)] = -1;
            fLive -= line.size;
        } else {
            moved[static_cast<std::size_t>(i)] = static_cast<qsizetype>(kept.size());
            kept.push_back(line);
        }
    }
    // The texts stay in their blocks: only the positions change.
    for (auto it = fIndex.begin(); it != fIndex.end();) {
        const qsizetype to = moved[static_cast<std::size_t>(it->second)];
        if (to < 0) {
            fIndex.erase(it++);
        } else {
            it->second = to;
            ++it;
        }
    }
    fLines = std::move(kept);
    fRewrittenFrom = Size();
    return true;
}

void DataSection::DropStale() const
{
    if (fStaleFrom < 0)
        return;
    const qsizetype from = fStaleFrom;
    fStaleFrom = -1;
    for (qsizetype i = from; i < Size(); ++i) {
        const Line& line = At(i);
        fLive -= line.size;
        if (!fIndexValid || line.eq < 0)
            continue;
        const auto it = fIndex.find(QStringView(line.text, line.eq));
        if (it != fIndex.end() && it->second == i)
            fIndex.erase(it);
        else
            --fShadowed;
    }
    fLines.resize(static_cast<std::size_t>(from));
    fRewrittenFrom = std::min(fRewrittenFrom, from);
}

void DataSection::Delete(qsizetype i)
{
    DropStale();
    const Line line = fLines.at(static_cast<std::size_t>(i));
    if (fIndexValid && line.eq >= 0) {
        const auto it = fIndex.find(QStringView(line.text, line.eq));
        if (it != fIndex.end() && it->second == i) {
            // A later line of the same name would become the first; find it on the next look-up.
            if (fShadowed > 0)
                fIndexValid = false;
            else
                fIndex.erase(it);
        } else {
            --fShadowed;
        }
    }
    fLines.erase(fLines.begin() + i);
    fLive -= line.size;
    if (i < fRewrittenFrom)
        --fRewrittenFrom;
    if (fIndexValid && i < Size()) {
        for (auto& entry : fIndex)
            if (entry.second > i)
                --entry.second;
    }
}

void DataSection::DeleteName(QStringView name)
{
    const qsizetype i = IndexOfName(name);
    if (i < 0)
        return;
    DropStale();
    if (fIndexValid && fShadowed == 0) {
        Delete(i);
        return;
    }
    // One pass from the first match however many duplicates there are, in place; a line without
    // "=" has no name to match.
    auto out = fLines.begin() + i;
    qsizetype before = 0; // lines dropped before where the rewritten names stand
    for (auto it = out; it != fLines.end(); ++it) {
        if (it->eq >= 0 && FoldedKeyEqual()(QStringView(it->text, it->eq), name)) {
            fLive -= it->size;
            before += it - fLines.begin() < fRewrittenFrom ? 1 : 0;
        } else {
            *out++ = *it;
        }
    }
    fLines.erase(out, fLines.end());
    fIndexValid = false;
    fRewrittenFrom -= before;
}

void DataSection::Clear()
{
    fStaleFrom = -1;
    fLines.clear();
    ReleaseBlocks();
    fLive = 0;
    fIndex.clear();
    fShadowed = 0;
    fIndexValid = false;
    fRewritten = nullptr;
}

// ---------------------------------------------------------------------------------------------
// tDataFile: construction, parsing and saving

void tDataFile::SetLogWriteData(bool on) noexcept
{
    gLogWriteData.store(on, std::memory_order_relaxed);
}

tDataFile::tDataFile() : fLayout(NextLayout()), FLogEnabled(gLogWriteData.load(std::memory_order_relaxed)) {}

tDataFile::tDataFile(const QStringList& lines) : tDataFile()
{
    AppendFrom(lines);
}

tDataFile::tDataFile(QStringList&& lines) : tDataFile()
{
    AppendFrom(std::move(lines));
}

tDataFile::~tDataFile() = default;

QStringList tDataFile::DecodeLines(QByteArrayView bytes)
{
    if (HasByteOrderMark(bytes))
        return FromLinesText(DecodeAnsiText(bytes));
    // Code page 1250 has one character a byte: split the bytes first and decode each line once,
    // without a decoded copy of the whole file.
    QStringList lines;
    if (bytes.isEmpty())
        return lines;
    lines.reserve(bytes.size() / 32 + 1);
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    auto next = [end](const char* from, char c) { return NextByte(from, end, c); };
    // The next CR and LF; each is searched again only once passed, so a file with one kind of
    // line end is not scanned to its end for the other on every line.
    const char* cr = next(p, '\r');
    const char* lf = next(p, '\n');
    while (p < end) {
        if (cr < p)
            cr = next(p, '\r');
        if (lf < p)
            lf = next(p, '\n');
        const char* e = std::min(cr, lf);
        lines.append(e == p ? QString() : Cp1250ToString(QByteArrayView(p, e - p)));
        if (e < end && *e == '\r' && e + 1 < end && e[1] == '\n')
            ++e;
        p = e + 1;
    }
    return lines;
}

QStringList tDataFile::ReadFileLines(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return {};
    return DecodeLines(ReadFileBytes(fileName));
}

QStringList tDataFile::StringLines(const QString& text)
{
    if (text.contains(u'\r'))
        return FromLinesText(text);
    return FromCommaText(text);
}

std::unique_ptr<tDataFile> tDataFile::CreateFromFile(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return std::make_unique<tDataFile>();
    return CreateFromBytes(ReadFileBytes(fileName));
}

std::unique_ptr<tDataFile> tDataFile::CreateFromStream(QIODevice& stream)
{
    if (!stream.isReadable())
        KX_THROW(EFileError, u"Data nelze přečíst: %1"_s.arg(stream.errorString()));
    return CreateFromBytes(stream.readAll());
}

std::unique_ptr<tDataFile> tDataFile::CreateFromBytes(QByteArrayView bytes)
{
    auto doc = std::make_unique<tDataFile>();
    doc->AppendFromBytes(bytes);
    return doc;
}

void tDataFile::AppendFromBytes(QByteArrayView bytes)
{
    if (HasByteOrderMark(bytes)) {
        AppendFrom(DecodeLines(bytes));
        return;
    }
    // Code page 1250, as DecodeLines and AppendFrom read it, in one pass: each line is decoded
    // straight into its section, and lines that AppendFrom drops are not decoded at all.
    SectionItem* current = nullptr;
    std::vector<QByteArrayView> body;
    auto flush = [&] {
        if (current)
            current->lines.AssignCp1250(body);
        body.clear();
    };
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    const char* lf = p < end ? NextByte(p, end, '\n') : end;
    while (p < end) {
        if (lf < p)
            lf = NextByte(p, end, '\n');
        // A line ends at CR LF, LF or a CR of its own.
        const char* e = NextByte(p, lf, '\r');
        const char* const from = p;
        p = e + 1;
        if (e < end && *e == '\r' && p < end && *p == '\n')
            ++p;
        if (e == from)
            continue;
        const QByteArrayView line(from, e - from);
        const char* first = from;
        while (first < e && static_cast<unsigned char>(*first) <= ' ')
            ++first;
        if (first < e && *first == '[') {
            const QString text = Cp1250ToString(line);
            if (JeSekce(text)) {
                flush();
                AddSection(HeaderName(text));
                current = fSections.back().get();
                continue;
            }
        }
        if (current && *from != '<')
            body.push_back(line);
    }
    flush();
}

std::unique_ptr<tDataFile> tDataFile::CreateFromString(const QString& text)
{
    return std::make_unique<tDataFile>(StringLines(text));
}

void tDataFile::AppendFrom(const QStringList& lines)
{
    // A section copies its lines' texts into a block of its own: the lines are only read.
    SectionItem* current = nullptr;
    QStringList body;
    auto flush = [&] {
        if (current)
            current->lines.Assign(body);
        body.clear();
    };
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (IsSectionHeader(line)) {
            flush();
            AddSection(HeaderName(line));
            current = fSections.back().get();
            continue;
        }
        if (current && !line.startsWith(u'<'))
            body.append(line);
    }
    flush();
}

void tDataFile::AppendFrom(QStringList&& lines)
{
    AppendFrom(std::as_const(lines));
}

// Sections without a name or lines and the defaults section are never saved. Only the section of
// that name (with the backslash a parsed header gets) is the defaults: an object whose name holds
// the word keeps its section.
bool tDataFile::IsSaved(const SectionItem& s)
{
    QStringView name(s.name);
    if (name.endsWith(u'\\'))
        name.chop(1);
    return !s.name.isEmpty() && !s.lines.IsEmpty() && name.compare(QStringView(cIMplicName), Qt::CaseInsensitive) != 0;
}

void tDataFile::SaveTo(QStringList& lines) const
{
    lines.clear();
    for (const auto& s : fSections) {
        if (!IsSaved(*s))
            continue;
        lines.append(u'[' + s->name + u']');
        for (qsizetype i = 0; i < s->lines.Count(); ++i)
            lines.append(s->lines[i].toString());
    }
}

tDataFile::Snapshot tDataFile::TakeSnapshot() const
{
    Snapshot snapshot;
    snapshot.sections.reserve(fSections.size());
    for (const auto& s : fSections)
        snapshot.sections.emplace_back(s->name, s->lines);
    return snapshot;
}

void tDataFile::Restore(const Snapshot& snapshot)
{
    AddLog(u"RESTORE"_s);
    std::vector<std::unique_ptr<SectionItem>> sections;
    sections.reserve(snapshot.sections.size());
    for (const auto& [name, lines] : snapshot.sections)
        sections.push_back(std::make_unique<SectionItem>(SectionItem{name, lines}));
    fSections = std::move(sections);
    SectionsMoved();
}

QByteArray tDataFile::SaveToBytes() const
{
    qsizetype size = 0;
    for (const auto& s : fSections)
        for (qsizetype i = 0; i < s->lines.Count(); ++i)
            size += s->lines[i].size() + 2;
    AnsiTextWriter writer;
    writer.Reserve(size + Count() * 64);
    for (const auto& s : fSections) {
        if (!IsSaved(*s))
            continue;
        writer.Add(u"[");
        writer.Add(s->name);
        writer.AddLine(u"]");
        for (qsizetype i = 0; i < s->lines.Count(); ++i)
            writer.AddLine(s->lines[i]);
    }
    return writer.Finish();
}

bool tDataFile::SaveCp1250(const QString& fileName) const
{
    // The bytes SaveToBytes gives, made into a small buffer that goes to the file as it fills:
    // a large document is never encoded whole into memory of its own first.
    AtomicFileStream out(fileName);
    // A line and its CR LF in one piece.
    auto line = [&out](QStringView before, QStringView text, QStringView after) {
        const qsizetype n = before.size() + text.size() + after.size();
        char* p = out.Room(n + 2);
        const bool ok = StringToCp1250(before, p) && StringToCp1250(text, p + before.size())
                        && StringToCp1250(after, p + before.size() + text.size());
        p[n] = '\r';
        p[n + 1] = '\n';
        return ok;
    };
    for (const auto& s : fSections) {
        if (!IsSaved(*s))
            continue;
        if (!line(u"[", s->name, u"]"))
            return false;
        for (qsizetype i = 0; i < s->lines.Count(); ++i)
            if (!line({}, s->lines[i], {}))
                return false;
    }
    out.Commit();
    return true;
}

void tDataFile::SaveToFile(const QString& fileName)
{
    // A character outside code page 1250 makes the whole file UTF-8 (SaveToBytes); the stream
    // written up to it is dropped.
    if (!SaveCp1250(fileName))
        WriteFileAtomic(fileName, SaveToBytes());
    if (FLogEnabled)
        WriteLogFile(fileName);
}

void tDataFile::SaveToStream(QIODevice& stream)
{
    const QByteArray bytes = SaveToBytes();
    if (stream.write(bytes) != bytes.size())
        KX_THROW(EFileError, u"Data nelze zapsat: %1"_s.arg(stream.errorString()));
}

void tDataFile::WriteLogFile(const QString& fileName) const
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString logName = info.dir().filePath((dot > 0 ? name.left(dot) : name) + u".Log"_s);
    if (QFileInfo::exists(logName))
        BackupFile(logName, false, {}, {});
    WriteFileAtomic(logName, EncodeAnsiLines(SLog));
}

void tDataFile::AddLog(const QString& line)
{
    if (!FLogEnabled)
        return;
    if (SLog.size() >= MaxLogLines)
        SLog.remove(0, MaxLogLines / 10);
    SLog.append(line);
}

// ---------------------------------------------------------------------------------------------
// Sections

void tDataFile::EnsureSectionIndex() const
{
    if (fSectionIndexValid)
        return;
    fSectionIndex.clear();
    fSectionIndex.reserve(fSections.size());
    fShadowedSections.clear();
    for (qsizetype i = 0; i < Count(); ++i)
        if (!InsertFirst(fSectionIndex, fSections[i]->name, i))
            fShadowedSections.push_back(i);
    fSectionIndexValid = true;
}

const std::vector<qsizetype>& tDataFile::ShadowedSections() const
{
    EnsureSectionIndex();
    return fShadowedSections;
}

qsizetype tDataFile::IndexOfSection(QStringView name) const
{
    EnsureSectionIndex();
    const auto it = fSectionIndex.find(name);
    return it == fSectionIndex.end() ? -1 : it->second;
}

void tDataFile::AddSection(const QString& name)
{
    auto item = std::make_unique<SectionItem>();
    item->name = name;
    fSections.push_back(std::move(item));
    if (fSectionIndexValid && !InsertFirst(fSectionIndex, fSections.back()->name, Count() - 1))
        fShadowedSections.push_back(Count() - 1);
}

void tDataFile::SectionsMoved()
{
    // Whoever holds a section looks it up again.
    fLayout = NextLayout();
    fSectionIndexValid = false;
    fExactSections.clear();
    index = -1;
}

void tDataFile::SetSectionName(qsizetype i, const QString& name)
{
    fSections.at(i)->name = name;
    SectionsMoved();
}

DataSection& tDataFile::FindSection(const QString& name)
{
    if (index >= 0 && index < Count() && SameText(fSections[index]->name, name))
        return fSections[index]->lines;
    if (const auto known = fExactSections.constFind(name); known != fExactSections.cend()) {
        index = *known;
        return fSections[index]->lines;
    }
    const QString normalised = NormaliseSectionName(name);
    qsizetype i = IndexOfSection(normalised);
    if (i < 0) {
        AddSection(normalised);
        i = Count() - 1;
    }
    index = i;
    fExactSections.insert(name, i);
    return fSections[i]->lines;
}

bool tDataFile::SectionExists(const QString& name) const
{
    // A name found before as a section's very name needs no folding.
    if (const auto known = fExactSections.constFind(name);
        known != fExactSections.cend() && SameText(fSections[*known]->name, name))
        return true;
    const qsizetype i = IndexOfSection(name);
    // FindSection of the same name, which mostly follows, finds it without a look-up then; only
    // a name that normalising leaves as it is finds the same section there.
    if (i >= 0 && IsNormalised(name))
        fExactSections.insert(name, i);
    return i >= 0;
}

void tDataFile::RemoveSections(QStringView name)
{
    for (qsizetype i = Count() - 1; i >= 0; --i) {
        if (!FoldedKeyEqual()(fSections[i]->name, name))
            continue;
        AddLog(u"DS: "_s + fSections[i]->name);
        fSections.erase(fSections.begin() + i);
        SectionsMoved();
    }
}

void tDataFile::DeleteSection(const QString& name)
{
    // The name may be a section's own (SectionName) or share its text with one: held here, it
    // outlives the sections removed.
    const QString held = name;
    RemoveSections(held);
}

void tDataFile::RenameSection(const QString& oldName, const QString& newName)
{
    if (oldName == newName)
        return;
    AddLog(u"REN: "_s + oldName + u" -> "_s + newName);
    const QString oldFolded = Fold(oldName);
    // A new name that differs only in case names the same section: merging it into itself and
    // deleting "the old one" would lose it, so it is renamed in place.
    if (SectionExists(newName) && Fold(newName) != oldFolded) {
        DataSection& target = FindSection(newName);
        // Every section of the old name is deleted below, so every one of them is merged first.
        for (qsizetype s = 0; s < Count(); ++s) {
            if (Fold(SectionName(s)) != oldFolded)
                continue;
            const DataSection& source = Section(s);
            for (qsizetype i = 0; i < source.Count(); ++i) {
                const QStringView line = source[i];
                const qsizetype eq = line.indexOf(u'=');
                if (eq >= 0)
                    SetValue(target, line.left(eq).toString(), line.mid(eq + 1).toString());
            }
        }
        RemoveSections(oldFolded);
        return;
    }
    const qsizetype i = IndexOfSection(oldFolded);
    if (i >= 0)
        SetSectionName(i, newName);
}

void tDataFile::CopySection(const QString& oldName, const QString& newName)
{
    // Names that differ only in case are one section; copying it onto itself changes nothing.
    if (Fold(NormaliseSectionName(oldName)) == Fold(NormaliseSectionName(newName)))
        return;
    AddLog(u"COPY: "_s + oldName + u" -> "_s + newName);
    DataSection& target = FindSection(newName);
    const DataSection& source = FindSection(oldName);
    target = source;
}

// ---------------------------------------------------------------------------------------------
// Reads

QString tDataFile::StoredText(QStringView stored)
{
    if (IsEscaped(stored))
        return EscStrToString(stored.toString());
    return stored.toString();
}

int tDataFile::StoredInteger(QStringView stored, int def)
{
    const QString text = IsEscaped(stored) ? StoredText(stored) : QString();
    const QStringView value = TrimBlanks(text.isNull() ? stored : QStringView(text));
    return IsDecimalForm(value) ? StrToIntDef(value, def) : def;
}

double tDataFile::StoredFloat(QStringView stored, double def)
{
    double value = 0;
    // Most values need neither the escape undone nor the hard blanks dropped.
    const bool plain = !IsEscaped(stored) && FindUnit(stored, u'\u00A0') < 0;
    if (!(plain ? TryStrToFloat(stored, value) : TryStrToFloat(StripA0(StoredText(stored)), value)))
        return def;
    return value;
}

bool tDataFile::StoredBool(QStringView stored)
{
    const QString text = IsEscaped(stored) ? StoredText(stored) : QString();
    const QStringView value = text.isNull() ? stored : QStringView(text);
    if (!IsDecimalForm(value))
        KX_THROW(EConvertError, u"'%1' není platná celočíselná hodnota"_s.arg(value));
    return StrToInt(value) != 0;
}

QString tDataFile::ReadString(const QString& section, const QString& key, const QString& def)
{
    QStringView stored;
    return FindSection(section).Find(key, stored) ? StoredText(stored) : def;
}

int tDataFile::ReadInteger(const QString& section, const QString& key, int def)
{
    QStringView stored;
    return FindSection(section).Find(key, stored) ? StoredInteger(stored, def) : def;
}

double tDataFile::ReadFloat(const QString& section, const QString& key, double def)
{
    QStringView stored;
    return FindSection(section).Find(key, stored) ? StoredFloat(stored, def) : def;
}

bool tDataFile::ReadBool(const QString& section, const QString& key, bool def)
{
    QStringView stored;
    return FindSection(section).Find(key, stored) ? StoredBool(stored) : def;
}

QByteArray tDataFile::ReadStream(const QString& section, const QString& key)
{
    return StringToStream(ReadString(section, key, {}));
}

QString tDataFile::ReadCommaString(const QString& section, const QString& key, const QString& def)
{
    return CommaString(ReadString(section, key, def));
}

QString tDataFile::ReadCommaText(const QString& section, const QString& key, const QString& def)
{
    return FromCommaText(ReadCommaString(section, key, def)).join(u"\r\n"_s);
}

// ---------------------------------------------------------------------------------------------
// Writes

void tDataFile::SetValue(DataSection& section, const QString& key, const QString& value)
{
    if (value.isEmpty())
        section.DeleteName(key);
    else
        section.SetValue(key, value);
}

// The "<key>.type" line, built on the stack: one is written beside every value.
void tDataFile::SetTypeLine(DataSection& section, QStringView key, tDataType type)
{
    static constexpr QStringView suffix = u".type";
    QVarLengthArray<QChar, 96> buffer;
    buffer.append(key.data(), key.size());
    buffer.append(suffix.data(), suffix.size());
    const QChar digit(u'0' + static_cast<char16_t>(type));
    section.SetValue(QStringView(buffer.constData(), buffer.size()), QStringView(&digit, 1));
}

// Sets the value line and the type line; the log gets "<tag> <section>: <key>=<shown>".
void tDataFile::WriteTyped(DataSection& s, const QString& section, const QString& key, const QString& value,
                           tDataType type, QStringView logTag)
{
    if (ReadOnly)
        return;
    if (value.isEmpty()) {
        s.DeleteName(key);
        SetTypeLine(s, key, type);
    } else {
        const QChar digit(u'0' + static_cast<char16_t>(type));
        s.SetValueAndType(QStringView(key), value, QStringView(&digit, 1));
    }
    LogWrite(section, key, value, type, logTag);
}

void tDataFile::WriteTyped(DataSection& s, const QString& section, const KeyRef& key, const QString& value,
                           tDataType type, QStringView logTag)
{
    if (ReadOnly)
        return;
    const QChar digit(u'0' + static_cast<char16_t>(type));
    if (value.isEmpty()) {
        s.DeleteName(key.text);
        s.SetType(key, QStringView(&digit, 1));
    } else {
        s.SetValueAndType(key, value, QStringView(&digit, 1));
    }
    LogWrite(section, key.text, value, type, logTag);
}

void tDataFile::LogWrite(const QString& section, QStringView key, const QString& value, tDataType type,
                         QStringView logTag)
{
    if (FLogEnabled) {
        const bool quoted = type == dtString || type == dtCommaString || type == dtStream;
        AddLog(logTag.toString() + u' ' + section + u": "_s + key.toString() + u'=' + (quoted ? QuotedForLog(value) : value));
    }
}

// Both spellings of a key write alike.
template <typename Key>
void tDataFile::WriteStringAs(DataSection& s, const QString& section, const Key& key, tWriteStr kind,
                              const QString& value)
{
    static constexpr tDataType types[] = {dtString, dtCommaString, dtStream};
    WriteTyped(s, section, key, StoredForm(value), types[kind <= wsStream ? kind : wsString], u"WS");
}

void tDataFile::WriteString(DataSection& s, const QString& section, const QString& key, tWriteStr kind,
                            const QString& value)
{
    WriteStringAs(s, section, key, kind, value);
}

void tDataFile::WriteInteger(DataSection& s, const QString& section, const QString& key, int value)
{
    WriteTyped(s, section, key, IntToStr(value), dtInteger, u"WI");
}

void tDataFile::WriteFloat(DataSection& s, const QString& section, const QString& key, double value)
{
    WriteTyped(s, section, key, FloatToStr(value), dtFloat, u"WF");
}

void tDataFile::WriteBool(DataSection& s, const QString& section, const QString& key, bool value)
{
    WriteTyped(s, section, key, value ? u"1"_s : u"0"_s, dtBool, u"WB");
}

void tDataFile::WriteString(DataSection& s, const QString& section, const KeyRef& key, tWriteStr kind,
                            const QString& value)
{
    WriteStringAs(s, section, key, kind, value);
}

void tDataFile::WriteInteger(DataSection& s, const QString& section, const KeyRef& key, int value)
{
    WriteTyped(s, section, key, IntToStr(value), dtInteger, u"WI");
}

void tDataFile::WriteFloat(DataSection& s, const QString& section, const KeyRef& key, double value)
{
    WriteTyped(s, section, key, FloatToStr(value), dtFloat, u"WF");
}

void tDataFile::WriteBool(DataSection& s, const QString& section, const KeyRef& key, bool value)
{
    WriteTyped(s, section, key, value ? u"1"_s : u"0"_s, dtBool, u"WB");
}

// A read-only document creates no section for a write.
void tDataFile::WriteString(const QString& section, const QString& key, tWriteStr kind, const QString& value)
{
    if (!ReadOnly)
        WriteString(FindSection(section), section, key, kind, value);
}

void tDataFile::WriteInteger(const QString& section, const QString& key, int value)
{
    if (!ReadOnly)
        WriteInteger(FindSection(section), section, key, value);
}

void tDataFile::WriteFloat(const QString& section, const QString& key, double value)
{
    if (!ReadOnly)
        WriteFloat(FindSection(section), section, key, value);
}

void tDataFile::WriteBool(const QString& section, const QString& key, bool value)
{
    if (!ReadOnly)
        WriteBool(FindSection(section), section, key, value);
}

void tDataFile::WriteStream(const QString& section, const QString& key, const QByteArray& stream)
{
    if (ReadOnly)
        return;
    WriteString(section, key, wsStream, StreamToString(stream));
}

// ---------------------------------------------------------------------------------------------
// Type keys, removal and renaming of keys

QString tDataFile::NameDataType(const QString& key)
{
    return key + u".type"_s;
}

QString tDataFile::NameFromDataTypeName(const QString& name)
{
    const qsizetype i = name.indexOf(u".type"_s);
    return i < 0 ? name : name.left(i);
}

bool tDataFile::isNameDataType(const QString& name)
{
    return name.contains(u".type"_s);
}

tDataType tDataFile::DataType(const QString& section, const QString& key)
{
    const int type = ReadInteger(section, NameDataType(key), dtNone);
    return type >= dtNone && type <= dtStream ? static_cast<tDataType>(type) : dtNone;
}

void tDataFile::DeleteValue(const QString& section, const QString& key, bool Vsechny)
{
    DataSection& s = FindSection(section);
    if (Vsechny) {
        QStringList kept;
        kept.reserve(s.Count());
        for (const QString& line : s.Lines())
            if (!line.startsWith(key, Qt::CaseSensitive))
                kept.append(line);
        if (kept.size() != s.Count())
            s.Assign(kept);
        return;
    }
    s.DeleteName(key);
    s.DeleteName(NameDataType(key));
}

void tDataFile::RenameAllNames(const QString& oldName, const QString& newName)
{
    AddLog(u"RENALL: "_s + oldName + u" -> "_s + newName);
    const QString oldType = NameDataType(oldName);
    const QString newType = NameDataType(newName);
    for (auto& item : fSections) {
        DataSection& s = item->lines;
        const qsizetype i = s.IndexOfName(oldName);
        if (i < 0)
            continue;
        s.SetLine(i, newName + u'=' + s.ValueFromIndex(i));
        const qsizetype t = s.IndexOfName(oldType);
        if (t >= 0)
            s.SetLine(t, newType + u'=' + s.ValueFromIndex(t));
    }
}

void tDataFile::RenameExNames()
{
    AddLog(u"RenameExNames"_s);
    for (auto& item : fSections) {
        DataSection& s = item->lines;
        bool changed = false;
        for (qsizetype i = 0; i < s.Count(); ++i) {
            const QStringView line = s[i];
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 3 || !line.left(eq).endsWith(u"EX", Qt::CaseInsensitive))
                continue;
            const QString name = line.left(eq).toString();
            const qsizetype type = s.IndexOfName(NameDataType(name));
            if (type < 0 || StrToIntDef(TrimBlanks(s.ValueFromIndex(type)), dtNone) != dtStream)
                continue;
            const QString shorter = name.left(name.size() - 2);
            // Emptied lines keep the positions stable; they are dropped at the end.
            for (const QString& old : {shorter, NameDataType(shorter)}) {
                const qsizetype o = s.IndexOfName(old);
                if (o >= 0)
                    s.SetLine(o, QString());
            }
            s.SetLine(i, shorter + u'=' + s.ValueFromIndex(i));
            s.SetLine(type, NameDataType(shorter) + u'=' + s.ValueFromIndex(type));
            changed = true;
        }
        if (changed) {
            QStringList kept = s.Lines();
            kept.removeAll(QString());
            s.Assign(kept);
        }
    }
}

// ---------------------------------------------------------------------------------------------

tDataType FormatToType(QStringView pattern)
{
    tDataType result = dtNone;
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != u'%') {
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            i += 2;
            continue;
        }
        for (++i; i < pattern.size(); ++i) {
            const char16_t c = QChar::toLower(pattern[i].unicode());
            if (c == u'd' || c == u'x') {
                result = dtInteger;
                break;
            }
            if (c == u'f' || c == u'n') {
                result = dtFloat;
                break;
            }
            if (c == u's') {
                result = dtString;
                break;
            }
        }
        ++i;
    }
    return result;
}

} // namespace kx
