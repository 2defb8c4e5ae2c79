// The template editing commands on a page editor over a template, with their dialogs answered.
#include "core/SettingsFixture.h"
#include "report/ReportTestUtil.h"
#include "report/ui/TemplateSource.h"
#include "support/ui/ModalDriver.h"

#include "core/app/Exceptions.h"
#include "core/app/MsgBoxAnswers.h"
#include "core/richtext/RichDocument.h"
#include "core/text/Encodings.h"
#include "report/Markers.h"
#include "report/ui/TemplateCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

const QString kStatic = u"S\tTypeS=0\r\nPopis=nový\r\n"_s;
const QString kRepeat = u"R\tTypeS=1\r\nTypeKX=3\r\n"_s;

class TemplateCommandsTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        edit.setDocument(doc.document());
        edit.resize(700, 300);
    }

    void Load(const QString& body)
    {
        readBody(doc, body);
        edit.setDocument(doc.document());
        // The page editor edits with undo; documents are made without it.
        doc.document()->setUndoRedoEnabled(true);
        doc.document()->clearUndoRedoStacks();
    }

    // Paragraphs apart by " | ", a label as its text in brackets.
    QString Shape() const
    {
        QStringList paras;
        for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next()) {
            QString p;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (RichDocument::isLabel(f.charFormat()))
                    for (int i = 0; i < f.length(); ++i)
                        p += u'[' + RichDocument::labelFrom(f.charFormat()).text + u']';
                else
                    p += f.text();
            }
            paras.append(p);
        }
        return paras.join(u" | "_s);
    }

    // The position of the n-th label showing text.
    int LabelPos(const QString& text, int n = 0) const
    {
        for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (RichDocument::isLabel(f.charFormat()) && RichDocument::labelFrom(f.charFormat()).text == text)
                    for (int i = 0; i < f.length(); ++i)
                        if (n-- == 0)
                            return f.position() + i;
            }
        ADD_FAILURE() << "no label " << text.toStdString();
        return -1;
    }
    RichLabel LabelAt(int pos) const
    {
        QTextCursor c(doc.document());
        c.setPosition(pos + 1);
        return RichDocument::labelFrom(c.charFormat());
    }
    // The caret after (or, with select, on) the first occurrence of text.
    void CaretAt(const QString& text, bool select = false)
    {
        QTextCursor c = doc.document()->find(text);
        ASSERT_FALSE(c.isNull()) << text.toStdString();
        if (!select)
            c.clearSelection();
        edit.setTextCursor(c);
    }
    void CaretTo(int pos, int anchor = -1)
    {
        QTextCursor c(doc.document());
        c.setPosition(anchor < 0 ? pos : anchor);
        c.setPosition(pos, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
    }
    QString Raised(void (TemplateCommands::*command)())
    {
        try {
            (cmds.*command)();
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    }
    static TemplateSource::Answer Gives(const QString& define, const QString& hint = u"nápověda"_s)
    {
        return [define, hint](QString& d, QString& h) {
            d = define;
            h = hint;
            return true;
        };
    }

    RichDocument doc;
    QTextEdit edit;
    TemplateSource source;
    bool connected = true;
    TemplateCommands cmds{[this] { return TemplateTarget{&edit, &doc}; },
                          [this] { return connected ? static_cast<IDataSource*>(&source) : nullptr; }, &edit};
};

// A new section goes around the selection, or from the start of the caret's run to the caret;
// a selection that cuts a section is refused before the data source is asked.
TEST_F(TemplateCommandsTest, InsertSectionAroundSelectionOrCaret)
{
    struct Case
    {
        const char16_t* body;
        const char16_t* find;
        bool select;
        const char16_t* shape; // empty: refused
    };
    // clang-format off
    const Case cases[] = {
        {u"p 0: Hello world", u"Hello", false, u"[S›]Hello[‹S] world"},
        {u"p 0: Hello world", u"world", true,  u"Hello [S›]world[‹S]"},
        {u"p 0: x {sec A TypeS=0 Popis=a}y{end A} z", u"x", false, u"[S›]x[‹S] [A›]y[‹A] z"},
        {u"p 0: a\np 0: b", u"a\u2029b", true, u"[S›]a | b[‹S]"},
    };
    // clang-format on
    source.section = Gives(kStatic);
    for (const Case& k : cases) {
        SCOPED_TRACE(QString::fromUtf16(k.body).toStdString());
        Load(QString::fromUtf16(k.body) + u'\n');
        if (QString::fromUtf16(k.find).contains(QChar::ParagraphSeparator))
            CaretTo(doc.document()->characterCount() - 1, 0);
        else
            CaretAt(QString::fromUtf16(k.find), k.select);
        cmds.InsertSection();
        EXPECT_EQ(Shape(), QString::fromUtf16(k.shape));
        const RichLabel start = LabelAt(LabelPos(u"S›"_s));
        EXPECT_EQ(start.name, u"S"_s);
        EXPECT_EQ(start.tag, kStatic);
        EXPECT_TRUE(start.protect);
        EXPECT_EQ(LabelAt(LabelPos(u"‹S"_s)).tag, cEnd);
    }

    // Around a whole section: the new one nests it; one undo takes both markers away.
    Load(u"p 0: x {sec A TypeS=0 Popis=a}y{end A} z\n"_s);
    CaretTo(doc.document()->characterCount() - 1, 0);
    cmds.InsertSection();
    EXPECT_EQ(Shape(), u"[S›]x [A›]y[‹A] z[‹S]"_s);
    doc.document()->undo();
    EXPECT_EQ(Shape(), u"x [A›]y[‹A] z"_s);

    // From inside A to after it.
    source.owners.clear();
    CaretTo(doc.document()->characterCount() - 1, int(doc.document()->find(u"y"_s).selectionStart()));
    EXPECT_EQ(Raised(&TemplateCommands::InsertSection), u"Výběr obsahuje neuzavřené sekce! Nová sekce nelze vytvořit!"_s);
    EXPECT_TRUE(source.owners.isEmpty());
    EXPECT_EQ(Shape(), u"x [A›]y[‹A] z"_s);

    // A cancelled dialog changes nothing.
    source.section = nullptr;
    CaretAt(u"z"_s);
    cmds.InsertSection();
    EXPECT_EQ(Shape(), u"x [A›]y[‹A] z"_s);
}

// The owner handed to the dialogs is the nearest repeat section; static sections and closed
// sections before the caret do not count. Variables get the chain of owners, escaped.
TEST_F(TemplateCommandsTest, DialogsGetTheOwnerOfTheCaret)
{
    const QString outer = u"B\tTypeS=1\r\nTypeKX=1\r\n"_s;
    Load(u"p 0: {sec B TypeS=1 TypeKX=1}{sec R TypeS=1 TypeKX=3}{sec T TypeS=0 Popis=t}a{end T}"
         u"{sec Q TypeS=1 TypeKX=2}q{end Q} b{end R}{end B}\n"_s);
    source.section = Gives(kStatic);
    source.variable = Gives(u"Plocha\tTypeV=1\r\n"_s);
    CaretAt(u" b"_s);
    cmds.InsertSection();
    CaretAt(u" b"_s);
    cmds.InsertVariable();
    ASSERT_EQ(source.owners.size(), 2);
    EXPECT_EQ(source.owners[0], kRepeat);
    EXPECT_EQ(source.owners[1], StringToEscStr(kRepeat, false) + u"\r\n"_s + StringToEscStr(outer, false));

    // Right after a start marker the caret is inside its section.
    source.owners.clear();
    CaretTo(LabelPos(u"B»"_s) + 1);
    cmds.InsertVariable();
    EXPECT_EQ(source.owners.value(0), StringToEscStr(outer, false));
}

// In a table cell the commands work on the cell's items; a variable's owners are those of the
// table's place in the document.
TEST_F(TemplateCommandsTest, CommandsInATableCell)
{
    const QString table = u"T\tTypeS=2\r\nTypeKX=2\r\n"_s;
    Load(u"p 0: {sec T TypeS=2 TypeKX=2}\ntable rows=1 cols=2\n  cell 0,0\n    p 0: a\n  cell 0,1\n    p 0: b\n"
         u"p 0: {end T}\n"_s);
    source.section = Gives(kStatic);
    source.variable = Gives(u"Plocha\tTypeV=1\r\n"_s);
    CaretAt(u"a"_s);
    cmds.InsertVariable();
    EXPECT_EQ(source.owners.value(0), StringToEscStr(table, false));
    CaretAt(u"b"_s);
    cmds.InsertSection();
    EXPECT_EQ(source.owners.value(1), QString());
    EXPECT_EQ(Shape(), u"[T»] | a[‹Plocha›] | [S›]b[‹S] | [«T]"_s);

    // A section alone in its cell's paragraph leaves the cell's paragraph, not the next cell's.
    Reply reply(u"Yes"_s);
    CaretTo(LabelPos(u"S›"_s));
    cmds.DeleteSection();
    EXPECT_EQ(Shape(), u"[T»] | a[‹Plocha›] |  | [«T]"_s);
}

// Editing renames both markers in one undo step; a section that is not closed is refused.
TEST_F(TemplateCommandsTest, EditSectionRenamesBothMarkers)
{
    Load(u"p 0: {sec A TypeS=0 Popis=a}text{end A} dál\n"_s);
    QString asked;
    source.section = [&asked](QString& d, QString& h) {
        asked = d;
        d = kRepeat;
        h = u"Sekce: R"_s;
        return true;
    };
    CaretTo(LabelPos(u"‹A"_s) + 1);
    cmds.EditSection();
    EXPECT_EQ(tDefine::GetName(asked), u"A"_s);
    EXPECT_EQ(Shape(), u"[R»]text[«R] dál"_s);
    const RichLabel start = LabelAt(LabelPos(u"R»"_s));
    const RichLabel end = LabelAt(LabelPos(u"«R"_s));
    EXPECT_EQ(start.name, u"R"_s);
    EXPECT_EQ(end.name, u"R"_s);
    EXPECT_EQ(start.tag, kRepeat);
    EXPECT_EQ(start.hint, u"ZAČÁTEK\r\nSekce: R"_s);
    EXPECT_EQ(end.hint, u"KONEC\r\nSekce: R"_s);
    EXPECT_EQ(start.styleNo, MakeMarkerStyles(doc.styles()).SStyles[tsRepeat]);
    doc.document()->undo();
    EXPECT_EQ(Shape(), u"[A›]text[‹A] dál"_s);

    Load(u"p 0: {sec A TypeS=0 Popis=a}text\n"_s);
    CaretTo(LabelPos(u"A›"_s));
    EXPECT_EQ(Raised(&TemplateCommands::EditSection), u"Sekce \"A›\" není uzavřena! Nelze upravovat"_s);
}

// Yes deletes the section with its content, No only its markers, Cancel nothing; markers alone
// in their paragraphs take the paragraphs with them.
TEST_F(TemplateCommandsTest, DeleteSectionAsAnswered)
{
    struct Case
    {
        const char16_t* body;
        const char* button;
        const char16_t* shape;
    };
    // clang-format off
    const Case cases[] = {
        {u"p 0: a {sec A TypeS=0 Popis=a}b{end A} c", "Yes",    u"a  c"},
        {u"p 0: a {sec A TypeS=0 Popis=a}b{end A} c", "No",     u"a b c"},
        {u"p 0: a {sec A TypeS=0 Popis=a}b{end A} c", "Cancel", u"a [A›]b[‹A] c"},
        {u"p 0: před\np 0: {sec A TypeS=0 Popis=a}\np 0: obsah\np 0: {end A}\np 0: za", "No",  u"před | obsah | za"},
        {u"p 0: před\np 0: {sec A TypeS=0 Popis=a}\np 0: obsah\np 0: {end A}\np 0: za", "Yes", u"před | za"},
        {u"p 0: před\np 0: {sec A TypeS=0 Popis=a}obsah{end A}", "Yes", u"před"},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(QString::fromUtf16(k.body).toStdString() + ' ' + k.button);
        Load(QString::fromUtf16(k.body) + u'\n');
        CaretTo(LabelPos(u"A›"_s) + 1);
        Reply reply(QString::fromLatin1(k.button));
        cmds.DeleteSection();
        EXPECT_TRUE(reply.driver.Seen());
        EXPECT_TRUE(reply.text.contains(u"Opravdu chcete odstranit CELOU vybranou část?"_s));
        EXPECT_TRUE(reply.text.contains(u"Sekce: A"_s)) << reply.text.toStdString();
        EXPECT_EQ(Shape(), QString::fromUtf16(k.shape));
    }
}

// Copying needs an item after the section; the copy holds both markers and the content, and a
// paste brings them back with their definitions. Cutting copies and deletes.
TEST_F(TemplateCommandsTest, SectionThroughTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(u"jiné"_s);
    Load(u"p 0: a {sec A TypeS=0 Popis=a}b{end A}\n"_s);
    CaretTo(LabelPos(u"A›"_s));
    EXPECT_EQ(Raised(&TemplateCommands::CopySection), u"Přidejte na konec řádek, nejde kopírovat"_s);
    EXPECT_EQ(clipboard->text(), u"jiné"_s);
    EXPECT_FALSE(clipboard->mimeData()->hasFormat(RichDocument::MimeType));

    Load(u"p 0: a {sec A TypeS=0 Popis=a}b{end A}\np 0: c\n"_s);
    const QString tag = LabelAt(LabelPos(u"A›"_s)).tag;
    CaretTo(LabelPos(u"A›"_s));
    cmds.CopySection();
    EXPECT_EQ(Shape(), u"a [A›]b[‹A] | c"_s);
    EXPECT_FALSE(doc.document()->isUndoAvailable());
    ASSERT_TRUE(clipboard->mimeData()->hasFormat(RichDocument::MimeType));
    cmds.UpdateActions();
    EXPECT_TRUE(cmds.ClipboardActions().at(1)->isEnabled());
    CaretAt(u"c"_s);
    cmds.PasteSection();
    EXPECT_TRUE(Shape().startsWith(u"a [A›]b[‹A] | c[A›]b[‹A]"_s)) << Shape().toStdString();
    EXPECT_EQ(LabelAt(LabelPos(u"A›"_s, 1)).tag, tag);

    Load(u"p 0: a {sec A TypeS=0 Popis=a}b{end A} c\n"_s);
    CaretTo(LabelPos(u"‹A"_s) + 1);
    cmds.CutSection();
    EXPECT_EQ(Shape(), u"a  c"_s);
    RichDocument pasted;
    QTextCursor at(pasted.document());
    pasted.insertFragment(at, clipboard->mimeData()->data(RichDocument::MimeType));
    EXPECT_EQ(pasted.labels().size(), 2);
    EXPECT_TRUE(pasted.document()->toPlainText().contains(u'b'));
}

// A variable marker takes the text style at the caret; stream and file values insert content.
TEST_F(TemplateCommandsTest, InsertVariableByItsType)
{
    QTemporaryDir dir;
    RichDocument part;
    readBody(part, u"p 0: ze souboru\n"_s);
    const QString file = dir.filePath(u"kus.kxt"_s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(part.save());
    f.close();
    RichDocument stream;
    readBody(stream, u"p 0: ze zdroje\n"_s);
    source.insertStream = stream.save();

    struct Case
    {
        QString define;
        QString shape;
    };
    const Case cases[] = {
        {u"Plocha\tTypeV=1\r\n"_s, u"a {1:tučně}[‹Plocha›] z"_s},
        {u"Vstup\tTypeV=5\r\n"_s, u"a {1:tučně}ze zdroje z"_s},
        {u"Kus\tTypeV=6\r\nTextV="_s + file + u"\r\n"_s, u"a {1:tučně}ze souboru z"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.define.toStdString());
        Load(u"p 0: a {1:tučně} z\n"_s);
        source.variable = Gives(k.define);
        CaretAt(u"tučně"_s);
        cmds.InsertVariable();
        EXPECT_EQ(Shape().replace(u"tučně"_s, u"{1:tučně}"_s), k.shape);
    }
    Load(u"p 0: a {1:tučně} z\n"_s);
    source.variable = Gives(u"Plocha\tTypeV=1\r\n"_s, u"Jméno: Plocha"_s);
    CaretAt(u"tučně"_s);
    cmds.InsertVariable();
    const RichLabel l = LabelAt(LabelPos(u"‹Plocha›"_s));
    EXPECT_EQ(l.name, u"Plocha"_s);
    EXPECT_FALSE(l.protect);
    EXPECT_EQ(l.styleNo, 1);
    EXPECT_EQ(l.hint, u"Jméno: Plocha"_s);

    // A file that is not there is reported, nothing is inserted.
    source.variable = Gives(u"Kus\tTypeV=6\r\nTextV="_s + dir.filePath(u"není.kxt"_s) + u"\r\n"_s);
    EXPECT_TRUE(Raised(&TemplateCommands::InsertVariable).startsWith(u"Chyba při načtení souboru"_s));
    EXPECT_EQ(Shape(), u"a tučně[‹Plocha›] z"_s);
}

// Editing keeps the kind and the text style of the marker; a renamed variable takes its new
// item name, so that generation asks for the new name.
TEST_F(TemplateCommandsTest, EditVariableKeepsKindAndStyle)
{
    Load(u"p 0: {var Plocha @style=1 Popis=x} {file Vlozeny.kxt File=Vlozeny.kxt}\n"_s);
    QString asked;
    source.variable = [&asked](QString& d, QString& h) {
        asked = d;
        d = u"PlochaM\tTypeV=1\r\nFormV=%n\r\n"_s;
        h = u"Jméno: PlochaM"_s;
        return true;
    };
    CaretTo(LabelPos(u"‹Plocha›"_s));
    cmds.EditVariable();
    EXPECT_EQ(asked, u"Plocha\tPopis=x\r\n"_s);
    RichLabel l = LabelAt(LabelPos(u"‹PlochaM›"_s));
    EXPECT_EQ(l.name, u"PlochaM"_s);
    EXPECT_EQ(l.styleNo, 1);
    EXPECT_EQ(l.tag, u"PlochaM\tTypeV=1\r\nFormV=%n\r\n"_s);
    doc.document()->undo();
    EXPECT_EQ(LabelAt(LabelPos(u"‹Plocha›"_s)).name, u"Plocha"_s);

    source.file = Gives(u"Jiny.kxt\tFile=/jinde/Jiny.kxt\r\n"_s, u"Vložený soubor \"Jiny.kxt\""_s);
    CaretTo(LabelPos(u"‹Vlozeny.kxt›"_s) + 1);
    cmds.EditVariable();
    l = LabelAt(LabelPos(u"‹Jiny.kxt›"_s));
    EXPECT_TRUE(l.tag.startsWith(cFilePrefix));
    EXPECT_EQ(NormalizeTag(l.tag), u"Jiny.kxt\tFile=/jinde/Jiny.kxt\r\n"_s);
    EXPECT_EQ(l.styleNo, MakeMarkerStyles(doc.styles()).TextStyleFile);
    EXPECT_EQ(l.hint, u"Vložený soubor \"Jiny.kxt\"\rCtrl+Click - otevře soubor k úpravám"_s);

    // "Připojit soubor" inserts a new included file at the caret.
    CaretTo(0);
    cmds.InsertFile();
    EXPECT_EQ(Shape(), u"[‹Jiny.kxt›][‹Plocha›] [‹Jiny.kxt›]"_s);
    EXPECT_TRUE(LabelAt(0).tag.startsWith(cFilePrefix));
}

// The table-of-contents marker is edited in the contents dialog; the definition goes into the
// marker, the document's property and to the editor.
TEST_F(TemplateCommandsTest, ContentsMarkerGoesToTheContentsDialog)
{
    Load(u"p 0: {toc}\n"_s);
    CaretTo(LabelPos(u"‹Obsah›"_s));
    cmds.EditVariable();
    EXPECT_FALSE(doc.document()->isUndoAvailable());
    cmds.SetContentsEditor([](QString& def) {
        def = u"ABCD"_s;
        return true;
    });
    QSignalSpy changed(&cmds, &TemplateCommands::ContentDefChanged);
    cmds.EditVariable();
    const RichLabel l = LabelAt(LabelPos(u"‹Obsah›"_s));
    EXPECT_TRUE(l.tag.startsWith(cObsahPrefix));
    EXPECT_EQ(tDefine(CompleteDefinition(NormalizeTag(l.tag), l.name)).ObsahDef(), u"ABCD"_s);
    EXPECT_EQ(l.styleNo, MakeMarkerStyles(doc.styles()).TextStyleObsah);
    EXPECT_EQ(doc.property(u"ContentDef"_s).toString(), u"ABCD"_s);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), u"ABCD"_s);
}

// Enabled states and the context menu follow the caret's item and the data source.
TEST_F(TemplateCommandsTest, ActionsAndContextMenuFollowTheCaret)
{
    Load(u"p 0: a {sec A TypeS=0 Popis=a}b{var V}{end A}\n"_s);
    auto enabled = [this] {
        QString out;
        for (const auto& list : {cmds.SectionActions(), cmds.ClipboardActions(), cmds.VariableActions()})
            for (QAction* a : list)
                out += a->isEnabled() ? u'1' : u'0';
        return out;
    };
    auto menu = [this] {
        QMenu m;
        m.addAction(u"Zpět"_s);
        cmds.AddToContextMenu(&m);
        QStringList out;
        for (QAction* a : m.actions())
            out.append(a->isSeparator() ? u"-"_s : a->text());
        return out.join(u", "_s);
    };
    QGuiApplication::clipboard()->setText(u"text"_s);
    connected = false;
    CaretTo(1);
    cmds.UpdateActions();
    EXPECT_EQ(enabled(), u"000000000"_s);
    connected = true;
    cmds.UpdateActions();
    EXPECT_EQ(enabled(), u"100000101"_s);
    EXPECT_EQ(menu(), u"Vložit proměnnou, Vložit sekci, -, Zpět"_s);

    CaretTo(LabelPos(u"A›"_s));
    cmds.UpdateActions();
    EXPECT_EQ(enabled(), u"111101101"_s);
    EXPECT_EQ(menu(), u"Vložit proměnnou, -, Vložit sekci, Upravit sekci, Odstranit sekci, -, Vložit sekci ze "
                      u"schránky, Kopírovat sekci do schránky, Vyjmout sekci do schránky, -, Zpět"_s);

    CaretTo(LabelPos(u"‹V›"_s) + 1);
    cmds.UpdateActions();
    EXPECT_EQ(enabled(), u"100000111"_s);
    EXPECT_EQ(menu(), u"Vložit proměnnou, Upravit proměnnou, -, Vložit sekci, -, Zpět"_s);
    EXPECT_EQ(cmds.SectionActions().at(0)->objectName(), u"acInsertSection"_s);
    EXPECT_EQ(cmds.VariableActions().at(2)->text(), u"Připojit soubor"_s);
}

// A double click on a marker edits it instead of selecting a word; Ctrl+click on an included
// file asks the window to open it when the file is there.
TEST_F(TemplateCommandsTest, DoubleClickAndCtrlClick)
{
    QTemporaryDir dir;
    QFile there(dir.filePath(u"Je.kxt"_s));
    ASSERT_TRUE(there.open(QIODevice::WriteOnly));
    there.close();
    source.includeDir = dir.path();
    Load(u"p 0: slovo {var V} {file Je.kxt File=Je.kxt} {file Neni.kxt File=Neni.kxt}\n"_s);
    edit.show();
    auto centre = [this](int pos) {
        QTextCursor c(doc.document());
        c.setPosition(pos);
        const QRect a = edit.cursorRect(c);
        c.setPosition(pos + 1);
        const QRect b = edit.cursorRect(c);
        return QPoint((a.left() + b.left()) / 2, a.center().y());
    };
    auto click = [this](QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods) {
        QMouseEvent e(type, at, edit.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
        return cmds.EditorEvent(&edit, &e);
    };
    int asked = 0;
    source.variable = [&asked](QString&, QString&) {
        ++asked;
        return false;
    };
    EXPECT_TRUE(click(QEvent::MouseButtonDblClick, centre(LabelPos(u"‹V›"_s)), Qt::NoModifier));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(edit.textCursor().hasSelection());
    EXPECT_FALSE(click(QEvent::MouseButtonDblClick, centre(2), Qt::NoModifier));
    EXPECT_EQ(asked, 1);

    QSignalSpy opened(&cmds, &TemplateCommands::OpenIncludedFile);
    EXPECT_FALSE(click(QEvent::MouseButtonPress, centre(LabelPos(u"‹Je.kxt›"_s)), Qt::NoModifier));
    EXPECT_TRUE(click(QEvent::MouseButtonPress, centre(LabelPos(u"‹Je.kxt›"_s)), Qt::ControlModifier));
    EXPECT_FALSE(click(QEvent::MouseButtonPress, centre(LabelPos(u"‹Neni.kxt›"_s)), Qt::ControlModifier));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), dir.filePath(u"Je.kxt"_s));
}

} // namespace
} // namespace kx::test
