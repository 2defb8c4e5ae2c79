// "Obnovit šablonu...": the history copies of the open template, chosen by a click and restored
// only after the question.
#include "core/SettingsFixture.h"
#include "support/Files.h"
#include "support/ui/ModalDriver.h"

#include "core/datafile/FileHistory.h"
#include "core/richtext/RichDocument.h"
#include "report/ui/Editor.h"
#include "report/ui/ObnovaZHistorie.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

QByteArray Native(const QString& text)
{
    // A saved document holding just this text, so the open template and its history copy can be
    // told apart by content.
    RichDocument doc;
    QTextCursor c(doc.document());
    doc.insertText(c, text, 0);
    return doc.save();
}

class ObnovaZHistorieTest : public SettingsFixture
{
protected:
    void TearDown() override
    {
        // The editor got through aEditor() is not owned by the test body, so it is released here,
        // before the base class takes the settings down.
        FreeEditor();
        SettingsFixture::TearDown();
    }
};

TEST_F(ObnovaZHistorieTest, ListsRevisionsAndAsksBeforeOverwriting)
{
    const QString kxt = dir.filePath(u"Šablona.kxt"_s);
    WriteBytes(kxt, Native(u"nynější"_s));
    const QString history = dir.filePath(QString::fromUtf16(HistoryFolderName));
    QDir().mkpath(history);
    // Written out of order on purpose. Descending text order would give x, 9, 2, 10, while the
    // list is expected as 10, 9, 2, x: by number, with the non-numeric one last. Only copy 9 is a
    // loadable document; the others are 1535 bytes, one short of one and a half kB, and show as 1
    // kB.
    for (const char* n : {"2", "10", "9", "x"})
        WriteBytes(history + u"/Šablona.kxt.~"_s + QLatin1StringView(n) + u'~',
                   n == std::string_view("9") ? Native(u"devátá"_s) : QByteArray(1535, 'a'));

    T_Editor& editor = aEditor();
    editor.SetOption({u"MainFilter=Kalorix Templates (*.kxt)|*.kxt;*.kxp;*.kxi"_s});
    ASSERT_TRUE(editor.OpenTemplate(kxt));
    QStringList revisions, sizes;
    QString caption;
    bool preselected = true, enabledBefore = true;
    QString question;
    // The driver has to exist before the action is triggered, because the dialog is handled inside
    // that call. What the dialog shows is collected in locals and compared after the call returns.
    ModalDriver drive([&](QDialog* d) {
        auto* list = d->findChild<QTreeWidget*>(u"lvHistorie"_s);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->headerItem()->text(0), u"Revize"_s);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            revisions << list->topLevelItem(i)->text(0);
            sizes << list->topLevelItem(i)->text(2);
        }
        caption = d->findChild<QLabel*>(u"lbSoubor"_s)->toolTip();
        preselected = list->currentItem() != nullptr;
        QPushButton* restore = d->findChild<QPushButton*>(u"btObnovit"_s);
        enabledBefore = restore->isEnabled();
        // The copy numbered 9; the first answer "No" keeps the dialog, the second restores.
        emit list->itemClicked(list->topLevelItem(1), 0);
        {
            // This reply ends with its block, so "No" is out of the way before "Yes" is set up.
            Reply no(u"No"_s);
            restore->click();
            question = no.text;
        }
        EXPECT_TRUE(d->isVisible());
        Reply yes(u"Yes"_s);
        restore->click();
    });
    editor.Action(u"acObnovit"_s)->trigger();
    EXPECT_TRUE(drive.Seen());
    EXPECT_EQ(revisions, (QStringList{u"~10~"_s, u"~9~"_s, u"~2~"_s, u"~x~"_s}));
    EXPECT_EQ(sizes.value(0), u"  1 kB"_s);
    EXPECT_FALSE(preselected);
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(caption.endsWith(u"Šablona.kxt"_s)) << caption.toStdString();
    EXPECT_TRUE(caption.contains(QDir::toNativeSeparators(dir.path()))) << "the folder with the name";
    EXPECT_TRUE(question.startsWith(u"Opravdu chcete stávající soubor přepsat verzí"_s)) << question.toStdString();
    EXPECT_TRUE(question.contains(u"\"Šablona.kxt.~9~\""_s));
    // The copy is the template now, the one it replaced a copy of its own.
    EXPECT_EQ(editor.ActiveDocument()->document()->toPlainText(), u"devátá"_s);
    RichDocument now;
    now.load(ReadBytes(kxt));
    EXPECT_EQ(now.document()->toPlainText(), u"devátá"_s);
    // Four copies written above plus one of the replaced "nynější" text; the restored copy itself
    // stays in the history.
    EXPECT_EQ(QDir(history).entryList(QDir::Files).size(), 5);
}

} // namespace
} // namespace kx::test
