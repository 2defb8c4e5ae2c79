// Bullets and numbering of the template editor: the list is one of the paragraph styles, so it
// stays a list when the template is saved and opened again.
#include "EditorWindowFixture.h"
#include "support/ui/ModalDriver.h"

#include "core/richtext/RichDocument.h"
#include "report/ui/Editor.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

class EditorListTest : public EditorWindowTest
{
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        ASSERT_TRUE(files.isValid());
    }
    // The markers of the body's paragraphs as they are shown ("" for a paragraph in no list).
    QStringList Markers() const
    {
        QStringList out;
        for (QTextBlock b = editor->ActiveDocument()->document()->begin(); b.isValid(); b = b.next()) {
            const QTextList* l = b.textList();
            out << (l ? l->itemText(b).trimmed() : QString()) + u' ' + b.text();
        }
        return out;
    }
    QString SaveAs(const QString& name)
    {
        const QString file = files.filePath(name);
        ModalDriver pick([file](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            ASSERT_TRUE(fd);
            fd->selectFile(file);
            static_cast<QDialog*>(fd)->accept();
        });
        Trigger(u"acUlozitJako"_s);
        return file;
    }

    static QByteArray Version(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.read(8).mid(6) : QByteArray();
    }

    QTemporaryDir files;
};

TEST_F(EditorListTest, NumberingAndBulletsStayListsThroughSaveAndOpen)
{
    Type(u"Únikové cesty\nPrvní\nDruhá\nTřetí\nZávěr"_s);
    // A template without lists stays in the format older programs read.
    const QString plain = SaveAs(u"Bez seznamu.kxt"_s);
    EXPECT_EQ(Version(plain), QByteArray("\0\2", 2));

    QTextEdit* edit = editor->ActiveEditor();
    QTextCursor c(edit->document());
    c.setPosition(edit->document()->findBlockByNumber(1).position());
    c.setPosition(edit->document()->findBlockByNumber(3).position() + 2, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
    Trigger(u"acCislovani"_s);
    const QStringList numbered{u" Únikové cesty"_s, u"1. První"_s, u"2. Druhá"_s, u"3. Třetí"_s, u" Závěr"_s};
    EXPECT_EQ(Markers(), numbered);
    // Enter at the end of an item makes the next one.
    c = QTextCursor(edit->document()->findBlockByNumber(3));
    c.movePosition(QTextCursor::EndOfBlock);
    edit->setTextCursor(c);
    Type(u"\nČtvrtá"_s);
    EXPECT_EQ(Markers().at(4), u"4. Čtvrtá"_s);
    // A bullet on the last paragraph.
    edit->moveCursor(QTextCursor::End);
    Trigger(u"acOdrazky"_s);
    const QTextBlock last = edit->document()->lastBlock();
    ASSERT_TRUE(last.textList());
    EXPECT_EQ(last.textList()->format().style(), QTextListFormat::ListDisc);

    const QString file = SaveAs(u"Seznamy.kxt"_s);
    EXPECT_EQ(Version(file), QByteArray("\0\3", 2));
    editor->NewFile();
    EXPECT_TRUE(editor->ActiveDocument()->document()->isEmpty());
    ASSERT_TRUE(editor->OpenTemplate(file));
    EXPECT_EQ(Markers().mid(0, 5),
              (QStringList{u" Únikové cesty"_s, u"1. První"_s, u"2. Druhá"_s, u"3. Třetí"_s, u"4. Čtvrtá"_s}));
    ASSERT_TRUE(editor->ActiveDocument()->document()->lastBlock().textList());
    EXPECT_EQ(editor->ActiveDocument()->document()->lastBlock().textList()->format().style(),
              QTextListFormat::ListDisc);

    // The command on its own list ends it for the paragraphs chosen.
    c = QTextCursor(editor->ActiveEditor()->document()->findBlockByNumber(2));
    editor->ActiveEditor()->setTextCursor(c);
    Trigger(u"acCislovani"_s);
    EXPECT_EQ(Markers().mid(1, 4), (QStringList{u"1. První"_s, u" Druhá"_s, u"1. Třetí"_s, u"2. Čtvrtá"_s}));
    editor->ActiveDocument()->document()->setModified(false);
}

} // namespace
} // namespace kx::test
