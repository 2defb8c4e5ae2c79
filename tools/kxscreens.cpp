// Starts the main window with the documents of the command line and saves a picture of each
// window it reaches into the output folder: the main window, each of its menus opened, the about
// box. Run under a virtual X server (scripts/screenshots.sh).
#include "core/settings/SettingsStartup.h"
#include "shell/Startup.h"
#include "shell/ui/About.h"
#include "report/ui/ObnovaZHistorie.h"
#include "shell/ui/MainKalorix.h"
#include "shell/ui/SpellDialog.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFileInfo>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

bool Save(const QPixmap& picture, const QDir& out, const QString& name)
{
    const QString file = out.filePath(name + u".png"_s);
    const bool ok = picture.save(file);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "saved" : "cannot save", qPrintable(file));
    return ok;
}

QPixmap Screen(const QWidget* window)
{
    QTest::qWait(300);
    return QGuiApplication::primaryScreen()->grabWindow(0, window->x(), window->y(), window->frameGeometry().width(),
                                                        window->frameGeometry().height());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Kalorix 2025"_s);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: kxscreens OUTDIR [document...]\n");
        return 2;
    }
    const QDir out(args.takeFirst());
    if (!QDir().mkpath(out.path()))
        return 1;
    kx::SettingsStartup();
    if (const QString chyba = kx::BuildStandardsTables(); !chyba.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(chyba));
        return 1;
    }
    bool ok = true;
    {
        kx::T_MainKalorix main;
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
            main.menuBar()->setActiveAction(a);
            QTest::qWait(300);
            QString name = menu->objectName();
            ok &= Save(Screen(&main), out, u"menu-%1-%2"_s.arg(++i).arg(name.isEmpty() ? u"x"_s : name.mid(2).toLower()));
            menu->hide();
        }
        // The shared rich-text toolbars bound to an editor, a misspelt word marked.
        auto* editor = new QTextEdit;
        editor->setObjectName(u"reUkazka"_s);
        editor->setHtml(u"<p>Požární úsek <b>N1.01</b> je chráněn, únikova cesta vede na volné prostranství.</p>"_s);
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
        main.UpdateEditor(nullptr);
        sub->close();

        // The restore window over a document with two history copies.
        const QDir docs(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
        const QString file = docs.filePath(u"ukazka.kxc"_s);
        for (const QString& f : {file, main.HistoryDir + u"ukazka.kxc.~1~"_s, main.HistoryDir + u"ukazka.kxc.~2~"_s}) {
            QDir().mkpath(QFileInfo(f).absolutePath());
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
        main.close();
    }
    return ok ? 0 : 1;
}
