/*
 * Writes a table as an XML rowset, with a schema of typed columns followed by one row element per
 * record and values as attributes, and reads such documents back. Columns whose names cannot serve
 * as attribute names are written under an alias, and the schema ties the alias to the real name.
 * Reading runs a small tag scanner through the document once: the schema has to end before rows
 * are accepted, because its columns decide how each attribute is converted. Rows collect in a
 * scratch table that replaces the caller's records only after the loop has ended without an
 * exception. A null value is a missing attribute, which keeps it apart from an empty text.
 */
#include "core/table/MemTableXml.h"

#include "core/app/Exceptions.h"
#include "core/table/MemTable.h"
#include "core/text/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Written as the maximum length of memos and blobs. On reading, rs:long and the type tell these
// columns apart, not this number.
constexpr int cLongLength = 2147483647;

// ---------------------------------------------------------------------------------------------
// Writing

QString pad(qint64 n, int width)
{
    // The width counts digits only and the sign is put in front afterwards: -44 with width 4 gives
    // -0044, the form parseDateText expects for years before our era.
    QString s = IntToStr(n < 0 ? -n : n);
    while (s.size() < width)
        s.prepend(u'0');
    return n < 0 ? u'-' + s : s;
}

// Both kinds of quotes are replaced, so a value cannot end its attribute early. Line breaks stay
// as they are, since TagReader keeps them: a<b becomes a&#x3c;b and decodeEntities restores it.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += u"&#x22;"_s; break;
        case u'&': out += u"&#x26;"_s; break;
        case u'\'': out += u"&#x27;"_s; break;
        case u'<': out += u"&#x3c;"_s; break;
        case u'>': out += u"&#x3e;"_s; break;
        default: out += c;
        }
    }
    return out;
}

// Accepts ASCII letters, digits and the underscore, with no digit in front. \"Cena_1\" passes,
// while \"1Cena\", \"Název\" and a name with a blank do not and get an alias in SaveToXML.
bool isPlainName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

// Starts with a blank so that the pieces can simply be joined. Only the value is escaped; the name
// goes out as given and must already be a plain one.
QString attr(QStringView name, const QString& value)
{
    return u" "_s + name.toString() + u"='"_s + escaped(value) + u"'"_s;
}

QString attrInt(QStringView name, qint64 value)
{
    return attr(name, IntToStr(value));
}

// The file always has a decimal point, whatever the global format settings say, so that it can be
// read under other settings; readValue makes the opposite replacement.
QString floatText(double v)
{
    QString s = FloatToStr(v);
    s.replace(GlobalFormatSettings().DecimalSeparator, u'.');
    return s;
}

QString dateText(QDate d)
{
    return pad(d.year(), 4) + u'-' + pad(d.month(), 2) + u'-' + pad(d.day(), 2);
}

// Whole seconds only: 08:05:03.250 is written as 08:05:03, although parseTimeText also reads a
// fraction.
QString timeText(QTime t)
{
    return pad(t.hour(), 2) + u':' + pad(t.minute(), 2) + u':' + pad(t.second(), 2);
}

// The combination of attributes has to lead kindOf back to the same column type. String and
// WideString differ only in rs:dbtype, as do Memo and WideMemo, and rs:long separates the long
// texts from the short ones.
QString datatypeAttributes(const FieldDef& f)
{
    // A Float column without a precision is written with 15 and so has 15 after loading with its
    // fields.
    const int precision = f.precision > 0 ? f.precision : 15;
    switch (f.type) {
    case FieldType::String:
        return attr(u"dt:type", u"string"_s) + attrInt(u"dt:maxLength", f.size) + attr(u"rs:dbtype", u"str"_s);
    case FieldType::WideString:
        return attr(u"dt:type", u"string"_s) + attrInt(u"dt:maxLength", f.size);
    case FieldType::Memo:
        return attr(u"dt:type", u"string"_s) + attrInt(u"dt:maxLength", cLongLength)
            + attr(u"rs:dbtype", u"str"_s) + attr(u"rs:long", u"true"_s);
    case FieldType::WideMemo:
        return attr(u"dt:type", u"string"_s) + attrInt(u"dt:maxLength", cLongLength) + attr(u"rs:long", u"true"_s);
    case FieldType::SmallInt:
        return attr(u"dt:type", u"i2"_s) + attrInt(u"dt:maxLength", 2) + attrInt(u"rs:precision", 5);
    case FieldType::Integer:
        return attr(u"dt:type", u"int"_s) + attrInt(u"dt:maxLength", 4) + attrInt(u"rs:precision", 10);
    case FieldType::LargeInt:
        return attr(u"dt:type", u"i8"_s) + attrInt(u"dt:maxLength", 8) + attrInt(u"rs:precision", 19);
    case FieldType::Float:
        return attr(u"dt:type", u"float"_s) + attrInt(u"dt:maxLength", 8) + attrInt(u"rs:precision", precision);
    case FieldType::Date:
        return attr(u"dt:type", u"date"_s) + attrInt(u"dt:maxLength", 8) + attrInt(u"rs:scale", 0)
            + attrInt(u"rs:precision", 0);
    case FieldType::Time:
        return attr(u"dt:type", u"time"_s) + attrInt(u"dt:maxLength", 8) + attrInt(u"rs:scale", 0)
            + attrInt(u"rs:precision", 0);
    case FieldType::DateTime:
        return attr(u"dt:type", u"datetime"_s) + attr(u"rs:dbtype", u"variantdate"_s)
            + attrInt(u"dt:maxLength", 8) + attrInt(u"rs:scale", 0) + attrInt(u"rs:precision", 0);
    case FieldType::Boolean:
        return attr(u"dt:type", u"boolean"_s) + attrInt(u"dt:maxLength", 2);
    case FieldType::Blob:
        return attr(u"dt:type", u"bin.hex"_s) + attrInt(u"dt:maxLength", cLongLength) + attr(u"rs:long", u"true"_s);
    }
    KX_THROW(Exception, u"Datový typ není podporován."_s);
}

// Called for values that are not null. The forms are those readValue accepts: 'T' between date and
// time, and two hexadecimal digits per byte for a blob.
QString valueText(FieldType type, const QVariant& v)
{
    switch (type) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt:
        return IntToStr(v.toLongLong());
    case FieldType::Float:
        return floatText(v.toDouble());
    case FieldType::Date:
        return dateText(v.toDate());
    case FieldType::Time:
        return timeText(v.toTime());
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        return dateText(dt.date()) + u'T' + timeText(dt.time());
    }
    case FieldType::Boolean:
        return v.toBool() ? u"True"_s : u"False"_s;
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray().toHex().toUpper());
    default:
        return v.toString();
    }
}

} // namespace

QByteArray SaveToXML(const MemTable& table)
{
    struct Stored
    {
        int index;
        QString attrName; // the field name, or its alias
    };
    QList<Stored> stored;
    // Keeps counting across the columns, so that no two aliases are the same. With columns
    // \"Název\" and \"c1\" the first alias tried is c1, which is taken, and \"Název\" becomes c2.
    int aliases = 0;
    for (int i = 0; i < table.fieldCount(); ++i) {
        const FieldDef& f = table.field(i);
        if (f.isDerived())
            continue;
        QString name = f.name;
        if (!isPlainName(name)) {
            // An alias that is also a column's name would give a row two attributes of one name.
            do
                name = u"c"_s + IntToStr(++aliases);
            while (table.fieldIndex(name) >= 0);
        }
        stored.append({i, name});
    }

    QString x;
    x += u"<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' "
         "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
         "xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>\r\n"_s;
    x += u"  <s:Schema id='RowsetSchema'>\r\n"_s;
    x += u"    <s:ElementType name='row' content='eltOnly' rs:updatable='true'>\r\n"_s;
    for (qsizetype n = 0; n < stored.size(); ++n) {
        const FieldDef& f = table.field(stored[n].index);
        // The rows use this name; the real one follows in rs:name only when the two differ, and
        // the reader falls back to this one without it.
        x += u"      <s:AttributeType"_s + attr(u"name", stored[n].attrName);
        if (stored[n].attrName != f.name)
            x += attr(u"rs:name", f.name);
        x += attrInt(u"rs:number", n + 1);
        // LoadFromXML does not look at rs:nullable, rs:writeunknown or rs:number. Whether a column
        // is required comes back from rs:maybenull on the datatype element, and the read-only mark
        // is not restored.
        if (!f.required && !f.readOnly)
            x += attr(u"rs:nullable", u"true"_s);
        if (!f.readOnly)
            x += attr(u"rs:writeunknown", u"true"_s);
        x += u">\r\n"_s;
        x += u"        <s:datatype"_s + datatypeAttributes(f);
        if (f.required && !f.readOnly)
            x += attr(u"rs:maybenull", u"false"_s);
        x += u" />\r\n"_s;
        x += u"      </s:AttributeType>\r\n"_s;
    }
    x += u"      <s:extends type='rs:rowbase' />\r\n"_s;
    x += u"    </s:ElementType>\r\n"_s;
    // From here to the last row the lines end in a bare carriage return; the reader ignores text
    // between tags, so it does not depend on the line ends.
    x += u"  </s:Schema>\r"_s;
    x += u"  <rs:data>\r"_s;
    // Every record is written, also those the filter hides, in the order of the sort keys; that
    // order becomes the storage order after loading.
    for (int record : table.orderedRecords(false)) {
        x += u"    <z:row"_s;
        for (const Stored& s : stored) {
            const QVariant v = table.storedValue(record, s.index);
            // An empty text is still written, as an attribute with nothing between the quotes, and
            // reads back as empty text instead of null.
            if (v.isValid())
                x += attr(s.attrName, valueText(table.field(s.index).type, v));
        }
        x += u" />\r"_s;
    }
    x += u"  </rs:data>\r\n"_s;
    x += u"</xml>"_s;
    return x.toUtf8();
}

// ---------------------------------------------------------------------------------------------
// Reading. Our own reader: a general XML parser would fold the line breaks inside attribute
// values into blanks, and the values keep them as they stand.

namespace {

[[noreturn]] void invalid(const QString& detail)
{
    KX_THROW(Exception, u"Neplatný dokument XML tabulky: %1."_s.arg(detail));
}

struct Tag
{
    QString name;
    QList<QPair<QString, QString>> attrs;
    bool closing = false;
    bool selfClosing = false;

    QStringView localName() const
    {
        // Without a colon indexOf gives -1 and the whole name is returned; \"rs:data\" gives
        // \"data\". Elements are thus recognised whatever prefix the document uses.
        const qsizetype colon = name.indexOf(u':');
        return QStringView(name).mid(colon + 1);
    }
    bool is(QStringView local) const { return localName().compare(local, Qt::CaseInsensitive) == 0; }
    // Unlike is(), this compares the full name with its prefix. The first match counts, and a
    // missing attribute differs from one that is present but empty, a difference kindOf relies on.
    std::optional<QString> get(QStringView attrName) const
    {
        for (const auto& [n, v] : attrs)
            if (QStringView(n).compare(attrName, Qt::CaseInsensitive) == 0)
                return v;
        return std::nullopt;
    }
};

// Decodes in one pass and never looks at its own output again, so &#x26;lt; gives the text &lt;
// and not a '<'.
QString decodeEntities(QStringView raw)
{
    if (!raw.contains(u'&'))
        return raw.toString();
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'&') {
            out += raw[i];
            continue;
        }
        const qsizetype semi = raw.indexOf(u';', i + 1);
        // A plain ampersand in a text may be followed by a semicolon much later. The limit keeps
        // such text as written, while the longest sensible reference fits: in &#x10FFFF; the
        // semicolon is 9 places on.
        if (semi < 0 || semi - i > 12) {
            out += raw[i];
            continue;
        }
        const QStringView ent = raw.mid(i + 1, semi - i - 1);
        std::optional<char32_t> code;
        if (ent.startsWith(u"#x", Qt::CaseInsensitive) && ent.size() > 2) {
            bool ok = false;
            const uint v = ent.mid(2).toUInt(&ok, 16);
            if (ok)
                code = v;
        } else if (ent.startsWith(u'#') && ent.size() > 1) {
            bool ok = false;
            const uint v = ent.mid(1).toUInt(&ok, 10);
            if (ok)
                code = v;
        } else if (ent == u"amp") {
            code = u'&';
        } else if (ent == u"lt") {
            code = u'<';
        } else if (ent == u"gt") {
            code = u'>';
        } else if (ent == u"quot") {
            code = u'"';
        } else if (ent == u"apos") {
            code = u'\'';
        }
        // Surrogate codes and those above 0x10FFFF are no characters and are treated like an
        // unknown name. Only the '&' is copied here; the loop then copies the rest as ordinary
        // text.
        if (!code || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) {
            out += raw[i]; // not an entity: kept as written
            continue;
        }
        const char32_t c = *code;
        out += QString::fromUcs4(&c, 1);
        // Continues after the semicolon, as the loop itself adds one.
        i = semi;
    }
    return out;
}

class TagReader
{
public:
    explicit TagReader(QString text) : fText(std::move(text)) {}

    // The next start or end tag; false at the end of the text. Comments, processing instructions
    // and declarations are passed over, text between tags is ignored.
    bool next(Tag& tag)
    {
        for (;;) {
            const qsizetype lt = fText.indexOf(u'<', fPos);
            if (lt < 0) {
                // The position stays at the end, so further calls return false again.
                fPos = fText.size();
                return false;
            }
            fPos = lt + 1;
            // Has to be tested before the plain '!': a comment may contain '>', and a
            // declaration's rule would end it there.
            if (QStringView(fText).mid(fPos).startsWith(u"!--")) {
                skipPast(u"-->");
                continue;
            }
            if (peek() == u'?') {
                skipPast(u"?>");
                continue;
            }
            if (peek() == u'!') {
                skipPast(u">");
                continue;
            }
            readTag(tag);
            return true;
        }
    }

private:
    // Gives a null character at the end of the text, so callers can compare without testing for
    // the end first.
    QChar peek() const { return fPos < fText.size() ? fText[fPos] : QChar(); }
    bool atEnd() const { return fPos >= fText.size(); }
    void skipSpace()
    {
        while (!atEnd() && fText[fPos].isSpace())
            ++fPos;
    }
    void skipPast(QStringView end)
    {
        const qsizetype at = fText.indexOf(end, fPos);
        if (at < 0)
            invalid(u"dokument je neúplný"_s);
        fPos = at + end.size();
    }
    static bool nameChar(QChar c)
    {
        // Everything that is not a separator counts as part of a name, including the colon, so
        // prefixes stay in the name. The '/' is excluded so that <row/> is read as \"row\" and an
        // end mark.
        return !c.isSpace() && c != u'=' && c != u'>' && c != u'/' && c != u'<' && c != u'"' && c != u'\'';
    }
    QString readName()
    {
        const qsizetype start = fPos;
        while (!atEnd() && nameChar(fText[fPos]))
            ++fPos;
        return fText.mid(start, fPos - start);
    }

    // Starts just after the '<' and leaves the position after the '>'. It raises on malformed or
    // cut-off tags instead of guessing, so a tag that comes back is complete.
    void readTag(Tag& tag)
    {
        // The caller uses one Tag for the whole document; without the reset the attributes of the
        // previous tag would remain in it.
        tag = Tag();
        if (peek() == u'/') {
            tag.closing = true;
            ++fPos;
        }
        tag.name = readName();
        if (tag.name.isEmpty())
            invalid(u"značka bez jména"_s);
        for (;;) {
            skipSpace();
            if (atEnd())
                invalid(u"dokument je neúplný"_s);
            const QChar c = fText[fPos];
            if (c == u'>') {
                ++fPos;
                return;
            }
            if (c == u'/') {
                ++fPos;
                skipSpace();
                if (peek() != u'>')
                    invalid(u"chybné ukončení značky <%1>"_s.arg(tag.name));
                ++fPos;
                tag.selfClosing = true;
                return;
            }
            const QString name = readName();
            if (name.isEmpty())
                invalid(u"chybný atribut ve značce <%1>"_s.arg(tag.name));
            skipSpace();
            if (peek() != u'=')
                invalid(u"atribut „%1“ bez hodnoty"_s.arg(name));
            ++fPos;
            skipSpace();
            const QChar quote = peek();
            if (quote != u'\'' && quote != u'"')
                invalid(u"hodnota atributu „%1“ bez uvozovek"_s.arg(name));
            // Only the quote that opened the value ends it; the other kind, '>' and line breaks
            // may stand inside. The search runs on the raw text, before references are decoded, so
            // an encoded quote does not end the value.
            const qsizetype end = fText.indexOf(quote, fPos + 1);
            if (end < 0)
                invalid(u"dokument je neúplný"_s);
            tag.attrs.append({name, decodeEntities(QStringView(fText).mid(fPos + 1, end - fPos - 1))});
            fPos = end + 1;
        }
    }

    QString fText;
    qsizetype fPos = 0;
};

// One column of the document's schema.
struct Column
{
    QString attrName; // the name the rows use
    FieldDef def;
};

// Chooses the column type from the pair of dt:type and rs:dbtype, with rs:long for texts, and
// raises for pairs it does not know. dt:type='string' alone gives WideMemo; with dt:maxLength='20'
// it gives WideString of size 20, and with rs:dbtype='str' added, String of size 20.
FieldDef kindOf(const QString& fieldName, const Tag& dt)
{
    const QString type = dt.get(u"dt:type").value_or(QString()).trimmed().toLower();
    std::optional<QString> dbtypeAttr = dt.get(u"rs:dbtype");
    const bool hasMaxLength = dt.get(u"dt:maxLength").has_value();
    if (type.isEmpty() && !dbtypeAttr)
        KX_THROW(Exception, u"Neplatný typ pole „%1“."_s.arg(fieldName));
    QString dbtype = dbtypeAttr.value_or(QString()).trimmed().toLower();
    // Without a length or database type the column holds any value.
    if (!dbtypeAttr && !hasMaxLength && (type.isEmpty() || type == u"string"))
        dbtype = u"variant"_s;
    const bool isLong = dt.get(u"rs:long").value_or(QString()).trimmed().compare(u"true"_s, Qt::CaseInsensitive) == 0;
    // A missing or unreadable length counts as 0; hasMaxLength above remembers whether the
    // attribute was there at all.
    const qint64 maxLength = dt.get(u"dt:maxLength").value_or(QString()).trimmed().toLongLong();
    const int precision = static_cast<int>(qBound<qint64>(0, dt.get(u"rs:precision").value_or(QString()).toLongLong(), qint64(1000)));

    FieldDef f;
    f.name = fieldName;
    f.required = dt.get(u"rs:maybenull").value_or(QString()).trimmed().compare(u"false"_s, Qt::CaseInsensitive) == 0;
    auto is = [&](QStringView t, QStringView db) { return type == t && dbtype == db; };
    // 65535 is also the largest size the binary stream can hold for a column.
    const int textSize = static_cast<int>(qBound<qint64>(0, maxLength, qint64(65535)));
    if (is(u"i8", u""))
        f.type = FieldType::LargeInt;
    else if ((type == u"i8" || type == u"number") && (dbtype == u"currency" || dbtype == u"decimal" || dbtype == u"numeric"))
        f.type = FieldType::Float;
    else if (is(u"bin.hex", u""))
        f.type = FieldType::Blob;
    else if (is(u"boolean", u""))
        f.type = FieldType::Boolean;
    else if ((type == u"string" || type.isEmpty()) && dbtype == u"variant")
        f.type = FieldType::WideMemo;
    else if (is(u"string", u""))
        f.type = isLong ? FieldType::WideMemo : FieldType::WideString;
    else if (type == u"string" && (dbtype == u"str" || dbtype == u"string"))
        f.type = isLong ? FieldType::Memo : FieldType::String;
    else if (type == u"datetime" && (dbtype == u"variantdate" || dbtype == u"timestamp"))
        f.type = FieldType::DateTime;
    else if (is(u"date", u""))
        f.type = FieldType::Date;
    else if (is(u"time", u""))
        f.type = FieldType::Time;
    else if ((type == u"float" || type == u"extended" || type == u"r4") && dbtype.isEmpty()) {
        f.type = FieldType::Float;
        // Only these float kinds take over the precision; the currency and decimal kinds above
        // become Float with precision 0.
        f.precision = precision;
    } else if (is(u"uuid", u"")) {
        f.type = FieldType::String;
        f.size = 38;
    } else if (type == u"i2" || type == u"i1" || type == u"ui1") {
        if (!dbtype.isEmpty())
            KX_THROW(Exception, u"Datový typ „%1“ není podporován."_s.arg(type));
        // Unsigned kinds go to a type that holds their whole range: ui1 up to 255 fits here, ui2
        // up to 65535 needs Integer and ui4 up to 4294967295 needs LargeInt.
        f.type = FieldType::SmallInt;
    } else if (is(u"ui2", u""))
        f.type = FieldType::Integer;
    else if (type == u"int")
        f.type = FieldType::Integer;
    else if (is(u"ui4", u"") || is(u"ui8", u""))
        f.type = FieldType::LargeInt;
    else
        KX_THROW(Exception, u"Datový typ „%1“ není podporován."_s.arg(dbtype.isEmpty() ? type : type + u'/' + dbtype));
    // A size that is already set, as for uuid, is kept; only a size of 0 is filled from
    // dt:maxLength.
    if (f.type == FieldType::String || f.type == FieldType::WideString)
        if (f.size == 0)
            f.size = textSize;
    return f;
}

// Takes exactly count ASCII digits at the given place and checks the length itself, so callers may
// ask beyond the end. After false, value may hold part of the number and must not be used.
bool digitsAt(QStringView s, qsizetype at, int count, int& value)
{
    if (at + count > s.size())
        return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = s[at + i];
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

std::optional<QTime> parseTimeText(QStringView s)
{
    int h = 0, m = 0, sec = 0;
    // The length test comes first because the separators are read by index. A point may follow
    // with a fraction; other text after the seconds is not looked at.
    if (s.size() < 8 || !digitsAt(s, 0, 2, h) || s[2] != u':' || !digitsAt(s, 3, 2, m) || s[5] != u':'
        || !digitsAt(s, 6, 2, sec))
        return std::nullopt;
    int ms = 0;
    if (s.size() > 9 && s[8] == u'.') {
        int digits = 0;
        for (qsizetype i = 9; i < s.size() && digits < 3 && s[i].isDigit(); ++i, ++digits)
            ms = ms * 10 + (s[i].unicode() - u'0');
        // Fills a short fraction up to milliseconds: for \".5\" the 5 becomes 50 and then 500.
        // Digits after the third are ignored.
        for (; digits > 0 && digits < 3; ++digits)
            ms *= 10;
    }
    // QTime checks the ranges, so 24:00:00 or a minute of 60 gives no value.
    const QTime t(h, m, sec, ms);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// Reads a date with an optional time after 'T'; without one the time is midnight. For
// \"-0044-03-15\" the sign shifts all positions by one. Impossible days and the year 0, which
// QDate does not know, give no value.
std::optional<QDateTime> parseDateText(QStringView s)
{
    qsizetype at = 0;
    bool negative = false;
    if (s.startsWith(u'-')) {
        negative = true;
        at = 1;
    }
    int y = 0, m = 0, d = 0;
    if (!digitsAt(s, at, 4, y) || s.size() < at + 10 || s[at + 4] != u'-' || !digitsAt(s, at + 5, 2, m)
        || s[at + 7] != u'-' || !digitsAt(s, at + 8, 2, d))
        return std::nullopt;
    const QDate date(negative ? -y : y, m, d);
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    const QStringView rest = s.mid(at + 10);
    if (!rest.isEmpty()) {
        if (rest[0] != u'T')
            return std::nullopt;
        const auto t = parseTimeText(rest.mid(1));
        if (!t)
            return std::nullopt;
        time = *t;
    }
    // UTC stands for a wall-clock value here, as everywhere in the table; nothing is converted.
    return QDateTime(date, time, Qt::UTC);
}

// Joins digits in pairs, the first of a pair waiting in high: \"4A\" gives 4 * 16 + 10 = 74. Tabs
// and line breaks may stand between digits; a blank, another character or an odd number of digits
// gives no value.
std::optional<QByteArray> parseHex(QStringView s)
{
    QByteArray out;
    out.reserve(s.size() / 2);
    int high = -1;
    for (QChar c : s) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        const char16_t u = c.unicode();
        int v = -1;
        if (u >= u'0' && u <= u'9')
            v = u - u'0';
        else if (u >= u'a' && u <= u'f')
            v = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            v = u - u'A' + 10;
        if (v < 0)
            return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            out.append(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    if (high >= 0)
        return std::nullopt;
    return out;
}

// The stored text of one value as a value of the column.
QVariant readValue(const FieldDef& f, const QString& text)
{
    // Texts are taken as they stand, with their outer blanks, and an empty one stays an empty
    // text. For the other types an empty or blank attribute means null, so an empty blob comes
    // back as null.
    if (IsTextField(f.type))
        return text;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Never returns, since invalid throws; the QVariant result only lets it stand in a return
    // statement. At most 40 characters of the value go into the message.
    auto bad = [&]() -> QVariant { invalid(u"chybná hodnota „%1“ pole „%2“"_s.arg(text.left(40), f.name)); };
    switch (f.type) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt:
        try {
            // The conversion error is replaced by one that names the column and the value.
            return MemTable::coerce(f, t);
        } catch (const EConvertError&) {
            return bad();
        }
    case FieldType::Float: {
        QString n = t;
        n.replace(u'.', GlobalFormatSettings().DecimalSeparator);
        double d = 0;
        if (!TryStrToFloat(n, d))
            return bad();
        return d;
    }
    case FieldType::Boolean: {
        if (t.compare(u"true"_s, Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"false"_s, Qt::CaseInsensitive) == 0)
            return false;
        // Numbers are accepted as well: 0 is false and every other number, such as -1, is true.
        QString n = t;
        n.replace(u'.', GlobalFormatSettings().DecimalSeparator);
        double d = 0;
        if (!TryStrToFloat(n, d))
            return bad();
        return d != 0;
    }
    case FieldType::Date: case FieldType::DateTime: {
        const auto dt = parseDateText(t);
        if (!dt)
            return bad();
        return f.type == FieldType::Date ? QVariant(dt->date()) : QVariant(*dt);
    }
    case FieldType::Time: {
        const auto tm = parseTimeText(t);
        if (!tm)
            return bad();
        return *tm;
    }
    case FieldType::Blob: {
        const auto bytes = parseHex(text);
        if (!bytes)
            return bad();
        return *bytes;
    }
    default:
        return text;
    }
}

} // namespace

// Looks only at the first bytes: an optional byte order mark, then <xml or <?xml in either case.
// Leading blanks are not accepted, and the root element is checked only in LoadFromXML.
bool IsXmlTable(QByteArrayView data) noexcept
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    if (!data.startsWith('<'))
        return false;
    data = data.sliced(1);
    if (data.startsWith('?'))
        data = data.sliced(1);
    return data.size() >= 3 && QByteArrayView(data.first(3)).compare("xml", Qt::CaseInsensitive) == 0;
}

void LoadFromXML(MemTable& table, QByteArrayView xml, bool loadFields)
{
    if (xml.startsWith("\xEF\xBB\xBF"))
        xml = xml.sliced(3);
    TagReader reader(QString::fromUtf8(xml));
    Tag tag;
    // A leading XML declaration is skipped by the reader, so the first tag it returns has to be
    // the root element.
    if (!reader.next(tag) || tag.closing || !tag.is(u"xml"))
        invalid(u"chybí kořenový prvek xml"_s);

    QList<Column> columns;
    // The column whose AttributeType is open. Its end tag, the next AttributeType or the end of
    // the schema moves it to columns, whichever comes first.
    std::optional<Column> current;
    bool hasDatatype = false;
    bool inSchema = false, schemaDone = false, inData = false;
    MemTable scratch;
    QList<int> target; // per column: the scratch table's field, or -1 when passed over

    // Must be called with an open column. One that never had a datatype element is refused here,
    // as its values could not be converted.
    auto finishColumn = [&]() {
        if (!hasDatatype)
            KX_THROW(Exception, u"Neplatný typ pole „%1“."_s.arg(current->def.name));
        columns.append(*current);
        current.reset();
    };
    // Runs once, when the schema ends. It gives the scratch table its fields and fills target in
    // step with columns, so that both are read with the same index.
    auto startData = [&]() {
        QList<FieldDef> fields;
        if (loadFields) {
            for (const Column& c : columns)
                fields.append(c.def);
        } else {
            fields = table.fields();
        }
        scratch.setFields(fields);
        for (const Column& c : columns)
            target.append(scratch.fieldIndex(c.def.name));
        if (!loadFields)
            for (int& t : target)
                if (t >= 0 && scratch.field(t).isDerived())
                    t = -1;
    };

    while (reader.next(tag)) {
        if (!schemaDone) {
            if (tag.is(u"Schema")) {
                // A self-closed schema ends at once and leaves no columns; a table that keeps its
                // own columns can still match the row attributes by field name below.
                if (tag.closing || tag.selfClosing) {
                    if (current)
                        finishColumn();
                    inSchema = false;
                    schemaDone = true;
                    startData();
                } else {
                    inSchema = true;
                }
            } else if (inSchema && tag.is(u"AttributeType")) {
                if (tag.closing) {
                    if (current)
                        finishColumn();
                    continue;
                }
                if (current)
                    finishColumn();
                const QString attrName = tag.get(u"name").value_or(QString());
                if (attrName.isEmpty())
                    invalid(u"sloupec bez jména"_s);
                current = Column{attrName, {}};
                current->def.name = tag.get(u"rs:name").value_or(attrName);
                // Reset for each column, otherwise the datatype of the previous one would count
                // for it. A self-closed AttributeType has no room for a datatype and so ends in
                // the error of finishColumn.
                hasDatatype = false;
                if (tag.selfClosing)
                    finishColumn();
            } else if (inSchema && current && tag.is(u"datatype") && !tag.closing) {
                const QString name = current->def.name;
                // The definition is replaced as a whole, so the name has to be passed through;
                // attrName lies outside it and stays.
                current->def = kindOf(name, tag);
                hasDatatype = true;
            } else if (tag.is(u"xml") && tag.closing) {
                break;
            }
            continue;
        }
        if (tag.is(u"data")) {
            if (tag.closing || tag.selfClosing)
                break;
            inData = true;
        } else if (tag.is(u"xml") && tag.closing) {
            break;
        } else if (inData && tag.is(u"row") && !tag.closing) {
            // Starts with a null for every field; columns without an attribute in this row keep
            // it.
            QList<QVariant> values(scratch.fieldCount());
            for (const auto& [name, text] : tag.attrs) {
                int col = -1;
                for (qsizetype i = 0; i < columns.size() && col < 0; ++i)
                    if (columns[i].attrName.compare(name, Qt::CaseInsensitive) == 0)
                        col = static_cast<int>(i);
                // An attribute missing from the schema is looked up by field name, but only when
                // the table keeps its own columns; otherwise the fields come from the schema alone
                // and it has nowhere to go.
                int field = col >= 0 ? target[col] : (loadFields ? -1 : scratch.fieldIndex(name));
                // The derived test serves the lookup by field name, which, unlike target, has not
                // left such columns out.
                if (field < 0 || scratch.field(field).isDerived())
                    continue; // a column the table does not have: its values are passed over
                values[field] = readValue(scratch.field(field), text);
            }
            scratch.appendRaw(std::move(values));
        }
    }
    // Without the end of the schema startData has not run, and the scratch table would have no
    // fields to hand over.
    if (!schemaDone)
        invalid(u"dokument končí uvnitř schématu"_s);
    table.takeRecords(scratch, loadFields);
}

} // namespace kx
