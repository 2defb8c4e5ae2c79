/*
 * Escape routes are calculated and printed here as a tree in which a variant lists routes and a
 * route lists segments. A route's Vypocet runs its Spocti, which calculates the segments in list
 * order and reduces their values to minima and sums; an error raised by a segment ends the loop
 * and becomes the route's error text. Results collect in the Vysledky structures and reach the
 * data only when the calculation ends, the segments' before the route's. The flag behind
 * ZapisujeUseky tells a segment whether the route will write for it or it must write itself.
 */
#include "model/common/Cesta.h"
#include "model/base/CheckedMath.h"
#include "model/base/Klice.h"
#include "model/common/Usek.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "model/base/PrintObj.h"
#include "model/base/WindowInterfaces.h"
#include "standards/Values.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

double SirkaUnikoveCesty(double PocetUnikovychPruhu)
{
    const double width = 0.55 * PocetUnikovychPruhu;
    // 1.5 units are 0.825 m give or take the binary representation; compare with a margin.
    constexpr double margin = 1e-9;
    if (width > 0.8 + margin && width <= 0.825 + margin)
        return 0.8;
    return width;
}

namespace {

// Width of one exit lane [m].
constexpr double cSirkaPruhu = 0.55;

// A quotient that lies within rounding noise of a multiple of 0.5 is that multiple: 1.65 m are
// 3 lanes, not 2.999...
double PruhyZeSirky(double sirka)
{
    const double q = Div(sirka, cSirkaPruhu);
    // Checked: rounding down doubles the quotient too.
    const double twice = Checked(2 * q);
    // Works in half lanes: 1.65 m gives twice = 6 and returns 3, while 0.9 m gives about 3.27, too
    // far from 3, and returns the plain quotient 1.636.
    const double halves = std::round(twice);
    // The tolerance grows with the number of half lanes but never falls below 1e-9, so small
    // quotients are not held to an impossibly tight match.
    if (std::abs(twice - halves) <= 1e-9 * std::max(1.0, std::abs(halves)))
        return halves / 2;
    return q;
}

} // namespace

// --- tUsekCesty ---

tUsekCesty::tUsekCesty(const QString& iName, tCesta* iCesta, const tPrintObjects* iPrintObjects, tDataFile* iData,
                       std::initializer_list<IEditorPanel*> iCtrl)
    : tPolozka(iName, QString::fromUtf16(idUsekCesty), iCesta, iPrintObjects, iData, iCtrl), fCesta(iCesta)
{
}

void tUsekCesty::Show()
{
    tPolozka::Show();
    // The page is looked up through the owning route, so a segment without one skips this step.
    if (fCesta)
        SetPageVisible(fCesta->EditorPage(u"pnCesta"_s), true);
}

void tUsekCesty::Vypocet()
{
    // Every run starts from a failing verdict and no times, so a calculation that stops early
    // cannot leave the previous run's values behind.
    Vysledky = tVysledky{true, 0, 0, u"ne"_s, std::nullopt, std::nullopt};
    // Written also when the calculation stops: the route shows the segment's results as far as
    // it got.
    const bool sCestou = fCesta && fCesta->ZapisujeUseky();
    try {
        Spocti();
    } catch (const ECalcError&) {
        // A segment calculated on its own must store its partial results before the error leaves
        // this method; under a route they wait for tCesta::ZapisVysledky.
        if (!sCestou)
            ZapisVysledky();
        throw;
    }
    if (!sCestou)
        ZapisVysledky();
}

// Virtual so that a derived segment can store its time under another key while ZapisVysledky stays
// the same.
QString tUsekCesty::KlicTu() const
{
    return u"*tu*"_s;
}

void tUsekCesty::ZapisVysledky()
{
    // The flag makes a second call harmless: once written, the results are not written again until
    // Vypocet sets it.
    if (!Vysledky.zapsat)
        return;
    Vysledky.zapsat = false;
    WriteResult(u"*MaxDelka*"_s, Vysledky.MaxDelka);
    WriteResult(u"*MinSirka*"_s, Vysledky.MinSirka);
    WriteResult(u"*Vyhovuje*"_s, Vysledky.Vyhovuje);
    // A time that was not calculated is skipped, not written as zero.
    if (Vysledky.te)
        WriteResult(u"*te*"_s, *Vysledky.te);
    if (Vysledky.tu)
        WriteResult(KlicTu(), *Vysledky.tu);
}

void tUsekCesty::Spocti()
{
    SklonSchodu = ReadFloat(klic::SklonSchodu);
    SirkaCesty = ReadFloat(klic::SirkaCesty);
    // The length is only checked here; the route reads it again from the data in DelkaCesty.
    if (ReadFloat(klic::DelkaCesty) == 0)
        Error(Format(u"Není zadaná délka úseku únikové cesty (%s)", {Name}));
    if (SirkaCesty == 0)
        Error(Format(u"Není zadaná šířka únikové cesty (%s)", {Name}));
    UnikPo = ReadInteger(klic::UnikPo);
    Usk = PruhyZeSirky(SirkaCesty);
    // In a route for which Je0834 holds, more than 2.5 lanes keep their exact quotient: 1.5 m
    // stays at about 2.727. All other cases go through UpravaDolu.
    if (!(fCesta && fCesta->Je0834() && Usk > 2.5))
        Usk = UpravaDolu(Usk);
    // This comes last because it overrides the division: 0.8 m would give only about 1.45 lanes.
    // It is the counterpart of SirkaUnikoveCesty, which returns 0.8 for 1.5 lanes.
    if (SirkaCesty >= 0.8 && SirkaCesty <= 0.825)
        Usk = 1.5;
}

// --- tCesta ---

tCesta::tCesta(const QString& iName, tVarCesty* iVarianta, const tPrintObjects* iPrintObjects, tDataFile* iData,
               std::initializer_list<IEditorPanel*> iCtrl)
    : tVarianta(iName, QString::fromUtf16(idCesta), iVarianta ? iVarianta->Usek() : nullptr, iPrintObjects, iData,
                iCtrl),
      fVarianta(iVarianta)
{
    // Only routes of type 1 with a data file set the default for ProvedeniUseku.
    if (!iData || TypCesty() != 1)
        return;
    // A divided route's only route is the divided one: new routes default to it only when alone.
    bool alone = true;
    // Comparing with this keeps the result the same whether or not the new route is already
    // listed.
    for (const tCesta* c : Cesty())
        if (c != this)
            alone = false;
    const QString line = u"ProvedeniUseku="_s + (alone ? u"1"_s : u"0"_s);
    QStringList& implic = iData->Implic;
    auto it = std::find_if(implic.begin(), implic.end(), [](const QString& l) {
        return l.section(u'=', 0, 0).compare(u"ProvedeniUseku"_s, Qt::CaseInsensitive) == 0;
    });
    // An existing default is replaced in place, so the list never gains a second line for the key
    // from here.
    if (it != implic.end())
        *it = line;
    else
        implic.append(line);
}

tCesta::~tCesta() = default;

void tCesta::SetVerze(int V)
{
    fVerze = V;
    // The section is the variant's path plus one part: the GUID from version 2 on, the name before
    // that.
    SetSection({fVarianta ? fVarianta->Path() : QString(), V >= 2 ? ReadGUID() : Name});
}

std::unique_ptr<tSeznam2> tCesta::CreateSeznam()
{
    return NovySeznam(u"lbUsekyCesty"_s, u"Cesta"_s, u"Cesty"_s);
}

std::unique_ptr<tPol> tCesta::CreatePol(const QString& name)
{
    return tPol::Make<tUsekCesty>(name, this, EditorPrintList(u"PrintUsekCesty"_s), Data,
                                  std::initializer_list<IEditorPanel*>{EditorPanel(u"pnCesta"_s)});
}

tUsekCesty& tCesta::PridejUsek(const QString& name)
{
    // The cast is unchecked, so every override of CreatePol in a derived route must return a
    // tUsekCesty or a class derived from it.
    return static_cast<tUsekCesty&>(Polozky()->Append(CreatePol(name)));
}

tUsekCesty* tCesta::UsekCesty(int i) const
{
    return Polozky()->PolozkaAs<tUsekCesty>(i);
}

QList<tUsekCesty*> tCesta::UsekyCesty() const
{
    return Polozky()->Members<tUsekCesty>();
}

void tCesta::Read()
{
    tVarianta::Read();
    SetPageVisible(EditorPage(u"pnCesta"_s), PocetUseku() > 0);
}

QList<tCesta*> tCesta::Cesty() const
{
    return fVarianta ? fVarianta->Cesty() : QList<tCesta*>();
}
int tCesta::TypCesty()
{
    // Without a variant the type is 0, which Nechranena accepts.
    return fVarianta ? fVarianta->ReadInteger(klic::TypCesty) : 0;
}

// The three type tests do not overlap: 0 and 1 belong here, 2 to CastChranena, 3 to 5 to Chranena.
// Any other value fails all three.
bool tCesta::Nechranena()
{
    const int t = TypCesty();
    return t == 0 || t == 1;
}

bool tCesta::CastChranena()
{
    return TypCesty() == 2;
}

bool tCesta::Chranena()
{
    const int t = TypCesty();
    return t >= 3 && t <= 5;
}

bool tCesta::Soucasny()
{
    return ReadInteger(klic::ZpusobUniku) == 0;
}

int tCesta::ProvedeniUseku()
{
    return ReadInteger(klic::ProvedeniUseku);
}

// Sums the stored lengths, so it does not need the segments to be calculated first.
double tCesta::DelkaCesty()
{
    double sum = 0;
    for (tUsekCesty* u : UsekyCesty())
        sum = Checked(sum + u->ReadFloat(klic::DelkaCesty));
    return sum;
}

int tCesta::PocetOsob()
{
    return ReadInteger(klic::PocOsobSamPoh) + ReadInteger(klic::PocOsobOmPoh) + ReadInteger(klic::PocOsobNepoh);
}

// Goes through all listed routes, this one included, and writes only where the value is above 0.
void tCesta::ZrusRozdelenou()
{
    for (tCesta* c : Cesty())
        if (c && c->ProvedeniUseku() > 0)
            c->WriteInteger(klic::ProvedeniUseku, 0);
}

bool tCesta::Je0834() const
{
    return fUsek && (fUsek->Norma == nCSN730834_02 || fUsek->Norma == nCSN730834_04);
}

// A divided route of type 1 counts as one whatever the list holds; otherwise three listed routes
// give 3.
int tCesta::PocetCest()
{
    if (TypCesty() == 1 && ProvedeniUseku() == 1)
        return 1;
    return static_cast<int>(Cesty().size());
}

void tCesta::Vypocet()
{
    tPol::Vypocet();
    // A compartment calculated for the route may calculate the route inside: it writes its own
    // results, and this calculation then its.
    const bool zapisovala = fZapisujeUseky;
    fZapisujeUseky = true;
    // Restores the earlier value on every way out, so a nested run does not switch the flag off
    // for the run around it.
    const auto done = qScopeGuard([this, zapisovala] { fZapisujeUseky = zapisovala; });
    fVysledky.zapsat = false;
    try {
        Spocti();
    } catch (const ECalcError& e) {
        // ZapisVysledky can write an empty *Error*, so the message is set after it. The exception
        // ends here; callers find the error through ErrorStr.
        ZapisVysledky();
        SetErrorStr(e.message());
        return;
    }
    ZapisVysledky();
}

void tCesta::ZapisVysledky()
{
    // Segments are written even when the route has nothing waiting; each checks its own flag, so
    // those never calculated in this run are skipped.
    for (tUsekCesty* u : UsekyCesty())
        u->ZapisVysledky();
    if (!fVysledky.zapsat)
        return;
    fVysledky.zapsat = false;
    WriteResult(u"SirkaCesty"_s, fVysledky.SirkaCesty);
    WriteResult(u"DelkaCesty"_s, fVysledky.DelkaCesty);
    // A missing limit is written as an empty string to replace an earlier number, unlike Tu and
    // Tumax below, which are left alone.
    if (fVysledky.MaxDelka)
        WriteResult(u"*MaxDelka*"_s, *fVysledky.MaxDelka);
    else
        WriteResult(u"*MaxDelka*"_s, QString());
    WriteResult(u"*MinSirka*"_s, fVysledky.MinSirka);
    WriteResult(u"*Vyhovuje*"_s, fVysledky.Vyhovuje);
    WriteResult(u"*Error*"_s, QString());
    if (fVysledky.Tu)
        WriteResult(u"*Tu*"_s, *fVysledky.Tu);
    if (fVysledky.Tumax)
        WriteResult(u"*Tumax*"_s, *fVysledky.Tumax);
}

void tCesta::Spocti()
{
    fVysledky = tVysledky{true, 0, 0, 0.0, 0, u"ne!"_s, std::nullopt, std::nullopt};
    E1 = ReadInteger(klic::PocOsobSamPoh);
    E2 = ReadInteger(klic::PocOsobOmPoh);
    E3 = ReadInteger(klic::PocOsobNepoh);
    // Called after E1 to E3 are read, so that an override can rely on them.
    InitS1S2S3();
    if (E1 + E2 + E3 == 0)
        Error(u"Není zadán počet osob na únikové cestě"_s);
    // The minima start far above any real value, so the first segment replaces them; lanes of 2
    // and 1.5 leave skPocetPruhu at 1.5. A route without segments keeps 1E100.
    MinSirkaCesty = skSirkaCesty = MinPocetPruhu = skPocetPruhu = 1E100;
    SkDelkaCesty = MezDelkaCesty = Tu = 0;
    SkDelkaCesty = DelkaCesty();
    for (tUsekCesty* u : UsekyCesty()) {
        // Must precede the lines below, which read the fields this call fills. The base segment
        // does not set Upoz or Tu; they stay 0 unless a derived segment assigns them.
        u->Vypocet();
        skSirkaCesty = std::min(skSirkaCesty, u->SirkaCesty);
        skPocetPruhu = std::min(skPocetPruhu, u->Usk);
        MinPocetPruhu = std::min(MinPocetPruhu, u->Upoz);
        Tu = Checked(Tu + u->Tu);
    }
    MinSirkaCesty = SirkaUnikoveCesty(MinPocetPruhu);
}

QString tCesta::GetResult()
{
    // The route's own error takes precedence over the result of the segment whose index is stored
    // under Cesta; an index without a segment gives an empty string.
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    if (tUsekCesty* u = UsekCesty(ReadInteger(klic::Cesta)))
        return u->GetResult();
    return QString();
}

// --- tVarCesty ---

tVarCesty::tVarCesty(const QString& iName, tUsek* iUsek, const tPrintObjects* iPrintObjects, tDataFile* iData,
                     std::initializer_list<IEditorPanel*> iCtrl)
    : tVarianta(iName, QString::fromUtf16(idVarCesty), iUsek, iPrintObjects, iData, iCtrl)
{
}

void tVarCesty::Read()
{
    // The routes' list box shows the members of this variant only: nothing to empty here, as
    // every list holds its own members.
    tVarianta::Read();
}

std::unique_ptr<tSeznam2> tVarCesty::CreateSeznam()
{
    return NovySeznam(u"lbCesty"_s, u"Cesta"_s, u"Cesty"_s);
}

std::unique_ptr<tPol> tVarCesty::CreatePol(const QString& name)
{
    return tPol::Make<tCesta>(
        name, this, EditorPrintList(u"PrintCesta"_s), Data,
        std::initializer_list<IEditorPanel*>{EditorPanel(u"pnUnikCesta"_s), EditorPanel(u"pcCestyExt"_s)});
}

QList<tCesta*> tVarCesty::Cesty() const
{
    // The list may not exist yet, in which case the variant simply has no routes.
    return fPolozky ? fPolozky->Members<tCesta>() : QList<tCesta*>();
}

tCesta* tVarCesty::Cesta(int i) const
{
    return fPolozky ? fPolozky->PolozkaAs<tCesta>(i) : nullptr;
}

int tVarCesty::PocetOsob()
{
    int sum = 0;
    for (tCesta* c : Cesty())
        sum += c->PocetOsob();
    return sum;
}

int tVarCesty::PocetChranenychCest()
{
    int n = 0;
    for (tCesta* c : Cesty())
        n += c->Chranena() ? 1 : 0;
    return n;
}

void tVarCesty::BeginShortPrint(tTisk& Prn)
{
    IVypocet* editor = Editor();
    if (!editor)
        return;
    // The partly protected routes of a ČSN 73 0834 compartment are those of the other family.
    if (fUsek && fUsek->Norma == nCSN730834_02 && ReadInteger(klic::TypCesty) == 2 && editor->Soused())
        editor = editor->Soused();
    // Variant, route, segment: the same order in which ShortPrint joins the parts of a row.
    SpolecnaHlavicka({editor->PrintList(u"PrintVarCesty"_s), editor->PrintList(u"PrintCesta"_s),
                      editor->PrintList(u"PrintUsekCesty"_s)},
                     Prn);
}

// Prints one row per segment, built from a variant part, a route part and a segment part. The
// first two show their values once and are then replaced by tabs, which keeps the columns aligned.
void tVarCesty::ShortPrint(tTisk& Prn)
{
    const bool csn31 = ReadBool(u"*CSN31*"_s);
    int varCount = 0;
    QString varPart = u"^3"_s + CastRadku(*this, Prn, 0, u"^3"_s, u"\r"_s, varCount, [csn31](const QString& v) {
                          return csn31 ? v.trimmed() + u" s ČSN 730831"_s : v;
                      });
    for (tCesta* cesta : Cesty()) {
        // The route is recalculated before its cells are read, so the row shows current results.
        cesta->Vypocet();
        int routeCount = 0;
        QString routePart = CastRadku(*cesta, Prn, 1, QString(), u"\r\t"_s, routeCount);
        for (tUsekCesty* usek : cesta->UsekyCesty()) {
            int segCount = 0;
            const QString styles = StyloveKody(varPart + routePart);
            const QString segPart = CastRadku(*usek, Prn, 3, styles, u"\r\t\t\t"_s, segCount);
            Prn.AddLine(DelLastTab(varPart + routePart + segPart));
            // With varCount 2 the next row starts with the ^3 code and two tabs. This blank part
            // also serves the following routes, whereas routePart is built anew for each.
            varPart = u"^3"_s + QString(varCount, u'\t');
            routePart = QString(routeCount, u'\t');
        }
        // A single segment would only repeat its own row as a total. By now both leading parts are
        // blank, so the label lands in the first segment column.
        if (cesta->PocetUseku() > 1) {
            QString row = varPart + routePart + u"Celkem:\t"_s;
            if (const tPrintObjects* PO = cesta->UsekCesty(0)->PrintObjects)
                for (qsizetype i = 1; i < PO->Count(); ++i)
                    if (!(*PO)[i].ShortPopis.isEmpty())
                        row += (*PO)[i].Value(*cesta) + u'\t';
            Prn.AddLine(DelLastTab(row));
        }
    }
}

} // namespace kx
