/*
 * Drives the results page of a real calculation window and checks its protocols and their outputs:
 * RTF, clipboard, preview, mail and printer. The fixture installs a host that records hints, opens
 * a copy of an example document in a window, then swaps in a calculation that does no work. Tests
 * press buttons, trigger actions or call the page and window directly, and compare the view's
 * text, the caption, the hints and the files written. A catcher for a modal dialog or a desktop
 * program must exist before the call that opens it.
 */
#include "core/SettingsFixture.h"
#include "support/ui/ModalDriver.h"
#include "workspace/ui/WindowFixture.h"

#include "core/datafile/DataFile.h"
#include "model/base/Objekty.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "report/PdfText.h"
#include "report/ui/RichPreview.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/VysledkyPage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class Host : public ICalcWindowHost
{
public:
    QString ReportFolder() const override { return Reports; }
    // Appends in order of arrival, so a test can compare the whole sequence as well as look for a
    // single hint.
    void ShowHint(const QString& text) override { Hints << text; }
    QString VerzeNormy(int code) const override { return u"Vydání normy %1"_s.arg(code); }
    QString Reports;
    QStringList Hints;
};

// Computes nothing, so no background result can alter the page during a test; the stops are
// counted because a protocol has to stop the worker first.
class Calculation : public IBackgroundCalculation
{
public:
    void StopVypocet() override { ++Stops; }
    void RunVypocet() override {}
    void WaitVypocet() override {}
    int Stops = 0;
};

// Catches what the window would open in the desktop's program.
class Opened : public QObject
{
    Q_OBJECT
public:
    // Qt invokes the handler by the slot's name, so the string must match the slot below, and the
    // class needs its moc code.
    Opened() { QDesktopServices::setUrlHandler(u"file"_s, this, "open"); }
    ~Opened() override { QDesktopServices::unsetUrlHandler(u"file"_s); }
    QList<QUrl> Urls;
public slots:
    void open(const QUrl& url) { Urls << url; }
};

// The window owns both the calculation and the page; the raw pointers here are valid only until
// TearDown resets the window.
class VysledkyPageTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        host.Reports = dir.path() + u'/';
        // The host is in place before the window is created and is withdrawn only after the window
        // is gone.
        SetCalcWindowHost(&host);
        test::OpenDocumentWindow(window, test::CopyExampleDocument(dir, u"kancelare"_s));
        auto calc = std::make_unique<Calculation>();
        // The pointer is taken before the move, which leaves calc empty; it is the test's only way
        // to read Stops afterwards.
        calculation = calc.get();
        window->SetCalculation(std::move(calc));
        page = window->Vysledky();
    }
    void TearDown() override
    {
        window.reset();
        SetCalcWindowHost(nullptr);
        test::SettingsFixture::TearDown();
    }
    QString Text() const { return page->View()->toPlainText(); }
    QString Nadpis() const { return page->findChild<QLabel*>(u"pnNastaveniVysledku"_s)->text(); }

    QTemporaryDir dir;
    Host host;
    std::unique_ptr<T_MainVyp> window;
    Calculation* calculation = nullptr;
    TVysledkyPage* page = nullptr;
};

TEST_F(VysledkyPageTest, ProtocolOfAllCompartmentsAndOfTheCurrentOne)
{
    // Starting on another page makes the later check of the current page prove that the button
    // switched it.
    window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
    QTest::mouseClick(page->findChild<QToolButton*>(u"btPrintObjekt"_s), Qt::LeftButton);
    EXPECT_GE(calculation->Stops, 1) << "the worker stops before the protocol reads the compartments";
    EXPECT_EQ(window->pcMain()->currentIndex(), T_MainVyp::pgVysledky);
    EXPECT_EQ(Nadpis(), u"Všechny požární úseky"_s);
    for (const tPolItem& item : window->Useky()->Items())
        EXPECT_TRUE(Text().contains(item.object->Name)) << item.object->Name.toStdString();
    EXPECT_TRUE(host.Hints.contains(u"USEK: Generuji úsek \"%1\""_s.arg(window->Useky()->Items().last().object->Name)));

    // "Tisknout úsek" of the compartment list's menu: the current compartment alone.
    QAction* jenRiziko = page->TiskUsekuMenu()->findChild<QAction*>(u"acJenRiziko"_s);
    ASSERT_TRUE(jenRiziko);
    jenRiziko->trigger();
    const QString name = window->Useky()->AktPol()->Name;
    EXPECT_EQ(Nadpis(), u"Jen požární úsek \"%1\""_s.arg(name));
    EXPECT_TRUE(Text().contains(name));
    // This can hold only while the example's current compartment is not its last one.
    EXPECT_FALSE(Text().contains(window->Useky()->Items().last().object->Name));
}

// An option command changes one bit of the document's options, marks it changed and prints again.
TEST_F(VysledkyPageTest, OptionCommand)
{
    EXPECT_FALSE(window->Modified());
    auto* menu = page->findChild<QMenu*>(u"mnMoznostiTisku"_s);
    QAction* objekt = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == u"Tisknout informace o objektu"_s)
            objekt = a;
    ASSERT_TRUE(objekt);
    // The menu is never popped up here, so its signal is emitted by hand before the check mark is
    // read.
    emit menu->aboutToShow();
    EXPECT_TRUE(objekt->isChecked());
    objekt->trigger();
    // In two's complement -17 has every bit set except 16; the command must clear poObjekt and
    // leave the rest. A missing key would read as 0 and fail.
    EXPECT_EQ(window->Data().ReadInteger(u"\\Objekt\\"_s, u"Tisky"_s, 0), -17 & ~poObjekt);
    EXPECT_TRUE(window->Modified());
    EXPECT_FALSE(Text().contains(u"Informace o objektu"_s));
    EXPECT_TRUE(Text().contains(window->Useky()->Items().first().object->Name));
}

// While the protocol is written, the window keeps painting, but it neither closes nor runs a
// command; afterwards it does.
TEST_F(VysledkyPageTest, NoCloseAndNoCommandWhileAProtocolIsWritten)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Both start as the opposite of what is expected, so the checks fail if the timer never fires.
    bool during = false, closed = true;
    QString nadpisBehem;
    // Queued only after the wait for exposure, which processes events itself and would fire it too
    // early. Nothing else here runs the event loop before PrintObjekt, so the callback lands in
    // the middle of the protocol.
    QTimer::singleShot(0, window.get(), [&] {
        during = page->Busy();
        closed = window->close();
        page->PrintUsek(cTiskJenRiziko);
        window->RunCommand(16);
        page->SaveRtf(dir.filePath(u"behem.rtf"_s));
        nadpisBehem = Nadpis();
    });
    page->PrintObjekt(true);
    EXPECT_TRUE(during);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(QFile::exists(dir.filePath(u"behem.rtf"_s)));
    EXPECT_TRUE(host.Hints.contains(u"Probíhá tisk protokolu, počkejte na jeho konec."_s));
    EXPECT_EQ(Nadpis(), u"Všechny požární úseky"_s) << "the refused compartment protocol did not run";
    EXPECT_FALSE(page->Busy());
    // The same call that was refused during printing now succeeds. The fixture has switched off
    // deletion on close, so TearDown still owns a live window.
    EXPECT_TRUE(window->close());
}

// One printed protocol feeds all the outputs in turn.
TEST_F(VysledkyPageTest, OutputsOfTheResults)
{
    page->PrintObjekt(false);
    const QString rtf = dir.filePath(u"vystup.rtf"_s);
    page->SaveRtf(rtf);
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
    // A4 portrait in twips, 1440 to the inch: 210 mm gives 11906 and 297 mm gives 16838.
    EXPECT_TRUE(bytes.contains("\\paperw11906\\paperh16838"));

    Opened opened;
    page->SaveAndOpenRtf();
    const QString name = dir.filePath(u"kancelare.RTF"_s);
    EXPECT_TRUE(QFile::exists(name));
    EXPECT_EQ(opened.Urls, QList<QUrl>{QUrl::fromLocalFile(name)});

    page->CopyToClipboard();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_TRUE(mime->hasFormat(u"text/rtf"_s));
    EXPECT_TRUE(mime->text().contains(window->Useky()->Items().first().object->Name));

    // The print preview shows the protocol's pages with the print header.
    int pages = 0;
    QString label;
    // Preview blocks until its dialog closes, so the driver reads the form from inside and then
    // rejects it. Any other dialog is rejected too, leaving pages at 0, which fails below.
    test::ModalDriver driver([&](QDialog* d) {
        if (auto* form = qobject_cast<TRichPreviewForm*>(d)) {
            pages = form->PageCount();
            label = form->findChild<QLabel*>(u"lbPage"_s)->text();
            EXPECT_EQ(form->Title(), u"Požární zpráva ze souboru \"kancelare.kxc\""_s);
        }
        d->reject();
    });
    page->Preview();
    EXPECT_TRUE(driver.Seen());
    EXPECT_GE(pages, 2);
    EXPECT_EQ(label, u"Stránka 1 z %1"_s.arg(pages));
}

// The protocol opened as RTF in the desktop's editor, without leaving the page the user is on.
TEST_F(VysledkyPageTest, PrintAndOpenObjekt)
{
    window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    Opened opened;
    // No protocol is printed beforehand: this one call has to fill the view as well as write and
    // open the file.
    window->PrintAndOpenObjekt();
    EXPECT_EQ(window->pcMain()->currentIndex(), T_MainVyp::pgUseky);
    EXPECT_EQ(opened.Urls, QList<QUrl>{QUrl::fromLocalFile(dir.filePath(u"kancelare.RTF"_s))});
    EXPECT_TRUE(Text().contains(window->Useky()->Items().first().object->Name));
}

// The calculation file goes to the desktop's mail command (a program of the test on the path),
// saved first when it was changed.
TEST_F(VysledkyPageTest, SendMailHandsTheSavedFileToTheMailCommand)
{
    QTemporaryDir bin;
    const QString args = bin.filePath(u"args.txt"_s);
    QFile script(bin.filePath(u"xdg-email"_s));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes one argument per line to a temporary file and renames it at the end, so
    // once args.txt exists it is complete.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\nmv \"$0.tmp\" \""
                 + args.toUtf8() + "\"\n");
    // Closing flushes the script and releases it for execution; Linux refuses to run a file still
    // open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    // Restores the path on every way out of the test, including a failed ASSERT, which returns
    // early.
    auto restore = qScopeGuard([&] { qputenv("PATH", path); });

    // The save writes the building page's inputs into the document.
    window->findChild<QLineEdit*>(u"Nazev"_s)->setText(u"Odeslaná stavba"_s);
    window->wZmena(true);
    ASSERT_TRUE(window->SendMail());
    EXPECT_FALSE(window->Modified());
    QFile saved(window->FileName());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Nazev="));
    // The mail command runs as a separate process, so its result is polled for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(args), 10000);
    QFile f(args);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The order of the arguments counts; skipping empty parts drops the piece after the last
    // newline.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"--subject"_s, u"Výpočtový soubor programu Kalorix Office."_s, u"--attach"_s,
                           QFileInfo(window->FileName()).absoluteFilePath()}));
}

// Further commands: the third method switched twice is as before but the document changed; the
// text store's panel shown and hidden.
TEST_F(VysledkyPageTest, FurtherCommands)
{
    auto* usek = dynamic_cast<tUsek*>(window->Useky()->AktUsek());
    ASSERT_TRUE(usek);
    const bool before = usek->Metoda3();
    window->Metoda31Click();
    EXPECT_NE(usek->Metoda3(), before);
    window->Metoda31Click();
    EXPECT_EQ(usek->Metoda3(), before);
    // The value is back where it began, yet the document still counts as changed.
    EXPECT_TRUE(window->Modified());

    EXPECT_TRUE(window->GetCheckBoxSekce());
    window->SetCheckBoxSekce(false);
    EXPECT_FALSE(window->GetCheckBoxSekce());
    window->SetCheckBoxSekce(true);
    EXPECT_TRUE(window->GetCheckBoxSekce());
}

} // namespace

#include "VysledkyPageTest.moc"

namespace {

// "Na tiskárnu": the status line follows the print from its preparation to the last page sent.
TEST_F(VysledkyPageTest, PrintShowsItsProgressInTheStatusLine)
{
    page->PrintObjekt(false);
    const QString pdf = dir.filePath(u"tisk.pdf"_s);
    test::ModalDriver driver([&](QDialog* d) {
        if (qobject_cast<QPrintDialog*>(d)) {
            // Printed to a file, as the dialog offers without a printer.
            auto* printers = d->findChild<QComboBox*>(u"printers"_s);
            auto* target = d->findChild<QLineEdit*>(u"filename"_s);
            ASSERT_TRUE(printers && target);
            // The file output is the last entry, however many printers precede it.
            printers->setCurrentIndex(printers->count() - 1);
            target->setText(pdf);
            d->accept();
        } else {
            d->reject();
        }
    });
    // Drops the hints of the protocol just generated, leaving only those of the print for the
    // comparison.
    host.Hints.clear();
    QTest::mouseClick(page->findChild<QToolButton*>(u"sbPrint"_s), Qt::LeftButton);
    ASSERT_TRUE(driver.Seen());
    const int pages = test::PdfPageCount(pdf);
    ASSERT_GE(pages, 2);
    const QStringList expected = test::PrintHints(pages);
    // The whole list is compared, so a missing, extra or misplaced hint fails; the page count
    // comes from the PDF actually written.
    EXPECT_EQ(host.Hints, expected);
}

} // namespace
