/*
 * Turns string lists into one text and back, as delimited items or as lines, and looks up
 * name=value lines in a list. The comma forms are the delimited ones with a fixed comma and quote
 * and strict off. Writer and reader share isBlankOrControl, so whatever would end a bare item on
 * reading gets quotes on writing; the two sides have to change together. Nothing is kept between
 * calls, and SetListValue alone changes its list in place.
 */
#include "core/text/StringList.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

inline bool isBlankOrControl(QChar c) noexcept
{
    return c.unicode() >= 1 && c.unicode() <= u' ';
}

QString quoted(const QString& s, QChar quote)
{
    QString result;
    result.reserve(s.size() + 2);
    result += quote;
    for (const QChar c : s) {
        result += c;
        if (c == quote)
            result += quote;
    }
    result += quote;
    return result;
}

// Reads a quoted item starting at the opening quote; pos ends after the closing quote. Doubled
// quotes stand for one; an item without its closing quote runs to the end of the text.
QString extractQuoted(QStringView text, qsizetype& pos, QChar quote)
{
    QString result;
    ++pos;
    const qsizetype n = text.size();
    while (pos < n) {
        const QChar c = text[pos];
        if (c == quote) {
            if (pos + 1 < n && text[pos + 1] == quote) {
                result += quote;
                pos += 2;
                continue;
            }
            ++pos;
            return result;
        }
        result += c;
        ++pos;
    }
    return result;
}

} // namespace

QString ToDelimitedText(const QStringList& list, QChar delimiter, QChar quote, bool strict)
{
    // A list of one empty item gives two quotes, while an empty list gives an empty text; without
    // this case both would read back as no items.
    if (list.size() == 1 && list.front().isEmpty())
        return QString(2, quote);
    QString result;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& s = list[i];
        // An empty item among others is written bare: the delimiters around it keep it.
        const bool needsQuotes = std::any_of(s.begin(), s.end(), [&](QChar c) {
            // A NUL calls for quotes even in strict mode; codes 1 to 32 do so only where they
            // would end the item.
            return c.unicode() == 0 || c == quote || c == delimiter || (!strict && isBlankOrControl(c));
        });
        if (i > 0)
            result += delimiter;
        result += needsQuotes ? quoted(s, quote) : s;
    }
    return result;
}

QStringList FromDelimitedText(QStringView text, QChar delimiter, QChar quote, bool strict)
{
    QStringList result;
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        if (!strict)
            while (p < n && isBlankOrControl(text[p]))
                ++p;
    };
    skipBlanks();
    while (p < n) {
        // Each pass adds one item and moves p on. Text right behind a closing quote starts a new
        // item: "a"b gives a and b.
        if (text[p] == quote) {
            result.append(extractQuoted(text, p, quote));
        } else {
            const qsizetype start = p;
            while (p < n && text[p] != delimiter && (strict || !isBlankOrControl(text[p])))
                ++p;
            result.append(text.sliced(start, p - start).toString());
        }
        skipBlanks();
        if (p < n && text[p] == delimiter) {
            // The loop stops at the end of the text, so the empty item behind a last delimiter has
            // to be added here.
            if (p + 1 == n)
                result.append(QString());
            ++p;
            skipBlanks();
        }
    }
    return result;
}

QString ToCommaText(const QStringList& list)
{
    return ToDelimitedText(list, u',', u'"', false);
}

QStringList FromCommaText(QStringView text)
{
    return FromDelimitedText(text, u',', u'"', false);
}

QString ToLinesText(const QStringList& list)
{
    qsizetype size = 0;
    for (const QString& s : list)
        size += s.size() + 2;
    QString result;
    result.reserve(size);
    for (const QString& s : list) {
        result += s;
        result += u"\r\n";
    }
    return result;
}

QStringList FromLinesText(QStringView text)
{
    QStringList result;
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n) {
        const qsizetype start = p;
        while (p < n && text[p] != u'\r' && text[p] != u'\n')
            ++p;
        result.append(text.sliced(start, p - start).toString());
        // CR and then LF are stepped over in one pass, so CR LF counts as one break, whereas LF CR
        // counts as two and gives an empty line.
        if (p < n && text[p] == u'\r')
            ++p;
        if (p < n && text[p] == u'\n')
            ++p;
    }
    return result;
}

namespace {

// The size test comes first, so that the index behind the name lies within the line. For the name
// Ab, "ab=1" fits and "abc=1" does not.
bool HasName(const QString& line, QStringView name)
{
    return line.size() > name.size() && line[name.size()] == u'=' &&
           QStringView(line).left(name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

QString ListValue(const QStringList& lines, QStringView name)
{
    for (const QString& line : lines)
        if (HasName(line, name))
            return line.mid(name.size() + 1);
    return {};
}

void SetListValue(QStringList& lines, const QString& name, const QString& value)
{
    // Only the first line of the name is changed, and it takes the spelling of the name passed in.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!HasName(lines[i], name))
            continue;
        if (value.isEmpty())
            lines.removeAt(i);
        else
            lines[i] = name + u'=' + value;
        return;
    }
    if (!value.isEmpty())
        lines.append(name + u'=' + value);
}

} // namespace kx
