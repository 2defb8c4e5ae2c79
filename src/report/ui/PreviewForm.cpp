/*
 * Builds the report preview window and carries out its toolbar commands. One document, fDoc, is
 * shared by the text editor and the page view, so an edit in either reaches saving, printing and
 * searching alike. Save, SaveAs and Send all end in SaveAndRum, which derives the output name from
 * the chosen format, has Write produce the file and then opens or mails it. The active file and
 * the chosen format together decide fExists, which in turn gates Load. Saving, loading, printing,
 * page setup, page breaks, the contents refresh and the removal of empty lines first ask Refuse().
 */
#include "report/ui/PreviewForm.h"

#include "core/app/AppIdentity.h"
#include "core/app/Exceptions.h"
#include "core/app/SysInfo.h"
#include "core/settings/IniMain.h"
#include "core/text/TextFile.h"
#include "core/ui/MsgBox.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "platform/Mail.h"
#include "report/Contents.h"
#include "report/Generator.h"
#include "report/PdfOutput.h"
#include "report/ReportProperties.h"
#include "report/RtfReader.h"
#include "report/RtfWriter.h"
#include "report/TemplateText.h"
#include "report/ui/PageView.h"
#include "report/ui/PrintReport.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QSaveFile>
#include <QStackedWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString kPreview = u"Preview"_s;
const QString kFormat = u"Format"_s;
// These are positions in the list of ExportFormats(), and so also the combo box indexes and the
// numbers kept in the settings. A new order of that list needs new values here and changes what an
// already stored choice means.
constexpr int kProtocol = 0;
constexpr int kRtf = 1;
constexpr int kPdf = 2;

// Reuses the widget's column, so docking repeatedly into the same widget adds to one layout. The
// widget must have either no layout or a QVBoxLayout, because Qt does not accept a second layout
// on a widget that has one.
QVBoxLayout* ColumnOf(QWidget* w)
{
    if (auto* layout = qobject_cast<QVBoxLayout*>(w->layout()))
        return layout;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

void Error(const QString& text)
{
    MsgBox(u"Chyba"_s, text, DefMsgButton, mbOK, mbxError);
}

// A function-local static exists from its first use, so a reader can be set or asked for at any
// moment, even before the first form is created. The lambda only swaps the arguments into the
// order LoadRtf takes.
RtfReader& TheRtfReader()
{
    static RtfReader reader = [](const QByteArray& rtf, RichDocument& doc) { LoadRtf(doc, rtf); };
    return reader;
}

} // namespace

// The reader is shared by all forms. An empty function switches the reading of RTF off, since
// UpdateCommands and Load both test it before use.
void SetRtfReader(RtfReader reader)
{
    TheRtfReader() = std::move(reader);
}

// The order has to match kProtocol, kRtf and kPdf, because callers use a combo box index directly
// as a position in this list.
QList<T_PreviewForm::tExportFormat> T_PreviewForm::ExportFormats()
{
    return {{u"Kalorix protokol"_s, u"kxp"_s}, {u"RichText soubor"_s, u"rtf"_s}, {u"Dokument PDF"_s, u"pdf"_s}};
}

T_PreviewForm::T_PreviewForm(QWidget* parent, tHooks hooks) : QWidget(parent, Qt::Window), fHooks(std::move(hooks))
{
    setObjectName(u"PreviewForm"_s);
    setWindowTitle(u"Náhled"_s);
    hide();

    // Toolbar, views and progress bar sit on this panel and not on the form itself, so DockTo can
    // move them to another window in one step. It is held by a QPointer because a window it is
    // docked in may delete it first.
    fPanel = new QWidget(this);
    fPanel->setObjectName(u"pnPreview"_s);
    fBar = new QToolBar(fPanel);
    fBar->setObjectName(u"tbPreview"_s);
    fBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The actions belong to the form, not to the toolbar. Command() searches the form's children
    // by name, so it still finds them while the panel with the toolbar is docked elsewhere.
    const auto add = [this](const QString& name, const QString& text, const QString& hint, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        if (!hint.isEmpty())
            a->setToolTip(hint);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QAction* save = add(u"acSave"_s, u"&Save"_s, QString(), [this] { Save(); });
    QAction* saveAs = add(u"acSaveAs"_s, u"Uložit j&ako..."_s, QString(), [this] { SaveAs(); });
    auto* saveMenu = new QMenu(this);
    saveMenu->addAction(saveAs);
    save->setMenu(saveMenu);
    fBar->addAction(save);
    // With MenuButtonPopup a click on the button itself saves at once, and only its arrow opens
    // the menu with the other save command.
    if (auto* b = qobject_cast<QToolButton*>(fBar->widgetForAction(save)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    fBar->addAction(add(u"acSend"_s, u"Poslat zprávu"_s, u"Poslat zprávu e-mailem"_s, [this] { Send(); }));
    fBar->addAction(add(u"acLoad"_s, u"Načíst zprávu"_s, QString(), [this] { Load(); }));

    fFormats = new QComboBox(fBar);
    fFormats->setObjectName(u"cbFormat"_s);
    fFormats->setToolTip(u"Uložit soubor ve formátu"_s);
    for (const tExportFormat& f : ExportFormats())
        fFormats->addItem(f.caption);
    // A missing setting reads as -1 and selects RTF. A stored 2 selects PDF, while a stored 3,
    // past the three entries, leaves the list with no choice, so that saving does nothing until a
    // format is picked.
    const int stored = _Ini().ReadInteger(kPreview, kFormat, -1);
    if (stored < 0)
        fFormats->setCurrentIndex(kRtf);
    else
        fFormats->setCurrentIndex(stored < fFormats->count() ? stored : -1);
    fBar->addWidget(fFormats);
    // Connected after the stored choice is restored, so opening the form neither writes the
    // setting back nor calls UpdateExists. From here on a change of format also changes which
    // output file is looked for.
    connect(fFormats, &QComboBox::currentIndexChanged, this, [this](int entry) {
        _Ini().WriteInteger(kPreview, kFormat, entry);
        UpdateExists();
    });

    fBar->addSeparator();
    fBar->addAction(add(u"acZoom100"_s, u"100 %"_s, u"Stránky ve skutečné velikosti"_s, [this] { ZoomPercent(); }));
    fBar->addAction(add(u"acZoomWidth"_s, u"Šířka stránky"_s, QString(), [this] { ZoomPageWidth(); }));
    fBar->addAction(add(u"acZoomPage"_s, u"Celá stránka"_s, QString(), [this] { ZoomFullPage(); }));
    fBar->addSeparator();
    fBar->addAction(add(u"acPageBreak"_s, u"Vložit konec stránky"_s, QString(), [this] { InsertPageBreak(true); }));
    fBar->addAction(
        add(u"acRemovePageBreak"_s, u"Zrušit konec stránky"_s, QString(), [this] { InsertPageBreak(false); }));
    fBar->addAction(add(u"acPageSetup"_s, u"Vzhled stránky..."_s, QString(), [this] { PageSetup(); }));
    fBar->addAction(add(u"acPrint"_s, u"Tisk..."_s, QString(), [this] { Print(); }));
    // Prints without a dialog on the default printer. A fresh QPrinter has the range of all pages,
    // so the current page passed as 0 is not used.
    fBar->addAction(add(u"acQuickPrint"_s, u"Rychlý tisk"_s, QString(), [this] {
        if (Refuse())
            return;
        try {
            // On the paper of the report's page setup, as "Tisk..." offers it.
            QPrinter printer(QPrinter::HighResolution);
            PreparePrinter(printer, fDoc, PrintTitle());
            PrintOnPrinter(printer, fDoc, Options(), 0, fHooks.hint);
        } catch (const Exception& e) {
            Error(e.message());
        }
    }));
    fBar->addSeparator();
    fBar->addAction(add(u"acObsah"_s, u"Aktualizovat obsah"_s, QString(), [this] { RefreshContents(); }));
    fBar->addAction(add(u"acPrazdne"_s, u"Vymazat prázdné řádky"_s, QString(), [this] { RemoveEmptyLines(); }));
    fBar->addSeparator();
    fBar->addWidget(new QLabel(u"Číslovat od strany"_s, fBar));
    fStartPage = new QSpinBox(fBar);
    fStartPage->setObjectName(u"edStartPage"_s);
    fStartPage->setToolTip(u"Stránkování začít od stránky"_s);
    fStartPage->setRange(1, 9999);
    fStartPage->setValue(1);
    fBar->addWidget(fStartPage);
    // Connected only once the box holds its first value. Setting the range already moves the value
    // from 0 to 1, and SetStartPage would then run before fView exists.
    connect(fStartPage, &QSpinBox::valueChanged, this, [this](int page) { SetStartPage(page); });
    fBar->addSeparator();
    fBar->addAction(add(u"acNormal"_s, u"Normal"_s, QString(), [this] { SetLayout(lyNormal); }));
    fBar->addAction(add(u"acWeb"_s, u"Web"_s, QString(), [this] { SetLayout(lyWeb); }));
    fBar->addAction(add(u"acBreakPages"_s, u"Break Pages"_s, QString(), [this] { SetLayout(lyPages); }));
    QAction* find = add(u"acFind"_s, u"Najít..."_s, QString(), [this] { OpenFind(); });
    find->setShortcut(QKeySequence::Find);
    fBar->addAction(find);
    QAction* style = add(u"acSaveStyle"_s, u"Uložit styl"_s, QString(), [this] { SaveStyle(); });
    style->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    fBar->addAction(style);

    fView = new QTextEdit(fPanel);
    fView->setObjectName(u"rvReport"_s);
    fView->setReadOnly(true);
    // The editor works directly on the document inside fDoc instead of a copy, so nothing has to
    // be carried back before a save or print. The document must therefore outlive the editor.
    fView->setDocument(fDoc.document());
    fView->installEventFilter(this);
    fPageView = new TPageView(fDoc, fPanel);
    fPageView->SetEditor(fView);
    // Editing on the pages, the shared text toolbars act on the editor as well.
    fPageView->Pages()->installEventFilter(this);
    fPages = fPageView->Pages();
    fViews = new QStackedWidget(fPanel);
    fViews->setObjectName(u"pcViews"_s);
    fViews->addWidget(fView);
    fViews->addWidget(fPageView);

    fProgress = new QProgressBar(fPanel);
    fProgress->setObjectName(u"pbExport"_s);
    fProgress->setRange(0, 100);
    fProgress->hide();

    // fBrowseBar is null at the start and is added to the row below, so the browse bar has to be
    // built before the row is filled.
    BuildBrowse(fPanel);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(fViews, 1);
    row->addWidget(fBrowseBar);
    QVBoxLayout* column = ColumnOf(fPanel);
    column->addWidget(fBar);
    column->addLayout(row, 1);
    column->addWidget(fProgress);
    ColumnOf(this)->addWidget(fPanel);
    // No output is known yet, so this leaves the load command disabled until SetActiveFile or a
    // save finds or makes one.
    UpdateCommands();
}

T_PreviewForm::~T_PreviewForm()
{
    // The editor goes before its document, wherever it is docked (unless its page took it along).
    delete fPanel.data();
}

// An empty QTextDocument still has one block, so the block count alone cannot tell an empty
// report; a single block counts only when it has text.
bool T_PreviewForm::JeZadany() const
{
    const QTextDocument* d = fDoc.document();
    return d->blockCount() > 1 || !d->firstBlock().text().isEmpty();
}

QString T_PreviewForm::PrintTitle() const
{
    return u"Požární zpráva ze souboru \"%1\""_s.arg(QFileInfo(fActiveFile).fileName());
}

QAction* T_PreviewForm::Command(const QString& name) const
{
    return findChild<QAction*>(name);
}

// Only the last extension is replaced: "zprava.v2.doc" has 13 characters, the suffix and its dot
// take 4, and the remaining "zprava.v2" becomes "zprava.v2.rtf" for entry 1. A name without an
// extension just gets one. The entry must be a valid position in the list, which callers check
// beforehand.
QString T_PreviewForm::OutputName(const QString& fileName, int entry) const
{
    const QString suffix = QFileInfo(fileName).suffix();
    const QString base = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    return base + u'.' + ExportFormats().at(entry).extension;
}

void T_PreviewForm::SetActiveFile(const QString& fileName)
{
    fActiveFile = fileName;
    UpdateExists();
}

// The output's name depends on both the active file and the format, so this runs whenever either
// of them changes. With no active file the output counts as not existing.
void T_PreviewForm::UpdateExists()
{
    const int entry = Format();
    // Entries beyond those whose file is known keep the note as it is.
    if (entry >= kProtocol && entry <= kPdf)
        fExists = !fActiveFile.isEmpty() && QFileInfo::exists(OutputName(fActiveFile, entry));
    UpdateCommands();
}

// Loading is possible only for an existing output in a format that can be read back, which PDF is
// not. It has to be called after each change of fExists or the format.
void T_PreviewForm::UpdateCommands()
{
    // RTF reads back only through the registered reader.
    if (QAction* load = Command(u"acLoad"_s))
        load->setEnabled(fExists && (Format() == kProtocol || (Format() == kRtf && TheRtfReader())));
}

int T_PreviewForm::Format() const
{
    return fFormats->currentIndex();
}

void T_PreviewForm::SetFormat(int entry)
{
    fFormats->setCurrentIndex(entry);
}

// Runs in two passes when called from code. For page 5 the first pass only sets the spin box,
// whose signal calls this again; now the values agree and the offset becomes 4. A page outside 1
// to 9999 is limited by the box, and if that leaves its value as it was, no signal comes and the
// offset stays.
void T_PreviewForm::SetStartPage(int page)
{
    if (fStartPage->value() != page) {
        fStartPage->setValue(page); // comes back here
        return;
    }
    fPosun = page - 1;
    if (fHooks.posunChanged)
        fHooks.posunChanged(fPosun);
    RefreshContents();
}

PageOptions T_PreviewForm::Options() const
{
    PageOptions options;
    options.pageOffset = fPosun;
    return options;
}

// Adding the panel to the other layout also gives it a new parent. Qt hides a widget whose parent
// changes, hence the explicit show().
void T_PreviewForm::DockTo(QWidget* W)
{
    ColumnOf(W ? W : this)->addWidget(fPanel);
    fPanel->show();
}

// Read from the widget tree instead of a flag, so it follows the panel wherever DockTo has put it.
bool T_PreviewForm::Docked() const
{
    return !isAncestorOf(fView);
}

// Turns an Exception from the writers into false and leaves the message to the caller. Entries
// other than the protocol and RTF are written as PDF.
bool T_PreviewForm::Write(const QString& file, int entry)
{
    try {
        if (entry == kProtocol) {
            WriteFileAtomic(file, fDoc.save());
        } else if (entry == kRtf) {
            WriteRtf(file, fDoc, Options());
        } else {
            fProgress->setValue(0);
            fProgress->show();
            // The bar is hidden at the end of this block, after the value 100 is set, and also
            // when WritePdf raises an exception.
            const auto hide = qScopeGuard([this] { fProgress->hide(); });
            WritePdf(file, fDoc, Options(), PrintTitle());
            fProgress->setValue(100);
        }
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Gives up quietly, without a message, when the form refuses, no format is chosen or the name is
// empty; only a failed write is reported.
bool T_PreviewForm::SaveAndRum(const QString& iFileName, tRunType aRunType)
{
    const int entry = Format();
    if (Refuse() || entry < 0 || iFileName.isEmpty())
        return false;
    const QString file = OutputName(iFileName, entry);
    if (entry == kProtocol) {
        const TSysInfo sys;
        tKalorixInfo info;
        // The hook goes first, then the database settings if they are open, and 0 is the last
        // resort.
        info.serial = fHooks.serial ? fHooks.serial() : (Dbini() ? Dbini()->ReadInteger(u"UserConfig"_s, u"Serial"_s, 0) : 0);
        info.datum = QDateTime::currentDateTime();
        // Records the name as the caller gave it, not the name of the protocol file being written.
        info.file = QFileInfo(iFileName).fileName();
        info.editor = sys.NetUserName();
        info.computer = sys.NetComputerName();
        // Has to come before Write, because the protocol file is what fDoc.save() returns at that
        // point.
        SetProtocolProperties(fDoc, fHooks.documentText ? fHooks.documentText() : QByteArray(), info);
    }
    if (!Write(file, entry)) {
        Error(u"Chyba při uložení souboru \"%1\""_s.arg(file));
        return false;
    }
    fExists = true;
    UpdateCommands();
    if (fHooks.hint)
        fHooks.hint(u"Zpráva uložena do souboru \"%1\""_s.arg(QDir::toNativeSeparators(file)));
    // A saved protocol is not opened in an outside program, but it can be mailed like the other
    // formats.
    if (aRunType == rtShell && entry != kProtocol) {
        if (fHooks.open)
            fHooks.open(file);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    } else if (aRunType == rtEmail) {
        MailMessage message;
        message.subject = u"Požární zpráva z programu Kalorix Office."_s;
        message.attachment = file;
        if (fHooks.mail)
            fHooks.mail(message);
        else
            SendMail(message);
    }
    return true;
}

void T_PreviewForm::Save()
{
    if (fActiveFile.isEmpty())
        SaveAs();
    else
        SaveAndRum(fActiveFile, rtShell);
}

// The dialog starts in the folder of the active file and offers its name without the last
// extension, so "dum.v2.doc" is proposed as "dum.v2".
void T_PreviewForm::SaveAs()
{
    const int entry = Format();
    if (Refuse() || entry < 0)
        return;
    const tExportFormat format = ExportFormats().at(entry);
    QFileDialog dialog(this, u"Uložit zprávu do souboru"_s, QFileInfo(fActiveFile).path(),
                       u"%1 (*.%2)"_s.arg(format.caption, format.extension));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(format.extension);
    dialog.selectFile(QFileInfo(fActiveFile).completeBaseName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveAndRum(dialog.selectedFiles().first(), rtShell);
}

void T_PreviewForm::Send()
{
    SaveAndRum(fActiveFile, rtEmail);
}

// Repeats the conditions that enable the command, since this can also be called from code with the
// action disabled.
bool T_PreviewForm::Load()
{
    const int entry = Format();
    const bool rtf = entry == kRtf && TheRtfReader();
    if (Refuse() || (entry != kProtocol && !rtf) || !fExists)
        return false;
    const QString file = OutputName(fActiveFile, entry);
    try {
        if (rtf) {
            // A file that does not read leaves the report as it was.
            RichDocument read;
            TheRtfReader()(ReadFileBytes(file), read);
            fDoc.load(read.save());
        } else {
            fDoc.load(ReadFileBytes(file));
        }
    } catch (const Exception& e) {
        Error(e.message());
        return false;
    }
    fView->moveCursor(QTextCursor::Start);
    return true;
}

// Does nothing in a report without a table of contents, which NajdiObsah reports by a negative
// position.
void T_PreviewForm::RefreshContents()
{
    const int kde = NajdiObsah(fDoc);
    if (Refuse() || kde < 0)
        return;
    const int caret = fView->textCursor().position();
    GenerujObsah(fDoc, kde, fDoc.property(u"ContentDef"_s).toString(), fPosun, DefaultPageLocator(fDoc));
    QTextCursor c(fDoc.document());
    // The new table may be shorter than the old one, and the document may end before the
    // remembered caret. The last valid position is the character count minus 1: with 300
    // characters left, a caret at 500 goes to 299.
    c.setPosition(std::min(caret, fDoc.document()->characterCount() - 1));
    fView->setTextCursor(c);
}

void T_PreviewForm::RemoveEmptyLines()
{
    if (Refuse())
        return;
    fDoc.beginUpdate();
    // The guard closes the update on every way out, so an exception during the removal cannot
    // leave the document inside an open update.
    const auto done = qScopeGuard([this] { fDoc.endUpdate(); });
    TemplateGenerator::VymazPrazdneradky(fDoc);
}

void T_PreviewForm::InsertPageBreak(bool on)
{
    if (Refuse())
        return;
    // textCursor() returns a copy of the cursor, but that copy still edits the shared document,
    // even though the view is set read-only for typing.
    QTextCursor c = fView->textCursor();
    RichDocument::setPageBreakBefore(c, on);
}

void T_PreviewForm::Print()
{
    if (Refuse())
        return;
    try {
        // The current page is passed as 0, so the print dialog does not offer that choice.
        PrintReport(this, fDoc, PrintTitle(), Options(), 0, fHooks.hint);
    } catch (const Exception& e) {
        Error(e.message());
    }
}

void T_PreviewForm::SetLayout(tLayout layout)
{
    fLayout = layout;
    // Painting is held back while the wrap mode and width change, so the text is not shown half
    // rearranged between the two calls.
    fView->setUpdatesEnabled(false);
    // Normal wraps at the width of the page's text, Web at the window's.
    if (layout == lyNormal) {
        const RichPageSetup& setup = fDoc.pageSetup();
        // The width of the text on paper: 210 mm with margins of 20 mm on both sides leaves 170
        // mm, which at 96 dpi is 170 * 96 / 25.4, cut to 642 pixels. The lower limit of 100 pixels
        // keeps the text usable when the margins take up nearly all of the paper.
        const double mm = PaperSizeMm(setup).width() - setup.marginLeft - setup.marginRight;
        fView->setLineWrapMode(QTextEdit::FixedPixelWidth);
        fView->setLineWrapColumnOrWidth(std::max(100, int(mm * fView->logicalDpiX() / 25.4)));
    } else if (layout == lyWeb) {
        fView->setLineWrapMode(QTextEdit::WidgetWidth);
    }
    fView->setUpdatesEnabled(true);
    if (layout == lyPages) {
        // Asked before the switch, because the editor loses the focus as soon as the stack hides
        // it. The pages then take the focus over, so typing can go on.
        const bool focus = fView->hasFocus();
        // Passed at each switch to the pages, so they show the numbering of the current start
        // page.
        fPageView->SetOptions(Options());
        fViews->setCurrentWidget(fPageView);
        if (focus)
            fPageView->Pages()->setFocus();
    } else {
        fViews->setCurrentWidget(fView);
    }
}

void T_PreviewForm::ZoomPercent()
{
    SetLayout(lyPages);
    fPageView->SetZoom(1.0);
}

void T_PreviewForm::ZoomPageWidth()
{
    SetLayout(lyPages);
    fPageView->SetZoomMode(TPageView::zmPageWidth);
}

void T_PreviewForm::ZoomFullPage()
{
    SetLayout(lyPages);
    fPageView->SetZoomMode(TPageView::zmFullPage);
}

// QPageSetupDialog edits a printer, so the report's setup is copied into a temporary one and read
// back after the user accepts. Cancelling leaves the report's setup untouched.
bool T_PreviewForm::PageSetup()
{
    if (Refuse())
        return false;
    RichPageSetup& setup = fDoc.pageSetup();
    QPrinter printer(QPrinter::HighResolution);
    const QSizeF paper = PaperSizeMm(setup);
    // Qt wants the upright size and the orientation separately. Landscape paper of 297 x 210 mm is
    // therefore passed as 210 x 297 with the landscape flag; without the swap it would be turned
    // twice.
    printer.setPageSize(QPageSize(QSizeF(std::min(paper.width(), paper.height()), std::max(paper.width(), paper.height())),
                                  QPageSize::Millimeter));
    printer.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(setup.marginLeft, setup.marginTop, setup.marginRight, setup.marginBottom),
                           QPageLayout::Millimeter);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QPageLayout layout = printer.pageLayout();
    // The size read back is again the one before rotation, so a landscape report keeps its paper
    // width and height upright and only the flag tells that it is turned.
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    setup.paperWidth = size.width();
    setup.paperHeight = size.height();
    setup.landscape = layout.orientation() == QPageLayout::Landscape;
    setup.marginLeft = margins.left();
    setup.marginTop = margins.top();
    setup.marginRight = margins.right();
    setup.marginBottom = margins.bottom();
    fPageView->Refresh();
    return true;
}

// A hit becomes the editor's selection, so calling this again with the same text goes on to the
// next one.
bool T_PreviewForm::Find(const QString& text, bool backward)
{
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    const auto found = [&] {
        if (!fView->find(text, flags))
            return false;
        // The search moves the caret in the text editor, which is hidden in this layout, so the
        // page view has to be scrolled to the hit separately.
        if (fLayout == lyPages)
            if (const QPoint at = fPageView->PointOfPosition(fView->textCursor().position()); !at.isNull())
                fPageView->ensureVisible(at.x(), at.y());
        return true;
    };
    if (found())
        return true;
    // From the other end once more before giving up.
    const QTextCursor caret = fView->textCursor();
    fView->moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
    if (found())
        return true;
    // The second search started from the end of the document, so the caret and selection the user
    // had are put back.
    fView->setTextCursor(caret);
    MsgBox(u"Hledání"_s, u"Hledání dokončeno, text \"%1\" nebyl nalezen."_s.arg(text), DefMsgButton, mbOK,
           mbxInformation);
    return false;
}

bool T_PreviewForm::SaveStyle(const QString& fileName)
{
    const QString file =
        fileName.isEmpty() ? AppWritablePath() + u"EditorStyle.ini"_s : fileName;
    // The styles as the template text writes them, one a line.
    RichDocument styles;
    styles.setStyles(fDoc.styles());
    QStringList lines;
    bool in = false;
    for (const QString& line : WriteTemplateText(styles).split(u'\n')) {
        // Each line opening with a bracket starts a section, so lines are collected from
        // "[styles]" up to the next such heading.
        if (line.startsWith(u'['))
            in = line == u"[styles]"_s;
        else if (in && !line.isEmpty())
            lines << line;
    }
    // Two styles give Count=2 with the keys Style0 and Style1, so the numbering starts at 0 and
    // ends one below the count.
    QString ini = u"[Styles]\r\nCount=%1\r\n"_s.arg(lines.size());
    // The style text is filled in last, so a percent sign followed by a digit inside it is not
    // taken for a placeholder.
    for (qsizetype i = 0; i < lines.size(); ++i)
        ini += u"Style%1=%2\r\n"_s.arg(i).arg(lines[i]);
    QFile::remove(file);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(ini.toUtf8()) < 0 || !out.commit()) {
        Error(u"Chyba při uložení souboru \"%1\""_s.arg(file));
        return false;
    }
    return true;
}

// The text editor and the pages both report fView, since editing on the pages works through the
// same editor. The events are only watched and go on to their usual handling.
bool T_PreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == fView || watched == fPages) && fHooks.editorFocus && Docked()) {
        if (event->type() == QEvent::FocusIn)
            fHooks.editorFocus(fView);
        else if (event->type() == QEvent::FocusOut)
            fHooks.editorFocus(nullptr);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kx
