/*
 * Lays out a table of fire-safety levels so that mainly the columns of the reached levels remain,
 * and prints it. RozvrhniTabulkuSPB splits the source lines into head, rows and notes and passes
 * head and rows through ZvyrazniStupen, so both lose the same columns. TiskniTabulkuSPB then sends
 * the finished layout to the writer in the order caption, head, rows, notes.
 */
#include "workspace/report/TabulkySPB.h"

#include "core/text/NumberFormat.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The widest table the protocol lays out.
constexpr int kMaxSloupcu = 11;

} // namespace

// With S holding 2 and the short form, the cells "a, b, I, II, III" become "^3a, b, II" with the
// marker around II, the commas standing for tabs.
QString ZvyrazniStupen(const QString& line, const std::set<int>& S, const QString& marker, bool longTab)
{
    if (line.startsWith(u'\\'))
        return u"^3"_s + line.mid(1);
    const QStringList cells = line.split(u'\t');
    QString result = cells.front();
    for (qsizetype i = 1; i < cells.size(); ++i) {
        // The construction (i == 1) is not numbered; the levels follow from 1.
        const int number = int(i) - 1;
        if (i == 1)
            result += u'\t' + cells[i];
        else if (S.count(number) > 0)
            result += u'\t' + marker + cells[i] + marker;
        else if (longTab)
            result += u'\t' + cells[i];
    }
    return u"^3"_s + result;
}

tRozvrhSPB RozvrhniTabulkuSPB(const QStringList& lines, const std::set<int>& levels, int tableNumber,
                               int mainNorma, bool longTab)
{
    tRozvrhSPB t;
    t.Nadpis = Format(u"^7Tabulka %d z ČSN 73 08%2.2d^3", {tableNumber, mainNorma});
    if (lines.isEmpty())
        return t;
    std::set<int> S = levels;
    // Nine tabs make ten cells; the last has index 9 and so number 8, which no level uses.
    if (lines.front().count(u'\t') == 9)
        S.insert(8);
    t.Hlavicka = ZvyrazniStupen(lines.front(), S, QString(), longTab);
    // Tabs are counted in the shortened head, so there is one stop for each remaining column, up
    // to the limit.
    const int n = std::min(int(t.Hlavicka.count(u'\t')) + 1, kMaxSloupcu);
    for (int i = 0; i < n; ++i) {
        if (i == 0)
            t.Tabs.append(tTisk::AsTab(4, tbaCenter, tblNone));
        else if (i == 1)
            t.Tabs.append(tTisk::AsTab(42, tbaLeft, tblNone));
        else
            t.Tabs.append(tTisk::AsTab(6, tbaCenter, tblNone));
    }
    t.PocetRadku = int(std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains(u'\t'); }));
    qsizetype posledniPrazdny = -1;
    bool konec = false;
    // Rows end at the first empty line, while notes start after the last one.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) {
            konec = true;
            posledniPrazdny = i;
        } else if (!konec && line.contains(u'\t')) {
            t.Radky.append(ZvyrazniStupen(line, S, u"^B"_s, longTab));
        }
    }
    // Without an empty line the notes follow the table's lines (counted from 1, the head first).
    const qsizetype od = posledniPrazdny >= 0 ? posledniPrazdny + 1 : t.PocetRadku;
    for (qsizetype i = od; i < lines.size(); ++i)
        t.Poznamky.append(lines[i]);
    return t;
}

void TiskniTabulkuSPB(tTisk& Prn, const tRozvrhSPB& table)
{
    Prn.AddLine(table.Nadpis);
    if (table.Hlavicka.isEmpty())
        return;
    Prn.OpenHead(table.Tabs, table.PocetRadku);
    Prn.AddHeadLine(table.Hlavicka);
    Prn.CloseHead();
    for (const QString& row : table.Radky)
        Prn.AddLine(row);
    Prn.CloseTable();
    for (const QString& line : table.Poznamky)
        Prn.AddLine(line);
    Prn.NewLine();
}

} // namespace kx
