/*
 * Turns the lines chosen in a picker into sums or texts, and serves its note hints and text
 * search. OkVyber walks the chosen lines and the table's value columns, cuts each cell out with
 * getText and, unless the table holds texts, reads it with getFloat before adding it to the
 * result. NoteHint and FindLine stand apart from that path and only read their arguments. Nothing
 * is kept between calls.
 */
#include "standards/TablePicking.h"

#include "core/text/NumberFormat.h"
#include "standards/TabFile.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString getText(const QString& line, int c)
{
    if (c < 0)
        return {};
    qsizetype from = 0;
    if (c > 0) {
        from = line.indexOf(QChar(c));
        if (from < 0)
            return {};
        ++from;
    }
    const qsizetype to = line.indexOf(QChar(c + 1), from);
    return to < 0 ? line.mid(from) : line.mid(from, to - from);
}

float getFloat(const QString& text)
{
    QString s = text;
    s.remove(u'\r');
    s.remove(u' ');
    // The range is cut before the bracket: "10 až 20 (25)" becomes "20(25)" and then "20".
    const qsizetype az = s.indexOf(u"až");
    if (az >= 0)
        s = s.mid(az + 2);
    const qsizetype bracket = s.indexOf(u'(');
    if (bracket >= 0)
        s.truncate(bracket);
    if (s.isEmpty() || s == u"-" || s == u"N" || s.contains(u"--"))
        return NeniPrirazeno;
    double v = 0;
    if (!TryStrToFloat(s, v))
        return NeniPrirazeno;
    return static_cast<float>(v);
}

bool OkVyber(const TTabFile& table, const QStringList& chosen, RResult& res)
{
    res.Clear();
    if (chosen.isEmpty())
        return false;
    const bool texts = table.TypTab() == 3;
    const bool required = table.PovinneZadani();
    int p = 0;
    for (const QString& line : chosen) {
        int k = 0;
        for (int c = 0; c < 6; ++c) {
            if (!table.JeHodnota(c))
                continue;
            // Slots count value columns only: with columns 1 and 4 marked, column 4 goes to slot
            // 1, even when the cell of column 1 is empty.
            const int slot = k++;
            // Columns beyond the record's slots have nowhere to go.
            if (texts) {
                if (slot < int(res.B.size())) {
                    res.B[slot] = getText(line, c).left(RResult::MaxTextLen);
                    ++p;
                }
                continue;
            }
            const float v = getFloat(getText(line, c));
            if (v == NeniPrirazeno) {
                // This comes before the slot test, so an empty value column past the last slot
                // also refuses the choice. The sums made so far stay in res.
                if (required)
                    return false;
                continue;
            }
            if (slot < int(res.A.size())) {
                res.A[slot] += v;
                ++p;
            }
        }
    }
    return p > 0;
}

QString NoteHint(const TTabFile& table, const QString& line)
{
    QStringList hint;
    for (int i = 0; i < table.Poznamky.size(); ++i) {
        const QString id = table.IDPoznamky(i);
        // The brackets belong to the match, so note 1 is not found in "(14)".
        if (!id.isEmpty() && line.contains(u'(' + id + u')'))
            hint.append(id + u") "_s + table.Poznamka(i));
    }
    return hint.join(u'\n');
}

FindResult FindLine(const QStringList& lines, int start, const QString& text, bool down, bool matchCase)
{
    const int n = int(lines.size());
    const QString needle = matchCase ? text : text.toLower();
    auto matches = [&](int i) {
        return matchCase ? lines.at(i).contains(needle) : lines.at(i).toLower().contains(needle);
    };
    auto scan = [&](int from, int to) { // inclusive, either direction
        const int step = from <= to ? 1 : -1;
        for (int i = from; from <= to ? i <= to : i >= to; i += step)
            if (i >= 0 && i < n && matches(i))
                return i;
        return -1;
    };
    FindResult r;
    if (n == 0)
        return r;
    if (start < 0 || start >= n) {
        r.Index = down ? scan(0, n - 1) : scan(n - 1, 0);
        return r;
    }
    // Neither pass tests the start line. The bounds are checked first because scan takes its
    // direction from its arguments: from the last line, scan(n, n - 1) would run upwards and test
    // start itself.
    r.Index = down ? (start + 1 <= n - 1 ? scan(start + 1, n - 1) : -1)
                   : (start - 1 >= 0 ? scan(start - 1, 0) : -1);
    if (r.Index < 0) {
        // Set before the second pass, so it is also true when nothing is found.
        r.Wrapped = true;
        r.Index = down ? (start - 1 >= 0 ? scan(0, start - 1) : -1)
                       : (start + 1 <= n - 1 ? scan(n - 1, start + 1) : -1);
    }
    return r;
}

} // namespace kx
