/*
 * Sends a generated document to the clipboard, printer, preview, RTF, PDF or an outside editor,
 * and supplies a page with buttons for these outputs. Except for the clipboard, each output first
 * fills a temporary document through KopieVystupu, so the page setup for paper or RTF never
 * touches the text on screen. The page class asks Refuse and then passes its document and kind to
 * the free functions, which serve documents of other pages as well. Failures reported as Exception
 * end in a message box here, and the two file writers also return false.
 */
#include "workspace/ui/VystupyStranky.h"

#include "core/app/Exceptions.h"
#include "core/settings/IniMain.h"
#include "core/ui/MsgBox.h"
#include "report/ClipboardFormats.h"
#include "report/PdfOutput.h"
#include "report/RtfWriter.h"
#include "report/ui/PrintReport.h"
#include "report/ui/RichPreview.h"
#include "workspace/report/VystupVysledku.h"
#include "workspace/ui/CalcWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

void Chyba(const Exception& e)
{
    MsgBox(u"Chyba"_s, e.message(), DefMsgButton, mbOK, mbxError);
}

} // namespace

QString VyberSouboru(QWidget* parent, const QString& filter, const QString& suffix, const QString& fileName)
{
    QFileDialog dialog(parent, u"Výsledky výpočtů"_s, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    // Only the last suffix is dropped, so a calculation hala.dat is offered as hala and, with the
    // default suffix rtf, saved as hala.rtf unless the user types another one.
    dialog.selectFile(QFileInfo(fileName).completeBaseName());
    // The list is tested as well because first() needs at least one element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// Fills out and leaves doc as it is. The flag rtf matters for results only; a complete report is
// copied the same way for every output.
void KopieVystupu(RichDocument& out, const RichDocument& doc, tDruhVystupu druh, bool rtf)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (druh == tDruhVystupu::Vysledky) {
        // RTF gets its own preparation. Everything else is laid out as for paper, with the margins
        // read from the settings at this moment, so a change of margins shows in the next output.
        if (rtf)
            PripravRtf(out, doc);
        else
            PripravTisk(out, doc, tOkrajeTisku::Read(_Ini()), now);
        return;
    }
    // The copy goes through the saved form of the document, which keeps the page setup the report
    // already has.
    out.load(doc.save());
}

void VystupDoSchranky(const RichDocument& doc, const QTextEdit* view)
{
    // The clipboard takes ownership of the data object. The cursor belongs to the view, so view
    // must be showing doc for the selection to fit.
    QApplication::clipboard()->setMimeData(ReportMimeData(doc, view->textCursor()));
}

void VystupNaTiskarnu(QWidget* parent, const RichDocument& doc, tDruhVystupu druh, const QString& fileName)
{
    // Tested before the copy is prepared, because for results the preparation works on a new
    // document and the question concerns the text itself.
    if (doc.document()->isEmpty()) {
        QApplication::beep();
        return;
    }
    try {
        RichDocument tisk;
        // Inside the try block, so a failure while preparing the copy is shown like one while
        // printing.
        KopieVystupu(tisk, doc, druh, false);
        PrintReport(parent, tisk, PrintTitle(fileName), {}, 0,
                    [](const QString& text) { CalcWindowHost().ShowHint(text); });
    } catch (const Exception& e) {
        Chyba(e);
    }
}

void VystupNahled(QWidget* parent, const RichDocument& doc, tDruhVystupu druh, const QString& fileName)
{
    try {
        // Declared before the form, so the form is destroyed first and never outlives the document
        // it displays.
        RichDocument tisk;
        KopieVystupu(tisk, doc, druh, false);
        TRichPreviewForm form(parent);
        form.ShowPreview(PrintTitle(fileName), tisk);
    } catch (const Exception& e) {
        Chyba(e);
    }
}

bool VystupRtf(const RichDocument& doc, tDruhVystupu druh, const QString& target)
{
    try {
        RichDocument rtf;
        KopieVystupu(rtf, doc, druh, true);
        WriteRtf(target, rtf);
        return true;
    } catch (const Exception& e) {
        Chyba(e);
        return false;
    }
}

// Uses the same copy as the printer, not the RTF one, so a results PDF has the margins of the
// printed pages.
bool VystupPdf(const RichDocument& doc, tDruhVystupu druh, const QString& target, const QString& title)
{
    try {
        RichDocument pdf;
        KopieVystupu(pdf, doc, druh, false);
        WritePdf(target, pdf, {}, title);
        return true;
    } catch (const Exception& e) {
        Chyba(e);
        return false;
    }
}

void VystupDoEditoru(const RichDocument& doc, tDruhVystupu druh, const QString& fileName)
{
    const QString name = ReportName(CalcWindowHost().ReportFolder(), fileName);
    // The desktop is asked to open the file only after it was written; after a failure the message
    // from VystupRtf is all that happens.
    if (VystupRtf(doc, druh, name))
        QDesktopServices::openUrl(QUrl::fromLocalFile(name));
}

QToolButton* VystupTlacitko(QWidget* parent, const QString& name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    // Without a hint the caption serves as the tooltip, so no button is left without one.
    b->setToolTip(hint.isEmpty() ? text : hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// The file name and the refusal are passed as functions and asked at each command, so a
// calculation saved under another name is followed. An empty refuse means that nothing is ever
// refused, while fileName has to be callable.
TVystupovaStranka::TVystupovaStranka(const QString& name, const QString& viewName, tDruhVystupu druh,
                                     std::function<QString()> fileName, std::function<bool()> refuse,
                                     QWidget* parent)
    : QWidget(parent), fDruh(druh), fFileName(std::move(fileName)), fRefuse(std::move(refuse))
{
    setObjectName(name);
    auto* bar = new QWidget(this);
    bar->setObjectName(name + u"Vystupy"_s);
    fBar = new QHBoxLayout(bar);
    fBar->setContentsMargins(4, 2, 4, 2);
    // Placed first, the stretch takes the spare width and pushes the outputs to the right end.
    fBar->addStretch(1);
    // Appended to the object names, giving sbCopyAll for results and sbCopyRpt for a report, so
    // two such pages in one window can be told apart.
    const QString prefix = druh == tDruhVystupu::Vysledky ? u"All"_s : u"Rpt"_s;
    auto* copy = VystupTlacitko(bar, u"sbCopy"_s + prefix, u"Protokol do schránky"_s);
    auto* print = VystupTlacitko(bar, u"sbPrint"_s + prefix, u"Na tiskárnu"_s);
    auto* preview = VystupTlacitko(bar, u"sbPreview"_s + prefix, u"Zobrazit před tiskem"_s);
    auto* rtf = VystupTlacitko(bar, u"sbRtf"_s + prefix, u"Do souboru"_s, u"Uložít protokol do souboru ve formátu RTF."_s);
    auto* editor = VystupTlacitko(bar, u"sbEditor"_s + prefix, u"Do editoru"_s,
                                  u"Otevře protokol v textovém editoru formátu RTF."_s);
    auto* pdf = VystupTlacitko(bar, u"sbPdf"_s + prefix, u"Do PDF"_s, u"Uloží protokol do souboru ve formátu PDF."_s);
    for (QToolButton* b : {copy, print, preview, rtf, editor, pdf})
        fBar->addWidget(b);
    connect(copy, &QToolButton::clicked, this, [this] { CopyToClipboard(); });
    connect(print, &QToolButton::clicked, this, [this] { Print(); });
    connect(preview, &QToolButton::clicked, this, [this] { Preview(); });
    connect(editor, &QToolButton::clicked, this, [this] { SaveAndOpenRtf(); });
    // The refusal is checked before the dialog opens and again in SaveRtf, which other code can
    // call directly. An empty name means the dialog was cancelled.
    connect(rtf, &QToolButton::clicked, this, [this] {
        if (Refuse())
            return;
        const QString target =
            VyberSouboru(this, u"Rich text format (*.rtf);;Všechny soubory (*.*)"_s, u"rtf"_s, fFileName());
        if (!target.isEmpty())
            SaveRtf(target);
    });
    connect(pdf, &QToolButton::clicked, this, [this] {
        if (Refuse())
            return;
        const QString target =
            VyberSouboru(this, u"Dokument PDF (*.pdf);;Všechny soubory (*.*)"_s, u"pdf"_s, fFileName());
        if (!target.isEmpty())
            SavePdf(target);
    });

    fView = new QTextEdit(this);
    fView->setObjectName(viewName);
    fView->setReadOnly(true);
    // The view works on the document of fDoc directly, so text written through Editor() shows up
    // by itself.
    fView->setDocument(fDoc.document());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(fView, 1);
}

// fDoc is a member and is destroyed before the base class deletes the view, hence the exchange.
// The new document belongs to the view.
TVystupovaStranka::~TVystupovaStranka()
{
    // The view lets the document go before the document does.
    fView->setDocument(new QTextDocument(fView));
}

bool TVystupovaStranka::JeZadany() const
{
    // More than one paragraph, or one with text.
    const QTextDocument* d = fDoc.document();
    // An empty QTextDocument still has one block, so the count alone is no answer: one block
    // without text gives false, two empty blocks give true.
    return d->blockCount() > 1 || !d->firstBlock().text().isEmpty();
}

void TVystupovaStranka::CopyToClipboard()
{
    if (!Refuse())
        VystupDoSchranky(fDoc, fView);
}

void TVystupovaStranka::Print()
{
    if (!Refuse())
        VystupNaTiskarnu(this, fDoc, fDruh, fFileName());
}

void TVystupovaStranka::Preview()
{
    if (!Refuse())
        VystupNahled(this, fDoc, fDruh, fFileName());
}

bool TVystupovaStranka::SaveRtf(const QString& target)
{
    return !Refuse() && VystupRtf(fDoc, fDruh, target);
}

bool TVystupovaStranka::SavePdf(const QString& target)
{
    // The title comes from the calculation's name and not from target, so renaming the PDF does
    // not change it.
    return !Refuse() && VystupPdf(fDoc, fDruh, target, PrintTitle(fFileName()));
}

void TVystupovaStranka::SaveAndOpenRtf()
{
    if (!Refuse())
        VystupDoEditoru(fDoc, fDruh, fFileName());
}

} // namespace kx
