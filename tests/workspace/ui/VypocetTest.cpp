#include "core/SettingsFixture.h"
#include "support/ui/ModalDriver.h"
#include "workspace/ui/WindowFixture.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/ui/EditN.h"
#include "core/ui/JustListBox.h"
#include "model/common/Usek.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/MistnostPanel.h"
#include "workspace/ui/editor/UsekPage.h"
#include "workspace/ui/editor/Vypocet04.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QMap>
#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class VypocetTest : public test::SettingsFixture
{
protected:
    void TearDown() override
    {
        window.reset();
        test::SettingsFixture::TearDown();
    }
    void Open(const QString& example)
    {
        test::OpenDocumentWindow(window, test::CopyExampleDocument(dir, example));
        lbUseky = window->findChild<TJustListBox*>(u"lbUseky"_s);
        ASSERT_TRUE(lbUseky);
    }
    // The compartment with rooms of the example shown in its editor; its list index.
    int SelectCompartmentWithRooms()
    {
        const QList<tPolItem>& items = window->Useky()->Items();
        for (int i = 0; i < items.size(); ++i)
            if (auto* u = dynamic_cast<tUsek*>(items[i].object); u && !u->MojeMistnosti().isEmpty()) {
                lbUseky->setCurrentRow(i);
                return i;
            }
        return -1;
    }
    // A numeric input in a container of the editor, as a family puts one there.
    static TEditN* Input(QWidget* container, const QString& name)
    {
        auto* edit = new TEditN(container);
        edit->setObjectName(name);
        edit->SetEditType(etFloat);
        container->layout()->addWidget(edit);
        return edit;
    }
    static void Type(TEditN* edit, const QString& text)
    {
        edit->Edit()->setFocus();
        edit->Edit()->selectAll();
        QTest::keyClicks(edit->Edit(), text);
    }
    void Show()
    {
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    }
    static QStringList Texts(const TJustListBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->item(i)->text();
        return texts;
    }

    std::unique_ptr<T_MainVyp> window;
    TJustListBox* lbUseky = nullptr;
};

// Answers the next message box with the named button.
class Answer
{
public:
    explicit Answer(const QString& button)
        : fDriver([button](QDialog* d) {
              for (QPushButton* b : d->findChildren<QPushButton*>())
                  if (b->objectName() == button)
                      b->click();
          })
    {
    }
    bool Seen() const { return fDriver.Seen(); }

private:
    test::ModalDriver fDriver;
};

} // namespace

TEST_F(VypocetTest, InputsMoveBetweenTheControlsAndTheSectionOfTheObjectShownByTheirNames)
{
    Open(u"kancelare"_s);
    const int first = SelectCompartmentWithRooms();
    ASSERT_GE(first, 0);
    T_Vypocet* editor = window->Vypocet02();
    ASSERT_TRUE(editor);
    EXPECT_EQ(window->ParentU()->currentWidget(), editor->pnZadani) << "the compartment's container is docked";
    EXPECT_FALSE(editor->isVisible()) << "the editor form itself is never shown";

    // The inputs come while another compartment is shown, so that none is written from them
    // before it was read into them.
    const int other = first == 0 ? 1 : 0;
    lbUseky->setCurrentRow(other);
    TEditN* hpu = Input(editor->UsekPage()->Panel3(), u"Hpu"_s);
    TEditN* plocha = Input(editor->MistnostPanel(), u"PlochaM"_s);
    Show();
    lbUseky->setCurrentRow(first);
    auto* usek = dynamic_cast<tUsek*>(window->Useky()->AktUsek());
    ASSERT_TRUE(usek);
    EXPECT_DOUBLE_EQ(hpu->GetFloat(), 9.6);

    Type(hpu, u"12,5"_s);
    lbUseky->setCurrentRow(other);
    EXPECT_DOUBLE_EQ(usek->ReadFloat(u"Hpu"_s), 12.5) << "the edit lands under the control's name";
    lbUseky->setCurrentRow(first);

    // A room chosen in the compartment's room list shows in the room container.
    auto* rooms = editor->ListBoxOf(1);
    ASSERT_TRUE(rooms);
    ASSERT_GE(rooms->count(), 2);
    EXPECT_EQ(Texts(rooms).size(), usek->MojeMistnosti().size());
    rooms->setCurrentRow(1);
    tPol* room = window->Mistnosti()->AktPol();
    ASSERT_EQ(room, usek->MojeMistnosti()[1].object);
    EXPECT_EQ(editor->AktMistnost(), room);
    EXPECT_EQ(window->ParentM()->currentWidget(), editor->sxMistnost);
    EXPECT_DOUBLE_EQ(plocha->GetFloat(), room->ReadFloat(u"PlochaM"_s));
    window->pcMain()->setCurrentIndex(T_MainVyp::pgMistnosti);
    Type(plocha, u"25"_s);
    rooms->setCurrentRow(0);
    EXPECT_DOUBLE_EQ(room->ReadFloat(u"PlochaM"_s), 25.0);

    // A new compartment has its section at once with what the controls show; a stored one keeps
    // its own values.
    const std::unique_ptr<tPol> made = window->NewUsek(u"Nový úsek"_s);
    const QString section = made->Section();
    ASSERT_TRUE(window->Data().SectionExists(section));
    EXPECT_EQ(window->Data().ReadString(section, u"Hpu"_s, {}), hpu->Text());
    EXPECT_EQ(window->Data().ReadInteger(section, u"Norma"_s, 0), 2);
    EXPECT_EQ(made->Norma, 2);
    const QString stored = u"\\Úsek\\{6D1E0C4A-1111-4222-8333-944455556666}\\"_s;
    window->Data().WriteString(stored, u"Hpu"_s, wsString, u"3,3"_s);
    const std::unique_ptr<tPol> read = window->NewUsek(u"{6D1E0C4A-1111-4222-8333-944455556666}"_s);
    EXPECT_EQ(window->Data().ReadString(stored, u"Hpu"_s, {}), u"3,3"_s);
}

TEST_F(VypocetTest, TheOtherFamilysEditorIsMadeOnlyWhenAskedFor)
{
    Open(u"kancelare"_s);
    ASSERT_GE(SelectCompartmentWithRooms(), 0);
    T_Vypocet* editor = window->Vypocet02();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(window->Vypocet04()) << "every compartment is of the ČSN 73 0802 family";
    IVypocet* soused = editor->Soused();
    ASSERT_TRUE(window->Vypocet04());
    EXPECT_EQ(soused, static_cast<IVypocet*>(window->Vypocet04()));
    EXPECT_TRUE(dynamic_cast<T_Vypocet04*>(window->Vypocet04()));
    EXPECT_EQ(window->ParentU()->currentWidget(), editor->pnZadani) << "made, not shown";
}

TEST_F(VypocetTest, TheChangeGroupShowsForTheChangesOfBuildingsOnlyAndStaysWhilePrinting)
{
    Open(u"kancelare"_s);
    const struct
    {
        int code;
        bool shown;
    } cases[] = {{2, false}, {342, true}, {33, false}, {4, false}, {344, true}, {45, false}, {342, true}};
    for (const auto& c : cases) {
        T_Vypocet* editor = window->AktVypocet(c.code);
        QWidget* pn34 = editor->Control(u"pn34"_s);
        ASSERT_TRUE(pn34);
        EXPECT_EQ(!pn34->isHidden(), c.shown) << c.code;
    }
    window->inPrint = true;
    QWidget* pn34 = window->AktVypocet(2)->Control(u"pn34"_s);
    EXPECT_FALSE(pn34->isHidden()) << "printing leaves the panel as it was";
    window->inPrint = false;
    window->AktVypocet(2);
    EXPECT_TRUE(pn34->isHidden());
}

TEST_F(VypocetTest, DesktopSizesAreKeptUnderTheFamilyEditorsClassName)
{
    Open(u"kancelare"_s);
    ASSERT_GE(SelectCompartmentWithRooms(), 0);
    T_Vypocet* e02 = window->Vypocet02();
    T_Vypocet* e04 = window->AktVypocet(4);
    Show();
    e02->pcUseky->setCurrentWidget(e02->tsCesty);
    QApplication::processEvents();
    const QString desktop = u"\\Desktop\\"_s;
    tDataFile& data = window->Data();
    e02->LoadWriteDesktop(false);
    e04->LoadWriteDesktop(false);
    for (const QString& name : {u"pnCesty"_s, u"pnOdstupy"_s, u"pnUsekyCesty"_s, u"pnVariantyCesty"_s,
                                u"pnVariantyOdstupu"_s, u"pnVarOdvetrani"_s, u"pnOdvetrani"_s}) {
        EXPECT_GE(data.ReadInteger(desktop, u"T_Vypocet02."_s + name, -1), 0) << name.toStdString();
        EXPECT_GE(data.ReadInteger(desktop, u"T_Vypocet04."_s + name, -1), 0) << name.toStdString();
    }
    // A stored width is applied: written back, it is what was stored.
    const int width = data.ReadInteger(desktop, u"T_Vypocet02.pnVariantyCesty"_s, -1) - 10;
    ASSERT_GT(width, 0);
    data.WriteInteger(desktop, u"T_Vypocet02.pnVariantyCesty"_s, width);
    e02->LoadWriteDesktop(true);
    QApplication::processEvents();
    e02->LoadWriteDesktop(false);
    EXPECT_EQ(data.ReadInteger(desktop, u"T_Vypocet02.pnVariantyCesty"_s, -1), width);
}

TEST_F(VypocetTest, TheListsOfTheCompartmentFollowItsVariantsAndTheirItems)
{
    Open(u"kancelare"_s);
    ASSERT_GE(SelectCompartmentWithRooms(), 0);
    T_Vypocet* editor = window->Vypocet02();
    Show();
    EXPECT_EQ(Texts(editor->ListBoxOf(3)), QStringList{u"Únik ze 4.NP"_s});
    EXPECT_EQ(editor->ListBoxOf(4)->count(), 2);
    EXPECT_EQ(editor->ListBoxOf(5)->count(), 2);
    EXPECT_EQ(Texts(editor->ListBoxOf(6)), QStringList{u"Vzdálenost d+ u oken"_s});
    EXPECT_EQ(Texts(editor->ListBoxOf(7)), QStringList{u"okno 403 nad střechou 3.NP"_s});
    EXPECT_EQ(editor->ListBoxOf(8)->count(), 0);

    // Unknown numbers are a programming error; a list that does not exist now ends silently.
    for (int number : {0, 11}) {
        try {
            editor->Seznam(number);
            ADD_FAILURE() << number;
        } catch (const EAbort&) {
            ADD_FAILURE() << "silent for " << number;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), u"Neznámý seznam (%1)!"_s.arg(number));
        }
    }
    EXPECT_THROW(editor->Seznam(9), EAbort);
    EXPECT_NO_THROW(editor->Seznam(8));

    // The route result shows once the route page is shown.
    editor->pcUseky->setCurrentWidget(editor->tsCesty);
    editor->ListBoxOf(4)->setCurrentRow(1);
    auto* result = editor->ControlAs<QLabel>(u"pnVysledkuCesty"_s);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->text().startsWith(u"  "_s)) << result->text().toStdString();
    EXPECT_GT(result->text().trimmed().size(), 0);

    // New items take the list's pattern; a new route comes with its first segment.
    window->wZmena(false);
    editor->NewItem(7);
    EXPECT_EQ(editor->ListBoxOf(7)->count(), 2);
    EXPECT_TRUE(Texts(editor->ListBoxOf(7)).last().endsWith(u". odstup"_s));
    EXPECT_TRUE(window->Modified());
    editor->NewItem(4);
    EXPECT_EQ(editor->ListBoxOf(4)->count(), 3);
    EXPECT_TRUE(Texts(editor->ListBoxOf(4)).last().endsWith(u". úniková cesta"_s));
    ASSERT_EQ(editor->ListBoxOf(5)->count(), 1);
    EXPECT_TRUE(Texts(editor->ListBoxOf(5)).first().endsWith(u". úsek"_s));
    EXPECT_FALSE(editor->Control(u"pnCesta"_s)->isHidden());
    // Without smoke compartments there is no section to make.
    editor->NewItem(10);
    EXPECT_EQ(editor->ListBoxOf(10)->count(), 0);

    // Removing the last distance variant empties its distances and hides their panels.
    editor->pcUseky->setCurrentWidget(editor->tsOdstupy);
    {
        Answer yes(u"Yes"_s);
        editor->DeletePol(6);
        EXPECT_TRUE(yes.Seen());
    }
    EXPECT_EQ(editor->ListBoxOf(6)->count(), 0);
    EXPECT_EQ(editor->ListBoxOf(7)->count(), 0);
    EXPECT_TRUE(editor->Control(u"pnOdstup"_s)->isHidden());
    EXPECT_TRUE(editor->Control(u"pnVysledekOdstupu"_s)->isHidden());
}

TEST_F(VypocetTest, APageChangeLeavesTheChangeFlagAsItWas)
{
    Open(u"kancelare"_s);
    ASSERT_GE(SelectCompartmentWithRooms(), 0);
    T_Vypocet* editor = window->Vypocet02();
    for (bool changed : {false, true}) {
        window->wZmena(changed);
        for (int page : {2, 3, 0}) {
            editor->pcUseky->setCurrentIndex(page);
            EXPECT_EQ(window->Modified(), changed) << page;
            EXPECT_EQ(editor->ActualPage(), page);
        }
    }
}

TEST_F(VypocetTest, TheCompartmentsRoomCommands)
{
    Open(u"kancelare"_s);
    ASSERT_GE(SelectCompartmentWithRooms(), 0);
    T_Vypocet* editor = window->Vypocet02();
    auto* usek = dynamic_cast<tUsek*>(window->Useky()->AktUsek());
    TJustListBox* rooms = editor->ListBoxOf(1);
    const int count = rooms->count();
    ASSERT_GE(count, 3);

    // Sorting makes the compartment's own order that of the sorted box, and stores it.
    usek->MoveMistnost(0, count - 1);
    rooms->setCurrentRow(0);
    QStringList sorted = Texts(rooms);
    std::sort(sorted.begin(), sorted.end());
    ASSERT_NE(Texts(rooms), sorted);
    window->wZmena(false);
    editor->SetriditMistnosti();
    QStringList own;
    for (const tPolItem& item : usek->MojeMistnosti())
        own << item.text;
    EXPECT_EQ(own, sorted);
    EXPECT_EQ(Texts(rooms), sorted);
    EXPECT_EQ(window->Data().ReadString(usek->Section(), u"Místnosti"_s, {}).split(u',').first(),
              usek->MojeMistnosti().first().object->ReadGUID());
    EXPECT_TRUE(window->Modified());

    // Answered No, a room stays in its compartment; answered Yes, it leaves it.
    rooms->setCurrentRow(1);
    auto* room = dynamic_cast<tMistnost*>(editor->AktMistnost());
    ASSERT_TRUE(room);
    for (const QString& button : {u"No"_s, u"Yes"_s}) {
        Answer answer(button);
        editor->VyraditZUseku();
        EXPECT_TRUE(answer.Seen());
    }
    EXPECT_EQ(rooms->count(), count - 1);
    EXPECT_EQ(room->Usek(), nullptr);
    EXPECT_TRUE(std::none_of(usek->MojeMistnosti().begin(), usek->MojeMistnosti().end(),
                             [room](const tPolItem& item) { return item.object == room; }));

    // The representative room: the mark moves to the room chosen and comes off again.
    rooms->setCurrentRow(0);
    editor->PouzitProCelyUsek();
    auto* first = dynamic_cast<tMistnost*>(editor->AktMistnost());
    EXPECT_TRUE(first->JeZastupce());
    EXPECT_TRUE(first->ReadBool(u"Zástupce"_s));
    rooms->setCurrentRow(1);
    editor->PouzitProCelyUsek();
    EXPECT_FALSE(first->JeZastupce());
    EXPECT_TRUE(dynamic_cast<tMistnost*>(editor->AktMistnost())->JeZastupce());
    editor->PouzitProCelyUsek();
    EXPECT_FALSE(dynamic_cast<tMistnost*>(editor->AktMistnost())->JeZastupce());

    // A new room whose naming is refused leaves the rooms as they were.
    const int now = rooms->count();
    const int documentRooms = window->Mistnosti()->Count();
    tPol* current = editor->AktMistnost();
    {
        test::ModalDriver refuse([](QDialog* d) { d->reject(); });
        editor->NovaMistnost();
    }
    EXPECT_EQ(rooms->count(), now);
    EXPECT_EQ(window->Mistnosti()->Count(), documentRooms);
    EXPECT_EQ(editor->AktMistnost(), current);
}

TEST_F(VypocetTest, ADialogFormEditsTheObjectsSectionOnlyWhenConfirmed)
{
    Open(u"kancelare"_s);
    ASSERT_GE(SelectCompartmentWithRooms(), 0);
    T_Vypocet* editor = window->Vypocet02();
    tPol* usek = window->Useky()->AktUsek();
    for (bool ok : {false, true}) {
        QDialog form;
        auto* layout = new QVBoxLayout(&form);
        auto* hu = new TEditN(&form);
        hu->setObjectName(u"Hu"_s);
        hu->SetEditType(etFloat);
        layout->addWidget(hu);
        test::ModalDriver driver([&](QDialog* d) {
            EXPECT_DOUBLE_EQ(hu->GetFloat(), usek->ReadFloat(u"Hu"_s)) << "the dialog shows the stored value";
            hu->SetFloat(7.5);
            ok ? d->accept() : d->reject();
        });
        EXPECT_EQ(editor->RunForm(form, *usek), ok);
        EXPECT_DOUBLE_EQ(usek->ReadFloat(u"Hu"_s), ok ? 7.5 : 9.6);
    }
}

TEST_F(VypocetTest, TheWindowActivatedIntoTheEditorRestoresItsPagesAndLeftStoresThem)
{
    Open(u"kancelare"_s);
    ASSERT_GE(SelectCompartmentWithRooms(), 0);
    T_Vypocet* editor = window->Vypocet02();
    Show();
    QLineEdit elsewhere;
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    auto focus = [](QWidget* w) {
        w->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(w->window()))
            return false;
        w->setFocus();
        return QTest::qWaitFor([w] { return w->hasFocus(); });
    };
    const QString desktop = u"\\Desktop\\"_s;
    tDataFile& data = window->Data();
    ASSERT_TRUE(focus(editor->ListBoxOf(1)));

    // A page change is stored at once, for the other family's editor too; moving within the
    // window stores no sizes, leaving it stores them.
    editor->pcUseky->setCurrentIndex(2);
    EXPECT_EQ(data.ReadInteger(desktop, u"pcUseky"_s, -1), 2);
    ASSERT_TRUE(focus(lbUseky));
    EXPECT_EQ(data.ReadInteger(desktop, u"T_Vypocet02.pnCesty"_s, -1), -1);
    ASSERT_TRUE(focus(editor->ListBoxOf(1)));
    ASSERT_TRUE(focus(&elsewhere));
    QTRY_VERIFY(data.ReadInteger(desktop, u"T_Vypocet02.pnCesty"_s, -1) > 0);
    EXPECT_EQ(data.ReadInteger(desktop, u"pcUseky"_s, -1), 2);

    // The window activated with its focus in the editor restores the stored pages.
    data.WriteInteger(desktop, u"pcUseky"_s, 3);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTRY_VERIFY(editor->ListBoxOf(1)->hasFocus());
    EXPECT_EQ(editor->pcUseky->currentIndex(), 3);
}

TEST_F(VypocetTest, AnItemRenamedInItsBoxRenamesTheObjectOfThatList)
{
    Open(u"kancelare"_s);
    ASSERT_GE(SelectCompartmentWithRooms(), 0);
    T_Vypocet* editor = window->Vypocet02();
    Show();
    editor->pcUseky->setCurrentWidget(editor->tsOdstupy);
    window->wZmena(false);
    TJustListBox* box = editor->ListBoxOf(7);
    box->setCurrentRow(0);
    editor->RenamePol(7);
    QLineEdit* edit = box->EditListBox1();
    ASSERT_TRUE(edit->isVisible());
    edit->setText(u"okno 405"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(editor->Seznam(7).AktPol()->Name, u"okno 405"_s);
    EXPECT_EQ(Texts(box), QStringList{u"okno 405"_s});
    EXPECT_EQ(editor->Seznam(6).AktPol()->Name, u"Vzdálenost d+ u oken"_s) << "the variant keeps its name";
    EXPECT_TRUE(window->Modified());
}

namespace {

// Every control of the window's editors with its name and font.
QStringList EditorFonts(T_MainVyp& window)
{
    QStringList fonts;
    for (T_Vypocet* editor : {window.Vypocet02(), window.Vypocet04()})
        if (editor)
            for (const QWidget* root : editor->Roots()) {
                fonts << root->objectName() + u": "_s + root->font().toString();
                for (const QWidget* w : root->findChildren<QWidget*>())
                    fonts << w->objectName() + u": "_s + w->font().toString();
            }
    return fonts;
}

// The named controls of the window's editors with their fonts, those of one name once.
QMap<QString, QString> NamedFonts(T_MainVyp& window)
{
    QMap<QString, QString> fonts;
    for (T_Vypocet* editor : {window.Vypocet02(), window.Vypocet04()})
        if (editor)
            for (const QWidget* root : editor->Roots())
                for (const QWidget* w : root->findChildren<QWidget*>())
                    if (!w->objectName().isEmpty() && !fonts.contains(w->objectName()))
                        fonts.insert(w->objectName(), w->font().toString());
    return fonts;
}

// The face set on each control of the window's editors, one by one, as the editor once did.
void FaceOnEveryControl(T_MainVyp& window, const QStringList& families)
{
    for (T_Vypocet* editor : {window.Vypocet02(), window.Vypocet04()})
        if (editor)
            for (const QWidget* root : editor->Roots())
                for (QWidget* w : root->findChildren<QWidget*>()) {
                    QFont f = w->font();
                    f.setFamilies(families);
                    w->setFont(f);
                }
}

// A frame's font of another face, of another size too when asked.
QFont FrameFont(bool size)
{
    QFont f(u"DejaVu Serif"_s);
    f.setPointSize(size ? 13 : QApplication::font().pointSize());
    return f;
}

} // namespace

// The editor's controls show the face the window had when the editor was made, each with its own
// size and style, as when the face was set on every control itself: also once the window is placed
// in a frame of another face (as the main window takes a window opened alone) or made inside one.
TEST_F(VypocetTest, EditorControlsShowTheWindowsFaceAsWhenSetOnEachControl)
{
    for (const QString& example : {u"kancelare"_s, u"dilna"_s})
        for (const bool madeInFrame : {false, true}) {
            SCOPED_TRACE(example.toStdString() + (madeInFrame ? " made in a frame" : " placed in a frame"));
            QWidget frameA;
            QWidget frameB;
            // A window made in a frame takes its face (a style-sheet label set a font of its
            // own then kept the application's size, not the frame's).
            frameA.setFont(FrameFont(!madeInFrame));
            frameB.setFont(FrameFont(!madeInFrame));
            const QString fileA = dir.filePath(example + u"-a.kxc"_s);
            const QString fileB = dir.filePath(example + u"-b.kxc"_s);
            for (const QString& file : {fileA, fileB}) {
                QFile::remove(file);
                ASSERT_TRUE(QFile::copy(test::ExampleDocument(example), file));
                QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
            }
            std::unique_ptr<T_MainVyp> a(T_MainVyp::CreateFromFile(fileA, QString(), madeInFrame ? &frameA : nullptr));
            std::unique_ptr<T_MainVyp> b(T_MainVyp::CreateFromFile(fileB, QString(), madeInFrame ? &frameB : nullptr));
            for (T_MainVyp* w : {a.get(), b.get()})
                w->setAttribute(Qt::WA_DeleteOnClose, false);
            ASSERT_TRUE(a->Vypocet02() || a->Vypocet04());
            T_Vypocet* editor = a->Vypocet02() ? a->Vypocet02() : a->Vypocet04();
            ASSERT_NE(FrameFont(false).families(), QApplication::font().families()) << "the faces must differ";
            EXPECT_EQ(editor->pnZadani->font().families(),
                      madeInFrame ? FrameFont(false).families() : QApplication::font().families());
            // b as the editor was when it set the face on every control.
            const QStringList face = a->font().families();
            FaceOnEveryControl(*b, b->font().families());
            if (!madeInFrame) {
                a->setParent(&frameA);
                b->setParent(&frameB);
                EXPECT_EQ(a->font().families(), FrameFont(false).families());
                EXPECT_EQ(editor->pnZadani->font().families(), QApplication::font().families())
                    << "the editor keeps the face it was made with";
            }
            const QMap<QString, QString> named = NamedFonts(*a);
            const QMap<QString, QString> before = NamedFonts(*b);
            EXPECT_GT(named.size(), 300);
            for (auto it = named.cbegin(); it != named.cend(); ++it)
                if (before.contains(it.key())) {
                    EXPECT_EQ(it.value(), before.value(it.key())) << it.key().toStdString();
                }
            // Every control, named or not, shows the face.
            for (const QString& font : EditorFonts(*a))
                EXPECT_TRUE(font.contains(u": "_s + face.first() + u',')) << font.toStdString();
            for (T_MainVyp* w : {a.get(), b.get()})
                w->wZmena(false);
            a.reset();
            b.reset();
        }
}
