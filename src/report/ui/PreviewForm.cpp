#include "report/ui/PreviewForm.h"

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
#include "report/RtfWriter.h"
#include "report/ui/PrintReport.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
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
constexpr int kProtocol = 0;
constexpr int kRtf = 1;
constexpr int kPdf = 2;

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

} // namespace

QList<T_PreviewForm::tExportFormat> T_PreviewForm::ExportFormats()
{
    return {{u"Kalorix protokol"_s, u"kxp"_s}, {u"RichText soubor"_s, u"rtf"_s}, {u"Dokument PDF"_s, u"pdf"_s}};
}

T_PreviewForm::T_PreviewForm(QWidget* parent, tHooks hooks) : QWidget(parent, Qt::Window), fHooks(std::move(hooks))
{
    setObjectName(u"PreviewForm"_s);
    setWindowTitle(u"Náhled"_s);
    hide();

    fPanel = new QWidget(this);
    fPanel->setObjectName(u"pnPreview"_s);
    fBar = new QToolBar(fPanel);
    fBar->setObjectName(u"tbPreview"_s);
    fBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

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
    if (auto* b = qobject_cast<QToolButton*>(fBar->widgetForAction(save)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    fBar->addAction(add(u"acSend"_s, u"Poslat zprávu"_s, u"Poslat zprávu e-mailem"_s, [this] { Send(); }));
    fBar->addAction(add(u"acLoad"_s, u"Načíst zprávu"_s, QString(), [this] { Load(); }));

    fFormats = new QComboBox(fBar);
    fFormats->setObjectName(u"cbFormat"_s);
    fFormats->setToolTip(u"Uložit soubor ve formátu"_s);
    for (const tExportFormat& f : ExportFormats())
        fFormats->addItem(f.caption);
    const int stored = _Ini().ReadInteger(kPreview, kFormat, -1);
    if (stored < 0)
        fFormats->setCurrentIndex(kRtf);
    else
        fFormats->setCurrentIndex(stored < fFormats->count() ? stored : -1);
    fBar->addWidget(fFormats);
    connect(fFormats, &QComboBox::currentIndexChanged, this, [this](int entry) {
        _Ini().WriteInteger(kPreview, kFormat, entry);
        UpdateExists();
    });

    fBar->addSeparator();
    fBar->addAction(add(u"acPageBreak"_s, u"Vložit konec stránky"_s, QString(), [this] { InsertPageBreak(true); }));
    fBar->addAction(
        add(u"acRemovePageBreak"_s, u"Zrušit konec stránky"_s, QString(), [this] { InsertPageBreak(false); }));
    fBar->addAction(add(u"acPrint"_s, u"Tisk..."_s, QString(), [this] { Print(); }));
    fBar->addAction(add(u"acQuickPrint"_s, u"Rychlý tisk"_s, QString(), [this] {
        if (Refuse())
            return;
        try {
            QPrinter printer(QPrinter::HighResolution);
            PrintOnPrinter(printer, fDoc, Options());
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
    connect(fStartPage, &QSpinBox::valueChanged, this, [this](int page) { SetStartPage(page); });

    fView = new QTextEdit(fPanel);
    fView->setObjectName(u"rvReport"_s);
    fView->setReadOnly(true);
    fView->setDocument(fDoc.document());
    fView->installEventFilter(this);

    fProgress = new QProgressBar(fPanel);
    fProgress->setObjectName(u"pbExport"_s);
    fProgress->setRange(0, 100);
    fProgress->hide();

    QVBoxLayout* column = ColumnOf(fPanel);
    column->addWidget(fBar);
    column->addWidget(fView, 1);
    column->addWidget(fProgress);
    ColumnOf(this)->addWidget(fPanel);
    UpdateCommands();
}

T_PreviewForm::~T_PreviewForm()
{
    // The editor goes before its document, wherever it is docked (unless its page took it along).
    delete fPanel.data();
}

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

void T_PreviewForm::UpdateExists()
{
    const int entry = Format();
    // Entries beyond those whose file is known keep the note as it is.
    if (entry >= kProtocol && entry <= kPdf)
        fExists = !fActiveFile.isEmpty() && QFileInfo::exists(OutputName(fActiveFile, entry));
    UpdateCommands();
}

void T_PreviewForm::UpdateCommands()
{
    // The program reads protocols only; an RTF file has no reader here.
    if (QAction* load = Command(u"acLoad"_s))
        load->setEnabled(fExists && Format() == kProtocol);
}

int T_PreviewForm::Format() const
{
    return fFormats->currentIndex();
}

void T_PreviewForm::SetFormat(int entry)
{
    fFormats->setCurrentIndex(entry);
}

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

void T_PreviewForm::DockTo(QWidget* W)
{
    ColumnOf(W ? W : this)->addWidget(fPanel);
    fPanel->show();
}

bool T_PreviewForm::Docked() const
{
    return !isAncestorOf(fView);
}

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
            const auto hide = qScopeGuard([this] { fProgress->hide(); });
            WritePdf(file, fDoc, Options(), PrintTitle());
            fProgress->setValue(100);
        }
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool T_PreviewForm::SaveAndRum(const QString& iFileName, tRunType aRunType)
{
    const int entry = Format();
    if (Refuse() || entry < 0 || iFileName.isEmpty())
        return false;
    const QString file = OutputName(iFileName, entry);
    if (entry == kProtocol) {
        const TSysInfo sys;
        tKalorixInfo info;
        info.serial = fHooks.serial ? fHooks.serial() : (Dbini() ? Dbini()->ReadInteger(u"UserConfig"_s, u"Serial"_s, 0) : 0);
        info.datum = QDateTime::currentDateTime();
        info.file = QFileInfo(iFileName).fileName();
        info.editor = sys.NetUserName();
        info.computer = sys.NetComputerName();
        SetProtocolProperties(fDoc, fHooks.documentText ? fHooks.documentText() : QByteArray(), info);
    }
    if (!Write(file, entry)) {
        Error(u"Chyba při uložení souboru \"%1\""_s.arg(file));
        return false;
    }
    fExists = true;
    UpdateCommands();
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
    SaveAndRum(fActiveFile, rtShell);
}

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

bool T_PreviewForm::Load()
{
    if (Refuse() || Format() != kProtocol || !fExists)
        return false;
    const QString file = OutputName(fActiveFile, kProtocol);
    try {
        fDoc.load(ReadFileBytes(file));
    } catch (const Exception& e) {
        Error(e.message());
        return false;
    }
    fView->moveCursor(QTextCursor::Start);
    return true;
}

void T_PreviewForm::RefreshContents()
{
    const int kde = NajdiObsah(fDoc);
    if (Refuse() || kde < 0)
        return;
    const int caret = fView->textCursor().position();
    GenerujObsah(fDoc, kde, fDoc.property(u"ContentDef"_s).toString(), fPosun, DefaultPageLocator(fDoc));
    QTextCursor c(fDoc.document());
    c.setPosition(std::min(caret, fDoc.document()->characterCount() - 1));
    fView->setTextCursor(c);
}

void T_PreviewForm::RemoveEmptyLines()
{
    if (Refuse())
        return;
    fDoc.beginUpdate();
    const auto done = qScopeGuard([this] { fDoc.endUpdate(); });
    TemplateGenerator::VymazPrazdneradky(fDoc);
}

void T_PreviewForm::InsertPageBreak(bool on)
{
    if (Refuse())
        return;
    QTextCursor c = fView->textCursor();
    RichDocument::setPageBreakBefore(c, on);
}

void T_PreviewForm::Print()
{
    if (Refuse())
        return;
    try {
        PrintReport(this, fDoc, PrintTitle(), Options());
    } catch (const Exception& e) {
        Error(e.message());
    }
}

bool T_PreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fView && fHooks.editorFocus && Docked()) {
        if (event->type() == QEvent::FocusIn)
            fHooks.editorFocus(fView);
        else if (event->type() == QEvent::FocusOut)
            fHooks.editorFocus(nullptr);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kx
