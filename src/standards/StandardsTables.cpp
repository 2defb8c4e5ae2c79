#include "standards/StandardsTables.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

// The resources live in a static library; this keeps them linked in.
static void initStandardsResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(standards);
        return true;
    }();
    (void)registered;
}

namespace kx {

// Several tables are carried with only the rows known so far; their other cells are empty and
// read as the no-value sentinel, so a lookup that needs them yields no value rather than a guess:
// TabF (6 of its 100 lines), TabE (3 of 21 lines in each part), TabK3 (first and last row),
// TabTauE (first and last row), the smoke-venting tables (the first sub-tables only), the picker
// tables (single sample rows or none) and Tab12/Tab9 (the head line only). Completing them is a
// change of the texts in resources/standards alone.

QStringList StandardsTables::SourceLines(const QString& sourceName)
{
    initStandardsResources();
    const QString path = u":/standards/"_s + sourceName + u".txt"_s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        KX_THROW(EFileError, Format(u"Chybí tabulka %s", {sourceName}));
    // The carried texts are UTF-8.
    return FromLinesText(QString::fromUtf8(file.readAll()));
}

QStringList StandardsTables::SourceNames()
{
    initStandardsResources();
    QStringList names;
    for (const QString& file : QDir(u":/standards"_s).entryList(QDir::Files, QDir::Name))
        names.append(file.chopped(4));
    return names;
}

StandardsTables::StandardsTables()
{
    auto lines = [](const char16_t* name) { return SourceLines(QString::fromUtf16(name)); };
    auto picker = [&](const char16_t* name) { return std::make_unique<TTabFile>(lines(name)); };

    TabVody = std::make_unique<tTabulkaVody>(lines(u"Tab_vody"));
    TabDplus = std::make_unique<tTabulkaDPlus>(lines(u"Tab_Dplus"));
    TabE = std::make_unique<tTabulkaE>(lines(u"Tab_E1"), lines(u"Tab_E2"));
    TabF = std::make_unique<tTabulkaF>(lines(u"Tab_F"));
    Tab15 = std::make_unique<tTabulka15>(lines(u"tab_15"));
    TabK = std::make_unique<tTabulkaK>(lines(u"Tab_K"));
    TabMaxRozm = std::make_unique<tTabulkaMaxRozm>(lines(u"tab_MaxRozm"));
    TabMezCesta = std::make_unique<tTabulkaMezCesta>(lines(u"tab_MaxCesta"));
    TabC = std::make_unique<tTabulkaC>(lines(u"Tab_C"));
    TabSPB = std::make_unique<tTabulkaSPB>(lines(u"Tab_SPB"));
    TabAlfa1 = std::make_unique<tTabAlfa1>(lines(u"Alfa_I"));
    TabAlfa2 = std::make_unique<tTabAlfa2>(lines(u"Alfa_II"));
    TabAlfaDin = std::make_unique<tTabAlfaDin>(lines(u"Alfa_DIN"));
    Tab1 = picker(u"Tab_1");
    TabPnAn = picker(u"Tab_PnAn");
    TabAm = picker(u"Tab_Am");
    TabG = picker(u"Tab_G");
    TabK2 = picker(u"Tab_K2");
    TabSU = picker(u"Skupiny_uzivani");
    TabSR = picker(u"Skupiny_rizika");
    Tab12 = lines(u"Tab_12");

    TabKP1 = std::make_unique<tTabulkaKP1>(lines(u"tab_Kp1"));
    TabK3 = std::make_unique<tTabulkaK3>(lines(u"Tab_K3"));
    TabTauE = std::make_unique<tTabulkaTauE>(lines(u"Tab_tauE"));
    TabK10K11 = std::make_unique<tTabulkaK10K11>(lines(u"Tab_K10K11"));
    TabP1P2 = picker(u"Tab_p1p2");
    TabKP2 = picker(u"Tab_Kp2");
    TabA1 = picker(u"Tab_A1");
    Tab9 = lines(u"Tab_9");
}

const StandardsTables& StandardsTables::instance()
{
    static const StandardsTables tables;
    return tables;
}

} // namespace kx
