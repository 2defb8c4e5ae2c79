/*
 * Holds a tree of named keys with typed values in memory and mirrors it to one text file. The
 * constructor parses the file into a fresh tree; lookups and edits then walk that tree by
 * case-folded path parts under one mutex. An edit that alters something marks the store dirty and
 * queues a single-shot timer, whose flush serializes the whole tree and replaces the file in one
 * step. The load state decides whether flush may write at all. Writer and parser mirror each
 * other, so a change to one escape, value prefix or line form needs the same change in the other.
 */
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtDebug>

#include <algorithm>
#include <cstddef>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// One node of the tree, owning its subkeys. Invariant: `index` has exactly one entry per element
// of `values`, giving its current position, so values must be added and removed through setValue
// and deleteValue and not directly in the vector.
struct Registry::Key
{
    // Spelling used by the first writer, for listing and saving; the lookup uses the folded form
    // held by the parent's map. The root's name stays empty.
    QString name;
    // In order of creation, which is also the order in the file.
    std::vector<std::pair<QString, RegistryValue>> values;
    // Position of each value in `values` by its case-folded name: a key may hold many values.
    QHash<QString, std::size_t> index;
    // A sorted map, so subkeys are listed and written in a stable order whatever the order of
    // their creation.
    std::map<QString, std::unique_ptr<Key>> children;  // by case-folded name

    // Deep copy: each child is cloned in turn, so the result shares no node with the source. The
    // index can be copied as it is because it holds positions, not pointers.
    std::unique_ptr<Key> clone() const
    {
        auto k = std::make_unique<Key>();
        k->name = name;
        k->values = values;
        k->index = index;
        for (const auto& [folded, child] : children)
            k->children.emplace(folded, child->clone());
        return k;
    }

    // The pointer leads into the vector, so it is good only until the next setValue or deleteValue
    // on this key.
    RegistryValue* findValue(QStringView valueName)
    {
        const auto it = index.constFind(valueName.toString().toCaseFolded());
        return it == index.constEnd() ? nullptr : &values[*it].second;
    }

    // Overwriting a value keeps its place and the first spelling of its name: setting "Width" and
    // then "WIDTH" leaves one value, still called "Width".
    void setValue(QStringView valueName, const RegistryValue& v)
    {
        const QString folded = valueName.toString().toCaseFolded();
        if (const auto it = index.constFind(folded); it != index.constEnd()) {
            values[*it].second = v;
            return;
        }
        // The size before the append is the position the new element gets, so this line must come
        // before emplace_back.
        index.insert(folded, values.size());
        values.emplace_back(valueName.toString(), v);
    }

    bool deleteValue(QStringView valueName)
    {
        const auto it = index.find(valueName.toString().toCaseFolded());
        if (it == index.end())
            return false;
        const std::size_t at = *it;
        index.erase(it);
        // Erasing closes the gap to keep the creation order, so the positions behind it move down
        // by one. With a=0, b=1, c=2, deleting b leaves a=0, c=1.
        values.erase(values.begin() + std::ptrdiff_t(at));
        for (auto& position : index)
            if (position > at)
                --position;
        return true;
    }

    // Levels below this key (0 for a leaf); bounded by MaxKeyDepth, so the recursion is too.
    int height() const
    {
        // For A\B\C seen from A: C gives 0, B gives 1 and A gives 2.
        int h = 0;
        for (const auto& [folded, child] : children)
            h = std::max(h, child->height() + 1);
        return h;
    }

    // Merges every value and subkey of `from` into this key.
    void merge(const Key& from)
    {
        for (const auto& [n, v] : from.values)
            setValue(n, v);
        for (const auto& [folded, child] : from.children) {
            // operator[] adds an empty slot for a subkey missing here; it is filled at once, so no
            // null child stays in the map. A subkey that already exists keeps its own spelling and
            // the values `from` does not name.
            auto& mine = children[folded];
            if (!mine) {
                mine = std::make_unique<Key>();
                mine->name = child->name;
            }
            mine->merge(*child);
        }
    }
};

namespace {

constexpr QStringView Signature = u"KestromRegistry";
constexpr int FlushDelayMs = 1000;

// Empty parts drop out, so "\A\\B\" gives A and B, and a path of backslashes alone gives an empty
// list, which means the root.
QStringList splitPath(QStringView path)
{
    QStringList parts;
    for (QStringView part : path.split(u'\\', Qt::SkipEmptyParts))
        parts.append(part.toString());
    return parts;
}

// Walks down one folded part at a time without creating anything. An empty list returns the
// starting key itself, so the empty path finds the root.
const Registry::Key* findKey(const Registry::Key* key, const QStringList& parts)
{
    for (const QString& p : parts) {
        auto it = key->children.find(p.toCaseFolded());
        if (it == key->children.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

Registry::Key* findKey(Registry::Key* key, const QStringList& parts)
{
    // Casting const away is legitimate here because the caller passed in a non-const key; the walk
    // is thus written only once.
    return const_cast<Registry::Key*>(findKey(static_cast<const Registry::Key*>(key), parts));
}

// Null for a path deeper than MaxKeyDepth.
Registry::Key* createKey(Registry::Key* key, const QStringList& parts)
{
    // Tested before the walk, so a refused path leaves no half-built branch behind.
    if (parts.size() > Registry::MaxKeyDepth)
        return nullptr;
    for (const QString& p : parts) {
        auto& child = key->children[p.toCaseFolded()];
        if (!child) {
            child = std::make_unique<Registry::Key>();
            child->name = p;
        }
        key = child.get();
    }
    return key;
}

// Looks at the neighbours of position i: a high surrogate needs a low one right after it, a low
// one needs a high one right before it. In high, high, low only the first is lone.
bool isLoneSurrogate(const QString& s, qsizetype i)
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !s.at(i - 1).isHighSurrogate();
    return false;
}

QString hex4(char16_t u)
{
    // Padding to four digits is what lets parseHex4 read a fixed width: 0x1f becomes "001f".
    return QString::number(u, 16).rightJustified(4, u'0');
}

// Quoted text of a value name or string value: backslash escapes for the quote, the backslash,
// line breaks, tabs, other control characters and lone surrogates (which UTF-8 cannot hold).
QString quote(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += u'"';
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        switch (c) {
        case u'"': out += u"\\\""; break;
        case u'\\': out += u"\\\\"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\t': out += u"\\t"; break;
        default:
            // Lone surrogates are escaped one code unit at a time; toUtf8 would otherwise replace
            // them and the text would not survive a save and a load. Valid pairs pass through as
            // two plain units.
            if (c < 0x20 || c == 0x7f || isLoneSurrogate(s, i))
                out += u"\\u"_s + hex4(c);
            else
                out += QChar(c);
        }
    }
    out += u'"';
    return out;
}

// Leaves `out` untouched on failure and does not move the position; the callers step over the four
// digits themselves.
bool parseHex4(QStringView s, qsizetype pos, char16_t& out)
{
    if (pos + 4 > s.size())
        return false;
    bool ok = false;
    const uint v = s.mid(pos, 4).toUInt(&ok, 16);
    // toUInt alone would accept a sign or blanks among the four characters, for example "+01f".
    if (!ok || s.mid(pos, 4).contains(u'+') || s.mid(pos, 4).contains(u'-') || s.mid(pos, 4).contains(u' '))
        return false;
    out = static_cast<char16_t>(v);
    return true;
}

// Reads a quoted text starting at pos; pos ends after the closing quote.
bool unquote(QStringView line, qsizetype& pos, QString& out)
{
    if (pos >= line.size() || line.at(pos) != u'"')
        return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        const QChar c = line.at(pos++);
        if (c == u'"')
            return true;
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (pos >= line.size())
            return false;
        const QChar e = line.at(pos++);
        switch (e.unicode()) {
        case u'"': out += u'"'; break;
        case u'\\': out += u'\\'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'u': {
            char16_t u = 0;
            if (!parseHex4(line, pos, u))
                return false;
            out += QChar(u);
            pos += 4;
            break;
        }
        default: return false;
        }
    }
    return false;
}

// A key name in a section line: '%' followed by four hex digits for '%', control characters and
// lone surrogates, and for '\', which the store's own names never hold but a hand-made file may
// smuggle in; everything else (blanks, brackets, quotes) as it is.
QString escapeKeyName(const QString& s)
{
    // "100%" becomes "100%0025". Brackets can stay because the parser looks only at the first and
    // last character of a section line.
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c == u'%' || c == u'\\' || c < 0x20 || c == 0x7f || isLoneSurrogate(s, i))
            out += u'%' + hex4(c);
        else
            out += QChar(c);
    }
    return out;
}

bool unescapeKeyName(QStringView s, QString& out)
{
    out.clear();
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) != u'%') {
            out += s.at(i);
            continue;
        }
        char16_t u = 0;
        // The digits start after the percent sign. Adding 4 to i puts it on the last digit, and
        // the loop's own step moves past it.
        if (!parseHex4(s, i + 1, u))
            return false;
        out += QChar(u);
        i += 4;
    }
    return true;
}

// Reads a line of the form name, then "=int:", "=str:" or "=bin:", then the data up to the end of
// the line. `value` is assigned only on success, while `name` may be filled even when false is
// returned.
bool parseValue(QStringView line, QString& name, RegistryValue& value)
{
    qsizetype pos = 0;
    if (!unquote(line, pos, name))
        return false;
    QStringView rest = line.mid(pos);
    if (rest.startsWith(u"=int:")) {
        rest = rest.mid(5);
        // Eleven characters fit the longest 32-bit number, -2147483648.
        if (rest.isEmpty() || rest.size() > 11)
            return false;
        for (qsizetype i = 0; i < rest.size(); ++i)
            if (!(rest.at(i).isDigit() && rest.at(i).unicode() < 128) && !(i == 0 && rest.at(i) == u'-'))
                return false;
        bool ok = false;
        const int v = rest.toInt(&ok);
        if (!ok)
            return false;
        value = static_cast<std::int32_t>(v);
        return true;
    }
    if (rest.startsWith(u"=str:")) {
        qsizetype p = 0;
        QString s;
        rest = rest.mid(5);
        // The closing quote must be the last character, so nothing may follow the text.
        if (!unquote(rest, p, s) || p != rest.size())
            return false;
        value = s;
        return true;
    }
    if (rest.startsWith(u"=bin:")) {
        rest = rest.mid(5);
        if (rest.size() % 2 != 0)
            return false;
        // fromHex skips characters that are not hex digits instead of failing, so they must be
        // ruled out first. No digits at all is valid and gives an empty byte array.
        for (QChar c : rest)
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
                return false;
        value = QByteArray::fromHex(rest.toLatin1());
        return true;
    }
    return false;
}

// A key without values is written only when it has no subkeys either: a subkey's line creates
// every key above it, so the file holds each path once and grows only linearly with the tree.
void writeKey(QString& out, const Registry::Key& key, const QString& path, bool top)
{
    // An empty leaf still gets its line, or the key would be gone after the next load. The root
    // gets one only when it holds values; its line is "[]", which the parser reads as the empty
    // path.
    if (!key.values.empty() || (!top && key.children.empty())) {
        out += u'[' + path + u"]\n"_s;
        for (const auto& [n, v] : key.values) {
            out += quote(n);
            if (const auto* i = std::get_if<std::int32_t>(&v))
                out += u"=int:"_s + QString::number(*i);
            else if (const auto* s = std::get_if<QString>(&v))
                out += u"=str:"_s + quote(*s);
            else
                out += u"=bin:"_s + QString::fromLatin1(std::get<QByteArray>(v).toHex());
            out += u'\n';
        }
    }
    for (const auto& [folded, child] : key.children) {
        const QString name = escapeKeyName(child->name);
        // Directly below the root the path is just the name, without a leading backslash.
        writeKey(out, *child, top ? name : path + u'\\' + name, false);
    }
}

// The first line carries the signature and version. The last line, "end", lets the parser tell a
// complete file from one cut off at a line boundary.
QByteArray serialize(const Registry::Key& root)
{
    QString text = Signature.toString() + u' ' + QString::number(Registry::FormatVersion) + u'\n';
    writeKey(text, root, QString(), true);
    text += u"end\n";
    return text.toUtf8();
}

// Newer is kept apart from Malformed because load() moves a malformed file aside but leaves a
// newer one where it is.
enum class ParseResult { Ok, Malformed, Newer };

// Fills `root` as it reads, so after any result but Ok it may hold part of the content and must be
// thrown away. `error` is set only for Malformed.
ParseResult parseText(QByteArrayView bytes, Registry::Key& root, QString& error, int& version)
{
    // Stateless makes a multi-byte sequence cut off at the end count as an error instead of being
    // held back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        error = u"not UTF-8"_s;
        return ParseResult::Malformed;
    }
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    qsizetype n = lines.size();
    // The file ends with a line break; the part after it must be empty.
    if (n < 2 || !lines.last().isEmpty()) {
        error = u"incomplete last line"_s;
        return ParseResult::Malformed;
    }
    --n;
    auto lineAt = [&](qsizetype i) {
        QStringView l = lines.at(i);
        // Accepts CRLF line ends, such as an editor may leave. A real carriage return in a name or
        // text is written as an escape, so nothing is lost.
        return l.endsWith(u'\r') ? l.chopped(1) : l;
    };
    const QStringView head = lineAt(0);
    if (!head.startsWith(Signature) || head.size() < Signature.size() + 2 || head.at(Signature.size()) != u' ') {
        error = u"no signature"_s;
        return ParseResult::Malformed;
    }
    const QStringView ver = head.mid(Signature.size() + 1);
    bool ok = false;
    version = ver.toInt(&ok);
    // toInt tolerates a leading plus or blank, so these are refused separately.
    if (!ok || version < 1 || ver.startsWith(u'+') || ver.startsWith(u' ')) {
        error = u"bad version"_s;
        return ParseResult::Malformed;
    }
    // Decided before the body is read, since a later format may use lines this parser would call
    // malformed.
    if (version > Registry::FormatVersion)
        return ParseResult::Newer;

    Registry::Key* current = nullptr;
    bool ended = false;
    for (qsizetype i = 1; i < n; ++i) {
        const QStringView line = lineAt(i);
        if (ended) {
            if (!line.isEmpty()) {
                error = u"text after the end line"_s;
                return ParseResult::Malformed;
            }
            continue;
        }
        if (line.isEmpty())
            continue;
        if (line == u"end") {
            ended = true;
            continue;
        }
        // Value lines begin with a quote, so they can't be mistaken for a section or the end line.
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            QStringList parts;
            for (QStringView part : line.mid(1, line.size() - 2).split(u'\\', Qt::SkipEmptyParts)) {
                // Checked before the append: 32 parts pass and the 33rd is refused. createKey
                // below therefore does not return null for being too deep.
                if (parts.size() == Registry::MaxKeyDepth) {
                    error = u"key path deeper than %1 on line %2"_s.arg(Registry::MaxKeyDepth).arg(i + 1);
                    return ParseResult::Malformed;
                }
                QString name;
                // The line was split at backslashes before this, so an escaped backslash becomes
                // part of the name and does not add a level.
                if (!unescapeKeyName(part, name)) {
                    error = u"bad key name on line %1"_s.arg(i + 1);
                    return ParseResult::Malformed;
                }
                parts.append(name);
            }
            // A section named twice leads back to the same key, and its values are added to those
            // already read.
            current = createKey(&root, parts);
            continue;
        }
        QString name;
        RegistryValue value;
        // A value before the first section has no key to go to and is an error.
        if (!current || !parseValue(line, name, value)) {
            error = u"bad line %1"_s.arg(i + 1);
            return ParseResult::Malformed;
        }
        // When a name repeats within a key, the later value wins and keeps the place of the first.
        current->setValue(name, value);
    }
    if (!ended) {
        error = u"no end line"_s;
        return ParseResult::Malformed;
    }
    return ParseResult::Ok;
}

std::mutex gNotifierMutex;
SettingsNotifier gNotifier;

} // namespace

void SetSettingsNotifier(SettingsNotifier notifier)
{
    std::lock_guard lock(gNotifierMutex);
    gNotifier = std::move(notifier);
}

void NotifySettings(const QString& message)
{
    SettingsNotifier n;
    {
        std::lock_guard lock(gNotifierMutex);
        // Called on a copy outside the lock, so a notifier may itself call NotifySettings or
        // SetSettingsNotifier without deadlocking.
        n = gNotifier;
    }
    if (n)
        n(message);
    else
        qWarning().noquote() << message;
}

Registry::Registry(QString filePath, QObject* parent)
    : QObject(parent), fRoot(std::make_unique<Key>()), fFilePath(std::move(filePath))
{
    fFlushTimer.setSingleShot(true);
    fFlushTimer.setInterval(FlushDelayMs);
    connect(&fFlushTimer, &QTimer::timeout, this, [this] { flush(); });
    // Takes no lock, as the object is still being constructed. The empty root made above stays in
    // use unless the file parses completely.
    load();
}

Registry::~Registry()
{
    // A timer start still in the queue dies with the object, so pending changes are written here.
    fFlushTimer.stop();
    flush();
}

void Registry::load()
{
    if (fFilePath.isEmpty() || !QFileInfo::exists(fFilePath)) {
        fLoadState = LoadState::Missing;
        return;
    }
    QFile f(fFilePath);
    if (!f.open(QIODevice::ReadOnly)) {
        fLoadState = LoadState::Unreadable;
        NotifySettings(u"Soubor nastavení „%1“ nelze přečíst (%2). Program použije výchozí nastavení "
                       u"a soubor nepřepíše."_s.arg(QDir::toNativeSeparators(fFilePath), f.errorString()));
        return;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    // Parsed into a separate tree, so a file that fails halfway leaves no part of its content in
    // the store.
    auto root = std::make_unique<Key>();
    QString error;
    int version = 0;
    switch (parseText(bytes, *root, error, version)) {
    case ParseResult::Ok:
        fRoot = std::move(root);
        fLoadState = LoadState::Loaded;
        return;
    case ParseResult::Newer:
        fLoadState = LoadState::Newer;
        NotifySettings(u"Soubor nastavení „%1“ uložila novější verze programu (formát %2, tato verze zná "
                       u"formát %3). Program použije výchozí nastavení a soubor nepřepíše."_s.arg(
                           QDir::toNativeSeparators(fFilePath), QString::number(version),
                           QString::number(FormatVersion)));
        return;
    case ParseResult::Malformed:
        break;
    }
    qWarning().noquote() << "settings file" << fFilePath << "is damaged:" << error;
    // Keep the damaged file for the user; a new store is written in its place.
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = fFilePath + u".damaged-"_s + stamp;
    // The stamp counts whole seconds, so a second damaged file within the same second gets the
    // suffix -2, then -3.
    for (int i = 2; QFileInfo::exists(aside); ++i)
        aside = fFilePath + u".damaged-"_s + stamp + u'-' + QString::number(i);
    if (!QFile::rename(fFilePath, aside)) {
        // The damaged file is still in place and is the only copy; Unreadable makes flush() refuse
        // to overwrite it.
        fLoadState = LoadState::Unreadable;
        NotifySettings(u"Soubor nastavení „%1“ je poškozený a nelze jej odložit stranou. Program použije "
                       u"výchozí nastavení a soubor nepřepíše."_s.arg(QDir::toNativeSeparators(fFilePath)));
        return;
    }
    fDamagedCopy = aside;
    fLoadState = LoadState::Damaged;
    NotifySettings(u"Soubor nastavení „%1“ je poškozený. Program použije výchozí nastavení; poškozený "
                   u"soubor byl uložen jako „%2“."_s.arg(QDir::toNativeSeparators(fFilePath),
                                                        QDir::toNativeSeparators(aside)));
}

QString Registry::filePath() const
{
    // No lock is needed: the path is set in the constructor and not changed afterwards.
    return fFilePath;
}

Registry::LoadState Registry::loadState() const
{
    std::lock_guard lock(fMutex);
    return fLoadState;
}

QString Registry::damagedCopy() const
{
    std::lock_guard lock(fMutex);
    return fDamagedCopy;
}

// The caller must hold fMutex. Only the first change after a flush queues the timer; later ones
// join it without restarting it, so steady changes can't keep pushing the write back.
void Registry::changed()
{
    fDirty = true;
    if (fFilePath.isEmpty() || fFlushPosted)
        return;
    fFlushPosted = true;
    // The timer belongs to the store's thread; a change from another thread posts the start there.
    QMetaObject::invokeMethod(this, [this] { fFlushTimer.start(); }, Qt::QueuedConnection);
}

bool Registry::keyExists(QStringView path) const
{
    std::lock_guard lock(fMutex);
    return findKey(fRoot.get(), splitPath(path)) != nullptr;
}

void Registry::createKey(QStringView path)
{
    std::lock_guard lock(fMutex);
    const QStringList parts = splitPath(path);
    // Returning early for an existing key keeps the store from becoming dirty. The kx:: prefix is
    // needed because the member of the same name hides the free function.
    if (findKey(fRoot.get(), parts) || !kx::createKey(fRoot.get(), parts))
        return;
    changed();
}

bool Registry::deleteKey(QStringView path)
{
    std::lock_guard lock(fMutex);
    QStringList parts = splitPath(path);
    // The root itself can't be deleted. For a path of one part the list is empty after takeLast,
    // and findKey then returns the root as the parent.
    if (parts.isEmpty())
        return false;
    const QString last = parts.takeLast();
    Key* parent = findKey(fRoot.get(), parts);
    if (!parent || parent->children.erase(last.toCaseFolded()) == 0)
        return false;
    changed();
    return true;
}

QStringList Registry::subKeys(QStringView path) const
{
    std::lock_guard lock(fMutex);
    QStringList names;
    if (const Key* k = findKey(fRoot.get(), splitPath(path)))
        for (const auto& [folded, child] : k->children)
            names.append(child->name);
    return names;
}

bool Registry::hasSubKeys(QStringView path) const
{
    std::lock_guard lock(fMutex);
    const Key* k = findKey(fRoot.get(), splitPath(path));
    return k && !k->children.empty();
}

QStringList Registry::valueNames(QStringView path) const
{
    std::lock_guard lock(fMutex);
    QStringList names;
    if (const Key* k = findKey(fRoot.get(), splitPath(path)))
        for (const auto& [n, v] : k->values)
            names.append(n);
    return names;
}

bool Registry::valueExists(QStringView path, QStringView name) const
{
    // Takes no lock of its own: value() locks fMutex, which is not recursive.
    return value(path, name).has_value();
}

// Returns a copy made under the lock, so the caller's value is not affected by later changes.
std::optional<RegistryValue> Registry::value(QStringView path, QStringView name) const
{
    std::lock_guard lock(fMutex);
    Key* k = findKey(fRoot.get(), splitPath(path));
    if (!k)
        return std::nullopt;
    if (const RegistryValue* v = k->findValue(name))
        return *v;
    return std::nullopt;
}

void Registry::setValue(QStringView path, QStringView name, const RegistryValue& value)
{
    std::lock_guard lock(fMutex);
    Key* k = kx::createKey(fRoot.get(), splitPath(path));
    if (!k) {
        qWarning().noquote() << "settings key path too deep:" << path.left(200);
        return;
    }
    // An equal value leaves the store clean. Variants compare type first, so replacing the number
    // 1 by the text "1" counts as a change. A key just created has no such value and thus always
    // reaches changed().
    if (const RegistryValue* old = k->findValue(name); old && *old == value)
        return;
    k->setValue(name, value);
    changed();
}

bool Registry::deleteValue(QStringView path, QStringView name)
{
    std::lock_guard lock(fMutex);
    Key* k = findKey(fRoot.get(), splitPath(path));
    if (!k)
        return false;
    // The key stays even when its last value goes.
    if (!k->deleteValue(name))
        return false;
    changed();
    return true;
}

bool Registry::copyTree(QStringView from, QStringView to)
{
    std::lock_guard lock(fMutex);
    const Key* source = findKey(fRoot.get(), splitPath(from));
    const QStringList target = splitPath(to);
    // With a source of height 3, a target of 29 parts just fits the limit of 32 and one of 30 is
    // refused. The test also guarantees that createKey below returns a key.
    if (!source || target.size() + source->height() > MaxKeyDepth)
        return false;
    // A copy first: the target may lie inside the source.
    const std::unique_ptr<Key> snapshot = source->clone();
    kx::createKey(fRoot.get(), target)->merge(*snapshot);
    changed();
    return true;
}

bool Registry::flush()
{
    QString failure;
    {
        std::lock_guard lock(fMutex);
        // Cleared on every path, even when nothing is written, so that the next change can queue
        // the timer again.
        fFlushPosted = false;
        if (!fDirty)
            return true;
        if (fFilePath.isEmpty()) {
            fDirty = false;
            return true;
        }
        // fDirty stays set: the changes live on in memory, but the file on disk is left alone.
        if (fLoadState == LoadState::Newer || fLoadState == LoadState::Unreadable)
            return false;
        QString error;
        if (writeFile(error)) {
            fDirty = false;
            return true;
        }
        // Told once in the life of the store; later failures only reach the log through writeFile.
        if (!fWriteFailureTold) {
            fWriteFailureTold = true;
            failure = u"Nastavení nelze uložit do souboru „%1“ (%2). Změny se uloží při dalším pokusu."_s.arg(
                QDir::toNativeSeparators(fFilePath), error);
        }
    }
    // Outside the lock: the notifier may show a window whose event loop reaches the store.
    if (!failure.isEmpty())
        NotifySettings(failure);
    return false;
}

// `error` must be empty on entry, since an empty text at the end means success.
bool Registry::writeFile(QString& error)
{
    const QFileInfo info(fFilePath);
    if (!QDir().mkpath(info.absolutePath())) {
        error = u"nelze vytvořit složku"_s;
    } else {
        // QSaveFile writes to a temporary file and puts it in place on commit. Leaving this block
        // without a commit drops the new content and keeps the old file.
        QSaveFile f(fFilePath);
        if (!f.open(QIODevice::WriteOnly)) {
            error = f.errorString();
        } else {
            const QByteArray bytes = serialize(*fRoot);
            if (f.write(bytes) != bytes.size() || !f.commit())
                error = f.errorString();
        }
    }
    if (error.isEmpty())
        return true;
    qWarning().noquote() << "settings file" << fFilePath << "not written:" << error;
    return false;
}

bool Registry::loadBytes(QByteArrayView bytes, QString* error)
{
    // Parsing runs before the lock is taken, so other threads wait only for the swap, and a
    // failure leaves the current tree as it was.
    auto root = std::make_unique<Key>();
    QString err;
    int version = 0;
    const ParseResult r = parseText(bytes, *root, err, version);
    if (r != ParseResult::Ok) {
        if (error)
            *error = r == ParseResult::Newer ? u"newer format %1"_s.arg(version) : err;
        return false;
    }
    std::lock_guard lock(fMutex);
    fRoot = std::move(root);
    // The new content counts as a change and goes to the store's file with the next flush.
    changed();
    return true;
}

QByteArray Registry::saveBytes() const
{
    std::lock_guard lock(fMutex);
    return serialize(*fRoot);
}

namespace {

std::mutex gUserRegistryMutex;
std::unique_ptr<Registry> gUserRegistry;

// The program's store is written and closed while the application object still exists.
void closeUserRegistry()
{
    std::lock_guard lock(gUserRegistryMutex);
    gUserRegistry.reset();
}

// The caller must hold gUserRegistryMutex.
void createUserRegistry(const QString& filePath)
{
    // SetUserRegistryFile may come here repeatedly; the flag keeps the closing routine registered
    // only once.
    static bool routineAdded = false;
    gUserRegistry = std::make_unique<Registry>(filePath);
    if (!routineAdded && QCoreApplication::instance()) {
        qAddPostRoutine(closeUserRegistry);
        routineAdded = true;
    }
}

} // namespace

QString DefaultRegistryFilePath()
{
    // The variable is taken as the complete file path; when empty, it counts as not set.
    const QString env = qEnvironmentVariable("KX_REGISTRY_FILE");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Kestrom Software/registry"_s;
}

// Creates the store on first use. The reference becomes invalid once SetUserRegistryFile replaces
// the store, so it should not be kept across that call.
Registry& UserRegistry()
{
    std::lock_guard lock(gUserRegistryMutex);
    if (!gUserRegistry)
        createUserRegistry(DefaultRegistryFilePath());
    return *gUserRegistry;
}

void SetUserRegistryFile(const QString& filePath)
{
    std::lock_guard lock(gUserRegistryMutex);
    // The old store must go first: its destructor writes pending changes, and a new store on the
    // same file would otherwise read the state before them.
    gUserRegistry.reset();
    createUserRegistry(filePath);
}

} // namespace kx
