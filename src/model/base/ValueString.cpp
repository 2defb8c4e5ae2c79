/*
 * Breaks backslash-separated value strings into fields, joins them again and converts number
 * fields. FieldReader passes each field through ReadFloatField or ReadIntField, which assign the
 * target only on success, so a default set beforehand survives blank or bad text.
 */
#include "model/base/ValueString.h"

#include "core/text/NumberFormat.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

QStringList SplitValue(const QString& value, int count)
{
    QStringList fields;
    if (value.isEmpty() || count <= 0)
        return fields;
    qsizetype from = 0;
    // Stops one field short of count, so the last keeps its separators: "a\b\c\d" with count 3
    // gives "a", "b" and "c\d".
    while (fields.size() < count - 1) {
        const qsizetype at = value.indexOf(u'\\', from);
        if (at < 0)
            break;
        fields.append(value.mid(from, at - from));
        from = at + 1;
    }
    fields.append(value.mid(from));
    return fields;
}

// Nothing is escaped: a "\" inside any field but the last shifts the later ones when split again.
QString JoinValue(const QStringList& fields)
{
    return fields.join(u'\\');
}

QString ValueName(const QString& value)
{
    const qsizetype at = value.indexOf(u'\\');
    return at < 0 ? value : value.left(at);
}

QString StorableName(const QString& name)
{
    QString s = name;
    s.replace(u'\\', u'/');
    return s;
}

namespace {

QString Compact(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace() && c != GlobalFormatSettings().ThousandSeparator)
            s.append(c);
    return s;
}

} // namespace

bool ReadFloatField(const QString& text, double& v)
{
    const QString s = Compact(text);
    double d = 0;
    if (s.isEmpty() || !TryStrToFloat(s, d) || !std::isfinite(d))
        return false;
    v = d;
    return true;
}

bool ReadIntField(const QString& text, int& v)
{
    const QString s = Compact(text);
    int i = 0;
    if (s.isEmpty() || !TryStrToInt(s, i))
        return false;
    v = i;
    return true;
}

void FieldReader::Float(int n, double& v)
{
    // Blank text keeps the default without being reported as bad.
    if (!ReadFloatField(Text(n), v) && !Text(n).trimmed().isEmpty())
        fBad.append(n);
}

void FieldReader::Int(int n, int& v)
{
    if (!ReadIntField(Text(n), v) && !Text(n).trimmed().isEmpty())
        fBad.append(n);
}

void FieldReader::Choice(int n, int& v, int max)
{
    // A converted number outside the range is reported too: with max 2, "3" leaves v unchanged and
    // adds n.
    int i = v;
    if (ReadIntField(Text(n), i) && i >= 0 && i <= max)
        v = i;
    else if (!Text(n).trimmed().isEmpty())
        fBad.append(n);
}

} // namespace kx
