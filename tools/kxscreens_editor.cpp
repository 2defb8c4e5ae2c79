// Pictures of the template editor: a carried template on the "Šablona" page, several documents
// in tabs, and a definition panel docked beside the template.
#include "kxscreens_widget.h"

#include "core/richtext/RichDocument.h"
#include "core/settings/IniMain.h"
#include "report/CarriedTemplates.h"
#include "report/ui/Editor.h"

#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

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
        editor.Ribbon()->setCurrentIndex(2);
        ok &= kxscreens::SaveWidget(editor, out, u"editor-sablona"_s, false);
        editor.Ribbon()->setCurrentIndex(1);
        ok &= kxscreens::SaveWidget(editor, out, u"editor-sablona-domu"_s, false);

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
        editor.Ribbon()->setCurrentIndex(2);
        ok &= kxscreens::SaveWidget(editor, out, u"editor-zalozky"_s, false);
        editor.ActiveDocument()->document()->setModified(false);
        editor.Editor(2)->document()->setModified(false);
    }
    kx::_Ini().WriteBool(u"Program"_s, u"Multiedit"_s, multi);
    return ok;
}
