/*
 * Writes a fire-safety protocol into one rich text document, shows it read-only, and hands it on
 * to the clipboard, printer, preview, RTF or PDF. PrintObjekt and PrintUsek both run through
 * Generuj, which sets fBusy and the wait cursor, calls the writing code as a callback and then
 * restores everything. The outputs and option changes turn back at Refuse while fBusy is set,
 * because ProcessMessages lets user events in during a run. The protocol object is made on first
 * use by Protokol, which rereads the settings each time it is asked.
 */
#include "workspace/ui/VysledkyPage.h"

#include "core/app/Exceptions.h"
#include "core/app/MsgBoxAnswers.h"
#include "core/richtext/Tisk.h"
#include "core/richtext/ToRichView.h"
#include "core/settings/IniMain.h"
#include "core/ui/MsgBox.h"
#include "model/base/Objekty.h"
#include "model/common/Useky.h"
#include "report/ClipboardFormats.h"
#include "report/RtfWriter.h"
#include "report/ui/PrintReport.h"
#include "report/ui/RichPreview.h"
#include "workspace/report/VystupVysledku.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/VystupyStranky.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QToolButton* Tlacitko(QWidget* parent, const QString& name, const QString& text, const QString& hint = QString())
{
    return VystupTlacitko(parent, name, text, hint);
}

} // namespace

TVysledkyPage::TVysledkyPage(T_MainVyp& window) : fW(window)
{
    setObjectName(u"tsVypocet"_s);
    fRve.setStyles(ProtocolStyleTable());
    // The results editor's page: landscape A4 with margins of 5 mm.
    RichPageSetup& page = fRve.pageSetup();
    page.landscape = true;
    page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = 5;

    auto* bar = new QWidget(this);
    bar->setObjectName(u"pnVysledky"_s);
    auto* tools = new QHBoxLayout(bar);
    tools->setContentsMargins(4, 2, 4, 2);
    fNadpis = new QLabel(bar);
    fNadpis->setObjectName(u"pnNastaveniVysledku"_s);
    QFont bold = fNadpis->font();
    bold.setBold(true);
    fNadpis->setFont(bold);
    auto* vsechno = Tlacitko(bar, u"btPrintObjekt"_s, u"Všechny úseky"_s, u"Protokol všech požárních úseků"_s);
    auto* usek = Tlacitko(bar, u"btTiskUseku"_s, u"Tisknout úsek"_s);
    fTiskUseku = new QMenu(u"Tisknout úsek"_s, this);
    fTiskUseku->setObjectName(u"mnTiskUseku"_s);
    const std::pair<const char16_t*, const char16_t*> prikazy[] = {
        {u"acVsechno", u"Všechno"},
        {u"acJenRiziko", u"Jen riziko"},
        {u"acJenCesty", u"Jen cesty"},
        {u"acJenOdstupy", u"Jen odstupy"},
        {u"acJenOdvetrani", u"Jen odvětrávání"},
        {u"acJenTabulkuOdolnosti", u"Jen tabulku odolností"},
    };
    // Runs parallel to prikazy: entry i is the option of command i, so both arrays must keep the
    // same order and the length of six that the loop counts. Entry 1, for example, ties
    // acJenRiziko to cTiskJenRiziko.
    const int volby[] = {cTiskVsechno,    cTiskJenRiziko,    cTiskJenCesty,
                         cTiskJenOdstupy, cTiskJenOdvetrani, cTiskJenTabulkuOdolnosti};
    for (int i = 0; i < 6; ++i) {
        QAction* a = fTiskUseku->addAction(QString::fromUtf16(prikazy[i].second));
        a->setObjectName(QString::fromUtf16(prikazy[i].first));
        // A copy made in each pass, so the lambda below keeps its own option after the loop has
        // ended.
        const int option = volby[i];
        connect(a, &QAction::triggered, this, [this, option] { PrintUsek(option); });
        // Sets the complete printout apart from the five partial ones.
        if (i == 0)
            fTiskUseku->addSeparator();
    }
    usek->setMenu(fTiskUseku);
    // The button has no clicked handler of its own; pressing it opens the menu at once.
    usek->setPopupMode(QToolButton::InstantPopup);

    auto* moznosti = Tlacitko(bar, u"btMoznosti"_s, u"Možnosti tisku"_s);
    fMoznosti = new QMenu(this);
    fMoznosti->setObjectName(u"mnMoznostiTisku"_s);
    const std::pair<const char16_t*, int> bity[] = {
        {u"Tisknout informace o objektu", poObjekt},
        {u"Tisknout výpočet požárního rizika", poRiziko},
        {u"Tisknout zadání výpočtu požárního rizika", poVstupy},
        {u"Tisknout podrobné informace o místnostech", poMistnosti},
        {u"Tisknout výpočet únikových cest", poCesty},
        {u"Tisknout výpočet odstupů", poOdstupy},
        {u"Tisknout odvětrání", poVetrani},
        {u"Tisknout formátovaný výstup", poHiQuality},
        {u"Tisknout tabulky požární odolnosti", poTab12},
    };
    for (const auto& [text, bit] : bity) {
        QAction* a = fMoznosti->addAction(QString::fromUtf16(text));
        a->setCheckable(true);
        a->setProperty("tag", bit);
        // Qt flips a checkable action before it emits triggered, so isChecked already gives the
        // wanted state. When SetOption turns the change down, the mark is put right by
        // UpdateOptions at the next opening of the menu.
        connect(a, &QAction::triggered, this, [this, a, b = bit] { SetOption(b, a->isChecked()); });
        fOptions.append({a, bit});
    }
    connect(fMoznosti, &QMenu::aboutToShow, this, [this] { UpdateOptions(); });
    moznosti->setMenu(fMoznosti);
    moznosti->setPopupMode(QToolButton::InstantPopup);

    auto* copy = Tlacitko(bar, u"sbCopyButton"_s, u"Protokol do schránky"_s);
    auto* print = Tlacitko(bar, u"sbPrint"_s, u"Na tiskárnu"_s);
    auto* preview = Tlacitko(bar, u"sbPreview"_s, u"Zobrazit před tiskem"_s);
    auto* file =
        Tlacitko(bar, u"sbToolbarButton979"_s, u"Do souboru"_s, u"Uložít protokol do souboru ve formátu RTF."_s);
    auto* editor =
        Tlacitko(bar, u"sbToolbarButton9710"_s, u"Do editoru"_s, u"Otevře protokol v textovém editoru formátu RTF."_s);
    auto* pdf = Tlacitko(bar, u"sbPdf"_s, u"Do PDF"_s, u"Uloží protokol do souboru ve formátu PDF."_s);
    tools->addWidget(fNadpis, 1);
    for (QToolButton* b : {vsechno, usek, moznosti, copy, print, preview, file, editor, pdf})
        tools->addWidget(b);
    // Refuse is asked before the file dialog so that nobody picks a name in vain. SavePdf asks
    // once more, since it is public and can be called without this handler.
    connect(pdf, &QToolButton::clicked, this, [this] {
        if (Refuse())
            return;
        const QString target =
            VyberSouboru(this, u"Dokument PDF (*.pdf);;Všechny soubory (*.*)"_s, u"pdf"_s, fW.FileName());
        if (!target.isEmpty())
            SavePdf(target);
    });

    connect(vsechno, &QToolButton::clicked, this, [this] { PrintObjekt(true); });
    connect(copy, &QToolButton::clicked, this, [this] { CopyToClipboard(); });
    connect(print, &QToolButton::clicked, this, [this] { Print(); });
    connect(preview, &QToolButton::clicked, this, [this] { Preview(); });
    connect(file, &QToolButton::clicked, this, [this] {
        if (Refuse())
            return;
        const QString target =
            VyberSouboru(this, u"Rich text format (*.rtf);;Všechny soubory (*.*)"_s, u"rtf"_s, fW.FileName());
        if (!target.isEmpty())
            SaveRtf(target);
    });
    connect(editor, &QToolButton::clicked, this, [this] { SaveAndOpenRtf(); });

    fView = new QTextEdit(this);
    fView->setObjectName(u"rve"_s);
    fView->setReadOnly(true);
    // The view shows the document of fRve itself and not a copy, so whatever the protocol writes
    // appears without being transferred. QTextEdit does not take ownership of a document set this
    // way.
    fView->setDocument(fRve.document());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(fView, 1);
}

// Members are destroyed before the QWidget base deletes its children, so fRve would vanish while
// fView still pointed at its document. The substitute document is a child of the view and goes
// away with it.
TVysledkyPage::~TVysledkyPage()
{
    // The view lets the document go before the document does.
    fView->setDocument(new QTextDocument(fView));
}

tProtokol& TVysledkyPage::Protokol()
{
    if (!fProtokol) {
        // The printer must exist first because the protocol is constructed with it. The members
        // are declared in the same order, so the protocol is also destroyed before the printer it
        // was given.
        fPrn = std::make_unique<tTisk>(*this);
        fProtokol = std::make_unique<tProtokol>(fW.Data(), *this, *fPrn);
    }
    // Read on every call, so a change of the settings applies to the next protocol without making
    // the object anew.
    fProtokol->Nastaveni = tProtokolNastaveni::Read(_Ini());
    return *fProtokol;
}

// A refused call has a visible effect, the hint, so ask this only when a command is really wanted.
// Busy answers the same question silently.
bool TVysledkyPage::Refuse() const
{
    if (!fBusy)
        return false;
    CalcWindowHost().ShowHint(u"Probíhá tisk protokolu, počkejte na jeho konec."_s);
    return true;
}

// Runs body as the only report of the window and returns true after it. A window without
// compartments is turned away here too, which lets Useky() dereference the pointer during the run.
// An exception from body passes to the caller once the guard has restored the state.
bool TVysledkyPage::Generuj(const std::function<void()>& body, bool show)
{
    if (Refuse() || !fW.Useky())
        return false;
    // The worker may be reading the compartment that the protocol writes and prints.
    auto zapis = fW.ZapisDokumentu();
    // Set before body starts, because clicks handled by ProcessMessages during the run would
    // otherwise begin a second report in the same document.
    fBusy = true;
    // The editors leave their controls alone while the objects print.
    fW.inPrint = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Works on a normal return and when body throws, so neither the flags nor the wait cursor can
    // stay behind. Being declared after zapis it is destroyed first, so the page switch below
    // still happens while zapis is held.
    auto finally = qScopeGuard([this, show] {
        fBusy = false;
        fW.inPrint = false;
        QApplication::restoreOverrideCursor();
        if (show) {
            // Showing what was just written writes nothing else over it.
            fW.PCChangeON();
            const auto off = qScopeGuard([this] { fW.PCChangeOFF(); });
            fW.pcMain()->setCurrentIndex(T_MainVyp::pgVysledky);
            // Looked up by object name; without such a tab widget only the main page is switched.
            if (auto* pc = fW.findChild<QTabWidget*>(u"pcVysledky"_s))
                pc->setCurrentWidget(this);
        }
        // Done with and without show, so the reader starts at the top of the new text.
        fView->moveCursor(QTextCursor::Start);
    });
    body();
    return true;
}

void TVysledkyPage::PrintObjekt(bool GoToOut)
{
    // With GoToOut false the protocol is written just the same, but the user stays on the current
    // page.
    Generuj(
        [this] {
            // A guard sets the caption so that it follows the protocol even if printing throws
            // halfway. The pointer is tested because creating the protocol may be the step that
            // failed.
            const auto nadpis = qScopeGuard([this] {
                if (fProtokol)
                    SetNadpis(fProtokol->Nadpis());
            });
            Protokol().PrintObjekt();
        },
        GoToOut);
}

void TVysledkyPage::PrintUsek(int iPrintOption)
{
    // Always brings the results page forward, unlike PrintObjekt, where the caller decides.
    Generuj(
        [this, iPrintOption] {
            const auto nadpis = qScopeGuard([this] {
                if (fProtokol)
                    SetNadpis(fProtokol->Nadpis());
            });
            Protokol().PrintUsek(iPrintOption);
        },
        true);
}

void TVysledkyPage::SetNadpis(const QString& text)
{
    // A long name is cut by the buttons beside it; the hint shows it whole.
    fNadpis->setText(text);
    fNadpis->setToolTip(text);
}

QList<int> TVysledkyPage::NormyProTisk() const
{
    if (!fProtokol)
        return {};
    // The set yields the codes in ascending order without duplicates, so the list has them that
    // way too. Before the first protocol the list is empty.
    const std::set<int>& normy = fProtokol->NormyProTisk();
    return QList<int>(normy.begin(), normy.end());
}

// Not const, because asking for the options may create the protocol.
int TVysledkyPage::PrintOption()
{
    return Protokol().PrintOption();
}

// Nothing changes while a report runs or when EditActive says no. Otherwise the bit is stored
// before printing, as the new protocol has to see it. The reprint covers all compartments, even if
// a single one was shown before.
void TVysledkyPage::SetOption(int bit, bool checked)
{
    if (Refuse() || !fW.EditActive())
        return;
    Protokol().SetOption(bit, checked);
    fW.wZmena(true);
    PrintObjekt(true);
}

void TVysledkyPage::UpdateOptions()
{
    const int options = PrintOption();
    // With a mask of 5, an entry of bit 4 gets its mark and one of bit 2 loses it. setChecked does
    // not emit triggered, so refreshing the marks starts no printing.
    for (const auto& [action, bit] : fOptions)
        action->setChecked((options & bit) != 0);
}

void TVysledkyPage::CopyToClipboard()
{
    if (!Refuse())
        VystupDoSchranky(fRve, fView);
}

void TVysledkyPage::Print()
{
    if (!Refuse())
        VystupNaTiskarnu(this, fRve, tDruhVystupu::Vysledky, fW.FileName());
}

void TVysledkyPage::Preview()
{
    if (!Refuse())
        VystupNahled(this, fRve, tDruhVystupu::Vysledky, fW.FileName());
}

bool TVysledkyPage::SaveRtf(const QString& fileName)
{
    // False means either refused or not written; in both cases the user has already been told.
    return !Refuse() && VystupRtf(fRve, tDruhVystupu::Vysledky, fileName);
}

bool TVysledkyPage::SavePdf(const QString& fileName)
{
    return !Refuse() && VystupPdf(fRve, tDruhVystupu::Vysledky, fileName, PrintTitle(fW.FileName()));
}

void TVysledkyPage::SaveAndOpenRtf()
{
    if (!Refuse())
        VystupDoEditoru(fRve, tDruhVystupu::Vysledky, fW.FileName());
}

void TVysledkyPage::ShowHint(const QString& hint)
{
    CalcWindowHost().ShowHint(hint);
}

// Needs a window with compartments, which Generuj checks before it runs the writing code.
tUseky& TVysledkyPage::Useky()
{
    return *fW.Useky();
}

void TVysledkyPage::Status(const QString& text)
{
    CalcWindowHost().ShowHint(text);
}

bool TVysledkyPage::ProcessMessages()
{
    // The window stays painted and answers (a close or a command is refused meanwhile).
    QApplication::processEvents();
    // Asked after the events were handled, so an application that began to quit during them is
    // reported at once. False tells the caller to stop.
    return !QCoreApplication::closingDown();
}

void TVysledkyPage::AktVypocet()
{
    fW.Vypocet();
}

// Family 4 uses the Vypocet04 editor and any other number the Vypocet02 one. The levels go to the
// editor unchanged and its output goes to prn.
void TVysledkyPage::PrintTabSPB(int family, const std::set<int>& levels, tTisk& prn)
{
    // The family's editor as it stands (switching its standard would change the shown
    // compartment's pages); made when the document has none yet.
    T_Vypocet* editor = family == 4 ? fW.Vypocet04() : fW.Vypocet02();
    if (!editor)
        editor = fW.AktVypocet(family);
    editor->PrintTabSPB(prn, levels);
}

QString TVysledkyPage::VerzeNormy(int code)
{
    return CalcWindowHost().VerzeNormy(code);
}

} // namespace kx
