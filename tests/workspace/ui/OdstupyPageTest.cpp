/*
 * Drives the editor's page of distances through its controls and checks what it shows, what it
 * saves and what it calculates. A test first calls OpenPage, which loads an example document and
 * keeps its page, then NewDistanceVariant, which adds a variant of a given type with a distance
 * that becomes the current one; the inputs go to that distance. Two tests also save, read the raw
 * keys back from the file and recalculate it in a separate headless document, where Odstupy finds
 * the distances by section for comparison with the editor's text. Dialogs are answered by
 * callbacks set on the page or by a ModalDriver.
 */
#include "workspace/ui/OdstupyFixture.h"

#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/ui/ControlBinding.h"
#include "model/common/Mistnost.h"
#include "model/common/Odstup.h"
#include "model/common/Usek.h"
#include "model/document/Dokument.h"
#include "support/ui/ModalDriver.h"
#include "workspace/ui/dialogs/Koeficienty.h"
#include "workspace/ui/editor/ControlFactory.h"
#include "workspace/ui/editor/OdstupyPage.h"
#include "workspace/ui/editor/OdstupyRodiny.h"
#include "workspace/ui/editor/Vypocet02.h"
#include "workspace/ui/editor/Vypocet04.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <map>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// The distances of a headless document by their sections.
std::map<QString, tOdstup*> Odstupy(tDokument& doc)
{
    // The pointers stay owned by the document, so the map may be used only while doc is alive. Two
    // distances with the same section would leave just the later one.
    std::map<QString, tOdstup*> all;
    // Three levels are walked: sections, their variants, the distances of a variant. Objects of
    // another type and variants without an item list are passed over, so a document with no
    // distances gives an empty map.
    for (const tPolItem& u : doc.Useky().Items())
        if (auto* usek = dynamic_cast<tUsek*>(u.object))
            for (const tPolItem& v : usek->VOdstupu().Items())
                if (auto* var = dynamic_cast<tVarOdstupu*>(v.object); var && var->Polozky())
                    for (const tPolItem& o : var->Polozky()->Items())
                        if (auto* odstup = dynamic_cast<tOdstup*>(o.object))
                            all[odstup->Section()] = odstup;
    return all;
}

// Adds the page of distances to the variant helpers. In the editor, list 6 holds the variants and
// list 7 the distances of the current variant.
class OdstupyPageTest : public test::VariantFixture
{
protected:
    void OpenPage(const QString& example, int family)
    {
        // Open has to come first because the page is taken from the editor it sets up. The page is
        // then brought to the front, since the tests check visibility and send real mouse and key
        // events.
        Open(example, family);
        page = editor->OdstupyPage();
        ASSERT_TRUE(page);
        ShowPage(editor->tsOdstupy);
    }
    // A variant of the type with its first distance, as the new-variant path makes them.
    void NewDistanceVariant(const QString& name, int type)
    {
        // The order counts: NastavTyp acts on the variant just made current, and the distance is
        // added after that, so it is created in a variant that already has its type.
        NewVariant(6, name);
        page->NastavTyp(type);
        editor->NewItem(7);
        QApplication::processEvents();
    }
    TEditN* Edit(const QString& name) const
    {
        auto* e = editor->ControlAs<TEditN>(name);
        EXPECT_TRUE(e) << qPrintable(name);
        return e;
    }
    // The sub-pages that belong to the distance now.
    QStringList BoundSubPages() const
    {
        // A sub-page counts as bound when its control tag is 0 or more; a negative tag marks one
        // that does not take part. The names come in tab order, so a test comparing with a list of
        // one name also proves that no other page is bound.
        QStringList bound;
        for (int i = 0; i < page->pcOdstupy->count(); ++i)
            if (ControlTag(page->pcOdstupy->widget(i)) >= 0)
                bound.append(page->pcOdstupy->widget(i)->objectName());
        return bound;
    }

    // Borrowed from the editor and null until OpenPage has run.
    tOdstupyPage* page = nullptr;
};

TEST_F(OdstupyPageTest, TheVariantsTypeChoosesTheOnlySubPageOfTheDistance)
{
    OpenPage(u"kancelare"_s, 2);
    // The example's variant is of the kind d+.
    ASSERT_EQ(editor->ListBoxOf(6)->count(), 1);
    EXPECT_EQ(page->OdstupPro->currentIndex(), opDPlus);
    EXPECT_EQ(page->OdstupPro->currentText(), u"vzdálenost d+"_s);
    EXPECT_EQ(page->pcOdstupy->currentWidget(), page->tsDplus);
    EXPECT_EQ(BoundSubPages(), QStringList{u"tsDplus"_s});
    // The user has no tab to switch kinds with; the variant's type is the one way to another
    // sub-page.
    EXPECT_FALSE(page->pcOdstupy->tabBar()->isVisible());
    // These two values come from the example document, so they show that the inputs were loaded
    // and not just that the right page is up.
    EXPECT_EQ(page->VyskaHU->GetFloat(), 2.2);
    EXPECT_EQ(page->DelkaHU->GetFloat(), 1.8);

    // A new variant takes the other kind; going back to the first shows its kind again.
    NewDistanceVariant(u"Střecha"_s, opStresniPlast);
    EXPECT_EQ(BoundSubPages(), QStringList{u"tsStrecha"_s});
    // The new variant was added after the example's, so row 0 is the d+ variant again.
    editor->ListBoxOf(6)->setCurrentRow(0);
    QApplication::processEvents();
    EXPECT_EQ(page->pcOdstupy->currentWidget(), page->tsDplus);
    EXPECT_EQ(BoundSubPages(), QStringList{u"tsDplus"_s});
    // The same control had to be filled again from the first variant's distance after another kind
    // was current.
    EXPECT_EQ(page->VyskaHU->GetFloat(), 2.2);
}

// Each kind entered through the controls: the saved document holds the inputs of its sub-page
// and none of the others, and the headless calculation of the saved file gives the result the
// editor showed.
TEST_F(OdstupyPageTest, DistancesEnteredThroughTheControlsCalculateAsTheSavedFile)
{
    OpenPage(u"kancelare"_s, 2);
    tOdstupy02* rodina = dynamic_cast<T_Vypocet02*>(editor)->Odstupy();
    ASSERT_TRUE(rodina);
    // One user action. The name is the control's object name, and the text uses the decimal comma,
    // as typed by hand.
    struct Input
    {
        const char16_t* name;
        const char16_t* text; // empty: a click of the check
    };
    // One kind of distance: what is entered, which keys must then be in the file with exactly
    // which text, and which keys must be missing. The inputs are applied in the order listed, so
    // PvypC is clicked before Pvyp is typed; the click unticks it, which is why it is expected as
    // 0.
    struct Case
    {
        const char16_t* variant;
        int type;
        std::vector<Input> inputs;
        // May name more than was typed. For the heat-flux kind, _ZcelaOPlocha is 3 because the
        // page multiplies 2 × 1,5, and Icastecny, Istrecha, emisivita and PoklesTepHustoty are
        // saved with their usual values.
        std::vector<std::pair<const char16_t*, const char16_t*>> stored;
        // Keys belonging to other kinds; finding one would mean that a sub-page not in use was
        // written too.
        std::vector<const char16_t*> absent;
    };
    // clang-format off
    const Case cases[] = {
        {u"Fasáda", opStavebniObjekt,
         {{u"PvypC", u""}, {u"Pvyp", u"10"}, {u"DelkaOSteny", u"4,5"}, {u"VyskaOSteny", u"3"},
          {u"ZcelaOPlocha", u"12"}, {u"CastOPlocha", u"1,5"}},
         {{u"PvypC", u"0"}, {u"Pvyp", u"10"}, {u"DelkaOSteny", u"4,5"}, {u"VyskaOSteny", u"3"},
          {u"ZcelaOPlocha", u"12"}, {u"CastOPlocha", u"1,5"}, {u"zProcentaPo", u"0"}},
         {u"Pad", u"VyskaHU", u"SAs", u"_ZcelaOPlocha", u"Izcela"}},
        {u"Střešní plášť", opStresniPlast,
         {{u"SAs", u"50"}, {u"DelkaPrStrechy", u"12"}, {u"VyskaPrStrechy", u"4"}},
         {{u"SAs", u"50"}, {u"DelkaPrStrechy", u"12"}, {u"VyskaPrStrechy", u"4"}},
         {u"ZcelaOPlocha", u"Pad", u"Pvyp", u"PvypC", u"VyskaHU"}},
        {u"Pád", opPad,
         {{u"Pad", u"12"}},
         {{u"Pad", u"12"}},
         {u"ZcelaOPlocha", u"DelkaOSteny", u"SAs", u"VyskaHU", u"DelkaHU", u"_ZcelaOPlocha", u"Pvyp", u"emisivita"}},
        {u"Okno d+", opDPlus,
         {{u"VyskaHU", u"2"}, {u"DelkaHU", u"3"}},
         {{u"VyskaHU", u"2"}, {u"DelkaHU", u"3"}},
         {u"Pad", u"ZcelaOPlocha", u"SAs"}},
        {u"Hustota toku", opHustotaToku,
         {{u"_PvypC", u""}, {u"_Pvyp", u"60"}, {u"_DelkaOtvoru", u"2"}, {u"_VyskaOtvoru", u"1,5"},
          {u"_CastOPlocha", u"1"}},
         {{u"_PvypC", u"0"}, {u"_Pvyp", u"60"}, {u"_DelkaOtvoru", u"2"}, {u"_VyskaOtvoru", u"1,5"},
          {u"_ZcelaOPlocha", u"3"}, {u"_CastOPlocha", u"1"}, {u"Icastecny", u"60"}, {u"Istrecha", u"87"},
          {u"emisivita", u"1"}, {u"PoklesTepHustoty", u"18,5"}, {u"procentoPOP", u"100"}, {u"zadanoIzcela", u"0"}},
         {u"Pad", u"ZcelaOPlocha", u"PvypC", u"VyskaHU"}},
    };
    // clang-format on
    std::map<QString, QString> shown; // distance section -> the editor's result
    // Variant name to the section of its distance, kept so that the checks after saving can find
    // the right part of the file.
    std::map<QString, QString> sections;
    for (const Case& c : cases) {
        const QString variant = QString::fromUtf16(c.variant);
        SCOPED_TRACE(qPrintable(variant));
        // All the variants go into the same document, so the one save below also shows that
        // entering a later kind leaves the earlier ones as they were.
        NewDistanceVariant(variant, c.type);
        for (const Input& in : c.inputs) {
            const QString name = QString::fromUtf16(in.name);
            QWidget* w = editor->Control(name);
            ASSERT_TRUE(w) << qPrintable(name);
            // A widget is visible only if its parents are as well, so an input lying on a sub-page
            // that is not shown stops the test here, before events are sent to it.
            ASSERT_TRUE(w->isVisible()) << "a user reaches " << qPrintable(name);
            // The casts rely on the table: an entry with empty text must name a button, and one
            // with text must name a TEditN.
            if (QString::fromUtf16(in.text).isEmpty())
                Click(static_cast<QAbstractButton*>(w));
            else
                Type(static_cast<TEditN*>(w), QString::fromUtf16(in.text));
        }
        // The result is read from the panel below, so the calculation has to run first, while this
        // distance is still current.
        editor->VypocetOdstupu();
        tPol* odstup = Current(7);
        ASSERT_TRUE(odstup);
        shown[odstup->Section()] = Result(u"pnVysledekOdstupu"_s);
        sections[variant] = odstup->Section();
        EXPECT_FALSE(shown[odstup->Section()].isEmpty());
    }
    EXPECT_TRUE(window->Modified());
    // Everything below works from the file, so the save has to come before it.
    window->Save(false);

    const auto saved = tDataFile::CreateFromFile(file);
    for (const Case& c : cases) {
        const QString variant = QString::fromUtf16(c.variant);
        SCOPED_TRACE(qPrintable(variant));
        const QString& section = sections[variant];
        for (const auto& [key, value] : c.stored)
            EXPECT_EQ(saved->ReadString(section, QString::fromUtf16(key), u"<none>"_s), QString::fromUtf16(value))
                << qPrintable(QString::fromUtf16(key));
        for (const char16_t* key : c.absent)
            EXPECT_EQ(saved->ReadString(section, QString::fromUtf16(key), u"<none>"_s), u"<none>"_s)
                << qPrintable(QString::fromUtf16(key));
    }

    // A fresh document read from the file knows nothing of the editor's state, so an input that
    // was shown but not saved would give a different result here. It has to be recalculated before
    // the results are read.
    auto doc = tDokument::Open(file);
    doc->Prepocitej();
    const std::map<QString, tOdstup*> headless = Odstupy(*doc);
    for (const auto& [section, text] : shown) {
        // Checked first because at() throws for a section that is not in the map.
        ASSERT_TRUE(headless.count(section)) << qPrintable(section);
        EXPECT_EQ(headless.at(section)->GetResult(), text) << qPrintable(section);
    }
    // The fall distance as the standard gives it: 0,36 × 12 m.
    EXPECT_TRUE(shown[sections[u"Pád"_s]].contains(u"d = 4,32"_s)) << qPrintable(shown[sections[u"Pád"_s]]);
}

TEST_F(OdstupyPageTest, RulesBetweenTheInputs)
{
    OpenPage(u"kancelare"_s, 2);
    NewDistanceVariant(u"Stěna"_s, opStavebniObjekt);

    // The open area as a percentage of the wall.
    Click(page->zProcentaPo);
    // With the percentage in use, the areas follow from it and cannot be typed; the percentage
    // field is the one left open.
    for (TEditN* e : {page->ZcelaOPlocha, page->CastOPlocha, page->POPStrPlaste})
        EXPECT_TRUE(e->ReadOnly()) << qPrintable(e->objectName());
    EXPECT_FALSE(page->ProcentaPo->ReadOnly());
    Type(page->CastOPlocha, u"4"_s); // read-only: nothing typed
    Type(page->DelkaOSteny, u"10"_s);
    Type(page->VyskaOSteny, u"3"_s);
    Type(page->ProcentaPo, u"50"_s);
    // The wall is 10 × 3 = 30 and 50 % of it is 15. The partly open area stays 0, which also shows
    // that the 4 typed above was not taken.
    EXPECT_EQ(page->ZcelaOPlocha->GetFloat(), 15);
    EXPECT_EQ(page->CastOPlocha->GetFloat(), 0);
    EXPECT_EQ(page->POPStrPlaste->GetFloat(), 0);
    // A second click unticks the check, and the fields swap back: areas open, percentage locked.
    Click(page->zProcentaPo);
    EXPECT_FALSE(page->ZcelaOPlocha->ReadOnly());
    EXPECT_TRUE(page->ProcentaPo->ReadOnly());
    // The fire load from the calculation is shown, not stored; typed, it is.
    auto* rodina = dynamic_cast<T_Vypocet02*>(editor)->Odstupy();
    EXPECT_TRUE(rodina->StObjekt.E->ReadOnly());
    // The tag is negative while the value is only displayed and becomes 0 when the check is
    // unticked and the user's own value counts.
    EXPECT_LT(ControlTag(rodina->StObjekt.E), 0);
    Click(rodina->StObjekt.C);
    EXPECT_FALSE(rodina->StObjekt.E->ReadOnly());
    EXPECT_EQ(ControlTag(rodina->StObjekt.E), 0);
    // Unticking also moves the focus into the field, so the value can be typed at once.
    EXPECT_TRUE(rodina->StObjekt.E->Edit()->hasFocus());

    // The area of the opening of the heat-flux kind.
    NewDistanceVariant(u"Tok"_s, opHustotaToku);
    // With both dimensions given, their product goes into the area: 2 × 1,5 = 3.
    Type(page->_DelkaOtvoru, u"2"_s);
    Type(page->_VyskaOtvoru, u"1,5"_s);
    EXPECT_EQ(page->_ZcelaOPlocha->GetFloat(), 3);
    Type(page->_VyskaOtvoru, QString());
    Type(page->_DelkaOtvoru, u"4"_s);
    EXPECT_EQ(page->_ZcelaOPlocha->GetFloat(), 3) << "one dimension empty: the area stays";
    // Both dimensions are there again, so the area follows: 4 × 1 = 4.
    Type(page->_VyskaOtvoru, u"1"_s);
    EXPECT_EQ(page->_ZcelaOPlocha->GetFloat(), 4);
    // The check was ticked until now, as the areas above show, so this click unticks it. The next
    // height would otherwise give 4 × 2 = 8.
    Click(page->_VlozitPlochu);
    Type(page->_VyskaOtvoru, u"2"_s);
    EXPECT_EQ(page->_ZcelaOPlocha->GetFloat(), 4) << "not put in while unticked";

    // The heat flux: calculated from the fire load, or entered.
    EXPECT_TRUE(page->Izcela->ReadOnly());
    EXPECT_FALSE(page->pnEmisivita->isHidden());
    // Unticks the check, so that the fire load can be typed and the flux has a known input of 60.
    Click(rodina->TepVyk.C);
    Type(rodina->TepVyk.E, u"60"_s);
    tOdstup* odstup = dynamic_cast<tOdstup*>(Current(7));
    ASSERT_TRUE(odstup);
    // The expected flux comes from the model's own functions, first the correction of the load,
    // then the flux, rounded to two decimals as the page shows it. The check for more than 0 that
    // follows keeps two zeros from passing as agreement.
    EXPECT_DOUBLE_EQ(page->Izcela->GetFloat(),
                     std::round(odstup->TepelnyTok(odstup->KorekcePvyp(60), 1) * 100) / 100);
    EXPECT_GT(page->Izcela->GetFloat(), 0);
    // Switches to an entered flux: the field opens and the emissivity panel goes away.
    Click(page->zadanoIzcela);
    EXPECT_FALSE(page->Izcela->ReadOnly());
    EXPECT_TRUE(page->pnEmisivita->isHidden());
    Type(page->Izcela, u"70"_s);
    // Changing the load from 60 to 30 would alter a calculated flux, so the 70 still there proves
    // that the entered one is not overwritten.
    Type(rodina->TepVyk.E, u"30"_s);
    EXPECT_EQ(page->Izcela->GetFloat(), 70) << "an entered flux stays";

    // A double click puts the usual values back.
    const std::pair<TEditN*, double> defaults[] = {
        {page->Icastecny, 60}, {page->Istrecha, 87}, {page->emisivita, 1}, {page->PoklesTepHustoty, 18.5}};
    // Back to the calculated flux, the state in which the emissivity panel was shown at the start.
    Click(page->zadanoIzcela);
    for (const auto& [edit, value] : defaults) {
        // Typing 0,5 first makes sure the field differs from its usual value, so the double click
        // must really have put it back.
        Type(edit, u"0,5"_s);
        QTest::mouseDClick(edit->Edit(), Qt::LeftButton);
        EXPECT_EQ(edit->GetFloat(), value) << qPrintable(edit->objectName());
    }
}

TEST_F(OdstupyPageTest, OpeningsOfTheRoomsGiveTheOpenArea)
{
    OpenPage(u"kancelare"_s, 2);
    // Two rooms with openings: one of 2 pieces of 1,5 m², one single of 2 m².
    QList<tMistnost*> rooms;
    // Takes the first two rooms of the document and ignores the rest.
    for (const tPolItem& item : window->Mistnosti()->Items())
        if (auto* room = dynamic_cast<tMistnost*>(item.object); room && rooms.size() < 2)
            rooms.append(room);
    ASSERT_EQ(rooms.size(), 2);
    tOtvor okno;
    okno.nNazev = u"okno O1"_s;
    // One piece is 1 × 1,5 = 1,5 m². The count of 2 is what later makes the page ask how many
    // pieces to use; the door below, with a count of 1, has an area of 2 × 1 = 2 m².
    okno.nPocet = 2;
    okno.nVyska = 1;
    okno.nSirka = 1.5;
    rooms[0]->Otvory = {okno};
    tOtvor dvere;
    dvere.nNazev = u"dveře D1"_s;
    dvere.nPocet = 1;
    dvere.nVyska = 2;
    dvere.nSirka = 1;
    rooms[1]->Otvory = {dvere};
    // The form in which the page offers and stores an opening: room, opening, number of pieces.
    const QString eOkno = rooms[0]->Name + u", okno O1, 2ks"_s;
    const QString eDvere = rooms[1]->Name + u", dveře D1, 1ks"_s;

    NewDistanceVariant(u"Stěna s okny"_s, opStavebniObjekt);
    tPol* odstup = Current(7);
    ASSERT_TRUE(odstup);
    // An older document: entries with the opening's name first; one names a room that is gone.
    odstup->WriteStr(u"Otvory"_s, ToCommaText({u"okno O1, "_s + rooms[0]->Name + u", 2ks"_s, u"okno X, Zbořená, 1ks"_s}),
                     true);
    QStringList offered, preselected;
    // Starts as true, the opposite of what is expected, so the check fails if the callback is
    // never called.
    bool single = true;
    // Answers in place of the selection dialog. The selection goes both ways: it arrives with the
    // entries already chosen, so it is copied before being replaced by the new choice. Returning
    // true means the choice was confirmed.
    page->VyberPolozky = [&](const QString& title, int columns, bool one, QStringList& selection,
                             const QStringList& all) {
        EXPECT_EQ(title, u"Otvory v místnostech"_s);
        EXPECT_EQ(columns, 2);
        single = one;
        offered = all;
        preselected = selection;
        selection = {eOkno, eDvere};
        return true;
    };
    QStringList asked;
    // Records the question and answers that one piece is to be used, fewer than the two there are.
    page->PocetOtvoru = [&](const QString& caption, const QString& prompt, int count) {
        asked << caption << prompt << QString::number(count);
        return 1;
    };
    // Sends the signal of the field's side button directly. Both callbacks must be in place by now
    // because the handler calls them.
    emit page->ZcelaOPlocha->buttonClicked();
    EXPECT_FALSE(single) << "several openings of a wall";
    QStringList sorted{eOkno, eDvere};
    // The room names come from the example, so the order of the two entries is not known here; the
    // page offers them sorted.
    sorted.sort();
    EXPECT_EQ(offered, sorted);
    EXPECT_EQ(preselected, QStringList{eOkno}) << "the older entry converted, the lost one dropped";
    // Three strings mean one question: the window with 2 pieces was asked about, the single door
    // was not.
    EXPECT_EQ(asked, (QStringList{u"Upřesnění počtu \"okno O1\""_s, u"Kolik otvorů chcete použít?"_s, u"2"_s}));
    // One window of 1,5 and the door of 2 give 3,5; with both windows it would be 5.
    EXPECT_DOUBLE_EQ(page->ZcelaOPlocha->GetFloat(), 1.5 + 2);
    // The choice is stored under Otvoryex, not under the older key Otvory it was read from. The
    // window's entry still says 2ks although one piece was used.
    EXPECT_EQ(FromCommaText(odstup->ReadStr(u"Otvoryex"_s)), (QStringList{eOkno, eDvere}));

    // The heat-flux kind takes one opening: its dimensions and its area.
    NewDistanceVariant(u"Tok oknem"_s, opHustotaToku);
    page->VyberPolozky = [&](const QString& title, int, bool one, QStringList& selection, const QStringList&) {
        EXPECT_EQ(title, u"Otvor v místnosti"_s);
        EXPECT_TRUE(one);
        selection = {eDvere};
        return true;
    };
    emit page->_ZcelaOPlocha->buttonClicked();
    // The opening's height goes to the height and its width to the length, and the area is 2 × 1 =
    // 2.
    EXPECT_EQ(page->_VyskaOtvoru->GetFloat(), 2);
    EXPECT_EQ(page->_DelkaOtvoru->GetFloat(), 1);
    EXPECT_EQ(page->_ZcelaOPlocha->GetFloat(), 2);

    // d+ takes the opening's height and width; a cancelled pick changes nothing.
    NewDistanceVariant(u"d+ dveří"_s, opDPlus);
    page->VyberPolozky = [&](const QString&, int, bool, QStringList& selection, const QStringList&) {
        selection = {eOkno};
        return true;
    };
    emit page->VyskaHU->buttonClicked();
    // The dimensions are those of a single piece; the window's count of 2 does not enter into
    // them.
    EXPECT_EQ(page->VyskaHU->GetFloat(), 1);
    EXPECT_EQ(page->DelkaHU->GetFloat(), 1.5);
    EXPECT_EQ(FromCommaText(Current(7)->ReadStr(u"OtvoryD+"_s)), QStringList{eOkno});
    page->VyberPolozky = [](const QString&, int, bool, QStringList&, const QStringList&) { return false; };
    // A height of 3 differs from the window's 1, so a cancelled pick that still wrote something
    // would show.
    Type(page->VyskaHU, u"3"_s);
    emit page->VyskaHU->buttonClicked();
    EXPECT_EQ(page->VyskaHU->GetFloat(), 3);
}

// The storage kinds of the ČSN 73 0804 family share one panel; their fire duration and storage
// inputs are saved and calculate as the saved file does.
TEST_F(OdstupyPageTest, StoragePanelOfTheProductionFamily)
{
    OpenPage(u"dilna"_s, 4);
    tOdstupy04* rodina = dynamic_cast<T_Vypocet04*>(editor)->Odstupy();
    ASSERT_TRUE(rodina);
    NewDistanceVariant(u"Technologie"_s, opTechZarizeni);
    // The panel is moved to the sub-page of the current kind, so its parent changes with the
    // variant's type; code that uses it must not assume a fixed parent.
    EXPECT_EQ(rodina->pnSklad->parentWidget(), page->tsTechZar);
    EXPECT_EQ(BoundSubPages(), QStringList{u"tsTechZar"_s});
    NewDistanceVariant(u"Sklad"_s, opVolnySklad);
    EXPECT_EQ(rodina->pnSklad->parentWidget(), page->tsSklad);
    EXPECT_TRUE(rodina->Sklad.E->ReadOnly());
    // Unticking the check opens the field, which is read-only while the value is calculated.
    Click(rodina->Sklad.C);
    Type(rodina->Sklad.E, u"60"_s);
    Type(rodina->HU1, u"1"_s);
    Type(rodina->L1, u"4"_s);
    // The button with id 1 in the group; the same 1 is expected in the file under PodilPo.
    Click(ButtonGroup(rodina->PodilPo)->button(1));
    editor->VypocetOdstupu();
    const QString shown = Result(u"pnVysledekOdstupu"_s);
    const QString section = Current(7)->Section();
    window->Save(false);

    const auto saved = tDataFile::CreateFromFile(file);
    // TauCS is 0 because the check was unticked. ZvyseniHu was not touched in this test and is
    // still written, as 0.
    for (const auto& [key, value] : {std::pair{u"TauCS"_s, u"0"_s}, {u"TauES"_s, u"60"_s}, {u"HU1"_s, u"1"_s},
                                     {u"L1"_s, u"4"_s}, {u"PodilPo"_s, u"1"_s}, {u"ZvyseniHu"_s, u"0"_s}})
        EXPECT_EQ(saved->ReadString(section, key, u"<none>"_s), value) << qPrintable(key);
    // The shared panel must write the storage keys only; neither the wall's area nor the plain
    // TauE may turn up in this section.
    EXPECT_EQ(saved->ReadString(section, u"ZcelaOPlocha"_s, u"<none>"_s), u"<none>"_s);
    EXPECT_EQ(saved->ReadString(section, u"TauE"_s, u"<none>"_s), u"<none>"_s);
    auto doc = tDokument::Open(file);
    doc->Prepocitej();
    const auto headless = Odstupy(*doc);
    ASSERT_TRUE(headless.count(section));
    EXPECT_EQ(headless.at(section)->GetResult(), shown);
    // hu 1 + 3 = 4 between the rows 3 and 6, l 4 below the first l 4,5, po 80, τ 60: 4,4 and 6,2 → 5,0
    EXPECT_EQ(shown, Format(u"Vypočtený odstup d = %s [m]", {OdstupText(5.0)}));
}

// The side button of the stored goods' τe: the character of the matter chosen gives τe, which is
// then typed rather than calculated.
TEST_F(OdstupyPageTest, TheStoredMattersCharacterGivesTauE)
{
    OpenPage(u"dilna"_s, 4);
    tOdstupy04* rodina = dynamic_cast<T_Vypocet04*>(editor)->Odstupy();
    ASSERT_TRUE(rodina);
    NewDistanceVariant(u"Sklad"_s, opVolnySklad);
    ASSERT_TRUE(rodina->Sklad.E->SpeedButton());
    // The cancelled pass has to come first: accepting unticks the check, after which there would
    // be no ticked state left to show that cancelling keeps it.
    for (bool ok : {false, true}) {
        // Set up before the click because the dialog has to be answered while the click that
        // opened it is still being handled.
        test::ModalDriver driver([ok](QDialog* d) {
            auto* dlg = qobject_cast<T_SkladLatky*>(d);
            ASSERT_TRUE(dlg);
            // The second choice in the dialog is picked in both passes, so the passes differ only
            // in how the dialog is closed. Accepted, this choice gives a τe of 50.
            dlg->Zatizeni->findChildren<QRadioButton*>().value(1)->setChecked(true);
            ok ? d->accept() : d->reject();
        });
        rodina->Sklad.E->SpeedButton()->click();
        EXPECT_TRUE(driver.Seen());
        // Ticked means calculated: the tick stays after a cancel and goes once the dialog's value
        // is taken over.
        EXPECT_EQ(rodina->Sklad.C->isChecked(), !ok);
        EXPECT_DOUBLE_EQ(rodina->Sklad.E->GetFloat(), ok ? 50 : rodina->Sklad.E->GetFloat());
    }
    EXPECT_DOUBLE_EQ(rodina->Sklad.E->GetFloat(), 50);
}

} // namespace
