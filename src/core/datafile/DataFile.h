#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

class QIODevice;

namespace kx {

// Type of a stored value, kept in the companion key "<name>.type".
enum tDataType : std::uint8_t {
    dtNone = 0,
    dtFloat = 1,
    dtInteger = 2,
    dtString = 3,
    dtBool = 4,
    dtCommaString = 5,
    dtStream = 6,
};

// Kind of a text write: plain text (type 3), comma list (5), byte stream digits (6).
enum tWriteStr : std::uint8_t {
    wsString = 0,
    wsCommaSep = 1,
    wsStream = 2,
};

// Directions of the control binding: read, write, put defaults, record defaults.
enum tDataWork : std::uint8_t {
    dwRead = 0,
    dwWrite = 1,
    dwImplic = 2,
    dwRImplic = 3,
};

// The defaults section; it is never saved.
inline constexpr char16_t cIMplicName[] = u"ReadImplic";

// Keys compared without case: the hash folds each character as it reads it, so a look-up copies
// nothing. Equal keys under QStringView::compare(Qt::CaseInsensitive) hash alike.
struct FoldedKeyHash
{
    // Maps of QString keys take views for their look-ups.
    using is_transparent = void;
    std::size_t operator()(QStringView key) const noexcept;
};
struct FoldedKeyEqual
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept
    {
        if (a.size() != b.size())
            return false;
        // Keys are mostly ASCII and mostly spelt as stored: compared here four units at a time
        // while they agree, then unit by unit, folding only ASCII letters; a text that differs
        // beyond ASCII is left to Qt's comparison from its start.
        const char16_t* x = a.utf16();
        const char16_t* y = b.utf16();
        const qsizetype n = a.size();
        qsizetype i = 0;
        while (i < n) {
            if (i + 4 <= n) {
                std::uint64_t wx;
                std::uint64_t wy;
                std::memcpy(&wx, x + i, sizeof wx);
                std::memcpy(&wy, y + i, sizeof wy);
                if (wx == wy) {
                    i += 4;
                    continue;
                }
            }
            for (const qsizetype end = std::min(i + 4, n); i < end; ++i) {
                const char16_t p = x[i];
                const char16_t q = y[i];
                if (p == q)
                    continue;
                if ((p | q) >= 0x80)
                    return a.compare(b, Qt::CaseInsensitive) == 0;
                const char16_t lower = p | 0x20;
                if (lower != (q | 0x20) || lower < u'a' || lower > u'z')
                    return false;
            }
        }
        return true;
    }
};
// Keys seen, compared the same way (the views' texts must outlive the set).
using FoldedSet = absl::flat_hash_set<QStringView, FoldedKeyHash, FoldedKeyEqual>;

namespace fold_detail {

inline constexpr std::uint64_t Seed = 0x9E3779B97F4A7C15ull;
inline constexpr std::uint64_t Mul = 0xBF58476D1CE4E5B9ull;

constexpr std::uint64_t MixWord(std::uint64_t h, std::uint64_t w) noexcept
{
    h = (h ^ w) * Mul;
    return h ^ (h >> 31);
}

constexpr std::size_t Finish(std::uint64_t h) noexcept
{
    h ^= h >> 32;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

// The simple case folding of Latin-1 and Latin Extended-A, all that a key spelt in the program's
// source holds; a test holds it to QChar::toCaseFolded.
constexpr char16_t FoldLatin(char16_t c) noexcept
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    if (c == 0xB5)
        return 0x3BC;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 0x20);
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return static_cast<char16_t>(c | 1);
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && (c & 1))
        return static_cast<char16_t>(c + 1);
    if (c == 0x178)
        return 0xFF;
    if (c == 0x17F)
        return u's';
    return c;
}

// Reached only by a constant key with a character beyond FoldLatin: it stops the compilation.
void KeyCharacterNotFoldableAtCompileTime();

// The folded unit at i of a text in (up to) two pieces; a surrogate pair folds as one character.
char16_t FoldedUnitAt(QStringView a, QStringView b, qsizetype i) noexcept;

} // namespace fold_detail

// FoldedKeyHash of key followed by suffix, without joining them; usable at compile time.
constexpr std::size_t FoldedHash(QStringView key, QStringView suffix = {}) noexcept
{
    const qsizetype n = key.size() + suffix.size();
    auto unit = [&](qsizetype i) -> char16_t {
        const char16_t c = i < key.size() ? key[i].unicode() : suffix[i - key.size()].unicode();
        if (c < 0x80)
            return fold_detail::FoldLatin(c);
        if (std::is_constant_evaluated()) {
            if (c >= 0x180)
                fold_detail::KeyCharacterNotFoldableAtCompileTime();
            return fold_detail::FoldLatin(c);
        }
        return fold_detail::FoldedUnitAt(key, suffix, i);
    };
    std::uint64_t h = fold_detail::Seed ^ static_cast<std::uint64_t>(n);
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint64_t w = 0;
        for (int k = 0; k < 4; ++k)
            w |= static_cast<std::uint64_t>(unit(i + k)) << (16 * k);
        h = fold_detail::MixWord(h, w);
    }
    if (i < n) {
        std::uint64_t w = 0;
        for (int k = 0; i + k < n; ++k)
            w |= static_cast<std::uint64_t>(unit(i + k)) << (16 * k);
        h = (h ^ w) * fold_detail::Mul;
    }
    return fold_detail::Finish(h);
}

// A key's text with its folded hash and that of its "<key>.type" companion, worked out before:
// a look-up through it hashes nothing. The text must outlive it.
struct KeyRef
{
    QStringView text;
    std::size_t hash = 0;
    std::size_t typeHash = 0;
};

// A key whose folded hash is worked out once, with that of its "<key>.type" companion: the
// model's keys are constants, and looking one up hashes nothing.
class DataKey
{
public:
    explicit DataKey(const char16_t* text) : DataKey(QString::fromUtf16(text)) {}
    explicit DataKey(QString text);

    const QString& Text() const noexcept { return fText; }
    std::size_t Hash() const noexcept { return fHash; }
    std::size_t TypeHash() const noexcept { return fTypeHash; }
    operator KeyRef() const noexcept { return {fText, fHash, fTypeHash}; }

private:
    QString fText;
    std::size_t fHash = 0;
    std::size_t fTypeHash = 0;
};

// A key text with its hash, as an index holds it: growing the index hashes nothing again.
struct HashedKey
{
    // Mutable so that an index can point at a moved copy of the same text: hash and equality stay.
    mutable QStringView text;
    std::size_t hash = 0;
};
// A name looked up, possibly in two pieces ("<key>" and ".type"), with the hash of both.
struct NameProbe
{
    QStringView text;
    QStringView suffix;
    std::size_t hash = 0;
    // False while the hash is not worked out yet: a small section finds its lines without it.
    bool hashed = true;
    qsizetype size() const noexcept { return text.size() + suffix.size(); }
};
struct HashedKeyHash
{
    using is_transparent = void;
    std::size_t operator()(const HashedKey& k) const noexcept { return k.hash; }
    std::size_t operator()(const NameProbe& k) const noexcept { return k.hash; }
    std::size_t operator()(QStringView k) const noexcept { return FoldedKeyHash()(k); }
};
struct HashedKeyEqual
{
    using is_transparent = void;
    static bool Matches(QStringView stored, const NameProbe& p) noexcept
    {
        if (stored.size() != p.size())
            return false;
        if (p.suffix.isEmpty())
            return FoldedKeyEqual()(stored, p.text);
        return FoldedKeyEqual()(stored.first(p.text.size()), p.text)
            && FoldedKeyEqual()(stored.sliced(p.text.size()), p.suffix);
    }
    bool operator()(const HashedKey& a, const HashedKey& b) const noexcept { return FoldedKeyEqual()(a.text, b.text); }
    bool operator()(const HashedKey& a, QStringView b) const noexcept { return FoldedKeyEqual()(a.text, b); }
    bool operator()(QStringView a, const HashedKey& b) const noexcept { return FoldedKeyEqual()(a, b.text); }
    bool operator()(const HashedKey& a, const NameProbe& b) const noexcept { return Matches(a.text, b); }
    bool operator()(const NameProbe& a, const HashedKey& b) const noexcept { return Matches(b.text, a); }
};
// Key (a view into the text that holds it, with its hash) -> position. A flat table: a document
// holds a line per key, and a node per line (the standard map's) doubled the allocations of
// opening one.
using FoldedIndex = absl::flat_hash_map<HashedKey, qsizetype, HashedKeyHash, HashedKeyEqual>;

// The lines of one section (usually name=value), kept as the file has them so that it is written
// back byte for byte. Key look-up ignores case and finds the first line of a name; an index of the
// names (views into the lines themselves) keeps it fast in large sections, so every change goes
// through these members.
//
// The lines are records (text, length, position of the first "=") whose texts lie in a few blocks
// the section owns: a parsed section is one block, and opening a document allocates a block per
// section, not a string per line. A changed line gets its text from the newest block; the texts it
// replaced are reclaimed by copying the live ones into one block once they outweigh them. A view of
// a line's text (operator[], Find) is valid until the section next changes.
//
// A calculation drops its results and writes them again, mostly the same ones in the same order:
// RewriteNames keeps the dropped lines that close the section as "stale" ones, which read as
// absent, and each write that repeats the next stale line takes it over in place. The first write
// that differs (or any change that needs the positions behind) drops what is still stale, which
// leaves exactly the lines a removal and fresh writes would have left.
class DataSection
{
public:
    DataSection() = default;
    explicit DataSection(const QStringList& lines);
    // A copy holds the live lines in a block of its own.
    DataSection(const DataSection& other);
    DataSection& operator=(const DataSection& other);
    DataSection(DataSection&& other) noexcept;
    DataSection& operator=(DataSection&& other) noexcept;
    ~DataSection();

    qsizetype Count() const noexcept { return fStaleFrom >= 0 ? fStaleFrom : Size(); }
    bool IsEmpty() const noexcept { return Count() == 0; }
    QStringView operator[](qsizetype i) const
    {
        const Line& line = fLines.at(static_cast<std::size_t>(i));
        return {line.text, line.size};
    }
    // The live lines, copied.
    QStringList Lines() const;

    // The text before the first "=" (the whole line when there is none) and the text after it.
    QString Names(qsizetype i) const;
    QString ValueFromIndex(qsizetype i) const;
    // Position of the first line of that name, -1 when none; lines without "=" have no name.
    qsizetype IndexOfName(QStringView name) const;
    qsizetype IndexOfName(const KeyRef& name) const;
    // The stored text after the "=" of the first line of that name; false when there is none.
    bool Find(QStringView name, QStringView& stored) const;
    bool Find(const KeyRef& name, QStringView& stored) const;
    // The same for the key's "<key>.type" line.
    bool FindType(const KeyRef& name, QStringView& stored) const;

    void Add(QStringView line);
    void SetLine(qsizetype i, QStringView line);
    // The first line of that name becomes name=value (appended when there is none); a line that
    // reads so already is left as it is.
    void SetValue(QStringView name, QStringView value);
    void SetValue(const KeyRef& name, QStringView value);
    // The same for the key's "<key>.type" line.
    void SetType(const KeyRef& name, QStringView value);
    // SetValue and SetType together: the type line that follows its value is found without a
    // look-up.
    void SetValueAndType(const KeyRef& name, QStringView value, QStringView type);
    void SetValueAndType(QStringView name, QStringView value, QStringView type);
    // Find and Find of "<name>.type" in one look-up where the type line follows the value; type is
    // null when there is no type line.
    bool FindWithType(QStringView name, QStringView& stored, QStringView& type) const;
    void Delete(qsizetype i);
    // Removes every line of that name: with the first gone, a later duplicate would read as the
    // value again, an old one.
    void DeleteName(QStringView name);
    void Clear();
    void Assign(const QStringList& lines);
    // Lines of code page 1250, decoded into one block (the parser's path).
    void AssignCp1250(const std::vector<QByteArrayView>& lines);
    // Drops, in one pass, every line whose name the predicate accepts; true when any went.
    template <typename Pred>
    bool RemoveNames(Pred&& drop)
    {
        DropStale();
        std::vector<Line> kept;
        kept.reserve(fLines.size());
        for (const Line& line : fLines) {
            if (drop(NameOf(line)))
                fLive -= line.size;
            else
                kept.push_back(line);
        }
        if (kept.size() == fLines.size())
            return false;
        fLines = std::move(kept);
        fIndexValid = false;
        fRewritten = nullptr;
        return true;
    }
    // As RemoveNames, for names that are written again soon (see the class). The predicate
    // answers alike for names equal without case.
    bool RewriteNames(bool (*rewritten)(QStringView name));

private:
    struct Line
    {
        const char16_t* text = nullptr;
        qsizetype size = 0;
        // The first "=", -1 when there is none.
        qsizetype eq = -1;
    };

    static QStringView NameOf(const Line& line) noexcept
    {
        return line.eq < 0 ? QStringView(line.text, line.size) : QStringView(line.text, line.eq);
    }
    static bool LineIsNamed(const Line& line, const NameProbe& name) noexcept
    {
        return line.eq == name.size() && HashedKeyEqual::Matches(QStringView(line.text, line.eq), name);
    }
    qsizetype Size() const noexcept { return static_cast<qsizetype>(fLines.size()); }
    const Line& At(qsizetype i) const { return fLines[static_cast<std::size_t>(i)]; }
    // Room for n characters in the newest block; may first copy the live texts into a new block.
    char16_t* Reserve(qsizetype n);
    // A line of that text in the section's blocks; the text may be the section's own.
    Line Store(QStringView text);
    // "name<suffix>=value" so stored.
    Line StoreJoined(const NameProbe& name, QStringView value);
    void Compact(qsizetype extra);
    // Copies the lines' texts one after another from out on, pointing the lines at the copies;
    // gives the end.
    static char16_t* MoveTexts(std::vector<Line>& lines, char16_t* out) noexcept;
    // The lines of that block (total characters) become the section's only ones.
    void Adopt(std::unique_ptr<char16_t[]> block, std::vector<Line> lines, qsizetype total);
    void ReleaseBlocks() noexcept;
    // Whether look-ups go through the index: a small section is searched line by line instead,
    // which costs less than hashing all its names (most sections of a document are small).
    bool UsesIndex() const noexcept;
    // Position of the first line of that name among the lines from begin to end (stale ones
    // included), searched line by line; -1 when none.
    qsizetype ScanFor(const NameProbe& name, qsizetype begin, qsizetype end) const noexcept;
    // Where a small section's search for that name starts.
    qsizetype ScanStart(const NameProbe& name) const;
    void EnsureIndex() const;
    bool IndexLine(qsizetype i) const;
    // Position of the first line of that name, stale lines included.
    qsizetype RawIndexOf(const NameProbe& name) const;
    qsizetype IndexOf(const NameProbe& name) const;
    bool FindHashed(const NameProbe& name, QStringView& stored) const;
    // Gives the position of the line written.
    qsizetype SetHashed(const NameProbe& name, QStringView value);
    void WriteAt(qsizetype i, const NameProbe& name, QStringView value);
    // Whether line j is the first line of that name, live, found without the index; SetNext
    // writes it so when it is (the next stale line included).
    bool IsNextLine(qsizetype j, const NameProbe& name, qsizetype end) const;
    bool SetNext(qsizetype j, const NameProbe& name, QStringView value);
    // The type line of the value just written at i.
    void SetTypeAfter(qsizetype i, const NameProbe& type, QStringView value);
    // The hash, when given, is that of the line's name.
    void AppendLine(const Line& line, const std::size_t* hash = nullptr);
    // Replaces line i, keeping the index.
    void ReplaceLine(qsizetype i, const Line& line);
    // Removes the stale lines; logically they are gone already, so even a const reader may.
    void DropStale() const;

    // Mutable only for DropStale.
    mutable std::vector<Line> fLines;
    // The blocks holding the texts, the free rest of the newest one.
    std::vector<std::unique_ptr<char16_t[]>> fBlocks;
    char16_t* fFree = nullptr;
    qsizetype fFreeLeft = 0;
    // Blocks a compaction replaced, kept while the text being stored may still lie in them.
    std::vector<std::unique_ptr<char16_t[]>> fRetired;
    // Characters handed out from the blocks, and those of the lines (stale ones included): the
    // difference is text no line holds any more.
    qsizetype fStored = 0;
    mutable qsizetype fLive = 0;
    // Name -> position of its first line; built on the first look-up once the section is large.
    mutable FoldedIndex fIndex;
    mutable bool fIndexValid = false;
    // Where the type line after the one written last would stand (see SetTypeAfter); only a
    // guess, checked against the line's name.
    qsizetype fTypeCursor = 0;
    // Named lines shadowed by an earlier line of the same name.
    mutable qsizetype fShadowed = 0;
    // The first stale line; -1 when there is none.
    mutable qsizetype fStaleFrom = -1;
    // After RewriteNames the names it rewrites stand only from fRewrittenFrom on, where they are
    // written again: a look-up of such a name (a result written anew, each a miss) searches only
    // there. Null when not known.
    bool (*fRewritten)(QStringView name) = nullptr;
    mutable qsizetype fRewrittenFrom = 0;
};

// What the objects of one open document share beyond its text (the model's flags and options).
// The data file owns it, so that two documents never see each other's, and a calculation reads it
// from the document it works on.
class tDocumentContext
{
public:
    virtual ~tDocumentContext() = default;
};

// A calculation document and every other sectioned name=value text the program exchanges: an
// ordered list of sections (names compared without case, duplicates allowed), each an ordered list
// of lines. Every typed write also records the value's type under "<key>.type".
class tDataFile
{
public:
    // CreateFrom: an empty document that parses the given lines.
    tDataFile();
    explicit tDataFile(const QStringList& lines);
    explicit tDataFile(QStringList&& lines);
    virtual ~tDataFile();

    tDataFile(const tDataFile&) = delete;
    tDataFile& operator=(const tDataFile&) = delete;

    // A missing file gives an empty document; a file that cannot be read raises EFileError.
    static std::unique_ptr<tDataFile> CreateFromFile(const QString& fileName);
    static std::unique_ptr<tDataFile> CreateFromStream(QIODevice& stream);
    // Stored bytes as DecodeLines decodes them, parsed as AppendFrom parses lines.
    static std::unique_ptr<tDataFile> CreateFromBytes(QByteArrayView bytes);
    // A text with a CR is split into lines, otherwise read as comma text, one item a line.
    static std::unique_ptr<tDataFile> CreateFromString(const QString& text);

    // The lines of a file or a text as the constructors read them (for derived files).
    static QStringList ReadFileLines(const QString& fileName);
    static QStringList StringLines(const QString& text);
    // Text of stored bytes: a byte-order mark selects UTF-8 or UTF-16, otherwise code page 1250.
    static QStringList DecodeLines(QByteArrayView bytes);

    void AppendFrom(const QStringList& lines);
    void AppendFrom(QStringList&& lines);
    // AppendFrom(DecodeLines(bytes)) without the list of the whole file's lines.
    void AppendFromBytes(QByteArrayView bytes);

    void SaveTo(QStringList& lines) const;
    // Replaces the file atomically; with the log on, also writes the ".Log" file beside it.
    virtual void SaveToFile(const QString& fileName);
    virtual void SaveToStream(QIODevice& stream);
    // The bytes SaveToFile writes: code page 1250, CR LF after every line.
    QByteArray SaveToBytes() const;

    // The sections as they are now, for a change of many steps that must be whole or nothing:
    // Restore puts them back when one of its steps fails.
    class Snapshot
    {
        friend class tDataFile;
        std::vector<std::pair<QString, DataSection>> sections;
    };
    Snapshot TakeSnapshot() const;
    void Restore(const Snapshot& snapshot);

    // Sections in document order.
    qsizetype Count() const noexcept { return static_cast<qsizetype>(fSections.size()); }
    const QString& SectionName(qsizetype i) const { return fSections.at(i)->name; }
    void SetSectionName(qsizetype i, const QString& name);
    DataSection& Section(qsizetype i) { return fSections.at(i)->lines; }
    const DataSection& Section(qsizetype i) const { return fSections.at(i)->lines; }

    // The section of that name, appended empty when missing; it stays owned by the document.
    DataSection& FindSection(const QString& name);
    bool SectionExists(const QString& name) const;
    // Positions of the sections whose name (without case) an earlier section has, in order.
    const std::vector<qsizetype>& ShadowedSections() const;
    void DeleteSection(const QString& name);
    void RenameSection(const QString& oldName, const QString& newName);
    void CopySection(const QString& oldName, const QString& newName);

    QString ReadString(const QString& section, const QString& key, const QString& def);
    int ReadInteger(const QString& section, const QString& key, int def);
    double ReadFloat(const QString& section, const QString& key, double def);
    // Raises EConvertError for a value that is not an integer.
    bool ReadBool(const QString& section, const QString& key, bool def);
    // Raises EConvertError or EZlibError for digits that are not a stored stream.
    QByteArray ReadStream(const QString& section, const QString& key);
    QString ReadCommaString(const QString& section, const QString& key, const QString& def);
    QString ReadCommaText(const QString& section, const QString& key, const QString& def);

    // The typed reads' conversions of a stored value (the text after "="), for readers that hold
    // the section already.
    static QString StoredText(QStringView stored);
    static int StoredInteger(QStringView stored, int def);
    static double StoredFloat(QStringView stored, double def);
    // Raises EConvertError for a value that is not an integer.
    static bool StoredBool(QStringView stored);

    void WriteString(const QString& section, const QString& key, tWriteStr kind, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteFloat(const QString& section, const QString& key, double value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteStream(const QString& section, const QString& key, const QByteArray& stream);
    // The same writes into a section the caller holds (from FindSection of that name).
    void WriteString(DataSection& s, const QString& section, const QString& key, tWriteStr kind, const QString& value);
    void WriteInteger(DataSection& s, const QString& section, const QString& key, int value);
    void WriteFloat(DataSection& s, const QString& section, const QString& key, double value);
    void WriteBool(DataSection& s, const QString& section, const QString& key, bool value);
    // And with keys hashed once.
    void WriteString(DataSection& s, const QString& section, const KeyRef& key, tWriteStr kind, const QString& value);
    void WriteInteger(DataSection& s, const QString& section, const KeyRef& key, int value);
    void WriteFloat(DataSection& s, const QString& section, const KeyRef& key, double value);
    void WriteBool(DataSection& s, const QString& section, const KeyRef& key, bool value);

    // Changes whenever a section held from FindSection may be gone or no longer the first of its
    // name (a section removed or renamed); holders look their section up again then.
    std::uint64_t Layout() const noexcept { return fLayout; }

    static QString NameDataType(const QString& key);
    static QString NameFromDataTypeName(const QString& name);
    static bool isNameDataType(const QString& name);
    // dtNone for a key without a type line or with a type outside the known ones.
    tDataType DataType(const QString& section, const QString& key);

    void DeleteValue(const QString& section, const QString& key, bool Vsechny);
    void RenameAllNames(const QString& oldName, const QString& newName);
    void RenameExNames();

    bool LogEnabled() const noexcept { return FLogEnabled; }
    // The ".Log" file beside a saved document (SaveToFile writes it; writers of their own call it).
    void WriteLogFile(const QString& fileName) const;
    void SetLogEnabled(bool on) noexcept { FLogEnabled = on; }
    const QStringList& Log() const noexcept { return SLog; }
    // Program/"LogWriteData": the settings layer sets it at start and when it changes; every new
    // document takes it as its LogEnabled.
    static void SetLogWriteData(bool on) noexcept;

    // Writes are ignored while set (section and key operations still work).
    bool ReadOnly = false;
    // Default control values as name=value lines, recorded by the control binding.
    QStringList Implic;

    tDocumentContext* Context() const noexcept { return fContext.get(); }
    void SetContext(std::unique_ptr<tDocumentContext> context) { fContext = std::move(context); }

private:
    struct SectionItem
    {
        QString name;
        DataSection lines;
    };

    static bool IsSaved(const SectionItem& s);
    // Writes the document as code page 1250 straight into the file; false (nothing written) when
    // a character has no byte there.
    bool SaveCp1250(const QString& fileName) const;
    qsizetype IndexOfSection(QStringView name) const;
    void EnsureSectionIndex() const;
    void AddSection(const QString& name);
    void RemoveSections(QStringView name);
    // After sections were renamed, removed or replaced: positions and names found before are stale.
    void SectionsMoved();
    void SetValue(DataSection& section, const QString& key, const QString& value);
    static void SetTypeLine(DataSection& section, QStringView key, tDataType type);
    void WriteTyped(DataSection& s, const QString& section, const QString& key, const QString& value,
                    tDataType type, QStringView logTag);
    void WriteTyped(DataSection& s, const QString& section, const KeyRef& key, const QString& value,
                    tDataType type, QStringView logTag);
    template <typename Key>
    void WriteStringAs(DataSection& s, const QString& section, const Key& key, tWriteStr kind, const QString& value);
    void LogWrite(const QString& section, QStringView key, const QString& value, tDataType type,
                  QStringView logTag);
    void AddLog(const QString& line);

    std::vector<std::unique_ptr<SectionItem>> fSections;
    // Position of the section found last, tried first with the name exactly as passed.
    qsizetype index = -1;
    // Section name -> position of its first section.
    mutable FoldedIndex fSectionIndex;
    mutable bool fSectionIndexValid = false;
    // The sections the index leaves out: an earlier one has their name.
    mutable std::vector<qsizetype> fShadowedSections;
    // Section names exactly as callers passed them -> position. The model asks with the same few
    // spellings again and again, so most look-ups neither normalise nor fold; emptied whenever a
    // position could change.
    mutable QHash<QString, qsizetype> fExactSections;
    std::uint64_t fLayout = 0;

    bool FLogEnabled = false;
    QStringList SLog;
    std::unique_ptr<tDocumentContext> fContext;
};

// The type of the last conversion of a format pattern ("%d" integer, "%n" float, "%s" text...).
tDataType FormatToType(QStringView pattern);

} // namespace kx
