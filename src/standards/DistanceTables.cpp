/*
 * Loads the tables for separation distances and for the coefficient K, and interpolates in them.
 * Each constructor reads counts, then key lines, then value lines, and the lookups use the same
 * cell layout, so reader and lookup must change together. The distance table tolerates a broken
 * line and keeps what it has read, while the K reader throws on a negative value. Lookups nest
 * linear interpolations, from the innermost key outwards.
 */
#include "standards/DistanceTables.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// At most this many distance cells (the table has 2000).
constexpr long long MaxDistanceCells = 1'000'000;

} // namespace

// --- four-dimensional distance ---

tTabulkaF::tTabulkaF(const QStringList& S) : tTabulka(S)
{
    // The counts come in the nesting order of the data lines: hu outermost, then l, then po, with
    // the pv values across each line.
    const int nHu = CheckedCount(AddInteger(), u"hu");
    const int nL = CheckedCount(AddInteger(), u"l");
    const int nPo = CheckedCount(AddInteger(), u"po");
    const int nPv = CheckedCount(AddInteger(), u"pv");
    // The product is formed in 64 bits, so large counts do not overflow int before they meet the
    // limit. This test precedes the allocation of Values.
    if (nHu < 1 || nL < 1 || nPo < 1 || nPv < 1
        || static_cast<long long>(nHu) * nL * nPo * nPv > MaxDistanceCells)
        KX_THROW(EConvertError, u"Neplatný rozměr tabulky odstupů"_s);
    SetRadek(AddValue());
    const int pvLine = LineTaken();
    RangePv.resize(nPv);
    for (double& key : RangePv)
        key = Get();
    RangeHu.assign(nHu, 0);
    RangePo.assign(nPo, 0);
    RangeL.assign(nHu, std::vector<double>(nL, 0));
    Values.assign(nHu, std::vector<std::vector<std::vector<double>>>(
                           nL, std::vector<std::vector<double>>(nPo, std::vector<double>(nPv, NeniHodnota))));

    // A line that does not read (a text that is no number, a negative distance, the end of the
    // lines) ends the reading; what was not read stays without a value, never a zero distance.
    auto readAll = [&] {
        for (int h = 0; h < nHu; ++h)
            for (int l = 0; l < nL; ++l)
                for (int p = 0; p < nPo; ++p) {
                    // Running out of lines is a normal end here, not an error; the test keeps
                    // AddLine() from being called past the end.
                    if (aLine >= S.size())
                        return;
                    SetRadek(AddLine());
                    const double hu = Get();
                    const double lKey = Get();
                    const double po = Get();
                    if (hu < 0 || lKey < 0 || po < 0)
                        return;
                    // Each line repeats its hu, l and po, but a key is stored just from the line
                    // where it first appears: hu once per nL * nPo lines, l once per nPo lines,
                    // and po from the first nPo lines.
                    if (l == 0 && p == 0)
                        RangeHu[h] = hu;
                    if (p == 0)
                        RangeL[h][l] = lKey;
                    if (h == 0 && l == 0)
                        RangePo[p] = po;
                    for (int q = 0; q < nPv; ++q) {
                        const double v = Get();
                        // The no-value sentinel is let through as a missing cell. Another negative
                        // value stops the reading, with the cells already stored on this line
                        // kept.
                        if (v != NeniHodnota && v < 0)
                            return;
                        Values[h][l][p][q] = v;
                    }
                }
    };
    try {
        readAll();
        if (aLine < S.size())
            NoteIrregular(Format(u"řádek %d: přebytečné řádky", {aLine + 1}));
    } catch (const EConvertError&) {
        NoteIrregular(Format(u"řádek %d: buňka není číslo", {aLine}));
    }
    FinishReading();
    // data lines by hu, then l, then po
    const int block = nL * nPo;
    // The last argument follows how often a key changes: hu every block lines, l every nPo lines,
    // and pv not at all because its keys share one line. With nL = 4 and nPo = 3 the block is 12,
    // so the third hu starts 24 lines after the first.
    CheckOrder(RangeHu, true, u"hu", pvLine + 1, block);
    CheckOrder(RangePo, false, u"po", pvLine + 1);
    CheckOrder(RangePv, true, u"pv", pvLine, 0);
    for (int h = 0; h < nHu; ++h)
        CheckOrder(RangeL[h], true, u"l", pvLine + 1 + h * block, nPo);
}

// Interpolates over pv, then po, l and hu, which combines up to 16 cells. A po under 40 is raised
// to 40 first, so 25 and 40 give the same distance.
double tTabulkaF::Odstup(double hu, double l, double po, double pv) const
{
    if (po < 40)
        po = 40;
    const IndexPair h = Val2idx(hu, RangeHu);
    const IndexPair li = Val2idx(l, RangeL[h.lo]);
    // The po keys descend, so they need their own search; the interpolation gets the keys and
    // values of the same two indexes.
    const IndexPair p = Val2idxDescending(po, RangePo);
    const IndexPair q = Val2idx(pv, RangePv);

    auto atPo = [&](int hh, int ll, int pp) {
        const auto& row = Values[hh][ll][pp];
        return Interpoluj(row[q.lo], row[q.hi], RangePv[q.lo], RangePv[q.hi], pv);
    };
    auto atL = [&](int hh, int ll) {
        return Interpoluj(atPo(hh, ll, p.lo), atPo(hh, ll, p.hi), RangePo[p.lo], RangePo[p.hi], po);
    };
    // The l indexes come from the lower hu row and are used with each row's own l keys.
    auto atHu = [&](int hh) {
        return Interpoluj(atL(hh, li.lo), atL(hh, li.hi), RangeL[hh][li.lo], RangeL[hh][li.hi], l);
    };
    return Interpoluj(atHu(h.lo), atHu(h.hi), RangeHu[h.lo], RangeHu[h.hi], hu);
}

// --- Dplus ---

double tTabulkaDPlus::Dplus(double Hu, double Li) const
{
    // The height is tested first, so when both values are out of range the message names the
    // height.
    if (!PlatiSloupec(Hu))
        KX_THROW(Exception, Format(u"Hodnota výšky je mimo rozsah tabulky (min=%n, max=%n)!",
                                   {MinSloupce(), MaxSloupce()}));
    if (!PlatiRadek(Li))
        KX_THROW(Exception, Format(u"Hodnota délky je mimo rozsah tabulky (min=%n, max=%n)!",
                                   {MinRadku(), MaxRadku()}));
    return Hodnota(Hu, Li);
}

// --- coefficient K ---

namespace {

// Reads one of the two K sources; the value cells of an n line go to values[cell][n].
class KSourceReader : public tTabulka
{
public:
    // Fills the caller's vectors through the references. The object itself is needed afterwards
    // just for its record of irregularities and missing cells.
    KSourceReader(const QStringList& S, bool withHs, std::vector<double>& sm, std::vector<double>& hs,
                  std::vector<double>& n, std::vector<std::vector<double>>& values)
        : tTabulka(S)
    {
        const int rows = CheckedCount(AddInteger(), u"n");
        const int nSm = CheckedCount(AddInteger(), u"Sm");
        // Without hs there is one value cell per Sm, and hs stays empty.
        const int nHs = withHs ? CheckedCount(AddInteger(), u"hs") : 1;
        if (rows < 1 || nSm < 1 || nHs < 1)
            KX_THROW(EConvertError, u"Chyba při načítání tabulky Cx"_s);
        SetRadek(AddValue());
        const int smLine = LineTaken();
        sm.resize(nSm);
        for (double& key : sm)
            key = Get();
        if (withHs) {
            SetRadek(AddValue());
            hs.resize(nHs);
            for (double& key : hs)
                key = Get();
        }
        // On a line hs runs fastest, so a cell's index is sm * nHs + hs, the formula K() uses for
        // K2.
        const int cells = nSm * nHs;
        n.resize(rows);
        values.assign(cells, std::vector<double>(rows, NeniHodnota));
        for (int r = 0; r < rows; ++r) {
            SetRadek(AddLine());
            n[r] = Get();
            for (int c = 0; c < cells; ++c) {
                const double v = Get();
                if (v != NeniHodnota && v < 0)
                    KX_THROW(Exception, u"Chyba při načítání tabulky Cx"_s);
                values[c][r] = v;
            }
        }
        const int nLine = LineTaken() - rows + 1;
        FinishReading();
        CheckOrder(sm, true, u"Sm", smLine, 0);
        CheckOrder(hs, true, u"hs", smLine + 1, 0);
        CheckOrder(n, true, u"n", nLine);
    }
};

} // namespace

// An exception from either source leaves no object. If both sources have missing cells, the first
// missing line reported is that of the first source, counted within that source.
tTabulkaE::tTabulkaE(const QStringList& first, const QStringList& second)
{
    std::vector<double> unused;
    const KSourceReader a(first, false, Sm1, unused, n1, K1);
    const KSourceReader b(second, true, Sm2, hs2, n2, K2);
    SirkaHs = static_cast<int>(hs2.size()) - 1;
    fIrregularities = a.Irregularities() + b.Irregularities();
    fMissingCells = a.MissingCells() + b.MissingCells();
    fFirstMissingLine = a.MissingCells() > 0 ? a.FirstMissingLine() : b.FirstMissingLine();
}

std::unique_ptr<tTabulkaE> tTabulkaE::CreateFromFile(const QString& first, const QString& second)
{
    return std::make_unique<tTabulkaE>(ReadTableLines(first), ReadTableLines(second));
}

// Sm = 500 still belongs to the first table, where Hs has no influence.
double tTabulkaE::K(double Sm, double Hs, double n) const
{
    if (Sm <= 500) {
        const IndexPair r = Val2idx(n, n1);
        const IndexPair s = Val2idx(Sm, Sm1);
        auto atN = [&](int row) {
            return Interpoluj(K1[s.lo][row], K1[s.hi][row], Sm1[s.lo], Sm1[s.hi], Sm);
        };
        return Interpoluj(atN(r.lo), atN(r.hi), n1[r.lo], n1[r.hi], n);
    }
    const int hsCount = SirkaHs + 1;
    const IndexPair r = Val2idx(n, n2);
    const IndexPair s = Val2idx(Sm, Sm2);
    const IndexPair h = Val2idx(Hs, hs2);
    auto atSm = [&](int sm, int row) {
        // With three hs keys, Sm index 2 and hs index 1 address cell 2 * 3 + 1 = 7.
        return Interpoluj(K2[sm * hsCount + h.lo][row], K2[sm * hsCount + h.hi][row], hs2[h.lo], hs2[h.hi], Hs);
    };
    auto atN = [&](int row) {
        return Interpoluj(atSm(s.lo, row), atSm(s.hi, row), Sm2[s.lo], Sm2[s.hi], Sm);
    };
    // The n direction comes last: each of the two rows is first reduced to one value over hs and
    // Sm.
    return Interpoluj(atN(r.lo), atN(r.hi), n2[r.lo], n2[r.hi], n);
}

} // namespace kx
