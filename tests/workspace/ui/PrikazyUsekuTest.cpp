// The window's commands that make compartments and rooms, edit one room in a dialog and keep the
// editors' layout, driven through the real window, its editors and their dialogs with the real
// background calculation.
#include "core/SettingsFixture.h"
#include "workspace/ui/WindowFixture.h"

#include "core/app/MsgBoxAnswers.h"
#include "core/datafile/DataFile.h"
#include "core/settings/IniMain.h"
#include "core/ui/JustListBox.h"
#include "core/ui/ShowForm.h"
#include "model/base/Objekty.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "workspace/KonstrukceTables.h"
#include "workspace/calc/RunVypocet.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/Vypocet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

using tAkce = std::function<void(QDialog*)>;

// Acts on the modal dialogs as they come, one action each, and keeps their titles.
class Dialogy
{
public:
    explicit Dialogy(QList<tAkce> akce) : fAkce(std::move(akce))
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible() || dlg == fPosledni || fAkce.isEmpty())
                return;
            fPosledni = dlg;
            Tituly << dlg->windowTitle();
            fAkce.takeFirst()(dlg);
        });
        fTimer.start();
    }
    // Dialogs that were expected and did not come.
    int Zbyva() const { return static_cast<int>(fAkce.size()); }
    QStringList Tituly;

private:
    QList<tAkce> fAkce;
    QPointer<QDialog> fPosledni;
    QTimer fTimer;
};

tAkce Klikni(const QString& button)
{
    return [button](QDialog* d) {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->objectName() == button) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << button.toStdString() << " in " << d->windowTitle().toStdString();
        d->reject();
    };
}

// The naming dialog answered with a name.
tAkce Pojmenuj(const QString& name)
{
    return [name](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>(u"Polozka"_s);
        ASSERT_TRUE(edit) << d->windowTitle().toStdString();
        edit->setText(name);
        Klikni(u"OKBtn"_s)(d);
    };
}

class PrikazyUsekuTest : public test::LiveWindowFixture
{
protected:
    void Open(const QString& example)
    {
        file = test::CopyExampleDocument(dir, example);
        test::OpenDocumentWindow(window, file);
        lbUseky = window->findChild<TJustListBox*>(u"lbUseky"_s);
        ASSERT_TRUE(lbUseky);
    }
    // Selects the first compartment that has rooms; its object.
    tUsek* SelectCompartmentWithRooms()
    {
        const QList<tPolItem>& items = window->Useky()->Items();
        for (int i = 0; i < items.size(); ++i)
            if (auto* u = dynamic_cast<tUsek*>(items[i].object); u && !u->MojeMistnosti().isEmpty()) {
                lbUseky->setCurrentRow(i);
                return u;
            }
        return nullptr;
    }
    QStringList ItemTexts() const
    {
        QStringList texts;
        for (int i = 0; i < lbUseky->count(); ++i)
            texts << lbUseky->item(i)->text();
        return texts;
    }
    // Each compartment's result of the window and of a headless calculation of the saved file.
    void ExpectHeadlessResults()
    {
        window->PrepocitejUseky();
        window->WaitVypocet();
        window->Save(false);
        auto doc = tDokument::Open(file);
        doc->Prepocitej();
        QMap<QString, QString> headless, shown;
        for (const tPolItem& item : doc->Useky().Items())
            headless[item.object->ReadGUID()] = item.object->GetResult();
        auto cteni = window->CteniDokumentu();
        for (const tPolItem& item : window->Useky()->Items())
            shown[item.object->ReadGUID()] = item.object->GetResult();
        EXPECT_EQ(shown, headless);
    }

    QString file;
    TJustListBox* lbUseky = nullptr;
};

// "Nový úsek" names the compartment in the dialog, makes it under the standard shown on sbNorma
// (or the standard chosen from "&Nový úsek") and under the current building; a cancelled name
// makes nothing.
TEST_F(PrikazyUsekuTest, ANewCompartmentIsNamedMadeUnderItsStandardAndMarksTheDocument)
{
    Open(u"kancelare"_s);
    struct Case
    {
        const char* how;  // "button", "action" (ČSN 73 0804 from the menu), "insert" (the list's key)
        bool named;
        int norma;        // for the action; the others take the standard shown
    };
    const Case cases[] = {{"button", true, 0}, {"action", true, 4}, {"insert", true, 0}, {"button", false, 0}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        window->wZmena(false);
        const int before = window->Useky()->Count();
        const int norma = QByteArray(c.how) == "action" ? c.norma : window->rNorma();
        const QString name = u"Nový úsek %1"_s.arg(++i);
        Dialogy dialogy({c.named ? Pojmenuj(name) : Klikni(u"CancelBtn"_s)});
        if (QByteArray(c.how) == "action") {
            QAction* a = window->mnNewUsek()->findChild<QAction*>(u"acSN730804"_s);
            if (!a)
                for (QAction* x : window->mnNewUsek()->actions())
                    if (x->property("tag").toInt() == 4)
                        a = x;
            ASSERT_TRUE(a);
            a->trigger();
        } else if (QByteArray(c.how) == "insert") {
            lbUseky->setFocus();
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
            QApplication::sendEvent(lbUseky, &key);
        } else {
            window->findChild<QToolButton*>(u"sbNewUsek"_s)->click();
        }
        EXPECT_EQ(dialogy.Zbyva(), 0);
        if (!c.named) {
            EXPECT_EQ(window->Useky()->Count(), before);
            EXPECT_FALSE(window->Modified());
            continue;
        }
        ASSERT_EQ(window->Useky()->Count(), before + 1);
        EXPECT_EQ(lbUseky->count(), before + 1);
        auto* usek = dynamic_cast<tUsek*>(window->Useky()->AktUsek());
        ASSERT_TRUE(usek);
        EXPECT_EQ(usek->Name, name);
        EXPECT_EQ(usek->Norma, norma);
        if (QByteArray(c.how) == "action") {
            EXPECT_EQ(window->LastNewNorma, 4);
        }
        ASSERT_TRUE(usek->Budova());
        EXPECT_EQ(usek->Budova()->ReadGUID(), window->Budovy().value(0)->ReadGUID());
        EXPECT_EQ(lbUseky->currentItem()->text(), name);
        EXPECT_TRUE(window->Modified());
    }
    ExpectHeadlessResults();
}

// The construction's pattern rows are offered to a new compartment in the picker of used
// constructions; a cancelled pick copies nothing.
TEST_F(PrikazyUsekuTest, PatternRowsAreOfferedToANewCompartment)
{
    Open(u"kancelare"_s);
    tKonstrukceTables& tables = window->Stavba().Tables();
    {
        auto zapis = window->ZapisDokumentu();
        tables.ShowAll();
        tables.tbKonstrukce.append();
        tables.tbKonstrukce.setValue(u"Nazev", u"Obvodová stěna"_s);
        tables.tbKonstrukce.setValue(u"PU", cVzor);
        tables.tbKonstrukce.setValue(u"TabNorma", 2);
        tables.tbKonstrukce.post();
    }
    ASSERT_TRUE(tables.JeVzor());
    const int rows = tables.tbKonstrukce.recordCount();
    Dialogy dialogy({Pojmenuj(u"S pohledem na vzor"_s), [](QDialog* d) { d->reject(); }});
    window->findChild<QToolButton*>(u"sbNewUsek"_s)->click();
    EXPECT_EQ(dialogy.Zbyva(), 0);
    ASSERT_EQ(dialogy.Tituly.size(), 2);
    EXPECT_EQ(dialogy.Tituly[1], u"Výběr konstrukce pro použití v PU \"S pohledem na vzor\""_s);
    tables.ShowAll();
    EXPECT_EQ(tables.tbKonstrukce.recordCount(), rows);
    EXPECT_EQ(window->Useky()->AktUsek()->Name, u"S pohledem na vzor"_s);
}

// Choosing "rodinný domek" in a document without compartments makes "Rodinný domek" under
// ČSN 73 0833, filled as a family house; with compartments nothing is made.
TEST_F(PrikazyUsekuTest, TheFamilyHouseTypeMakesItsCompartmentOnlyInAnEmptyDocument)
{
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty" : "with compartments");
        Open(u"kancelare"_s);
        while (empty && window->Useky()->Count() > 0) {
            Dialogy yes({Klikni(u"Yes"_s)});
            window->DeleteUsek();
            ASSERT_EQ(yes.Zbyva(), 0);
        }
        const QStringList before = ItemTexts();
        auto* typ = window->Stavba().InfoPage()->findChild<QComboBox*>(u"TypObjektuStavby"_s);
        ASSERT_TRUE(typ);
        typ->setCurrentIndex(2);
        emit typ->activated(2);
        if (!empty) {
            EXPECT_EQ(ItemTexts(), before);
            continue;
        }
        ASSERT_EQ(window->Useky()->Count(), 1);
        tPol* usek = window->Useky()->AktUsek();
        ASSERT_TRUE(usek);
        EXPECT_EQ(usek->Name, u"Rodinný domek"_s);
        EXPECT_EQ(usek->Norma, 33);
        EXPECT_EQ(window->rNorma(), 33);
        EXPECT_TRUE(usek->ReadBool(u"RodDum"_s));
        EXPECT_TRUE(usek->ReadBool(u"ZjednodusenyVypocet"_s));
        EXPECT_DOUBLE_EQ(usek->ReadFloat(u"Prd"_s), 45.0);
        EXPECT_TRUE(window->Modified());
        // The next new compartment asks for its name again.
        Dialogy dialogy({Klikni(u"CancelBtn"_s)});
        window->findChild<QToolButton*>(u"sbNewUsek"_s)->click();
        EXPECT_EQ(dialogy.Zbyva(), 0);
        EXPECT_EQ(window->Useky()->Count(), 1);
        ExpectHeadlessResults();
    }
}

// "Vytvořit nový úsek s označenou místností": a copy of the compartment without rooms, named in
// the dialog, holding the room alone; both compartments calculate as the headless tool does.
TEST_F(PrikazyUsekuTest, ANewCompartmentWithTheMarkedRoomTakesThatRoomAlone)
{
    Open(u"kancelare"_s);
    tUsek* old = SelectCompartmentWithRooms();
    ASSERT_TRUE(old);
    const QString oldGuid = old->ReadGUID();
    const int oldRooms = static_cast<int>(old->MojeMistnosti().size());
    tPol* room = old->MojeMistnosti().first().object;
    ASSERT_TRUE(window->GoToMistnost(room));
    const QString roomGuid = room->ReadGUID();
    const int count = window->Useky()->Count();
    Dialogy dialogy({Pojmenuj(u"Vyčleněná místnost"_s)});
    window->NovyUsekSMistnosti();
    EXPECT_EQ(dialogy.Zbyva(), 0);
    ASSERT_EQ(window->Useky()->Count(), count + 1);
    auto* novy = dynamic_cast<tUsek*>(window->Useky()->AktUsek());
    ASSERT_TRUE(novy);
    EXPECT_EQ(novy->Name, u"Vyčleněná místnost"_s);
    ASSERT_EQ(novy->MojeMistnosti().size(), 1);
    tPol* moved = novy->MojeMistnosti().first().object;
    EXPECT_EQ(moved->ReadGUID(), roomGuid);
    EXPECT_EQ(moved->ReadInteger(u"PodlUsekM"_s), 1);
    auto* stary = dynamic_cast<tUsek*>(window->Useky()->UsekByGUID(oldGuid));
    ASSERT_TRUE(stary);
    EXPECT_EQ(stary->MojeMistnosti().size(), oldRooms - 1);
    EXPECT_TRUE(window->Modified());
    ExpectHeadlessResults();

    // A cancelled name makes nothing, moves nothing and leaves the room's marks as they were.
    if (stary->MojeMistnosti().isEmpty())
        return;
    auto* other = dynamic_cast<tMistnost*>(stary->MojeMistnosti().first().object);
    ASSERT_TRUE(window->GoToMistnost(other));
    {
        auto zapis = window->ZapisDokumentu();
        other->wZastupce(true);
    }
    const int podl = other->ReadInteger(u"PodlUsekM"_s);
    Dialogy cancel({Klikni(u"CancelBtn"_s)});
    window->NovyUsekSMistnosti();
    EXPECT_EQ(cancel.Zbyva(), 0);
    EXPECT_EQ(window->Useky()->Count(), count + 1);
    EXPECT_EQ(other->Usek(), stary);
    EXPECT_TRUE(other->JeZastupce());
    EXPECT_EQ(other->ReadInteger(u"PodlUsekM"_s), podl);
}

// One room in the dialog "Úprava místnosti": the button gives the result, the room panel leaves
// the rooms tab meanwhile and comes back; a room that is not in the list gives cancel at once.
TEST_F(PrikazyUsekuTest, EditingARoomInItsDialogGivesTheButtonsResultAndReturnsThePanel)
{
    Open(u"kancelare"_s);
    ASSERT_TRUE(SelectCompartmentWithRooms());
    tPol* room = window->Mistnosti()->rPol(0);
    ASSERT_TRUE(room);
    ASSERT_TRUE(window->JdouZobrazitMistnosti());
    const struct
    {
        const char* button;
        int result;
    } cases[] = {{"OkBtn", 1}, {"CancelBtn", 2}, {"btDalsi", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        bool away = false;
        QString focus;
        Dialogy dialogy({[&](QDialog* d) {
            away = !window->JdouZobrazitMistnosti();
            // The area field (or its inner edit) has the focus.
            for (QWidget* f = d->focusWidget(); f; f = f->parentWidget())
                if (f->objectName() == u"PlochaM"_s)
                    focus = f->objectName();
            Klikni(QString::fromLatin1(c.button))(d);
        }});
        EXPECT_EQ(window->EditMistnost(room, 7), c.result);
        EXPECT_EQ(dialogy.Tituly, QStringList{u"Úprava místnosti"_s});
        EXPECT_TRUE(away);
        EXPECT_EQ(focus, u"PlochaM"_s);
        EXPECT_TRUE(window->JdouZobrazitMistnosti());
        EXPECT_EQ(window->Mistnosti()->AktPol(), room);
    }
    Dialogy none({Klikni(u"OkBtn"_s)});
    EXPECT_EQ(window->EditMistnost(nullptr, 7), 2);
    EXPECT_EQ(none.Zbyva(), 1);
}

// "Nová místnost...": the new room is edited in its dialog; "&Další" makes one more, "&Storno"
// asks, and a confirmed discard leaves the rooms as they were with the previous room current.
TEST_F(PrikazyUsekuTest, ANewRoomIsKeptFollowedOrDiscardedFromItsDialog)
{
    Open(u"kancelare"_s);
    const tAkce ok = Klikni(u"OkBtn"_s);
    const tAkce storno = Klikni(u"CancelBtn"_s);
    const tAkce dalsi = Klikni(u"btDalsi"_s);
    const tAkce yes = Klikni(u"Yes"_s);
    const tAkce no = Klikni(u"No"_s);
    const struct
    {
        const char* name;
        QList<tAkce> akce;
        int added;
    } cases[] = {
        {"ok", {Pojmenuj(u"A"_s), ok}, 1},
        {"another", {Pojmenuj(u"B"_s), dalsi, Pojmenuj(u"C"_s), ok}, 2},
        {"cancel, no, ok", {Pojmenuj(u"D"_s), storno, no, ok}, 1},
        {"cancel, yes", {Pojmenuj(u"E"_s), storno, yes}, 0},
        {"name cancelled", {storno}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tUsek* usek = SelectCompartmentWithRooms();
        ASSERT_TRUE(usek);
        T_Vypocet* editor = window->Vypocet();
        tPol* current = usek->MojeMistnosti().first().object;
        ASSERT_TRUE(window->GoToMistnost(current));
        const QString currentGuid = current->ReadGUID();
        const int rooms = window->Mistnosti()->Count();
        const int own = static_cast<int>(usek->MojeMistnosti().size());
        window->wZmena(false);
        Dialogy dialogy(c.akce);
        editor->NovaMistnost();
        EXPECT_EQ(dialogy.Zbyva(), 0);
        EXPECT_EQ(window->Mistnosti()->Count(), rooms + c.added);
        EXPECT_EQ(usek->MojeMistnosti().size(), own + c.added);
        EXPECT_EQ(window->Modified(), c.added > 0 || QByteArray(c.name) == "cancel, yes");
        if (c.added == 0)
            EXPECT_EQ(window->Mistnosti()->AktPol()->ReadGUID(), currentGuid);
        else
            EXPECT_EQ(dynamic_cast<tMistnost*>(window->Mistnosti()->AktPol())->Usek(), usek);
    }
    ExpectHeadlessResults();
}

// "&Přidat místnost" lists the rooms of no compartment after "Nová místnost..."; choosing one
// moves it into the current compartment.
TEST_F(PrikazyUsekuTest, AddingAFreeRoomMovesItIntoTheCurrentCompartment)
{
    Open(u"kancelare"_s);
    tUsek* usek = SelectCompartmentWithRooms();
    ASSERT_TRUE(usek);
    tPol* room = usek->MojeMistnosti().last().object;
    const QString guid = room->ReadGUID();
    {
        auto zapis = window->ZapisDokumentu();
        usek->ReleaseMistnost(*room);
        usek->ZapisMistnosti();
    }
    ASSERT_EQ(window->VolneMistnosti(), QList<tPol*>{room});
    const int own = static_cast<int>(usek->MojeMistnosti().size());
    T_Vypocet* editor = window->Vypocet();
    auto* pridat = editor->findChild<QMenu*>(u"mnPridatMistnost"_s);
    ASSERT_TRUE(pridat);
    for (int twice = 0; twice < 2; ++twice)
        emit pridat->aboutToShow();
    const QList<QAction*> actions = pridat->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), u"Nová místnost..."_s);
    EXPECT_EQ(actions[1]->text(), room->Name);
    actions[1]->trigger();
    EXPECT_TRUE(window->VolneMistnosti().isEmpty());
    ASSERT_EQ(usek->MojeMistnosti().size(), own + 1);
    EXPECT_EQ(usek->MojeMistnosti().last().object->ReadGUID(), guid);
    emit pridat->aboutToShow();
    EXPECT_EQ(pridat->actions().size(), 1);
    ExpectHeadlessResults();
}

// With several buildings the compartment items name their building; the model's plain names
// for a write, then the visible ones again; one building shows plain names.
TEST_F(PrikazyUsekuTest, CompartmentItemsNameTheirBuildingWithSeveralBuildings)
{
    Open(u"kancelare"_s);
    TInfoStavbaPage* info = window->Stavba().InfoPage();
    QStringList plain;
    for (const tPolItem& item : window->Useky()->Items())
        plain << item.object->Name;
    ASSERT_FALSE(info->VicObjektu());
    EXPECT_EQ(ItemTexts(), plain);
    info->SetTypVypoctu(1);
    const QString budova = window->Budovy().value(0)->Name;
    QStringList visible;
    for (const QString& name : plain)
        visible << budova + u": "_s + name;
    EXPECT_EQ(ItemTexts(), visible);
    window->UpdateNazvyUseku(true);
    for (int i = 0; i < plain.size(); ++i)
        EXPECT_EQ(window->Useky()->Items()[i].text, plain[i]);
    window->UpdateNazvyUseku(false);
    EXPECT_EQ(ItemTexts(), visible);
    info->RenameBudova(u"Objekt A"_s);
    EXPECT_TRUE(ItemTexts().first().startsWith(u"Objekt A: "_s));
    info->SetTypVypoctu(0);
    EXPECT_EQ(ItemTexts(), plain);
}

// A page change of one family's editor goes into "\Desktop\" and the other family's editor
// follows it, without marking the document changed; a moved splitter stores its control's size.
TEST_F(PrikazyUsekuTest, TheEditorsShareTheirPagesAndSplitterSizes)
{
    Open(u"kancelare"_s);
    ASSERT_TRUE(SelectCompartmentWithRooms());
    T_Vypocet* e02 = window->AktVypocet(2);
    T_Vypocet* e04 = window->AktVypocet(4);
    window->AktVypocet(window->Useky()->AktUsek()->Norma);
    window->wZmena(false);
    e02->pcUseky->setCurrentIndex(3);
    EXPECT_EQ(window->Data().ReadInteger(QString::fromUtf16(cDesktopSection), u"pcUseky"_s, -1), 3);
    EXPECT_EQ(e04->pcUseky->currentIndex(), 3);
    EXPECT_FALSE(window->Modified());

    auto* split02 = e02->ControlAs<QSplitter>(u"pnCesty"_s);
    ASSERT_TRUE(split02);
    split02->setSizes({150, 200, 250});
    window->ChangeDesktop(split02, 1);
    const int width = split02->widget(0)->width();
    EXPECT_EQ(window->Data().ReadInteger(QString::fromUtf16(cDesktopSection), split02->widget(0)->objectName(), -1),
              width);
}

// "&Upravit místnosti..." shows the window's room panel in the floating window and hides it again;
// the panel is back on its tab afterwards.
TEST_F(PrikazyUsekuTest, TheFloatingRoomWindowBorrowsTheRoomPanelAndGivesItBack)
{
    Open(u"kancelare"_s);
    ASSERT_TRUE(SelectCompartmentWithRooms());
    T_Vypocet* editor = window->Vypocet();
    auto* upravit = editor->findChild<QAction*>(u"mnUpravitMistnosti"_s);
    ASSERT_TRUE(upravit);
    upravit->trigger();
    ASSERT_TRUE(editor->ShowForm());
    EXPECT_TRUE(editor->ShowForm()->isVisible());
    EXPECT_FALSE(window->JdouZobrazitMistnosti());
    EXPECT_TRUE(editor->ShowForm()->isAncestorOf(window->ParentM()));
    upravit->trigger();
    EXPECT_FALSE(editor->ShowForm()->isVisible());
    EXPECT_TRUE(window->JdouZobrazitMistnosti());
    // A new room hides the floating window first.
    upravit->trigger();
    Dialogy dialogy({Klikni(u"CancelBtn"_s)});
    editor->NovaMistnost();
    EXPECT_FALSE(editor->ShowForm()->isVisible());
    EXPECT_TRUE(window->JdouZobrazitMistnosti());
}

} // namespace
