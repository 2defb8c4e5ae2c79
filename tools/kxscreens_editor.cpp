// Pictures of the template editor: a carried template on the "Šablona" page and the other tabs
// of the ribbon, the page setup dialog and the header edited on its own, several documents in
// tabs, and a definition panel docked beside the template; the page zoomed from the view tab and
// its normal layout beside the page thumbnails.
#include "kxscreens_widget.h"

#include "core/richtext/RichDocument.h"
#include "core/settings/IniMain.h"
#include "report/CarriedTemplates.h"
#include "report/ui/Editor.h"
#include "report/ui/EditorPage.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTextEdit>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

bool SaveTemplateEditorScreens(const QDir& out)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    QStringList files;
    for (const kx::CarriedTemplate& t : kx::CarriedTemplates()) {
        if (!t.fileName.startsWith(u"Kalorix Office"_s))
            continue;
        QFile f(dir.filePath(t.fileName));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(t.bytes);
        files << f.fileName();
    }
    if (files.size() < 2)
        return false;
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) { return a.endsWith(u".kxt"_s) > b.endsWith(u".kxt"_s); });

    const bool multi = kx::_Ini().ReadBool(u"Program"_s, u"Multiedit"_s, false);
    kx::_Ini().WriteBool(u"Program"_s, u"Multiedit"_s, false);
    bool ok = true;
    {
        kx::T_Editor editor;
        editor.SetOption({u"MainFilter=Kalorix Templates (*.kxt)|*.kxt;*.kxp;*.kxi"_s, u"MainExt=kxt"_s});
        editor.resize(1200, 800);
        ok &= editor.OpenTemplate(files[0]);
        QWidget* sablona = editor.Ribbon()->findChild<QWidget*>(u"tsSablona"_s);
        editor.Ribbon()->setCurrentWidget(sablona);
        ok &= kxscreens::SaveWidget(editor, out, u"editor-sablona"_s, false);
        editor.Ribbon()->setCurrentIndex(1);
        ok &= kxscreens::SaveWidget(editor, out, u"editor-sablona-domu"_s, false);
        // The other tabs of the ribbon; the table commands with the caret in a table.
        for (auto [tab, name] : {std::pair{u"tsVlozit"_s, u"editor-vlozit"_s}, {u"tsRozlozeni"_s, u"editor-rozlozeni"_s}}) {
            editor.Ribbon()->setCurrentWidget(editor.Ribbon()->findChild<QWidget*>(tab));
            ok &= kxscreens::SaveWidget(editor, out, name, false);
        }
        for (QTextBlock b = editor.ActiveEditor()->document()->begin(); b.isValid(); b = b.next())
            if (QTextCursor c(b); c.currentTable()) {
                editor.ActiveEditor()->setTextCursor(c);
                break;
            }
        editor.Ribbon()->setCurrentWidget(editor.Ribbon()->findChild<QWidget*>(u"tsTabulka"_s));
        ok &= kxscreens::SaveWidget(editor, out, u"editor-tabulka"_s, false);
        // The page setup dialog, and the header edited on its own.
        editor.show();
        QTimer::singleShot(400, [&] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                ok &= kxscreens::GrabShown(*d, out, u"editor-vzhled-stranky"_s);
                static_cast<QDialog*>(d)->reject();
            }
        });
        editor.PageSetupDialog();
        editor.Ribbon()->setCurrentWidget(editor.Ribbon()->findChild<QWidget*>(u"tsRozlozeni"_s));
        editor.EditPart(1);
        if (editor.ActiveEditor()->document()->isEmpty())
            editor.ActiveEditor()->insertPlainText(u"Požárně bezpečnostní řešení"_s);
        ok &= kxscreens::GrabShown(editor, out, u"editor-zahlavi"_s);
        editor.EditPart(0);
        // The page on its paper, zoomed from the view tab.
        editor.Ribbon()->setCurrentWidget(editor.Ribbon()->findChild<QWidget*>(u"tsZobrazit"_s));
        editor.SetZoom(0.75);
        editor.ActiveView()->verticalScrollBar()->setValue(0);
        ok &= kxscreens::GrabShown(editor, out, u"editor-zobrazit"_s);
        // The normal layout, its page ends beside the thumbnails of the pages.
        editor.SetLayout(kx::TEditorPage::lyNormal);
        editor.Thumbnails()->Refresh();
        ok &= kxscreens::GrabShown(editor, out, u"editor-normalni"_s);
        editor.SetLayout(kx::TEditorPage::lyPrint);
        // The smart-popup button beside the caret at a page break.
        {
            QTextEdit* e = editor.ActiveEditor();
            QTextCursor c(e->document()->findBlockByNumber(std::min(3, e->document()->blockCount() - 1)));
            e->setTextCursor(c);
            editor.InsertPageBreak();
            editor.ActiveView()->verticalScrollBar()->setValue(0);
            ok &= kxscreens::GrabShown(editor, out, u"editor-smart-popup"_s);
            e->undo();
        }
        editor.SetZoom(1.0);
        editor.ActiveDocument()->document()->setModified(false);
        editor.hide();

        // The host's panel beside the template: here the template's own sections.
        auto* panel = new QListWidget;
        panel->setObjectName(u"pnDockToEditor"_s);
        kx::tDefineList sections;
        editor.GetSectionsList(sections);
        for (int i = 0; i < sections.Count(); ++i)
            panel->addItem(sections.DefName(i));
        editor.Ribbon()->setCurrentIndex(2);
        editor.DockDefineEditor(panel);
        editor.show();
        // Showing restores the stored check state; the panel is switched on afterwards.
        editor.SetViewDefinice(true);
        ok &= kxscreens::GrabShown(editor, out, u"editor-definice"_s);
        editor.hide();
        editor.DockDefineEditor(nullptr);
        delete panel;
    }
    kx::_Ini().WriteBool(u"Program"_s, u"Multiedit"_s, true);
    {
        kx::T_Editor editor;
        editor.SetOption({u"MainFilter=Kalorix Templates (*.kxt)|*.kxt;*.kxp;*.kxi"_s, u"MainExt=kxt"_s});
        editor.resize(1200, 800);
        ok &= editor.OpenTemplate(files[0]);
        editor.NewFile();
        ok &= editor.OpenTemplate(files[1]);
        editor.NewFile();
        editor.ActiveEditor()->insertPlainText(u"Nový dokument"_s);
        editor.SelectEditor(1);
        editor.Ribbon()->setCurrentWidget(editor.Ribbon()->findChild<QWidget*>(u"tsSablona"_s));
        ok &= kxscreens::SaveWidget(editor, out, u"editor-zalozky"_s, false);
        editor.ActiveDocument()->document()->setModified(false);
        editor.Editor(2)->document()->setModified(false);
    }
    kx::_Ini().WriteBool(u"Program"_s, u"Multiedit"_s, multi);
    return ok;
}
