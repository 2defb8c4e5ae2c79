#include "workspace/ui/EditorFixture.h"
#include "workspace/ui/EditorKeys.h"

#include "core/datafile/DataFile.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/EditN.h"
#include "workspace/ui/editor/Mistnost04Vstupy.h"
#include "workspace/ui/editor/MistnostPanel.h"
#include "workspace/ui/editor/Riziko04.h"
#include "workspace/ui/editor/EditorControls.h"
#include "workspace/ui/editor/Vypocet04.h"
#include "model/csn0804/Mistnost04.h"

#include <QAction>
#include <QButtonGroup>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QMap>
#include <QRadioButton>
#include <QSet>

#include <set>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The keys of the document's sections of one kind that are values, not type lines or results.
QSet<QString> DocumentKeys(tDataFile& data, const QString& kind)
{
    QSet<QString> keys;
    for (qsizetype i = 0; i < data.Count(); ++i) {
        if (!data.SectionName(i).startsWith(u'\\' + kind + u'\\'))
            continue;
        const DataSection& section = data.Section(i);
        for (qsizetype j = 0; j < section.Count(); ++j) {
            const QString key = section.Names(j);
            if (!key.isEmpty() && !key.endsWith(u".type"_s) && !key.startsWith(u'<') && !key.startsWith(u'*'))
                keys.insert(key.toLower());
        }
    }
    return keys;
}

// Named widgets inside a container, by their key.
QSet<QString> ControlNames(QWidget* container)
{
    QSet<QString> names;
    for (QWidget* w : container->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
            names.insert(w->objectName().toLower());
    return names;
}

QSet<QString> Lower(std::initializer_list<const char16_t*> keys)
{
    QSet<QString> s;
    for (const char16_t* k : keys)
        s.insert(QString::fromUtf16(k).toLower());
    return s;
}

// Keys of a room that no control of the room panel carries: the object's own, the ones the editor
// writes from its dialogs and commands, and the ČSN 73 0802 room inputs, which the window of that
// family carries.
const QSet<QString> kRoomNotControls = Lower({u"Name", u"Norma", u"GUID", u"Otvory", u"Osoby", u"PnAn",
                                              u"TabulkaPnAn", u"Schodiste", u"MSZ", u"K_", u"Vp", u"Zástupce",
                                              u"SoucinitelOvM", u"DodatkoveAsM", u"Kp1M"});
// Keys of a compartment outside this family's fire-risk inputs: the object's own, the coefficient
// dialogs' choices, the common fire-risk page's building data, the other pages' inputs and the
// results the calculation reads back.
const QSet<QString> kUsekNotControls =
    Lower({u"Name", u"Norma", u"GUID", u"Budova", u"Místnosti", u"PocetMistnosti", u"Cu", u"Cx", u"dC1x", u"dC2x",
           u"dC3x", u"Dc2x", u"DC2xx", u"Dc2xx", u"c2t", u"cbSamHasZar", u"cbSamOdv", u"Hpu", u"Hu", u"MaterialU",
           u"NadPodlU", u"UzPodlU", u"Vyrobni", u"Nevyrobni", u"RodDum", u"CerpStanice", u"Technologie",
           u"ShromazdovaciProstor", u"ZdravotnickaZarizeni", u"Podzemi", u"Skupina34", u"EPSano", u"TauESproOdstup",
           u"_TauEproOdstup", u"Q45vyp", u"Vp", u"PlochaM", u"PocetOsob", u"Obvod", u"P1M", u"MSZ", u"Kp1M"});

class Vypocet04Test : public test::EditorFixture
{
};

// Every key the example documents hold has its control (or is one the editor writes itself), and
// every key the controls store is a key of the schema: a misspelt name on either side fails.
TEST_F(Vypocet04Test, EveryKeyOfTheFamilyHasItsControl)
{
    for (const QString& example : {u"dilna"_s, u"garaze"_s, u"sklad"_s}) {
        SCOPED_TRACE(example.toStdString());
        Open(example);
        const QSet<QString> room = ControlNames(editor->sxMistnost);
        const QSet<QString> usekControls = ControlNames(editor->pnZadani);
        // The example as written, before the window adds what it keeps for itself.
        const std::unique_ptr<tDataFile> stored = tDataFile::CreateFromFile(test::ExampleDocument(example));
        QSet<QString> roomKeys = DocumentKeys(*stored, u"Místnost"_s);
        for (const QString& key : roomKeys)
            EXPECT_TRUE(room.contains(key) || kRoomNotControls.contains(key)) << "room key " << key.toStdString();
        QSet<QString> usekKeys = DocumentKeys(*stored, u"Úsek"_s);
        for (const QString& key : usekKeys)
            EXPECT_TRUE(usekControls.contains(key) || kUsekNotControls.contains(key))
                << "compartment key " << key.toStdString();
        EXPECT_EQ(test::KeysOutsideSchema(*editor, tRodinaKlicu::Csn0804).toStdString(), "")
            << "keys the editor's controls store";
    }
    // The keys the editor writes besides the controls meet the controls case-blind.
    EXPECT_TRUE(ControlNames(editor->sxMistnost).contains(u"kp1m"_s));
    EXPECT_TRUE(ControlNames(editor->pnZadani).contains(u"taue45"_s));
    // The keys of the escape-route and extinguisher pages are their controls.
    for (const char16_t* key : {u"typ34", u"typcastecne", u"pocitatphp", u"plochanaos", u"zrychleni",
                                u"delkacesty", u"sirkacesty"})
        EXPECT_TRUE(ControlNames(editor->pnZadani).contains(QString::fromUtf16(key)))
            << QString::fromUtf16(key).toStdString();
}

using test::StoredValue;

// Each example opened in the editor: every control shows the value the document holds, so
// storing the controls again gives the document's values back.
TEST_F(Vypocet04Test, ExamplesShowTheirValuesInTheControls)
{
    for (const QString& example : {u"dilna"_s, u"garaze"_s, u"sklad"_s}) {
        SCOPED_TRACE(example.toStdString());
        Open(example);
        tDataFile& data = window->Data();
        struct Part
        {
            QWidget* controls;
            tPol* object;
        };
        for (const Part& part : {Part{editor->sxMistnost, room}, Part{static_cast<T_Vypocet04*>(editor)->Riziko(), usek}}) {
            const QString section = part.object->Section();
            window->EditOff();
            WorkControls(data, false, part.controls, section);
            const QString copy = u"\\Kopie\\"_s + example + u"\\"_s;
            WorkControls(data, true, part.controls, copy);
            window->EditOn();
            const QSet<QString> names = ControlNames(part.controls);
            const DataSection& stored = data.FindSection(section);
            for (qsizetype i = 0; i < stored.Count(); ++i) {
                const QString key = stored.Names(i);
                // Keys of other controls, and controls that are not stored (a default kp1).
                if (key.endsWith(u".type"_s) || !names.contains(key.toLower()) ||
                    data.FindSection(copy).IndexOfName(key) < 0)
                    continue;
                EXPECT_EQ(StoredValue(data, copy, key), StoredValue(data, section, key)) << key.toStdString();
            }
        }
    }
}

// Sets every bound control inside the container to a value of its own, away from its default.
void SetDistinctValues(QWidget* container)
{
    int n = 0;
    for (QWidget* w : container->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"_s))
            continue;
        ++n;
        if (auto* e = qobject_cast<TEditN*>(w)) {
            const double lo = e->CheckMinimum(), hi = e->CheckMaximum();
            const bool range = hi > lo;
            if (e->EditType() == etInteger)
                e->SetInteger(range ? static_cast<int>((lo + hi) / 2) : static_cast<int>(lo) + 3 + n % 5);
            else if (e->EditType() == etFloat)
                e->SetFloat(range ? lo + (hi - lo) * 0.37 : lo + 3.25 + n % 7);
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setChecked(!c->isChecked());
        } else if (auto* r = qobject_cast<QRadioButton*>(w); r && !r->isChecked() && !r->group()) {
            r->setChecked(true);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setCurrentIndex(combo->count() - 1);
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (auto* g = box->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly))
                g->buttons().last()->setChecked(true);
        }
    }
}

// The values of the bound controls by name.
QMap<QString, QString> Values(QWidget* container)
{
    QMap<QString, QString> v;
    for (QWidget* w : container->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(u"qt_"_s) || ControlTag(w) < 0)
            continue;
        if (auto* e = qobject_cast<TEditN*>(w))
            v[name] = e->Text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
            v[name] = b->isChecked() ? u"1"_s : u"0"_s;
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            v[name] = QString::number(combo->currentIndex());
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            if (auto* g = box->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly))
                v[name] = QString::number(g->checkedId());
    }
    return v;
}

TEST_F(Vypocet04Test, ValuesGoIntoTheSectionAndComeBack)
{
    Open(u"garaze"_s);
    auto* e = static_cast<T_Vypocet04*>(editor);
    tMistnostPanel* panel = editor->MistnostPanel();
    tDataFile& data = window->Data();

    // The room: every input of the panel and of the family's room inputs.
    QTest::mouseClick(e->MistnostVstupy()->Kp1Default, Qt::LeftButton, {}, QPoint(5, 5));
    window->EditOff();
    SetDistinctValues(panel);
    e->MistnostVstupy()->Kp1Default->setChecked(false);
    panel->PodlUsekM->SetInteger(2); // an opening in the floor needs an upper storey
    panel->OtvorM->SetFloat(1.25);
    const QMap<QString, QString> room = Values(panel);
    const QString section = u"\\Místnost\\zkouska\\"_s;
    panel->Work(data, section, true);
    panel->MakeNew(data);
    EXPECT_NE(Values(panel), room) << "the defaults differ from the values set";
    panel->Work(data, section, false);
    const QMap<QString, QString> back = Values(panel);
    for (auto it = room.begin(); it != room.end(); ++it)
        EXPECT_EQ(back.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(data.ReadFloat(section, u"Kp1M"_s, 0), e->MistnostVstupy()->KP1M->GetFloat());

    // The compartment's fire-risk inputs of the family.
    QWidget* riziko = e->Riziko();
    SetDistinctValues(riziko);
    const QMap<QString, QString> usekValues = Values(riziko);
    const QString usekSection = u"\\Úsek\\zkouska\\"_s;
    WorkControls(data, true, riziko, usekSection);
    WorkControlsEx(data, dwImplic, riziko, usekSection);
    EXPECT_NE(Values(riziko), usekValues);
    WorkControls(data, false, riziko, usekSection);
    const QMap<QString, QString> usekBack = Values(riziko);
    for (auto it = usekValues.begin(); it != usekValues.end(); ++it)
        EXPECT_EQ(usekBack.value(it.key()), it.value()) << it.key().toStdString();
    window->EditOn();
}

TEST_F(Vypocet04Test, TheStandardChoosesThePanels)
{
    Open(u"garaze"_s);
    auto* e = static_cast<T_Vypocet04*>(editor);
    tRiziko04* r = e->Riziko();
    tMistnost04Vstupy* m = e->MistnostVstupy();
    struct Case
    {
        int code;
        bool garaze, sklad, p1p2;
    };
    // Shown or hidden by the standard itself. 45 before 4: the warehouse's hidden inputs come back for the next production compartment.
    for (const Case& c : {Case{45, false, true, false}, Case{4, true, false, true}, Case{42, false, false, true},
                          Case{344, true, false, true}, Case{45, false, true, false}, Case{42, false, false, true}}) {
        SCOPED_TRACE(c.code);
        editor->wNorma(c.code);
        EXPECT_EQ(!r->Garaze->isHidden(), c.garaze);
        EXPECT_EQ(!r->pnGaraze->isHidden(), c.garaze);
        EXPECT_EQ(!r->pn45Sklad->isHidden(), c.sklad);
        EXPECT_EQ(!r->pn45Latky->isHidden(), c.sklad);
        EXPECT_EQ(!r->K7_snizit_dle_6_3->isHidden(), c.sklad);
        EXPECT_EQ(r->K7->isEnabled(), !c.sklad);
        EXPECT_EQ(r->K7->ReadOnly(), c.sklad);
        EXPECT_EQ(!m->P1M->isHidden(), c.p1p2);
        EXPECT_EQ(!m->P2M->isHidden(), c.p1p2);
        EXPECT_EQ(!m->lbPoznamka45->isHidden(), !c.p1p2);
    }
}

TEST_F(Vypocet04Test, GarageTypeShowsItsOptions)
{
    Open(u"garaze"_s);
    tRiziko04* r = static_cast<T_Vypocet04*>(editor)->Riziko();
    editor->wNorma(4);
    if (!r->Garaze->isChecked())
        r->Garaze->click();
    struct Case
    {
        int typ;
        bool zakladac;
        int typZakladace;
        bool umisteni, oddeleni, zakladacShown, pnZakladac, druh;
    };
    for (const Case& c : {Case{0, true, 1, false, false, false, false, false},
                          Case{1, true, 1, true, false, true, false, false},
                          Case{2, false, 1, true, true, true, false, false},
                          Case{2, true, 0, true, true, true, true, false},
                          Case{2, true, 1, true, true, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.typ << c.zakladac << c.typZakladace);
        r->Zakladac->setChecked(c.zakladac);
        GroupOf(r->TypZakladace)->button(c.typZakladace)->click();
        GroupOf(r->TypGarazi)->button(c.typ)->click();
        EXPECT_EQ(r->VolneStojici->isVisibleTo(r), c.umisteni);
        EXPECT_EQ(r->Vestavena->isVisibleTo(r), c.umisteni);
        EXPECT_EQ(r->Oddeleni->isVisibleTo(r), c.oddeleni);
        EXPECT_EQ(r->Zakladac->isVisibleTo(r), c.zakladacShown);
        EXPECT_EQ(r->pnZakladac->isVisibleTo(r), c.pnZakladac);
        EXPECT_EQ(r->ZaklSamocinny->isVisibleTo(r), c.druh);
    }
    // The panel follows the garage check.
    r->Garaze->setChecked(false);
    r->Garaze->click();
    EXPECT_TRUE(r->pnGaraze->isEnabled());
    r->Garaze->click();
    EXPECT_FALSE(r->pnGaraze->isEnabled());
}

TEST_F(Vypocet04Test, CompartmentInputRules)
{
    Open(u"dilna"_s);
    tRiziko04* r = static_cast<T_Vypocet04*>(editor)->Riziko();

    // Only "typ 7" allows the explosion check; another type disables it and keeps its state.
    r->SkupinaPV->setCurrentIndex(6);
    emit r->SkupinaPV->activated(6);
    ASSERT_TRUE(r->VznikVybuchu->isEnabled());
    r->VznikVybuchu->setChecked(true);
    r->SkupinaPV->setCurrentIndex(2);
    emit r->SkupinaPV->activated(2);
    EXPECT_FALSE(r->VznikVybuchu->isEnabled());
    EXPECT_TRUE(r->VznikVybuchu->isChecked());
    // Nothing chosen becomes "typ 1" on a page update.
    r->SkupinaPV->setCurrentIndex(-1);
    editor->UpdatePage(-1);
    EXPECT_EQ(r->SkupinaPV->currentText(), u"typ 1"_s);

    // A free store has no escape routes.
    const int cesty = editor->pcUseky->indexOf(editor->tsCesty);
    r->VolnySklad->click();
    EXPECT_EQ(r->VolnySklad->isChecked(), !editor->pcUseky->isTabVisible(cesty));

    // c from the table is not typed over.
    r->CzTab->setChecked(false);
    r->CzTab->click();
    EXPECT_TRUE(r->C->ReadOnly());
    r->CzTab->click();
    EXPECT_FALSE(r->C->ReadOnly());

    // The warehouse's given τe needs q and the area.
    r->Tau45->click();
    EXPECT_FALSE(r->Q45->isEnabled());
    EXPECT_FALSE(r->PlochaPU45->isEnabled());
    r->taue45->click();
    EXPECT_TRUE(r->Q45->isEnabled());

    // The room height for the whole compartment: 2,5 for a zero, stored at once.
    r->Hsu->SetFloat(0);
    r->zHsu->setChecked(false);
    r->zHsu->click();
    EXPECT_TRUE(r->Hsu->isEnabled());
    EXPECT_DOUBLE_EQ(r->Hsu->GetFloat(), 2.5);
    EXPECT_TRUE(window->Data().ReadBool(usek->Section(), u"zHsu"_s, false));
    EXPECT_TRUE(window->Modified());
}

TEST_F(Vypocet04Test, KpDefaultsAndTypedValues)
{
    Open(u"dilna"_s);
    tMistnost04Vstupy* m = static_cast<T_Vypocet04*>(editor)->MistnostVstupy();
    tDataFile& data = window->Data();
    const QString section = room->Section();
    data.DeleteValue(section, u"Kp1M"_s, true);
    data.WriteBool(section, u"Kp1Default"_s, true);
    LoadRoom();
    EXPECT_DOUBLE_EQ(m->KP1M->GetFloat(), 0.9) << "the default of solid substances";
    EXPECT_LT(ControlTag(m->KP1M), 0) << "a default is not stored";

    // Unchecking for a room that never had kp1 typed shows 1.
    m->Kp1Default->click();
    EXPECT_DOUBLE_EQ(m->KP1M->GetFloat(), 1);
    // Back to the default: liquids take 1, solids 0,9.
    m->Kp1Default->click();
    m->Kapalne->click();
    EXPECT_DOUBLE_EQ(m->KP1M->GetFloat(), 1);
    m->Pevne->click();
    EXPECT_DOUBLE_EQ(m->KP1M->GetFloat(), 0.9);

    // A typed kp1 is the room's and the default goes off.
    m->KP1M->Edit()->setFocus();
    m->KP1M->Edit()->selectAll();
    QTest::keyClicks(m->KP1M->Edit(), u"0,7"_s);
    EXPECT_FALSE(m->Kp1Default->isChecked());
    EXPECT_DOUBLE_EQ(data.ReadFloat(section, u"Kp1M"_s, 0), 0.7);
    EXPECT_GE(ControlTag(m->KP1M), 0);
    EXPECT_TRUE(window->Modified());

    // Loading a room never changes its stored kp2, whatever its substance.
    data.WriteBool(section, u"Kp2Default"_s, false);
    data.WriteFloat(section, u"Kp2M"_s, 0.6);
    data.WriteBool(section, u"Pevne"_s, false);
    data.WriteBool(section, u"Kapalne"_s, true);
    LoadRoom();
    EXPECT_DOUBLE_EQ(m->KP2M->GetFloat(), 0.6);
    // A room given by its contents has no substance of its own.
    EXPECT_TRUE(m->pnLatky->isEnabled());
    data.WriteString(section, u"PnAn"_s, wsCommaSep, u"obsah"_s);
    LoadRoom();
    EXPECT_FALSE(m->pnLatky->isEnabled());
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// The room's load from its contents replaces the table's choice, hands an and Vp to the room
// and takes the substance panel away; a cancelled dialog changes nothing.
TEST_F(Vypocet04Test, LoadFromContentsReplacesTheTableChoice)
{
    Open(u"dilna"_s);
    tMistnostPanel* panel = editor->MistnostPanel();
    tMistnost04Vstupy* m = static_cast<T_Vypocet04*>(editor)->MistnostVstupy();
    tDataFile& data = window->Data();
    const QString section = room->Section();
    data.WriteString(section, u"TabulkaPnAn"_s, wsString, u"radek"_s);
    LoadRoom();
    ASSERT_TRUE(m->pnLatky->isEnabled());

    bool ok = false;
    panel->fObsahDialog = [&](const QString& s, double& pn, double& vp, double& an) {
        EXPECT_EQ(s, section);
        pn = 42.5;
        vp = 0.8;
        an = 1.1;
        if (ok)
            data.WriteString(s, u"PnAn"_s, wsCommaSep, u"obsah"_s);
        return ok;
    };
    const QString pnBefore = panel->PNM->Text();
    panel->ObsahemMistnosti();
    EXPECT_EQ(panel->PNM->Text(), pnBefore);
    EXPECT_TRUE(panel->ZadanoTabulkou());

    ok = true;
    panel->ObsahemMistnosti();
    EXPECT_DOUBLE_EQ(panel->PNM->GetFloat(), 42.5);
    EXPECT_FALSE(panel->ZadanoTabulkou());
    EXPECT_TRUE(panel->ZadanoObsahem());
    EXPECT_DOUBLE_EQ(data.ReadFloat(section, u"K_"_s, 0), 1.1);
    EXPECT_DOUBLE_EQ(data.ReadFloat(section, u"Vp"_s, 0), 0.8);
    EXPECT_FALSE(m->pnLatky->isEnabled());
    EXPECT_TRUE(window->Modified());
}

// The fire-risk page's inherited controls as ČSN 73 0804 words them; the other family keeps the
// common words.
TEST_F(Vypocet04Test, FireRiskPageReadsAsTheStandardWordsIt)
{
    Open(u"kancelare"_s, 2);
    T_Vypocet* e02 = editor;
    T_Vypocet* e04 = window->AktVypocet(4);
    ASSERT_TRUE(e04);
    auto caption = [](T_Vypocet* e, const QString& name) {
        if (auto* n = e->ControlAs<TEditN>(name))
            return n->Label()->text();
        auto* b = e->ControlAs<QAbstractButton>(name);
        return b ? b->text() : u"<none>"_s;
    };
    struct Case
    {
        const char16_t* name;
        const char16_t* text04;
        const char16_t* text02;
    };
    // clang-format off
    for (const Case& c : {Case{u"UzPodlU",     u"Počet užit. podl. v objektu :",  u"Počet užitných podlaží v budově :"},
                          Case{u"NadPodlU",    u"Poč.užit.nadz.pod.v objektu:",   u"Počet užit. nadzem. podlaží v budově :"},
                          Case{u"Hu",          u"Výška obj. h [m]:",              u"Výška budovy h [m]"},
                          Case{u"PocPodl",     u"Poč.pod.úseku z:",               u"Počet podlaží úseku z:"},
                          Case{u"Hpu",         u"Výšk.pol. hp[m]:",               u"Výšková poloha hp[m]:"},
                          Case{u"CRozmery",    u" &použít koeficient c",          u"zvětšit (7.3.4)"},
                          Case{u"Technologie", u"otevřené technol. zařízení",     u"otevřené technol.\nzařízení"},
                          Case{u"RodDum",      u"rod. dům",                       u"rodinný dům"},
                          Case{u"CerpStanice", u"čerp. stan.",                    u"čerpací stanice"}}) {
        // clang-format on
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(caption(e04, name), QString::fromUtf16(c.text04)) << name.toStdString();
        EXPECT_EQ(caption(e02, name), QString::fromUtf16(c.text02)) << name.toStdString();
    }
    // The check's caption goes on below it.
    QStringList rest;
    for (const QLabel* l : e04->findChild<QWidget*>(u"pnCRozmery04"_s)->findChildren<QLabel*>())
        rest << l->text();
    EXPECT_EQ(rest, (QStringList{u"pro výpočet mez."_s, u"rozměrů PU"_s}));
    auto* hu = e04->ControlAs<TEditN>(u"Hu"_s);
    EXPECT_TRUE(hu->Hint().startsWith(u"Výška objektu pro výpočet EPS|Hodnota musí být"_s)) << hu->Hint().toStdString();
    // The standards each family's print objects are listed for.
    const std::set<int> normy04{4, 34, 45}, normy02{2, 33, 34, 35};
    for (int code = 0; code <= 47; ++code) {
        EXPECT_EQ(e04->MojeNormy.Contains(code), normy04.count(code) == 1) << code;
        EXPECT_EQ(e02->MojeNormy.Contains(code), normy02.count(code) == 1) << code;
    }
}

// "Místní soustředěné zatížení" of the room list: offered with the representative room's item,
// ticked by the room's local load; choosing it switches the load and clears the representative.
TEST_F(Vypocet04Test, RoomMenuSwitchesTheLocalConcentratedLoad)
{
    Open(u"dilna"_s);
    auto* e = static_cast<T_Vypocet04*>(editor);
    auto* menu = e->findChild<QMenu*>(u"mnMistnosti"_s);
    auto* pouzit = menu->findChild<QAction*>(u"mnPouzitProUsek"_s);
    ASSERT_TRUE(e->mnMSZ);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.indexOf(e->mnMSZ), actions.indexOf(pouzit) + 1) << "right below the representative room";
    EXPECT_EQ(e->mnMSZ->text(), u"Místní soustředěné zatížení"_s);
    EXPECT_FALSE(window->AktVypocet(2)->findChild<QAction*>(u"mnMSZ"_s)) << "a room of ČSN 73 0802 has none";

    // Opening the menu makes the list's room current.
    emit menu->aboutToShow();
    auto* m = dynamic_cast<tMistnost04*>(e->AktMistnost());
    ASSERT_TRUE(m);
    EXPECT_EQ(e->mnMSZ->isEnabled(), pouzit->isEnabled());
    EXPECT_FALSE(e->mnMSZ->isChecked());
    // The compartment's top candidate may stand for it.
    m->SetTopKandidat(true);
    emit menu->aboutToShow();
    ASSERT_TRUE(pouzit->isEnabled());
    EXPECT_TRUE(e->mnMSZ->isEnabled());

    m->wZastupce(true);
    e->mnMSZ->trigger();
    EXPECT_TRUE(m->MSZ());
    EXPECT_TRUE(window->Data().ReadBool(m->Section(), u"MSZ"_s, false));
    EXPECT_FALSE(m->tMistnost::JeZastupce()) << "the representative mark is cleared";
    EXPECT_TRUE(window->Modified());
    emit menu->aboutToShow();
    EXPECT_TRUE(e->mnMSZ->isChecked());

    m->SetTopKandidat(true);
    emit menu->aboutToShow();
    e->mnMSZ->trigger();
    EXPECT_FALSE(m->MSZ());
    EXPECT_FALSE(window->Data().ReadBool(m->Section(), u"MSZ"_s, true));
    emit menu->aboutToShow();
    EXPECT_FALSE(e->mnMSZ->isChecked());
}

} // namespace
} // namespace kx
