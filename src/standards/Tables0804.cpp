/*
 * Builds two one-key tables from their text lines and looks values up by linear interpolation. The
 * constructors read the header and then the rows through the readers of tTabulka, and
 * FinishReading closes the last row before the key order is checked. Lookups bracket the key with
 * Val2idx, so beyond either end the value of the end row holds.
 */
#include "standards/Tables0804.h"

#include "core/app/Exceptions.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

tTabulkaKP1::tTabulkaKP1(const QStringList& S) : tTabulka(S)
{
    const int rows = CheckedCount(AddInteger(), u"rozsah");
    // Lookups index the vectors with what Val2idx returns, which is -1 without keys, so an empty
    // table must not come into being.
    if (rows < 1)
        KX_THROW(EConvertError, u"Tabulka nemá žádný řádek"_s);
    fProc.resize(rows);
    fKP1.resize(rows);
    const int first = LineTaken() + 1;
    for (int r = 0; r < rows; ++r) {
        SetRadek(AddLine());
        fProc[r] = Get();
        fKP1[r] = Get();
    }
    FinishReading();
    CheckOrder(fProc, true, u"procenta", first);
}

double tTabulkaKP1::KP1(double Proc) const
{
    const IndexPair p = Val2idx(Proc, fProc);
    // Keys 10 and 20 with the values 0.5 and 0.7 give 0.6 for 15.
    return Interpoluj(fKP1[p.lo], fKP1[p.hi], fProc[p.lo], fProc[p.hi], Proc);
}

tTabulkaK10K11::tTabulkaK10K11(const QStringList& S) : tTabulka(S)
{
    AddLine(); // title
    const int rows = CheckedCount(AddInteger(), u"Taue");
    if (rows < 1)
        KX_THROW(EConvertError, u"Tabulka nemá žádný řádek"_s);
    fTaue.resize(rows);
    fK10.resize(rows);
    fK11.resize(rows);
    fIkW.resize(rows);
    const int first = LineTaken() + 1;
    for (int r = 0; r < rows; ++r) {
        SetRadek(AddLine());
        fTaue[r] = Get();
        fK10[r] = Get();
        fK11[r] = Get();
        fIkW[r] = Get();
    }
    FinishReading();
    CheckOrder(fTaue, true, u"Taue", first);
}

rK10K11 tTabulkaK10K11::K10K11(double iTauE) const
{
    const IndexPair p = Val2idx(iTauE, fTaue);
    auto at = [&](const std::vector<double>& v) {
        return Interpoluj(v[p.lo], v[p.hi], fTaue[p.lo], fTaue[p.hi], iTauE);
    };
    // Each column is interpolated alone, so a missing IkW cell leaves K10 and K11 usable.
    return {at(fK10), at(fK11), at(fIkW)};
}

double VypoctiSk(const tTabulkaK3& table, float S, float Hs)
{
    // A missing k3 stays missing instead of becoming a tiny product.
    const double k3 = table.K3(S, Hs);
    return k3 == table.NeniHodnota ? k3 : static_cast<double>(S) * k3;
}

} // namespace kx
