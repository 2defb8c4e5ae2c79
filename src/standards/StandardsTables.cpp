#include "standards/StandardsTables.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <type_traits>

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

// TabF is complete but reconstructed, not transcribed: worked out by its annex's radiant-flux
// method, it agrees with every value known, and where variants of the method differ it holds the
// larger distance. A transcription of the published table installed as Tab_F replaces it.
// Several tables are carried with only the rows known so far; their other cells are empty and
// read as the no-value sentinel, so a lookup that needs them yields no value rather than a guess:
// the second part of TabE (3 of 21 lines), TabK3 (first and last row),
// TabTauE (first and last row), the smoke-venting tables (the first sub-tables only), the picker
// tables (single sample rows or none) and Tab12/Tab9 (their rows as the usage tables carry them,
// without the notes under the tables, which their last line says). A complete text is
// either a change of resources/standards or a file of the same name in the installed data folder.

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

namespace {

[[noreturn]] void LayoutError(const QString& file, int line, const QString& what)
{
    KX_THROW(Exception, Format(u"Tabulka %s neodpovídá svému tvaru: řádek %d: %s",
                               {QDir::toNativeSeparators(file), line, what}));
}

[[noreturn]] void LayoutError(const QString& file, const QString& irregularity)
{
    KX_THROW(Exception, Format(u"Tabulka %s neodpovídá svému tvaru: %s",
                               {QDir::toNativeSeparators(file), irregularity}));
}

// Builds a table of class T from its source lines (one or two texts).
template <class T>
std::unique_ptr<T> Make(const std::vector<QStringList>& lines)
{
    if constexpr (std::is_constructible_v<T, const QStringList&, const QStringList&>)
        return std::make_unique<T>(lines.at(0), lines.at(1));
    else
        return std::make_unique<T>(lines.at(0));
}

// Where the texts come from: the carried ones, each replaced by the file of the first data folder
// that holds one.
class Sources
{
public:
    Sources(QStringList folders, QStringList& installed) : fFolders(std::move(folders)), fInstalled(installed) {}

    // The installed file of a source; empty when there is none.
    QString Installed(const QString& name) const
    {
        for (const QString& folder : fFolders) {
            if (folder.isEmpty())
                continue;
            const QString file = QDir(folder).filePath(name + u".txt"_s);
            if (QFileInfo(file).isFile())
                return file;
        }
        return {};
    }

    // A numeric table from its sources (Tab_E has two). Every installed source is first read with
    // the other sources carried, so that a misfit names its own file; it must read without error,
    // note nothing the carried text does not, and leave no cell empty where the carried table has
    // none.
    template <class T>
    std::unique_ptr<const T> Numeric(std::initializer_list<const char16_t*> names)
    {
        std::vector<QStringList> carried;
        for (const char16_t* name : names)
            carried.push_back(StandardsTables::SourceLines(QString::fromUtf16(name)));
        std::vector<QStringList> lines = carried;
        std::unique_ptr<T> reference;
        size_t i = 0;
        for (const char16_t* name : names) {
            const QString file = Installed(QString::fromUtf16(name));
            if (!file.isEmpty()) {
                if (!reference)
                    reference = Make<T>(carried);
                std::vector<QStringList> alone = carried;
                alone[i] = ReadTableLines(file);
                std::unique_ptr<T> table;
                {
                    TabulkaReadScope scope;
                    try {
                        table = Make<T>(alone);
                    } catch (const Exception& e) {
                        LayoutError(file, scope.Line(), e.message());
                    }
                }
                for (const QString& irregularity : table->Irregularities())
                    if (!reference->Irregularities().contains(irregularity))
                        LayoutError(file, irregularity);
                if (reference->MissingCells() == 0 && table->MissingCells() > 0)
                    LayoutError(file, table->FirstMissingLine(), u"chybí hodnota v tabulce, která je úplná"_s);
                lines[i] = std::move(alone[i]);
                fInstalled.append(file);
            }
            ++i;
        }
        return Make<T>(lines);
    }

    // A picker table: its definition and its rows must be there, and no row may have more cells
    // than the definition gives columns.
    std::unique_ptr<const TTabFile> Picker(const char16_t* name)
    {
        const QString file = Installed(QString::fromUtf16(name));
        if (file.isEmpty())
            return std::make_unique<TTabFile>(StandardsTables::SourceLines(QString::fromUtf16(name)));
        const QStringList lines = ReadTableLines(file);
        QString section;
        bool definice = false, tabulka = false;
        int sloupcu = -1;
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                section = line.mid(1, line.size() - 2).trimmed();
                if (section.endsWith(u'\\'))
                    section.chop(1);
                definice = definice || section.compare(u"Definice"_s, Qt::CaseInsensitive) == 0;
                if (section.compare(u"Tabulka"_s, Qt::CaseInsensitive) == 0) {
                    if (sloupcu < 1)
                        LayoutError(file, i + 1, u"oddíl Definice neudává počet sloupců"_s);
                    tabulka = true;
                }
                continue;
            }
            if (section.compare(u"Definice"_s, Qt::CaseInsensitive) == 0
                && line.section(u'=', 0, 0).trimmed().compare(u"Počet sloupců"_s, Qt::CaseInsensitive) == 0)
                sloupcu = StrToIntDef(line.section(u'=', 1).trimmed(), -1);
            else if (tabulka && section.compare(u"Tabulka"_s, Qt::CaseInsensitive) == 0 && !line.isEmpty()
                     && lines.at(i).count(u'\t') >= sloupcu + (lines.at(i).endsWith(u'\t') ? 1 : 0))
                LayoutError(file, i + 1, u"přebytečné buňky"_s);
        }
        if (!definice || !tabulka)
            LayoutError(file, 1, u"chybí oddíl Definice nebo Tabulka"_s);
        fInstalled.append(file);
        return std::make_unique<TTabFile>(lines);
    }

    // A printable table: its first line is the head line of the levels.
    QStringList Printable(const char16_t* name)
    {
        const QString file = Installed(QString::fromUtf16(name));
        if (file.isEmpty())
            return StandardsTables::SourceLines(QString::fromUtf16(name));
        QStringList lines = ReadTableLines(file);
        if (lines.isEmpty() || !lines.front().startsWith(u"^BPol.\t"_s))
            LayoutError(file, 1, u"chybí záhlaví tabulky"_s);
        fInstalled.append(file);
        return lines;
    }

private:
    QStringList fFolders;
    QStringList& fInstalled;
};

} // namespace

StandardsTables::StandardsTables(const QStringList& dataFolders)
{
    Sources src(dataFolders, InstalledFiles);

    TabVody = src.Numeric<tTabulkaVody>({u"Tab_vody"});
    TabDplus = src.Numeric<tTabulkaDPlus>({u"Tab_Dplus"});
    TabE = src.Numeric<tTabulkaE>({u"Tab_E1", u"Tab_E2"});
    TabF = src.Numeric<tTabulkaF>({u"Tab_F"});
    Tab15 = src.Numeric<tTabulka15>({u"tab_15"});
    TabK = src.Numeric<tTabulkaK>({u"Tab_K"});
    TabMaxRozm = src.Numeric<tTabulkaMaxRozm>({u"tab_MaxRozm"});
    TabMezCesta = src.Numeric<tTabulkaMezCesta>({u"tab_MaxCesta"});
    TabC = src.Numeric<tTabulkaC>({u"Tab_C"});
    TabSPB = src.Numeric<tTabulkaSPB>({u"Tab_SPB"});
    TabAlfa1 = src.Numeric<tTabAlfa1>({u"Alfa_I"});
    TabAlfa2 = src.Numeric<tTabAlfa2>({u"Alfa_II"});
    TabAlfaDin = src.Numeric<tTabAlfaDin>({u"Alfa_DIN"});
    Tab1 = src.Picker(u"Tab_1");
    TabPnAn = src.Picker(u"Tab_PnAn");
    TabAm = src.Picker(u"Tab_Am");
    TabG = src.Picker(u"Tab_G");
    TabK2 = src.Picker(u"Tab_K2");
    TabSU = src.Picker(u"Skupiny_uzivani");
    TabSR = src.Picker(u"Skupiny_rizika");
    Tab12 = src.Printable(u"Tab_12");

    TabKP1 = src.Numeric<tTabulkaKP1>({u"tab_Kp1"});
    TabK3 = src.Numeric<tTabulkaK3>({u"Tab_K3"});
    TabTauE = src.Numeric<tTabulkaTauE>({u"Tab_tauE"});
    TabK10K11 = src.Numeric<tTabulkaK10K11>({u"Tab_K10K11"});
    TabP1P2 = src.Picker(u"Tab_p1p2");
    TabKP2 = src.Picker(u"Tab_Kp2");
    TabA1 = src.Picker(u"Tab_A1");
    Tab9 = src.Printable(u"Tab_9");
}

std::unique_ptr<const StandardsTables> StandardsTables::Build(const QString& dataFolder)
{
    return Build(QStringList{dataFolder});
}

std::unique_ptr<const StandardsTables> StandardsTables::Build(const QStringList& dataFolders)
{
    return std::unique_ptr<const StandardsTables>(new StandardsTables(dataFolders));
}

QString StandardsTables::UserDataFolder()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        home = QDir::homePath() + u"/.local/share"_s;
    return QDir::cleanPath(home + u"/kalorix/standards"_s);
}

QStringList StandardsTables::DataFolders()
{
    return {UserDataFolder(), DataFolder()};
}

QString StandardsTables::DataFolder()
{
    if (!QCoreApplication::instance())
        return {};
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../share/kalorix/standards"_s);
}

const StandardsTables& StandardsTables::instance()
{
    static const std::unique_ptr<const StandardsTables> tables = Build(DataFolders());
    return *tables;
}

} // namespace kx
