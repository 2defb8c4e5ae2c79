/*
 * Filters rows by what a user sees in a cell, with * and ? wildcards, either on a QVariant through
 * ShownMatch or inside SQLite through the SQL function ShownLike. ShownFilterSql turns a bit mask
 * and field criteria into a WHERE text that calls ShownLike, so RegisterShownLike must have run on
 * the connection before that text is prepared. For each row ShownLike rebuilds the cell, matches
 * it byte by byte where ASCII rules suffice, and otherwise falls back to the same FilterText and
 * ShownPattern that ShownMatch uses. The prepared pattern is kept by SQLite between rows.
 */
#include "database/ShownFilter.h"

#include "core/text/NumberFormat.h"
#include "database/LiteQuery.h"

#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

#include <charconv>
#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString ShownText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    // Days and months carry no leading zero: 5 March 2024 gives "5.3.2024", so the pattern "05.*"
    // does not find it.
    case QMetaType::QDate: return value.toDate().toString(u"d.M.yyyy"_s);
    case QMetaType::QDateTime: return value.toDateTime().toString(u"d.M.yyyy H:mm:ss"_s);
    case QMetaType::Double: return FloatToStr(value.toDouble());
    default: return value.toString();
    }
}

QString FilterText(const QVariant& value)
{
    // QVariant would turn a bool into "true" or "false"; patterns are compared with 1 and 0
    // instead.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? u"1"_s : u"0"_s;
    return ShownText(value);
}

QRegularExpression ShownPattern(const QString& pattern)
{
    QString rx;
    for (const QChar c : pattern) {
        // Everything but the two wildcards is escaped, so the dot in "1.5" matches only a dot.
        if (c == u'*')
            rx += u".*"_s;
        else if (c == u'?')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the pattern cover the whole text: "ab" does not find "cab", "*ab" does. The
    // dot option lets * run across line breaks.
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}

bool ShownMatch(const QString& pattern, const QVariant& value)
{
    return ShownPattern(pattern).match(FilterText(value)).hasMatch();
}

namespace {

char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool IsAscii(const char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

// The pattern over a text of ASCII characters only, where folding the letters is all that
// ignoring case means; the pattern is folded already.
bool AsciiMatch(const QByteArray& pattern, const char* s, int n)
{
    const char* p = pattern.constData();
    const int pn = int(pattern.size());
    int pi = 0;
    int si = 0;
    int star = -1;
    int mark = 0;
    // On a mismatch the last * takes one more character and matching resumes behind it. "*ab" over
    // "aab": the first a fits, the second fails against b, mark moves to 1, and "ab" then fits to
    // the end.
    while (si < n) {
        if (pi < pn && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (pi < pn && (p[pi] == '?' || p[pi] == Fold(s[si]))) {
            ++pi;
            ++si;
        } else if (star >= 0) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up, so only stars, which may stand for nothing, can remain in the pattern.
    while (pi < pn && p[pi] == '*')
        ++pi;
    return pi == pn;
}

// A pattern made ready once per statement (kept with the pattern's argument).
struct Compiled
{
    QByteArray source;
    bool ascii = false;
    QByteArray folded;
    QRegularExpression rx;
};

void DeleteCompiled(void* p)
{
    delete static_cast<Compiled*>(p);
}

// The pattern's argument made ready, unless the one kept with it is of the same text.
std::unique_ptr<Compiled> CompileUnlessKnown(const Compiled* known, const char* text, int size)
{
    if (!text)
        text = "";
    // Null tells the caller that the known pattern still holds.
    if (known && known->source.size() == size && std::memcmp(known->source.constData(), text, size_t(size)) == 0)
        return nullptr;
    auto c = std::make_unique<Compiled>();
    c->source = QByteArray(text, size);
    c->ascii = IsAscii(text, size);
    if (c->ascii) {
        c->folded = c->source;
        for (char& ch : c->folded)
            ch = Fold(ch);
    }
    // Built for an ASCII pattern too, since it can still meet a non-ASCII text or a date.
    c->rx = ShownPattern(QString::fromUtf8(c->source));
    return c;
}

// The bytes stay SQLite's own, so the cell must not outlive the function call.
TRawCell CellOf(sqlite3_value* v)
{
    TRawCell cell;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        cell.type = TRawCell::Integer;
        cell.integer = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        cell.type = TRawCell::Float;
        cell.real = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT:
        cell.type = TRawCell::Text;
        cell.bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
        cell.size = sqlite3_value_bytes(v);
        break;
    case SQLITE_BLOB:
        cell.type = TRawCell::Blob;
        cell.bytes = static_cast<const char*>(sqlite3_value_blob(v));
        cell.size = sqlite3_value_bytes(v);
        break;
    default: break;
    }
    return cell;
}

bool Matches(const Compiled& c, const TRawCell& cell, FieldKind kind)
{
    if (c.ascii) {
        // With other characters ? would count bytes: an accented letter takes two in UTF-8 but is
        // one character.
        if (kind == FieldKind::Text && cell.type == TRawCell::Text && IsAscii(cell.bytes, cell.size))
            return AsciiMatch(c.folded, cell.bytes, cell.size);
        if ((kind == FieldKind::Integer || kind == FieldKind::Int64) && cell.type == TRawCell::Integer) {
            // The longest 64-bit value takes 20 characters with its sign; to_chars adds no
            // terminator, hence the length from end.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, cell.integer).ptr;
            return AsciiMatch(c.folded, digits, int(end - digits));
        }
    }
    return c.rx.match(FilterText(CellValue(cell, kind))).hasMatch();
}

void ShownLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 3) {
        sqlite3_result_error(ctx, "ShownLike takes three arguments", -1);
        return;
    }
    const int k = sqlite3_value_int(argv[2]);
    const FieldKind kind = k >= int(FieldKind::Integer) && k <= int(FieldKind::Blob) ? FieldKind(k) : FieldKind::Text;
    // The text is fetched before its size, because fetching may convert the value and change the
    // byte count.
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int size = sqlite3_value_bytes(argv[1]);
    const auto* known = static_cast<const Compiled*>(sqlite3_get_auxdata(ctx, 1));
    std::unique_ptr<Compiled> made = CompileUnlessKnown(known, text, size);
    // When nothing was made, known cannot be null: CompileUnlessKnown returns null only after
    // comparing with it.
    const Compiled& c = made ? *made : *known;
    // An exception must not pass through SQLite's C code, so it becomes an error of the statement.
    try {
        sqlite3_result_int(ctx, Matches(c, CellOf(argv[0]), kind) ? 1 : 0);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
    // Kept for the next row last: the engine may let it go at once.
    if (made)
        sqlite3_set_auxdata(ctx, 1, made.release(), &DeleteCompiled);
}

} // namespace

void RegisterShownLike(sqlite3* db)
{
    sqlite3_create_function_v2(db, "ShownLike", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &ShownLike, nullptr,
                               nullptr, nullptr);
}

TSqlFilter ShownFilterSql(const TLiteQuery& query, std::uint64_t mask, const QList<QPair<QString, QString>>& criteria,
                          QList<QPair<QString, QString>>* rest)
{
    QStringList where;
    TSqlFilter f;
    if (mask != 0) {
        const int i = query.FieldIndex(u"LzePouzitPro"_s);
        // A calculated field is not put into SQL.
        if (i < 0 || query.IsCalcField(i)) {
            where.append(u"0"_s); // nothing has the usages asked for
        } else {
            where.append(u"(%1 & ?) = ?"_s.arg(QuoteName(query.FieldName(i))));
            // All the bits asked for must be set: with mask 6 a value of 7 passes, 4 does not. The
            // mask is bound twice, once for each placeholder.
            f.params << qint64(mask) << qint64(mask);
        }
    }
    for (const auto& [field, pattern] : criteria) {
        const int i = query.FieldIndex(field);
        if (i < 0 || query.IsCalcField(i)) {
            // The caller gets back what SQL cannot test; without rest the criterion is simply left
            // out.
            if (rest)
                rest->append({field, pattern});
            continue;
        }
        where.append(u"ShownLike(%1, ?, ?)"_s.arg(QuoteName(query.FieldName(i))));
        // Values are bound by position, so they must be appended in the order of the conditions,
        // the mask's first.
        f.params << pattern << int(query.FieldKindOf(i));
    }
    // Empty when there is neither a mask nor a usable criterion.
    f.where = where.join(u" AND "_s);
    return f;
}

} // namespace kx
