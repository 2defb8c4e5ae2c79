/*
 * Looks up k4 and k7 in fixed tables and kp1 in the table passed in, and builds the texts that
 * describe the choices behind them. A lookup without a value gives an empty optional, so a caller
 * has to test it before calculating. The functions share only constants and can be called in any
 * order.
 */
#include "workspace/dialogs/Koeficienty.h"

#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "standards/Tables0804.h"
#include "standards/Values.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// clang-format off
constexpr double kK4[4][5] = {
    {0.85, 0.65, 1.10, 1.22, 0.95},
    {0.87, 0.65, 1.17, 1.30, 1.00},
    {0.90, 0.65, 1.26, 1.41, 1.05},
    {0.65, 0.65, 0.65, 0.66, 0.65},
};
constexpr double kK7[3][5] = {
    {1.0, 1.2, 1.8, 2.5, 3.5},
    {1.0, 1.5, 2.0, 3.0, 4.0},
    {1.2, 1.8, 2.5, 3.5, 4.5},
};
// clang-format on

} // namespace

std::optional<double> KoeficientK4(int typSteny, int typPodlahy)
{
    // Both indices go straight into a plain array, where a wall type of -1 or a floor type of 5
    // would read outside the intended row.
    if (typSteny < 0 || typSteny >= 4 || typPodlahy < 0 || typPodlahy >= 5)
        return std::nullopt;
    return kK4[typSteny][typPodlahy];
}

std::optional<double> KoeficientK7(int pouzit, int skody)
{
    if (pouzit < 0 || pouzit >= 3 || skody < 0 || skody >= 5)
        return std::nullopt;
    return kK7[pouzit][skody];
}

std::optional<double> KoeficientKp1(double procentoVody, const tTabulkaKP1& table)
{
    // Above 75 the table is not asked at all; exactly 75 still goes to it.
    if (procentoVody > 75)
        return 0.0;
    const double kp1 = table.KP1(procentoVody);
    if (kp1 == cNeniHodnota)
        return std::nullopt;
    return kp1;
}

QString ChybiKp1()
{
    return u"Tabulka kp1 nemá hodnotu pro zadaný obsah vody."_s;
}

QString HintC04(bool dC1x, const QString& dC1caption, const QString& c2tItem, bool dC2x, const QString& dC2caption,
                bool dC3x, const QString& dC3caption)
{
    QString text;
    if (dC1x) {
        text = UpravHint(dC1caption);
        if (!c2tItem.isEmpty())
            text += u'(' + UpravHint(c2tItem) + u')';
    }
    if (dC2x)
        text += u".\r"_s + UpravHint(dC2caption);
    if (dC3x)
        text += u".\r"_s + UpravHint(dC3caption);
    // Without the first part the text starts with the next part's separator, so ".\rB.\rC" becomes
    // "B.\rC"; 2 is the length of that separator.
    if (text.startsWith(u'.'))
        text.remove(0, 2);
    return text;
}

QString HintK4(const QString& stenyCaption, const QString& steny, const QString& podlahyCaption,
               const QString& podlahy)
{
    return stenyCaption + u": "_s + UpravHint(steny) + u". \r"_s + podlahyCaption + u": "_s + UpravHint(podlahy);
}

QString HintK7(const QString& skodyCaption, const QString& skody, const QString& pouzit)
{
    return Format(u"%s (%s)", {skodyCaption + u": "_s + UpravHint(skody), UpravHint(pouzit)});
}

QString HintKp1(double procentoVody)
{
    return Format(u"%n %% vody", {procentoVody});
}

int TauItem(double tau) noexcept
{
    // The comparison is exact: 50 gives item 1, while 50.5 matches nothing and gives 0, the same
    // answer as for 15.
    for (int i = 0; i < static_cast<int>(std::size(kTauSkladLatky)); ++i)
        if (kTauSkladLatky[i] == tau)
            return i;
    return 0;
}

} // namespace kx
