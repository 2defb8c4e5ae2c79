/*
 * Reads the alfa coefficient tables from text lines and looks values up by two-way interpolation.
 * The constructor fills one sub-table per height, and the DIN variant then checks one more column.
 * GetAlfa() picks the two sub-tables around H, has SubTableValue() interpolate between rows in
 * each, and interpolates the two results over H.
 */
#include "standards/AlfaTables.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

tTabAlfa::tTabAlfa(const QStringList& S) : tTabulka(S)
{
    const int tables = CheckedCount(AddInteger(), u"tabulek");
    const int columns = CheckedCount(AddInteger(), u"sloupcu");
    // The column count includes the row key, so at least 2 are needed for one value column. With 5
    // columns Sloupcu is 4, a count; Tabulek is instead the last sub-table index.
    if (tables < 1 || columns < 2)
        KX_THROW(EConvertError, u"Neplatný rozměr tabulky součinitele alfa"_s);
    Tabulek = tables - 1;
    Sloupcu = columns - 1;
    Hx.resize(tables);
    Hfx.resize(tables);
    Ax.resize(tables);
    for (int x = 0; x < tables; ++x) {
        const int rows = CheckedCount(AddInteger(), u"radky");
        Hx[x] = AddFloat();
        // Equal heights pass. The negated form also reports a comparison with NaN.
        if (x > 0 && !(Hx[x - 1] <= Hx[x]))
            NoteIrregular(Format(u"řádek %d: klíče h nejsou seřazeny", {LineTaken()}));
        Hfx[x].resize(rows);
        Ax[x].assign(Sloupcu, std::vector<double>(rows, NeniHodnota));
        PrvniRadek.push_back(LineTaken() + 1);
        for (int r = 0; r < rows; ++r) {
            SetRadek(AddLine());
            Hfx[x][r] = Get();
            for (int c = 0; c < Sloupcu; ++c)
                Ax[x][c][r] = Get();
        }
        CheckOrder(Hfx[x], false, u"Hf", PrvniRadek[x]);
    }
    FinishReading();
}

tTabAlfaDin::tTabAlfaDin(const QStringList& S) : tTabAlfa(S)
{
    // rows above 12 m are selected by d, so d ascends too
    for (size_t x = 0; x < Ax.size(); ++x)
        CheckOrder(Ax[x][0], true, u"d", PrvniRadek[x]);
}

double tTabAlfa::GetAlfa(double H, double Hf, int Skupina, bool PodleSloupce1) const
{
    if (H < 2.5)
        KX_THROW(Exception, Format(u"Rozměr h (%n m) mimo rozsah tabulky!", {H}));
    if (Skupina < 0 || Skupina >= Sloupcu)
        ThrowIndexError(Skupina);
    const int last = Tabulek;
    int x1 = 0;
    int x2 = 0;
    // Below the first height both indexes stay 0. With heights 3, 6 and 9, H = 7 gives sub-tables
    // 1 and 2, H = 6 gives 1 twice, and H = 12 gives the last one twice, so nothing is
    // extrapolated.
    if (H >= Hx[0]) {
        x1 = last;
        for (int i = 0; i < last; ++i)
            if (Hx[i] <= H && H < Hx[i + 1]) {
                x1 = i;
                break;
            }
        x2 = H == Hx[x1] || x1 + 1 > last ? x1 : x1 + 1;
    }
    const double r1 = SubTableValue(x1, Hf, Skupina, PodleSloupce1);
    const double r2 = SubTableValue(x2, Hf, Skupina, PodleSloupce1);
    return Interpoluj(r1, r2, Hx[x1], Hx[x2], H);
}

double tTabAlfa::SubTableValue(int x, double Hf, int Skupina, bool PodleSloupce1) const
{
    const std::vector<double>& keys = PodleSloupce1 ? Hfx[x] : Ax[x][0];
    const std::vector<double>& values = Ax[x][Skupina];
    const int last = static_cast<int>(keys.size()) - 1;
    // A sub-table whose rows are not known has no value.
    if (last < 0)
        return NeniHodnota;
    // The last row is the default, which serves a key beyond the end of the table.
    int r1 = last;
    int r2 = last;
    if (PodleSloupce1 ? keys[0] <= Hf : Hf < keys[0]) {
        r1 = r2 = 0;
    } else {
        for (int i = 0; i < last; ++i) {
            // Row keys descend, while column 0 ascends. For row keys 5, 4, 3 an Hf of 4.5 lies
            // between rows 0 and 1; an Hf of 4 is skipped at row 0 and matches row 1 exactly, so
            // both indexes are 1.
            const bool inside = PodleSloupce1 ? keys[i] >= Hf && Hf > keys[i + 1]
                                              : keys[i] <= Hf && Hf < keys[i + 1];
            if (inside) {
                r1 = i;
                r2 = keys[i] == Hf ? i : i + 1;
                break;
            }
        }
    }
    return Interpoluj(values[r1], values[r2], keys[r1], keys[r2], Hf);
}

} // namespace kx
