// Starts the main window with the documents of the command line and saves a picture of each
// window it reaches into the output folder: the main window, each of its menus opened, the
// document window on each of its main pages, the protocol of the document and its print preview
// (whole page and page width), the about box, the import dialog, the settings editor,
// each page of the settings dialog, the new-file wizard, the remarks notebook, the shared text
// toolbars bound to an editor, the spell check and the restore window. Run under a virtual X server
// (scripts/screenshots.sh).
#include "core/settings/Config.h"
#include "core/settings/ConfigEx.h"
#include "core/settings/IniMain.h"
#include "core/settings/SettingsStartup.h"
#include "core/ui/EditConfig.h"
#include "core/ui/JustListBox.h"
#include "model/ui/ImportDialog.h"
#include "report/ui/ObnovaZHistorie.h"
#include "report/ui/RichPreview.h"
#include "shell/Startup.h"
#include "shell/ui/About.h"
#include "shell/ui/MainKalorix.h"
#include "shell/ui/Nastaveni.h"
#include "shell/ui/NewFileWizard.h"
#include "shell/ui/Pripominka.h"
#include "shell/ui/SpellDialog.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/RenamePU.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/VysledkyPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

// Picture groups that main runs in turn, joining their results into its exit code. Those taking
// only a folder bring their own data and windows, those with examples read documents beside the
// one on the command line, and those with a document drive the open document window. They are
// declared here by hand, so a definition must keep the same parameters or linking fails; a changed
// return type may go unnoticed.
bool SaveConstructionScreens(const QDir& out);
bool SaveDialogScreens(const QDir& out);
bool SavePickerScreens(const QDir& out);
bool SaveRecordEditorScreens(const QDir& out);
bool SaveAuthorScreens(const QDir& out);
bool SaveVariantScreens(const QDir& out);
bool SaveDatabaseScreens(const QDir& out);
bool SaveStructureScreens(const QDir& out);
bool SaveTemplateEditorScreens(const QDir& out);
bool SaveEditor04Screens(const QDir& out, const QDir& examples);
bool SaveEditorPageScreens(const QDir& out, const QDir& examples);
bool SaveConstructionPageScreens(const QDir& out, const QDir& examples);
bool SaveRoutePageScreens(const QDir& out, const QDir& examples);
bool SaveFireRiskScreens(kx::T_MainVyp& doc, const std::function<bool(const QString&)>& save);
bool SaveVariantPageScreens(const QDir& out, const QDir& examples);
bool SaveTemplateScreens(const QDir& out, const QDir& examples);
bool SavePrintScreens(kx::T_MainVyp& doc, const std::function<bool(const QString&)>& save);
bool SaveReportScreens(kx::T_MainVyp& doc, const std::function<bool(const QString&)>& save);
bool SaveNahledScreens(kx::T_MainVyp& doc, const QDir& out, const std::function<bool(const QString&)>& save);
bool SaveRoomCommandScreens(kx::T_MainVyp& doc, const std::function<bool(const QString&)>& save);
bool SaveTextyScreens(kx::T_MainVyp& doc, const std::function<bool(QWidget*, const QString&)>& save);

namespace {

// The outcome picks both the stream and the word, so a failed picture appears on stderr while the
// run goes on. The caller has to collect the returned value, as nothing is thrown.
bool Save(const QPixmap& picture, const QDir& out, const QString& name)
{
    const QString file = out.filePath(name + u".png"_s);
    const bool ok = picture.save(file);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "saved" : "cannot save", qPrintable(file));
    return ok;
}

// Grabs the area of the screen under the window instead of rendering the widget, so open menus and
// dialogs lying over it are in the picture, as is anything else that covers it. x() and y() are
// screen coordinates for a top-level window only; a child widget would give the wrong area.
QPixmap Screen(const QWidget* window)
{
    // qWait keeps the event loop running, so pending layout and painting finish before the grab. A
    // plain sleep would picture the old content.
    QTest::qWait(300);
    return QGuiApplication::primaryScreen()->grabWindow(0, window->x(), window->y(), window->frameGeometry().width(),
                                                        window->frameGeometry().height());
}

// A window shown at a fixed place and pictured.
bool Picture(QWidget& window, const QDir& out, const QString& name)
{
    // The window stays shown after the picture; closing or hiding it is left to the caller. Moving
    // it before show lets it appear at its place at once.
    window.move(80, 60);
    window.show();
    // A window that is not exposed within the wait gives no file at all and counts as a failure.
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    return Save(Screen(&window), out, name);
}

// The settings editor over a schema of every editor kind (the program declares its own schemas
// in the database windows).
bool ConfigEditor(const QDir& out)
{
    // The schema is declared ahead of the form that is given it, so it is also destroyed after the
    // form.
    kx::TVexConfig c(&kx::ini(), nullptr);
    c.setCaption(u"Program"_s);
    c.AddGroup(u"Ukazka"_s, u"Zobrazení|Jak se zobrazují seznamy"_s);
    c.AddItem(u"Radku"_s, 20, u"Počet řádků|Kolik řádků zobrazit"_s);
    c.AddItem(u"Mrizka"_s, true, u"Zobrazit mřížku"_s);
    c.AddItem(u"Sirka"_s, 1.5, u"Šířka čáry [mm]"_s);
    c.AddComboBox(u"Razeni"_s, 0, u"Řazení"_s, u"\"podle názvu\",\"podle odolnosti\",\"podle data\""_s);
    // The default 9 is none of the keys 1, 2 and 3 in the list, unlike the item above, whose
    // default 0 is an index into its texts.
    c.AddComboBox(u"Jednotky"_s, u"9"_s, u"Jednotky"_s, u"1=mm,2=cm,3=m"_s);
    c.AddCheckComboBox(u"Normy"_s, u"0802,0810"_s, u"Normy ČSN 73"_s, u"0802,0804,0810"_s);
    c.AddGroup(u"UkazkaSlozky"_s, u"Složky"_s);
    c.AddItem(u"Export"_s, u"Výsledky"_s, u"Složka exportu"_s, kx::ReadRelativePath);
    c.AddItem(u"Heslo"_s, QString(), u"Heslo serveru"_s, {}, {}, {}, true);
    kx::T_Config form;
    form.AddConfig(c);
    form.resize(460, 380);
    return Picture(form, out, u"konfigurace"_s);
}

// Walks one dialog through its tabs by index and pictures it after each switch. The tab with the
// database settings holds tabs of its own and is walked one level deeper.
bool SettingsDialog(kx::T_MainKalorix& main, const QDir& out)
{
    bool ok = true;
    kx::T_Nastaveni dlg(main);
    dlg.Fill();
    dlg.resize(700, 560);
    for (int i = 0; i < dlg.pcNastaveni->count(); ++i) {
        // Hidden tabs are left out but keep their number: with the second of three tabs hidden,
        // the files are numbered 1 and 3. A page's file name thus doesn't depend on which others
        // are visible.
        if (!dlg.pcNastaveni->isTabVisible(i))
            continue;
        dlg.pcNastaveni->setCurrentIndex(i);
        // Drops the two-letter prefix of the object name: a page named tsDatabase as the third tab
        // gives "nastaveni-3-database".
        const QString page = dlg.pcNastaveni->widget(i)->objectName().mid(2).toLower();
        // Each inner page gets a third part in its name, such as "nastaveni-3-database-1", and the
        // outer page has no picture without it.
        if (dlg.pcNastaveni->widget(i) == dlg.tsDatabase) {
            for (int j = 0; j < dlg.PageControl1->count(); ++j) {
                dlg.PageControl1->setCurrentIndex(j);
                ok &= Picture(dlg, out, u"nastaveni-%1-%2-%3"_s.arg(i + 1).arg(page).arg(j + 1));
            }
            continue;
        }
        ok &= Picture(dlg, out, u"nastaveni-%1-%2"_s.arg(i + 1).arg(page));
    }
    // Picture leaves the dialog on the screen, where it could cover the windows pictured next.
    dlg.hide();
    return ok;
}

// Shows the wizard without running it modally, so the function returns right after the picture and
// the choice is not read back.
bool NewFileWizard(kx::T_MainKalorix& main, const QDir& out)
{
    kx::NewFileChoice choice{main.WorkDir, QString(), u"Nový soubor"_s};
    // The page is registered before the wizard is built and started, so that it is known by then.
    kx::RegisterNewFileWizardPage();
    kx::TnewFileWizardClass wizard(choice);
    wizard.Start();
    return Picture(wizard, out, u"pruvodce-novy-soubor"_s);
}

} // namespace

// Returns 2 without an output folder, 1 when the setup or at least one picture failed, and 0
// otherwise. The settings and the standards tables are prepared before the main window is created,
// and a failure there ends the run with no picture taken.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Kalorix 2025"_s);
    // Fusion is drawn by Qt itself, so the look of the pictures does not follow the style of the
    // desktop they are made on.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: kxscreens OUTDIR [document...]\n");
        return 2;
    }
    // Taking the folder out of the list leaves only documents in args. The opening of documents
    // and the search for the examples at the end both rely on that.
    const QDir out(args.takeFirst());
    // mkpath also succeeds when the folder already exists, so a repeated run overwrites the
    // pictures of the one before.
    if (!QDir().mkpath(out.path()))
        return 1;
    kx::SettingsStartup();
    // An empty text means success; otherwise it is the message to print.
    if (const QString chyba = kx::BuildStandardsTables(); !chyba.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(chyba));
        return 1;
    }
    // The rooms page is shown too.
    kx::_Ini().WriteBool(u"Program"_s, u"Místnosti"_s, true);
    // Collected with &=, which, unlike &&, always evaluates its right side. After one failed
    // picture the remaining ones are still taken, and the failure shows in the exit code.
    bool ok = true;
    {
        // The inner block ends the main window's life before the groups that follow it, which open
        // windows without it.
        kx::T_MainKalorix main;
        // The main window fills the corner of the screen from 0,0 to 1200x800. The positions given
        // to dialogs further down are screen coordinates chosen against this.
        main.move(0, 0);
        main.resize(1200, 800);
        main.show();
        if (!QTest::qWaitForWindowExposed(&main))
            return 1;
        main.OpenList(kx::ClassifyCommandLine(args).Opened);
        main.UpdateActions();
        ok &= Save(Screen(&main), out, u"hlavni-okno"_s);
        int i = 0;
        for (QAction* a : main.menuBar()->actions()) {
            QMenu* menu = a->menu();
            if (!menu)
                continue;
            // Activating the entry opens its menu as a popup, a window of its own, which is why
            // the picture has to come from the screen.
            main.menuBar()->setActiveAction(a);
            QTest::qWait(300);
            QString name = menu->objectName();
            // The counter rises only for entries that have a menu, so the numbers have no gaps. A
            // second menu without an object name is saved as "menu-2-x".
            ok &=
                Save(Screen(&main), out, u"menu-%1-%2"_s.arg(++i).arg(name.isEmpty() ? u"x"_s : name.mid(2).toLower()));
            // Closed by hand, otherwise it would still be open over the next picture.
            menu->hide();
        }
        // With no document window active the whole block is skipped, and that alone does not count
        // as a failure.
        if (auto* doc = qobject_cast<kx::T_MainVyp*>(main.ActiveCalcWindow())) {
            static const char16_t* const pages[] = {u"stavba", u"useky", u"mistnosti", u"vysledky", u"zprava"};
            for (int p = 0; p < doc->pcMain()->count(); ++p) {
                doc->pcMain()->setCurrentIndex(p);
                ok &= Save(Screen(&main), out, u"dokument-%1-%2"_s.arg(p + 1).arg(QString::fromUtf16(pages[p])));
            }
            // The protocol of all compartments, and its print preview at the whole page and at the
            // page width on its second page.
            doc->Vysledky()->PrintObjekt(true);
            ok &= Save(Screen(&main), out, u"dokument-vysledky-protokol"_s);
            // Armed before Preview below, which shows a modal form and holds this function until
            // the form closes. The timer fires inside the form's own event loop, takes both
            // pictures and rejects the form, which lets Preview return. The captured references
            // stay valid because the locals outlive that call. The other modal windows in this
            // function are handled the same way.
            QTimer::singleShot(800, [&] {
                if (auto* form = qobject_cast<kx::TRichPreviewForm*>(QApplication::activeModalWidget())) {
                    // A maximized window would not keep the geometry set next.
                    form->setWindowState(Qt::WindowNoState);
                    form->setGeometry(40, 40, 1200, 820);
                    QTest::qWait(300);
                    ok &= Save(Screen(form), out, u"nahled-tisku"_s);
                    form->SetZoom(kx::TRichPreviewForm::zoCelaSirka);
                    if (auto* next = form->findChild<QToolButton*>(u"btNext"_s))
                        next->click();
                    ok &= Save(Screen(form), out, u"nahled-tisku-sirka"_s);
                    form->reject();
                }
            });
            doc->Vysledky()->Preview();
            // The lists with the background calculation's results: the compartments with the
            // selected one's results, the rooms with their compartments.
            doc->pcMain()->setTabVisible(kx::T_MainVyp::pgMistnosti, true);
            doc->pcMain()->setCurrentIndex(kx::T_MainVyp::pgUseky);
            if (auto* lb = doc->findChild<QListWidget*>(u"lbUseky"_s); lb && lb->count() > 0) {
                // Runs from the last row to the first, so the first compartment is the one left
                // selected. Three compartments are saved as 3, 2, 1, each file carrying its own
                // row number.
                for (int u = lb->count() - 1; u >= 0; --u) {
                    lb->setCurrentRow(u);
                    // The calculation runs in the background; without waiting for it the picture
                    // could show the list before the results of the newly selected row arrive.
                    doc->RunVypocet();
                    doc->WaitVypocet();
                    ok &= Save(Screen(&main), out, u"dokument-useky-vysledky-%1"_s.arg(u + 1));
                }
            }
            doc->pcMain()->setCurrentIndex(kx::T_MainVyp::pgMistnosti);
            if (auto* lb = doc->findChild<QListWidget*>(u"lbMistnosti"_s); lb && lb->count() > 0)
                lb->setCurrentRow(0);
            ok &= Save(Screen(&main), out, u"dokument-mistnosti-seznam"_s);
            // The sub-pages of the construction: its data with the buildings, the texts, the tables.
            doc->pcMain()->setCurrentIndex(kx::T_MainVyp::pgStavba);
            if (auto* pcStavba = doc->findChild<QTabWidget*>(u"pcStavba"_s)) {
                static const char16_t* const sub[] = {u"informace", u"texty", u"konstrukce"};
                // Limited to the three names in sub; a further tab would get no picture instead of
                // reading past the array.
                for (int p = 0; p < pcStavba->count() && p < 3; ++p) {
                    pcStavba->setCurrentIndex(p);
                    ok &= Save(Screen(&main), out, u"dokument-stavba-%1"_s.arg(QString::fromUtf16(sub[p])));
                }
                pcStavba->setCurrentIndex(0);
                if (auto* pcBudova = doc->findChild<QTabWidget*>(u"pcBudova"_s)) {
                    pcBudova->setCurrentIndex(1);
                    ok &= Save(Screen(&main), out, u"dokument-stavba-kategorie"_s);
                    // The information of its "i" button over the page.
                    if (auto* info = doc->findChild<QToolButton*>(u"cxButton1"_s)) {
                        // The timer is started before the click, because click() runs the button's
                        // handler directly and comes back only after the message is closed. The
                        // picture is taken of the main window, so it shows the message over the
                        // page it belongs to.
                        QTimer::singleShot(600, [&] {
                            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                            if (!d)
                                return;
                            QTest::qWait(200);
                            ok &= Save(Screen(&main), out, u"dokument-stavba-kategorie-informace"_s);
                            d->accept();
                        });
                        info->click();
                    }
                    pcBudova->setCurrentIndex(0);
                }
            }
            // The results page without automatic views: its show buttons.
            kx::_Ini().WriteBool(u"Program"_s, u"AutoTisk"_s, false);
            // A tab widget reports a page change only when the index differs. Passing through
            // another page makes sure that the results page is really entered anew, with the
            // setting just written.
            doc->pcMain()->setCurrentIndex(kx::T_MainVyp::pgStavba);
            doc->pcMain()->setCurrentIndex(kx::T_MainVyp::pgVysledky);
            ok &= Save(Screen(&main), out, u"dokument-vysledky-rucne"_s);
            // Switched on again before the pictures that follow.
            kx::_Ini().WriteBool(u"Program"_s, u"AutoTisk"_s, true);
            // The bulk rename of the compartments with a format applied to all of them.
            doc->pcMain()->setCurrentIndex(kx::T_MainVyp::pgUseky);
            QTimer::singleShot(600, [&] {
                auto* d = qobject_cast<kx::T_RenamePU*>(QApplication::activeModalWidget());
                if (!d)
                    return;
                d->move(60, 40);
                d->findChild<QLineEdit*>(u"edPrefix"_s)->setText(u"N 1.{PU} *"_s);
                auto* list = d->findChild<QListWidget*>(u"chklst"_s);
                list->item(0)->setCheckState(Qt::Checked);
                d->findChild<QPushButton*>(u"bt1"_s)->click();
                // Lets the list repaint with the new names before the dialog is pictured.
                QTest::qWait(200);
                ok &= Save(Screen(d), out, u"hromadne-prejmenovani"_s);
                // Closed without its question: nothing is applied.
                d->done(QDialog::Rejected);
            });
            doc->HromadnePrejmenovatPU();
            // The compartment editor's pages, the first compartment selected, and its room.
            doc->pcMain()->setCurrentIndex(kx::T_MainVyp::pgUseky);
            if (auto* lbUseky = doc->findChild<QListWidget*>(u"lbUseky"_s); lbUseky && lbUseky->count() > 0)
                lbUseky->setCurrentRow(0);
            if (kx::T_Vypocet* editor = doc->Vypocet()) {
                static const char16_t* const sub[] = {u"riziko", u"konstrukce", u"cesty", u"odstupy", u"zasah"};
                for (int p = 0; p < editor->pcUseky->count() && p < 5; ++p) {
                    editor->pcUseky->setCurrentIndex(p);
                    ok &= Save(Screen(&main), out, u"dokument-editor-%1"_s.arg(QString::fromUtf16(sub[p])));
                }
                editor->pcUseky->setCurrentIndex(0);
                // The room is selected in the editor's list first, and only then is the rooms page
                // opened, so that page is pictured with a room chosen.
                if (QListWidget* rooms = editor->ListBoxOf(1); rooms && rooms->count() > 0) {
                    rooms->setCurrentRow(0);
                    doc->pcMain()->setCurrentIndex(kx::T_MainVyp::pgMistnosti);
                    ok &= Save(Screen(&main), out, u"dokument-editor-mistnost"_s);
                }
            }
            // The callbacks bind the main window and the output folder, so these groups only have
            // to supply a file name. The last one also passes the widget to picture, for windows
            // other than the main one.
            ok &= SaveFireRiskScreens(*doc, [&](const QString& name) { return Save(Screen(&main), out, name); });
            ok &= SavePrintScreens(*doc, [&](const QString& name) { return Save(Screen(&main), out, name); });
            ok &= SaveReportScreens(*doc, [&](const QString& name) { return Save(Screen(&main), out, name); });
            ok &= SaveNahledScreens(*doc, out, [&](const QString& name) { return Save(Screen(&main), out, name); });
            ok &= SaveRoomCommandScreens(*doc, [&](const QString& name) { return Save(Screen(&main), out, name); });
            ok &= SaveTextyScreens(*doc, [&](QWidget* w, const QString& name) { return Save(Screen(w), out, name); });
            // The pictures' edits never reach the document they were taken over: closing asks nothing.
            doc->wZmena(false);
        }
        // The shared rich-text toolbars bound to an editor, a misspelt word marked.
        auto* editor = new QTextEdit;
        editor->setObjectName(u"reUkazka"_s);
        // The word "únikova" lacks the accent on its last letter on purpose: it gives the spell
        // check below something to stop at. Correcting it would leave that dialog with nothing to
        // show.
        editor->setHtml(u"<p>Požární úsek <b>N1.01</b> je chráněn, únikova cesta vede na volné prostranství.</p>"_s);
        // The area wraps the editor in a sub-window that takes ownership of it, so the editor is
        // not deleted here.
        QMdiSubWindow* sub = main.MdiArea()->addSubWindow(editor);
        sub->setWindowTitle(u"Text zprávy"_s);
        sub->resize(600, 240);
        sub->show();
        editor->setFocus();
        main.UpdateEditor(editor);
        ok &= Save(Screen(&main), out, u"hlavni-okno-text"_s);
        // The spell check of that editor, stopped at its first wrong word.
        QTimer::singleShot(800, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                d->move(620, 300);
                ok &= Save(Screen(d), out, u"kontrola-pravopisu"_s);
                d->reject();
            }
        });
        kx::T_SpellDialog(editor, main.Spell(), {}, &main).Run();
        // The toolbars let go of the editor before the sub-window closes. A sub-window made by
        // addSubWindow is deleted on closing, together with its editor, and the toolbars would be
        // left bound to a deleted object.
        main.UpdateEditor(nullptr);
        sub->close();

        // The restore window over a document with two history copies.
        const QDir docs(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
        const QString file = docs.filePath(u"ukazka.kxc"_s);
        // HistoryDir is joined to the names without a separator, so it has to end with one. The
        // copies carry the document's full name plus ".~1~" and ".~2~". The content is only
        // filler, since the window is rejected before a copy is chosen.
        for (const QString& f : {file, main.HistoryDir + u"ukazka.kxc.~1~"_s, main.HistoryDir + u"ukazka.kxc.~2~"_s}) {
            QDir().mkpath(QFileInfo(f).absolutePath());
            // The file object lives for one pass of the loop; its destructor closes the file, so
            // all three are written out before the window opens.
            QFile w(f);
            if (w.open(QIODevice::WriteOnly))
                w.write(QByteArray(4096, 'x'));
        }
        QTimer::singleShot(500, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ok &= Save(Screen(d), out, u"obnova-z-historie"_s);
                d->reject();
            }
        });
        QString chosen;
        kx::ObnovZHistorie(file, chosen, main.HistoryDir);

        kx::T_About about;
        about.move(100, 100);
        about.show();
        if (QTest::qWaitForWindowExposed(&about))
            ok &= Save(Screen(&about), out, u"o-programu"_s);
        about.close();
        kx::T_Import import(&main);
        import.move(100, 100);
        import.show();
        if (QTest::qWaitForWindowExposed(&import))
            ok &= Save(Screen(&import), out, u"import"_s);
        import.close();
        ok &= ConfigEditor(out);
        ok &= SettingsDialog(main, out);
        ok &= NewFileWizard(main, out);
        {
            kx::T_Pripominka notebook(&main);
            notebook.move(100, 100);
            notebook.show();
            notebook.findChild<QComboBox*>(u"Popis"_s)->lineEdit()->setText(u"Tisk protokolu, \"Úsek 1\""_s);
            notebook.findChild<QPlainTextEdit*>(u"Obsah"_s)
                ->setPlainText(u"Při tisku se zalomí tabulka místností.\nDruhý řádek, s čárkou."_s);
            if (QTest::qWaitForWindowExposed(&notebook))
                ok &= Save(Screen(&notebook), out, u"poznamky"_s);
            notebook.reject();
        }
        ok &= SaveDatabaseScreens(out);
        // The document was marked as unchanged above, so closing is not held up by a question that
        // nobody would answer.
        main.close();
    }
    ok &= SaveConstructionScreens(out);
    ok &= SaveTemplateEditorScreens(out);
    ok &= SaveDialogScreens(out);
    ok &= SaveStructureScreens(out);
    ok &= SavePickerScreens(out);
    ok &= SaveRecordEditorScreens(out);
    ok &= SaveAuthorScreens(out);
    ok &= SaveVariantScreens(out);
    // The ČSN 73 0804 editor over the examples beside the given document.
    if (!args.isEmpty()) {
        // The examples folder is the parent of the folder holding the first document: for
        // "ukazky/a/dum.kxc" it is "ukazky". Further documents have no influence on it, and
        // without a document these groups are skipped without lowering the result.
        const QDir examples(QFileInfo(args.first()).absoluteDir().filePath(u".."_s));
        ok &= SaveEditor04Screens(out, examples);
        ok &= SaveConstructionPageScreens(out, examples);
    }
    if (!args.isEmpty())
        ok &= SaveEditor04Screens(out, QDir(QFileInfo(args.first()).absoluteDir().filePath(u".."_s)));
    // The distance page's sub-pages and the venting page's methods.
    if (!args.isEmpty())
        ok &= SaveVariantPageScreens(out, QDir(QFileInfo(args.first()).absoluteDir().filePath(u".."_s)));
    // The template commands' menu and the section and variable dialogs over an example's data.
    if (!args.isEmpty())
        ok &= SaveTemplateScreens(out, QDir(QFileInfo(args.first()).absoluteDir().filePath(u".."_s)));
    // The ČSN 73 0804 editor and the variant pages over the examples beside the given document.
    if (!args.isEmpty()) {
        const QDir examples(QFileInfo(args.first()).absoluteDir().filePath(u".."_s));
        ok &= SaveEditor04Screens(out, examples);
        ok &= SaveRoutePageScreens(out, examples);
        // Every page of both family editors.
        ok &= SaveEditorPageScreens(out, examples);
    }
    return ok ? 0 : 1;
}
