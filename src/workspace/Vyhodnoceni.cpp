/*
 * Compares the fire resistance a table demands with what a construction offers and writes the
 * verdict into its row. CtiPozadavek splits the demand into minutes and DP classes, Vyhodnoceni
 * weighs both against the construction's own text, and VyhodnotRadky applies this to the current
 * row or to all rows. The caller supplies each row's level through a callback, which is asked
 * while that row is current.
 */
#include "workspace/Vyhodnoceni.h"

#include "core/table/MemTable.h"
#include "standards/TabulkyOdolnosti.h"
#include "workspace/KonstrukceTables.h"

#include <QScopeGuard>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx {

const QString cVyhovuje = u"vyhovuje"_s;
const QString cNelzePouzit = u"NELZE POUŽÍT!!!"_s;
const QString cNeurceno = u"?"_s;

// Any other text counts as the user's own verdict, and VyhodnotRadek leaves it alone.
bool JeAutomatickeVyhodnoceni(const QString& text)
{
    return text.isEmpty() || text == cVyhovuje || text == cNelzePouzit || text == cNeurceno;
}

namespace {

// Removes the first occurrence of the token; whether there was one.
bool Odeber(QString& s, QStringView token)
{
    const qsizetype p = s.indexOf(token);
    if (p < 0)
        return false;
    s.remove(p, token.size());
    return true;
}

struct tTridy
{
    bool dp1 = false, dp2 = false, dp3 = false;
};

tTridy OdeberTridy(QString& s)
{
    tTridy t;
    t.dp1 = Odeber(s, u"DP1");
    t.dp2 = Odeber(s, u"DP2");
    t.dp3 = Odeber(s, u"DP3");
    return t;
}

} // namespace

tPozadavek CtiPozadavek(const QString& pozadovana)
{
    tPozadavek p;
    QString r = pozadovana;
    p.hvezda = Odeber(r, u"*");
    Odeber(r, u"+");
    // The classes must go before the single letters, since removing D first would break "DP1" into
    // "P1". "REI45 DP1" becomes "REI45 ", then "45 ", and is cut at the blank to "45".
    const tTridy t = OdeberTridy(r);
    p.dp1 = t.dp1, p.dp2 = t.dp2, p.dp3 = t.dp3;
    for (const char16_t* letter : {u"R", u"E", u"I", u"W", u"M", u"D", u"C"})
        Odeber(r, letter);
    if (const qsizetype space = r.indexOf(u' '); space >= 0)
        r.truncate(space);
    r.remove(u' ');
    r.remove(u'/');
    // A starred demand counts as readable without a number; the classes found above still apply.
    if (p.hvezda) {
        p.citelny = true;
        return p;
    }
    // A requirement that is no number ("?" of level 0, an empty cell) asks for nothing known:
    // reading it as 0 minutes would pass every construction.
    bool ok = false;
    p.minuty = r.toInt(&ok);
    // toInt accepts a sign, so "-0" would otherwise pass as 0 minutes.
    p.citelny = ok && p.minuty >= 0 && !r.startsWith(u'+') && !r.startsWith(u'-');
    return p;
}

QString Vyhodnoceni(const QString& pozadovana, const QString& odolnost)
{
    if (pozadovana == u"-")
        return cNelzePouzit;
    const tPozadavek p = CtiPozadavek(pozadovana);
    if (!p.citelny)
        return cNeurceno;
    QString m = odolnost;
    // The classes are taken out first, or the digit of a leading "DP1" would be read as the
    // minutes. The first run of digits that remains is used.
    const tTridy k = OdeberTridy(m);
    qsizetype start = 0;
    while (start < m.size() && !(m[start] >= u'0' && m[start] <= u'9'))
        ++start;
    qsizetype end = start;
    while (end < m.size() && m[end] >= u'0' && m[end] <= u'9')
        ++end;
    if (end == start)
        return cNeurceno;
    bool ok = false;
    const int minuty = m.mid(start, end - start).toInt(&ok);
    // More digits than an integer holds are still more minutes than any requirement.
    const bool dost = !ok || minuty >= p.minuty;
    // A better class satisfies a weaker demand: DP1 meets a demand for DP2, DP3 does not. A
    // construction without a class fails any class demand.
    const bool trida = (!p.dp1 || k.dp1) && (!p.dp2 || k.dp1 || k.dp2) && (!p.dp3 || k.dp1 || k.dp2 || k.dp3);
    return dost && trida ? cVyhovuje : cNelzePouzit;
}

namespace {

void VyhodnotRadek(MemTable& t, int spb)
{
    // GetSPB raises for a level outside 0 to 7, so such a row is left untouched before any edit
    // begins.
    if (spb < 0 || spb > 7)
        return;
    QString pozadovana;
    if (!DejOdolnost(t.asString(u"TabID"), spb, pozadovana))
        return;
    t.edit();
    // An exception before the post completes would leave the row in edit; after a successful post
    // the guard does nothing.
    const auto undo = qScopeGuard([&t] {
        if (t.state() != MemTable::State::Browse)
            t.cancel();
    });
    t.setValue(u"TabOdolnost", pozadovana);
    t.setValue(u"TabSPB", GetSPB(spb));
    if (JeAutomatickeVyhodnoceni(t.asString(u"Vyhodnoceni")))
        t.setValue(u"Vyhodnoceni", Vyhodnoceni(pozadovana, t.asString(u"FullOdolnost")));
    t.post();
}

} // namespace

void VyhodnotRadky(MemTable& table, bool currentOnly, const std::function<int(const MemTable&)>& spb)
{
    if (currentOnly) {
        if (table.state() != MemTable::State::Browse)
            table.post();
        if (table.recNo() >= 0)
            VyhodnotRadek(table, spb(table));
        return;
    }
    if (table.state() != MemTable::State::Browse)
        table.post();
    const MemTable::Bookmark position = table.bookmark();
    table.disableControls();
    const auto restore = qScopeGuard([&] {
        // The position is restored while the controls are still disabled, so they do not follow
        // the walk through the rows.
        if (position)
            table.gotoBookmark(position);
        table.enableControls();
    });
    // The level is one of the sort keys: rows are walked by identity, not by their place.
    std::vector<MemTable::Bookmark> rows;
    for (int r = 0; r < table.recordCount(); ++r) {
        table.setRecNo(r);
        rows.push_back(table.bookmark());
    }
    for (const MemTable::Bookmark row : rows)
        if (table.gotoBookmark(row))
            VyhodnotRadek(table, spb(table));
}

} // namespace kx
