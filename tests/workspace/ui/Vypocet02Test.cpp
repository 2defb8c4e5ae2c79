#include "core/SettingsFixture.h"
#include "support/Examples.h"
#include "workspace/ui/EditorKeys.h"
#include "workspace/ui/WindowFixture.h"

#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/EditN.h"
#include "core/ui/JustListBox.h"
#include "core/ui/WidgetHint.h"
#include "model/common/Usek.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/editor/CestyPage.h"
#include "workspace/ui/editor/UsekPage.h"
#include "workspace/ui/editor/Vypocet02.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Keys the compartment and its rooms read that belong to other pages, dialogs or objects: each may
// be a control of the editor once its page exists, else it must be named here.
const QSet<QString>& KeysOfOtherParts()
{
    static const QSet<QString> keys = [] {
        QSet<QString> s;
        const QStringList groups[] = {
            // identity and lists of the objects, and what the model writes itself
            {u"Budova"_s, u"Norma"_s, u"Name"_s, u"GUID"_s, u"Zástupce"_s, u"Místnosti"_s, u"PocetMistnosti"_s,
             u"Cesty"_s, u"Cesta"_s, u"Odstupy"_s, u"Odstup"_s, u"Vetrani"_s, u"Větrání"_s, u"Otvory"_s},
            // written by the editor without a control
            {u"PredchoziStav.GUID"_s, u"Cx"_s},
            // the coefficient-c dialog
            {u"c2t"_s, u"cEps"_s, u"CSHZ"_s, u"ShromazdovaciProstor"_s, u"ZdravotnickaZarizeni"_s},
            // the room panel and the room's records
            {u"ANM"_s, u"DodatkovePsM"_s, u"Ho"_s, u"OtvorM"_s, u"PNM"_s, u"PlochaM"_s, u"PocetOsob"_s,
             u"PocetOsobN"_s, u"PocetOsobO"_s, u"PodlUsekM"_s, u"SOtvory"_s, u"So"_s, u"StalePsM"_s, u"VyskaM"_s,
             u"SoucinitelOvM"_s, u"PnAn"_s, u"TabulkaPnAn"_s, u"Schodiste"_s, u"Osoby"_s},
            // the keys the extinguisher grid and the class box write beside their names
            {u"PHP.Rows"_s, u"TypPozaruPHP.Text"_s},
            // the building's page
            {u"Historicky"_s},
        };
        for (const QStringList& g : groups)
            for (const QString& k : g)
                s.insert(k.toCaseFolded());
        return s;
    }();
    return keys;
}

// The compartment page of a real calculation window over an example document, with the editor
// shown so that fields can be typed into.
class Vypocet02Test : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        Open(u"kancelare"_s);
    }
    void TearDown() override
    {
        window.reset();
        test::SettingsFixture::TearDown();
    }

    void Open(const QString& example)
    {
        test::OpenDocumentWindow(window, test::CopyExampleDocument(dir, example));
        window->SetCalculation(std::make_unique<tNoBackgroundCalculation>());
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
        Select(0);
    }
    // The compartment of that row becomes current and is read into the editor.
    void Select(int row)
    {
        window->findChild<TJustListBox*>(u"lbUseky"_s)->setCurrentRow(row);
        editor = dynamic_cast<T_Vypocet02*>(window->Vypocet02());
        ASSERT_TRUE(editor);
        page = editor->UsekPage();
        editor->pcUseky->setCurrentIndex(0);
        Load();
    }
    tPol* Usek() const { return window->Useky()->AktUsek(); }
    tDataFile& Data() const { return window->Data(); }
    // The window's reading of the compartment: edit mode off, the click handlers run.
    void Load()
    {
        window->EditOff();
        WorkControls(Data(), false, editor->pnZadani, Usek()->Section());
        window->EditOn();
        QApplication::processEvents();
    }
    // The controls as a new compartment starts: their design values.
    void PutDefaults()
    {
        window->EditOff();
        WorkControlsEx(Data(), dwImplic, editor->pnZadani, Usek()->Section());
        window->EditOn();
        QApplication::processEvents();
    }
    void Store() { WorkControls(Data(), true, editor->pnZadani, Usek()->Section()); }
    QString Stored(const QString& key) const { return Data().ReadString(Usek()->Section(), key, u"<none>"_s); }

    template <typename T>
    T* Control(const QString& name) const
    {
        T* c = editor->ControlAs<T>(name);
        EXPECT_TRUE(c) << qPrintable(name);
        return c;
    }
    // Types into a field as a user does: in, select all, type, out with Tab.
    void Type(TEditN* field, const QString& text)
    {
        field->Edit()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        field->Edit()->selectAll();
        QTest::keyClicks(field->Edit(), text);
        QTest::keyClick(field->Edit(), Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // The standard of the editor, its panels laid out.
    void Norma(int code)
    {
        editor->wNorma(code);
        QApplication::processEvents();
    }
    void Click(QAbstractButton* button)
    {
        QApplication::processEvents();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    void ClickGroup(QWidget* group, int item) { Click(ButtonOf(group, item)); }
    static QAbstractButton* ButtonOf(QWidget* group, int item)
    {
        return group->findChild<QButtonGroup*>()->button(item);
    }

    std::unique_ptr<T_MainVyp> window;
    T_Vypocet02* editor = nullptr;
    tUsekPage* page = nullptr;
};

// Every key the editor's controls store is a key of the schema, with the schema's type (the model
// reads the schema's constants), so a control and the model cannot name a key differently.
TEST_F(Vypocet02Test, EveryKeyTheControlsStoreIsInTheSchema)
{
    QSet<QString> controls;
    for (const QWidget* root : editor->Roots())
        for (const QWidget* w : root->findChildren<QWidget*>())
            if (!w->objectName().isEmpty())
                controls.insert(w->objectName().toCaseFolded());
    EXPECT_EQ(test::KeysOutsideSchema(*editor, tRodinaKlicu::Csn0802).toStdString(), "");
    // The compartment keys of this page are controls, not excused.
    for (const QString& own : {u"UzPodlU"_s, u"NadPodlU"_s, u"MaterialU"_s, u"Hu"_s, u"CRozmery"_s, u"PocPodl"_s,
                               u"Hpu"_s, u"Skupina34"_s, u"PredchoziStav"_s, u"Cu"_s, u"CzTab"_s, u"Criziko"_s,
                               u"Czmensit"_s, u"zSMu"_s, u"SMu"_s, u"Srd"_s, u"Prd"_s, u"GarazRD"_s,
                               u"DodatkoveAsM"_s,
                               // the extinguisher page and the escape-route page
                               u"PocitatPHP"_s, u"OsobyPHP"_s, u"PlochaBezBytuPHP"_s, u"PlochaSkladuPHP"_s,
                               u"PocPodlPHP"_s, u"PocetStaniPHP"_s, u"RozvodnaPHP"_s, u"StrojovnaVytahuPHP"_s,
                               u"TypGarazePHP"_s, u"TypPozaruPHP"_s, u"PHP"_s, u"PocOsobNepoh"_s, u"PocOsobOmPoh"_s,
                               u"PocOsobSamPoh"_s, u"SklonSchodu"_s, u"TypCesty"_s, u"UnikPo"_s})
        EXPECT_TRUE(controls.contains(own.toCaseFolded())) << qPrintable(own);
}

// Each example's compartments shown in the editor: every stored input is a control that shows
// the stored value (it writes back the same), or a key of another part.
TEST_F(Vypocet02Test, ExampleCompartmentsShowEveryValueTheyHold)
{
    for (const QString& example : {u"kancelare"_s, u"bytovy-dum"_s, u"skola"_s}) {
        SCOPED_TRACE(qPrintable(example));
        Open(example);
        const auto original = tDataFile::CreateFromFile(test::ExampleDocument(example));
        for (int row = 0; row < window->Useky()->Count(); ++row) {
            Select(row);
            QSet<QString> controls;
            for (const QWidget* w : editor->pnZadani->findChildren<QWidget*>())
                if (!w->objectName().isEmpty() && ControlTag(w) >= 0)
                    controls.insert(w->objectName().toCaseFolded());
            const QString section = Usek()->Section();
            Norma(Usek()->Norma);
            Load();
            const QString copy = u"\\Kopie\\"_s;
            WorkControls(Data(), true, editor->pnZadani, copy);
            // The inputs as the example holds them, before any calculation wrote its results.
            const DataSection& stored = original->FindSection(section);
            for (qsizetype i = 0; i < stored.Count(); ++i) {
                const QString key = stored.Names(i);
                // results of the calculation that ran when the document was opened
                const bool result = key.startsWith(u'<') || key.startsWith(u'*');
                if (key.isEmpty() || result || tDataFile::isNameDataType(key) || key.startsWith(u"Hint "_s))
                    continue;
                // keys compare without case, as the document compares them
                if (!controls.contains(key.toCaseFolded())) {
                    EXPECT_TRUE(KeysOfOtherParts().contains(key.toCaseFolded()))
                        << qPrintable(Usek()->Name) << ": no control for the stored key " << qPrintable(key);
                    continue;
                }
                EXPECT_EQ(Data().ReadString(copy, key, u"<none>"_s), stored.ValueFromIndex(i))
                    << qPrintable(Usek()->Name) << ": " << qPrintable(key);
            }
            Data().DeleteSection(copy);
        }
    }
}

// Every control of the page set as a user sets it, stored, the controls put to their defaults
// and read again: the section holds each value and the controls show it again.
TEST_F(Vypocet02Test, ValuesRoundTripControlToSectionToControl)
{
    Norma(35);
    PutDefaults();
    enum Kind { Number, Check, Radio, Group, Combo };
    struct Case
    {
        const char16_t* name;
        Kind kind;
        const char16_t* input;
        const char16_t* stored;
        int code = 35;
    };
    // clang-format off
    const Case cases[] = {
        {u"UzPodlU",     Number, u"6",     u"6"},
        {u"NadPodlU",    Number, u"4",     u"4"},
        {u"MaterialU",   Group,  u"2",     u"2"},
        {u"Hu",          Number, u"12,5",  u"12,5"},
        {u"PocPodl",     Number, u"2",     u"2"},
        {u"Hpu",         Number, u"3,25",  u"3,25"},
        {u"Vyrobni",     Radio,  u"",      u"1"},
        {u"Skupina34",   Group,  u"3",     u"3", 342},
        {u"SnizitTeO40", Check,  u"",      u"1"},
        {u"PocitatTu",   Check,  u"",      u"1"},
        {u"EvakuaceMenisNezZakoureni", Check, u"", u"1"},
        {u"LZ2",         Radio,  u"",      u"1"},
        {u"UrceniLZ2",   Combo,  u"3",     u"3"},
        {u"OB3",         Radio,  u"",      u"1", 33},
        {u"OBdo20",      Check,  u"",      u"1", 33},
        {u"OBdo20sklad", Radio,  u"",      u"1", 33},
        {u"Podzemi",     Group,  u"1",     u"1"},
        {u"Cu",          Number, u"0,7",   u"0,7"},
        {u"Criziko",     Check,  u"",      u"1"},
        {u"Czmensit",    Check,  u"",      u"1"},
        {u"CRozmery",    Check,  u"",      u"1"},
        {u"zSMu",        Check,  u"",      u"0"},
        {u"SMu",         Number, u"64",    u"64"},
        {u"zAu",         Check,  u"",      u"1"},
        {u"Au",          Number, u"0,8",   u"0,8"},
        {u"zBu",         Check,  u"",      u"1"},
        {u"Bu",          Number, u"1,1",   u"1,1"},
        {u"zPu",         Check,  u"",      u"1"},
        {u"Pu",          Number, u"55",    u"55"},
        {u"zHsu",        Check,  u"",      u"1"},
        {u"Hsu",         Number, u"3,1",   u"3,1"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(qPrintable(name));
        if (c.code != editor->rNorma())
            Norma(c.code);
        QWidget* w = Control<QWidget>(name);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible() && w->isEnabled()) << "a user can reach it";
        switch (c.kind) {
        case Number:
            Type(static_cast<TEditN*>(w), QString::fromUtf16(c.input));
            break;
        case Check:
        case Radio:
            Click(static_cast<QAbstractButton*>(w));
            break;
        case Group:
            ClickGroup(w, QString::fromUtf16(c.input).toInt());
            break;
        case Combo: {
            auto* combo = static_cast<QComboBox*>(w);
            combo->setFocus();
            combo->setCurrentIndex(0);
            for (int i = 0; i < QString::fromUtf16(c.input).toInt(); ++i)
                QTest::keyClick(combo, Qt::Key_Down);
            break;
        }
        }
    }
    EXPECT_TRUE(window->Modified()) << "the user's changes mark the document";
    Store();
    for (const Case& c : cases)
        EXPECT_EQ(Stored(QString::fromUtf16(c.name)), QString::fromUtf16(c.stored))
            << qPrintable(QString::fromUtf16(c.name));
    EXPECT_EQ(Stored(u"Nevyrobni"_s), u"0"_s) << "one classification at a time";
    EXPECT_EQ(Stored(u"UrceniLZ2.text"_s), u"vyšetřovací složka"_s);

    // The defaults a new compartment takes, then the stored compartment again.
    PutDefaults();
    EXPECT_EQ(page->UzPodlU->GetInteger(), 1);
    EXPECT_TRUE(page->Nevyrobni->isChecked());
    EXPECT_TRUE(editor->zSMu->isChecked());
    Load();
    const QString copy = u"\\Kopie\\"_s;
    WorkControls(Data(), true, editor->pnZadani, copy);
    for (const Case& c : cases)
        EXPECT_EQ(Data().ReadString(copy, QString::fromUtf16(c.name), {}), QString::fromUtf16(c.stored))
            << "shown again: " << qPrintable(QString::fromUtf16(c.name));
}

TEST_F(Vypocet02Test, TheStandardChoosesThePanelsAndTheRouteKinds)
{
    struct Case
    {
        int code;
        bool pn34, ob, az, castecneChranena;
    };
    // clang-format off
    const Case cases[] = {
        {2,   false, false, false, false},
        {33,  false, true,  false, false},
        {35,  false, false, true,  false},
        {342, true,  false, false, true},
        {33,  false, true,  false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Norma(c.code);
        EXPECT_EQ(!page->pn34->isHidden(), c.pn34);
        EXPECT_EQ(!editor->pnOB->isHidden(), c.ob);
        EXPECT_EQ(!editor->pnAZ->isHidden(), c.az);
        EXPECT_FALSE(editor->pnZpusob->isHidden());
        EXPECT_EQ(editor->TypyCesty.count(2) == 1, c.castecneChranena);
    }
    // The change group's values stay stored while it is hidden.
    Norma(342);
    ClickGroup(page->Skupina34, 2);
    Norma(2);
    Store();
    EXPECT_EQ(Stored(u"Skupina34"_s), u"2"_s);
}

TEST_F(Vypocet02Test, GroupButtonsShowTheirOptions)
{
    Norma(33);
    struct Case
    {
        const char16_t* button;
        QStringList shown, hidden;
    };
    const Case cases[] = {
        {u"OB1", {}, {u"UsekProSklad"_s, u"OBdo20"_s, u"pnOBdo20"_s, u"PUobBunky"_s}},
        {u"OB2", {u"UsekProSklad"_s}, {u"OBdo20"_s, u"PUobBunky"_s}},
        {u"OB3", {u"OBdo20"_s, u"pnOBdo20"_s}, {u"UsekProSklad"_s, u"PUobBunky"_s}},
        {u"OB4", {u"PUobBunky"_s}, {u"UsekProSklad"_s, u"OBdo20"_s}},
        {u"AZ2", {u"StalaSluzbaAZ2"_s, u"VyssiPodlaziAZ2"_s}, {u"SamObjektAZ1"_s, u"UrceniLZ2"_s}},
        {u"LZ2", {u"UrceniLZ2"_s}, {u"StalaSluzbaAZ2"_s, u"VyssiPodlaziLZ1"_s}},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.button);
        SCOPED_TRACE(qPrintable(name));
        if (name.startsWith(u"AZ"_s) || name.startsWith(u"LZ"_s))
            Norma(35);
        auto* b = Control<QRadioButton>(name);
        Click(b);
        for (const QString& s : c.shown)
            EXPECT_FALSE(Control<QWidget>(s)->isHidden()) << qPrintable(s);
        for (const QString& h : c.hidden)
            EXPECT_TRUE(Control<QWidget>(h)->isHidden()) << qPrintable(h);
    }
    // "sklad" / "obytná buňka" are open only while the group is up to 20 persons.
    Norma(33);
    Click(editor->OB3);
    EXPECT_FALSE(editor->OBdo20sklad->isEnabled());
    Click(editor->OBdo20);
    EXPECT_TRUE(editor->OBdo20sklad->isEnabled());
    EXPECT_TRUE(editor->OBdo20bunka->isChecked());
}

TEST_F(Vypocet02Test, StoreyChecksRefuseMoreStoreysAboveGroundThanInAll)
{
    struct Case
    {
        const char16_t* field;
        const char16_t* uzitne;
        const char16_t* nadzemni;
        const char16_t* message;
        int uzitneAfter, nadzemniAfter;
    };
    // clang-format off
    const Case cases[] = {
        {u"NadPodlU", u"2", u"3", u"Počet nadzemních podlaží nemůže být větší než počet užitných podlaží!", 2, 2},
        {u"UzPodlU",  u"2", u"3", u"Počet užitných podlaží nemůže být menší než počet nadzemních podlaží!", 3, 3},
        {u"NadPodlU", u"4", u"3", nullptr,                                                                  4, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(QString::fromUtf16(c.field)));
        // The other field first, checked against the old value of this one.
        if (QString::fromUtf16(c.field) == u"NadPodlU"_s) {
            page->NadPodlU->SetInteger(0);
            Type(page->UzPodlU, QString::fromUtf16(c.uzitne));
            Type(page->NadPodlU, QString::fromUtf16(c.nadzemni));
        } else {
            page->UzPodlU->SetInteger(9);
            Type(page->NadPodlU, QString::fromUtf16(c.nadzemni));
            Type(page->UzPodlU, QString::fromUtf16(c.uzitne));
        }
        auto* field = QString::fromUtf16(c.field) == u"NadPodlU"_s ? page->NadPodlU : page->UzPodlU;
        EXPECT_EQ(field->ErrorText(), c.message ? QString::fromUtf16(c.message) : QString());
        EXPECT_EQ(page->UzPodlU->GetInteger(), c.uzitneAfter);
        EXPECT_EQ(page->NadPodlU->GetInteger(), c.nadzemniAfter);
        field->HideError();
    }
    // The hints state the ranges as the checks word them.
    EXPECT_EQ(WidgetHint(page->UzPodlU), u"|Hodnota musí být větší nebo rovna 1"_s);
    EXPECT_EQ(WidgetHint(editor->Au), u"|Hodnota musí být v rozsahu 0,2 až 1,5"_s);
    // Reading a compartment never checks.
    Data().WriteInteger(Usek()->Section(), u"UzPodlU"_s, 1);
    Data().WriteInteger(Usek()->Section(), u"NadPodlU"_s, 4);
    Load();
    EXPECT_EQ(page->UzPodlU->GetInteger(), 1);
    EXPECT_EQ(page->NadPodlU->GetInteger(), 4);
}

TEST_F(Vypocet02Test, BuildingPrescriptionsLockTheCompartmentsInputs)
{
    const QString budova = page->BudovaSection();
    ASSERT_NE(budova, u"\\Objekt\\"_s) << "the compartment's building";
    Data().WriteBool(budova, u"UzPodlU"_s, true);
    Data().WriteInteger(budova, u"UzPodl"_s, 5);
    Data().WriteBool(budova, u"MaterialU"_s, true);
    Data().WriteInteger(budova, u"Material"_s, 3);
    Data().WriteBool(budova, u"Hu"_s, true);
    Data().WriteFloat(budova, u"H"_s, 14.5);
    Load();
    EXPECT_TRUE(page->UzPodlU->ReadOnly());
    EXPECT_EQ(page->UzPodlU->GetInteger(), 5);
    EXPECT_EQ(Stored(u"UzPodlU"_s), u"5"_s) << "the compartment stores the building's value at once";
    EXPECT_FALSE(page->MaterialU->isEnabled());
    EXPECT_TRUE(ButtonOf(page->MaterialU, 3)->isChecked());
    EXPECT_EQ(Stored(u"MaterialU"_s), u"3"_s);
    EXPECT_TRUE(page->Hu->ReadOnly());
    EXPECT_EQ(Stored(u"Hu"_s), u"14,5"_s);
    EXPECT_FALSE(page->NadPodlU->ReadOnly()) << "not prescribed";
    EXPECT_FALSE(window->Modified()) << "reading a compartment is no change";

    // Neither a stored value nor a write of the compartment moves a prescribed input.
    Data().WriteInteger(Usek()->Section(), u"UzPodlU"_s, 7);
    Load();
    EXPECT_EQ(page->UzPodlU->GetInteger(), 5);
    Data().WriteInteger(Usek()->Section(), u"UzPodlU"_s, 7);
    Store();
    EXPECT_EQ(Stored(u"UzPodlU"_s), u"7"_s);

    // Without the prescription the compartment's own value comes back and can be typed.
    Data().WriteBool(budova, u"UzPodlU"_s, false);
    Data().WriteBool(budova, u"MaterialU"_s, false);
    Load();
    EXPECT_FALSE(page->UzPodlU->ReadOnly());
    EXPECT_EQ(page->UzPodlU->GetInteger(), 7);
    EXPECT_TRUE(page->MaterialU->isEnabled());
    EXPECT_TRUE(ButtonOf(page->MaterialU, 3)->isChecked()) << "as the compartment stored it last";
    Type(page->UzPodlU, u"8"_s);
    Store();
    EXPECT_EQ(Stored(u"UzPodlU"_s), u"8"_s);
}

TEST_F(Vypocet02Test, ChangeGroupRowsAndThePreChangeState)
{
    Norma(342);
    struct Case
    {
        int item;
        bool predchozi, osoby;
    };
    const Case cases[] = {{0, false, true}, {2, false, false}, {3, false, false}, {0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ClickGroup(page->Skupina34, c.item);
        EXPECT_EQ(!page->pnNevim->isHidden(), c.predchozi);
        EXPECT_EQ(!page->pnOsob->isHidden(), c.osoby);
    }
    EXPECT_TRUE(page->gbNemenene->isHidden()) << "the unchanged spaces are not offered";

    // The other compartment of the document is the only candidate: chosen without a dialog.
    ASSERT_EQ(window->Useky()->Count(), 2);
    tPol* other = window->Useky()->rPol(1);
    other->Norma = 342;
    int pickerCalls = 0;
    page->SetVyberUsek([&](const QString&, const QString& w, const QList<tPolItem>&) {
        ++pickerCalls;
        return w;
    });
    ClickGroup(page->Skupina34, 1);
    EXPECT_FALSE(page->pnNevim->isHidden());
    EXPECT_EQ(pickerCalls, 0);
    EXPECT_EQ(page->PredchoziStav->Text(), window->Useky()->Items()[1].text);
    EXPECT_EQ(Stored(u"PredchoziStav.GUID"_s), window->Useky()->Items()[1].text + u'\t' + other->GUID());
    EXPECT_TRUE(window->Modified());

    // A compartment that is itself a changed state is no candidate: the choice is emptied.
    other->WriteInteger(u"Skupina34"_s, 2);
    QTest::mouseClick(page->PredchoziStav->SpeedButton(), Qt::LeftButton);
    EXPECT_EQ(page->PredchoziStav->Text(), u"(nezadáno)"_s);
    EXPECT_TRUE(Data().ReadString(Usek()->Section(), u"PredchoziStav.GUID"_s, {}).isEmpty());
}

TEST_F(Vypocet02Test, FamilyHouseAsksOnlyForItsLoadAndArea)
{
    auto* typ = window->findChild<QComboBox*>(u"TypObjektuStavby"_s);
    ASSERT_TRUE(typ);
    Norma(33);
    typ->setCurrentIndex(2);
    editor->UpdatePage(0);
    ASSERT_TRUE(editor->ZjednodusenyVypocet->isVisible());
    EXPECT_FALSE(editor->OB2->isEnabled());
    Click(editor->ZjednodusenyVypocet);
    const int cesty = editor->pcUseky->indexOf(editor->tsCesty);
    EXPECT_FALSE(editor->pcUseky->isTabVisible(cesty));
    for (QWidget* w : {static_cast<QWidget*>(editor->Podzemi), static_cast<QWidget*>(editor->gbKoefC),
                       static_cast<QWidget*>(editor->gbCelyUsek), static_cast<QWidget*>(page->gb0873),
                       static_cast<QWidget*>(page->Hpu), static_cast<QWidget*>(page->PocPodl)})
        EXPECT_FALSE(w->isVisible()) << qPrintable(w->objectName());
    // The compartment's room list and the routes' limited-mobility persons go with them.
    QWidget* rooms = editor->Control(u"pnMistnostiU"_s);
    ASSERT_TRUE(rooms);
    EXPECT_FALSE(rooms->isVisible());
    QLabel* omezene = editor->CestyPage()->PocOsobOmPoh->Label();
    EXPECT_EQ(omezene->text(), u"Osoby s omezenou sch. pohybu:"_s);
    EXPECT_TRUE(omezene->isHidden());
    EXPECT_TRUE(editor->Prd->isVisible());
    EXPECT_TRUE(editor->Srd->isVisible());

    // Typing the built-up area also gives the building its area.
    Type(editor->Srd, u"120"_s);
    EXPECT_DOUBLE_EQ(window->findChild<TEditN*>(u"ZastPlochaStavby"_s)->GetFloat(), 120);

    typ->setCurrentIndex(0);
    editor->UpdatePage(0);
    EXPECT_FALSE(editor->ZjednodusenyVypocet->isChecked());
    EXPECT_TRUE(editor->pcUseky->isTabVisible(cesty));
    EXPECT_TRUE(editor->Podzemi->isVisible());
    EXPECT_TRUE(rooms->isVisible());
    EXPECT_FALSE(omezene->isHidden());
    EXPECT_FALSE(editor->Prd->isVisible());
    EXPECT_TRUE(editor->OB2->isEnabled());

    // The garage question belongs to the family house.
    Click(page->RodDum);
    EXPECT_TRUE(editor->GarazRD->isVisible());
    Click(page->Vyrobni);
    EXPECT_FALSE(editor->GarazRD->isVisible());
}

TEST_F(Vypocet02Test, CoefficientCFromTheTableAndByHand)
{
    // The rapid sprinkler row: tu is required, and its box leaves the binding.
    Usek()->WriteInteger(u"Cx"_s, 3);
    editor->PoDialoguC(u"c3 - sprinklerové rychlé SHZ"_s);
    EXPECT_TRUE(editor->CzTab->isChecked());
    EXPECT_TRUE(editor->CzTab->isEnabled());
    EXPECT_TRUE(editor->Cu->ReadOnly());
    EXPECT_TRUE(editor->PocitatTu->isChecked());
    EXPECT_FALSE(editor->PocitatTu->isEnabled());
    EXPECT_EQ(ControlTag(editor->PocitatTu), -1);
    EXPECT_TRUE(editor->Cu->Hint().startsWith(u"c3 - sprinklerové rychlé SHZ"_s));
    Data().DeleteValue(Usek()->Section(), u"PocitatTu"_s, true);
    Store();
    EXPECT_EQ(Stored(u"PocitatTu"_s), u"<none>"_s) << "not stored while forced";

    // The fire-alarm row c1 does not apply to the fire risk.
    Usek()->WriteInteger(u"Cx"_s, 0);
    editor->Criziko->setChecked(true);
    editor->PoDialoguC(u"c1"_s);
    EXPECT_FALSE(editor->Criziko->isChecked());
    EXPECT_FALSE(editor->Criziko->isEnabled());
    EXPECT_TRUE(editor->PocitatTu->isEnabled());

    // Off by the user: c by hand again, 1, and the table only through the dialog.
    Click(editor->CzTab);
    EXPECT_EQ(Stored(u"Cx"_s), u"-1"_s);
    EXPECT_DOUBLE_EQ(editor->Cu->GetFloat(), 1);
    EXPECT_FALSE(editor->CzTab->isEnabled());
    EXPECT_FALSE(editor->Cu->ReadOnly());
    EXPECT_TRUE(editor->Criziko->isEnabled());
    Type(editor->Cu, u"0,6"_s);
    EXPECT_TRUE(editor->Cu->Hint().startsWith(u"Zadaná hodnota c"_s));
    Store();
    EXPECT_TRUE(Stored(u"Hint Cu"_s).startsWith(u"Zadaná hodnota c"_s)) << "how c was obtained travels with it";

    // The calculation's c is shown without counting as the user's.
    window->wZmena(false);
    const QString guid = window->Useky()->AktUsek()->ReadGUID();
    editor->SetC(0.45, guid);
    EXPECT_EQ(editor->Cu->Text(), u"0,45"_s);
    EXPECT_TRUE(editor->Cu->Hint().startsWith(u"Zadaná hodnota c"_s));
    EXPECT_FALSE(window->Modified());
    // From the calculation's worker the value reaches the field on the window's thread.
    std::thread worker([this, guid] { editor->SetC(0.35, guid); });
    worker.join();
    EXPECT_EQ(editor->Cu->Text(), u"0,45"_s);
    QTRY_COMPARE(editor->Cu->Text(), u"0,35"_s);
    // Another compartment's c, calculated with the rest, leaves the shown one's alone.
    editor->SetC(0.8, u"{00000000-0000-0000-0000-000000000000}"_s);
    EXPECT_EQ(editor->Cu->Text(), u"0,35"_s);
}

TEST_F(Vypocet02Test, CompartmentWideValuesAreTypedOnlyWithTheirCheck)
{
    struct Case
    {
        QCheckBox* check;
        TEditN* number;
        bool enabledWhenChecked;
    };
    const Case cases[] = {{editor->zSMu, editor->SMu, false}, {editor->zAu, editor->Au, true},
                          {editor->zBu, editor->Bu, true},    {editor->zPu, editor->Pu, true},
                          {editor->zHsu, editor->Hsu, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.check->objectName()));
        for (int i = 0; i < 2; ++i) {
            Click(c.check);
            EXPECT_EQ(c.number->isEnabled(), c.check->isChecked() == c.enabledWhenChecked);
        }
    }
    // zHsu reaches the compartment at once, before it is stored.
    Click(editor->zHsu);
    EXPECT_EQ(Stored(u"zHsu"_s), u"1"_s);
    Type(editor->Hsu, u"2,8"_s);
    EXPECT_EQ(Stored(u"Hsu"_s), u"2,8"_s);
}

} // namespace
