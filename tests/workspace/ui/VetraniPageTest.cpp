/*
 * Checks the venting page of the compartment editor against the places where its values live: the
 * controls, the window's document data and the saved file. The fixture writes a hand-built variant
 * into a copy of an example and keeps a separate reading of that copy as the baseline. One test
 * follows the values from file to controls, back to file and into print; another goes from typed
 * input to a save that is reopened without an editor and calculated. The remaining tests cover
 * label warnings and table picks. Lists 8, 9 and 10 hold variants, smoke compartments and
 * sections, each nested in the one before.
 */
#include "workspace/ui/OdstupyFixture.h"

#include "core/ProtocolFixture.h"
#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "core/ui/WidgetHint.h"
#include "model/common/Usek.h"
#include "model/common/Vetrani.h"
#include "model/document/Dokument.h"
#include "standards/TablePicking.h"
#include "workspace/ui/editor/ControlFactory.h"
#include "workspace/ui/editor/VetraniPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// This has to be the GUID of the compartment that the opened example shows, which SetUp asserts;
// the other three belong to the records written here.
const QString kUsek = u"{3C37BB8A-DD9A-5BBD-B6FD-FAFC638456A5}"_s;
const QString kVar = u"{7A1D3B20-0C6E-4F7B-9E55-2D61B0A4C001}"_s;
const QString kKU = u"{7A1D3B20-0C6E-4F7B-9E55-2D61B0A4C002}"_s;
const QString kPlocha = u"{7A1D3B20-0C6E-4F7B-9E55-2D61B0A4C003}"_s;
// A section path is the kind of record followed by the GUIDs of its ancestors and its own, so the
// path of a section carries four. These constants use the ones above and have to stay below them,
// as initialization follows the order of definition.
const QString sVar = u"\\Varianty větrani\\"_s + kUsek + u"\\"_s + kVar + u"\\"_s;
const QString sKU = u"\\Větrání\\"_s + kUsek + u"\\"_s + kVar + u"\\"_s + kKU + u"\\"_s;
const QString sPlocha = u"\\Plocha kouř.úseku\\"_s + kUsek + u"\\"_s + kVar + u"\\"_s + kKU + u"\\"_s + kPlocha + u"\\"_s;

// A venting variant as an older version stored it: a DIN variant with one smoke compartment
// holding the inputs of all three methods, and its one section.
void ZapisVetrani(const QString& file)
{
    const auto data = tDataFile::CreateFromFile(file);
    const QString sUsek = u"\\Úsek\\"_s + kUsek + u"\\"_s;
    // Records are chained by GUID: this key names the variant, the variant's own key of the same
    // name names the smoke compartment, and PlochyKu there names the section. Each GUID is also
    // the last part of its record's path.
    data->WriteString(sUsek, u"Větrání"_s, wsString, kVar);
    data->WriteInteger(sUsek, u"Odvětrání"_s, 0);
    auto text = [&](const QString& s, const QString& k, const QString& v) { data->WriteString(s, k, wsString, v); };
    text(sVar, u"Name"_s, u"Odvětrání haly"_s);
    text(sVar, u"GUID"_s, kVar);
    data->WriteInteger(sVar, u"TypVetrani"_s, 0);
    text(sVar, u"Typ"_s, u"DIN 18 232 - 2"_s);
    data->WriteBool(sVar, u"TiskODV"_s, true);
    text(sVar, u"Větrání"_s, kKU);
    data->WriteInteger(sVar, u"Odvětrání"_s, 0);

    text(sKU, u"Name"_s, u"KÚ 1"_s);
    text(sKU, u"GUID"_s, kKU);
    // Box positions, which have to agree with the ".text" entries below: din_DobaRozvoje 3 goes
    // with "do 20 min", din_RychlostPozaru 2 with "vysoká". SkupinaUzivani has -1 and an empty
    // text, as nothing is chosen there.
    const std::pair<const char16_t*, int> indices[] = {
        {u"din_DobaRozvoje", 3}, {u"din_RychlostPozaru", 2}, {u"TypObjektu", 1}, {u"SkupinaUzivani", -1},
        {u"SkupinaRizika", 2},   {u"ComboBox2", 1},          {u"ComboBox1", 0}};
    for (const auto& [key, value] : indices)
        data->WriteInteger(sKU, QString::fromUtf16(key), value);
    const std::pair<const char16_t*, const char16_t*> texts[] = {
        {u"din_DobaRozvoje.text", u"do 20 min"}, {u"din_RychlostPozaru.text", u"vysoká"},
        {u"SkupinaUzivani.text", u""},          {u"SkupinaRizika.text", u"BR 3 a BR 3S"},
        {u"ComboBox2.text", u"do 10 min"},       {u"ComboBox1.text", u"zvláště nízká"},
        {u"SkRizikV", u"BR 3"},                  {u"SkRizikS", u"BR 3S"},
        {u"Hint SkupinaRizika", u"Skupina rizika dle přílohy 2"}};
    for (const auto& [key, value] : texts)
        text(sKU, QString::fromUtf16(key), QString::fromUtf16(value));
    // Chosen so that the DIN warnings show at once: the height 13 is above 12 and the air supply
    // 1.4 is below 1.5. HCKU repeats DIN_HCKU because the page keeps the two heights equal.
    const std::pair<const char16_t*, double> numbers[] = {
        {u"DIN_HCKU", 13}, {u"Z", 2.5},      {u"kCv", 0.9},    {u"kCz", 1},     {u"MaxVyskaSkl", 4},
        {u"HCKU", 13},     {u"Dcku", 2.5},   {u"Ct", 0.8},     {u"EditN1", 3.5}, {u"EditN2", 2.5},
        {u"EditN3", 1},    {u"EditN4", 0.7}, {u"Sklapky", 2},  {u"HschCKU", 1.2}, {u"Cprivod", 1.4}};
    for (const auto& [key, value] : numbers)
        data->WriteFloat(sKU, QString::fromUtf16(key), value);
    data->WriteBool(sKU, u"DIN_SHZ"_s, true);
    data->WriteBool(sKU, u"DIN_OPEN"_s, false);
    text(sKU, u"PlochyKu"_s, kPlocha);
    data->WriteInteger(sKU, u"PlochaKU"_s, 0);

    text(sPlocha, u"Name"_s, u"1. sekce"_s);
    text(sPlocha, u"GUID"_s, kPlocha);
    data->WriteFloat(sPlocha, u"LCKU"_s, 40);
    data->WriteFloat(sPlocha, u"SCKU"_s, 1000);
    data->SaveToFile(file);
}

// A warning is recognized only by the word "red" in the label's style sheet, so these checks
// depend on how the page colours its labels.
bool Cervena(const QLabel* label)
{
    return label->styleSheet().contains(u"red"_s);
}

class VetraniPageTest : public test::VariantFixture
{
protected:
    void SetUp() override
    {
        test::VariantFixture::SetUp();
        // The baseline is read after the variant was written, so it contains the venting sections,
        // and as a separate object it is not touched by what the window does later.
        Open(u"kancelare"_s, 2, [this](const QString& copy) {
            ZapisVetrani(copy);
            original = tDataFile::CreateFromFile(copy);
        });
        page = editor->VetraniPage();
        ASSERT_TRUE(page);
        ASSERT_TRUE(usek->Section().contains(kUsek));
        ShowPage(editor->tsUsek);
    }
    // Null when nothing suitable is current in list 9, so tests assert it before relying on it.
    tVetrani* KU() const { return dynamic_cast<tVetrani*>(Current(9)); }

    std::unique_ptr<tDataFile> original;
    // Belongs to the editor; the fixture only points to it.
    tVetraniPage* page = nullptr;
};

// The page's tab is never shown, but an older document's venting variant is read into its
// controls, written back unchanged and printed with the compartment.
TEST_F(VetraniPageTest, AnOlderVentingVariantIsBoundStoredUnchangedAndPrinted)
{
    EXPECT_FALSE(editor->pcUseky->isTabVisible(editor->pcUseky->indexOf(editor->tsOdvetrani)));
    ASSERT_EQ(editor->ListBoxOf(8)->count(), 1);
    ASSERT_EQ(editor->ListBoxOf(9)->count(), 1);
    ASSERT_EQ(editor->ListBoxOf(10)->count(), 1);
    EXPECT_EQ(editor->ListBoxOf(9)->item(0)->text(), u"KÚ 1"_s);
    ASSERT_TRUE(KU());

    // Bound: the controls show what the document holds, and its warnings.
    EXPECT_EQ(page->TypVetrani->currentIndex(), 0);
    EXPECT_EQ(page->pcVetrani->currentWidget(), page->tsDIN);
    EXPECT_EQ(page->din_DobaRozvoje->currentIndex(), 3);
    EXPECT_EQ(page->din_RychlostPozaru->currentIndex(), 2);
    EXPECT_TRUE(page->DIN_SHZ->isChecked());
    EXPECT_EQ(page->DIN_HCKU->GetFloat(), 13);
    EXPECT_EQ(page->kCv->GetFloat(), 0.9);
    EXPECT_EQ(ButtonGroup(page->TypObjektu)->checkedId(), 1);
    // Follows from TypObjektu being 1: the kinds other than 0 use the risk-group panel, kind 0 the
    // usage-class panel.
    EXPECT_TRUE(page->pnNevyr->isHidden());
    EXPECT_FALSE(page->pnVyrSkl->isHidden());
    EXPECT_EQ(page->SkupinaRizika->currentText(), u"BR 3 a BR 3S"_s);
    EXPECT_EQ(WidgetHint(page->SkupinaRizika), u"Skupina rizika dle přílohy 2"_s);
    EXPECT_EQ(page->EditN4->GetFloat(), 0.7);
    EXPECT_EQ(page->Cprivod->GetFloat(), 1.4);
    EXPECT_EQ(page->LCKU->GetFloat(), 40);
    EXPECT_EQ(page->SCKU->GetFloat(), 1000);
    // Three separate causes: development time 3 with fire speed 2, an air supply of 1.4, and a
    // height of 13.
    EXPECT_TRUE(Cervena(page->lbDobaRozvoje));
    EXPECT_TRUE(Cervena(page->lbCx));
    EXPECT_TRUE(Cervena(page->lbDIN_HCKU));
    EXPECT_FALSE(page->HschCKU->isHidden());

    // Stored unchanged: every value the older version wrote comes back as it was; the save adds
    // only the calculation's results, the shown texts of the boxes and the hints they keep.
    window->wZmena(true);
    window->Save(false);
    const auto saved = tDataFile::CreateFromFile(file);
    for (const QString& section : {sVar, sKU, sPlocha}) {
        SCOPED_TRACE(qPrintable(section));
        const DataSection& before = original->FindSection(section);
        for (qsizetype i = 0; i < before.Count(); ++i) {
            if (!tDataFile::isNameDataType(before.Names(i))) {
                EXPECT_EQ(saved->ReadString(section, before.Names(i), u"<none>"_s), before.ValueFromIndex(i))
                    << qPrintable(before.Names(i));
            }
        }
        // The opposite direction: a key missing from the baseline is accepted only with one of the
        // listed prefixes or the ".text" suffix, so an input that the page newly writes into old
        // documents fails here.
        const DataSection& after = saved->FindSection(section);
        for (qsizetype i = 0; i < after.Count(); ++i) {
            const QString key = after.Names(i);
            const bool added = original->ReadString(section, key, u"<none>"_s) == u"<none>"_s;
            if (added && !tDataFile::isNameDataType(key)) {
                EXPECT_TRUE(key.startsWith(u'*') || key.startsWith(u'<') || key.endsWith(u".text"_s) ||
                            key.startsWith(u"Hint "_s))
                    << "a new input key " << qPrintable(key);
            }
        }
    }

    // Printed with the compartment.
    test::ProtocolWindowStub protocol;
    tTisk tisk{protocol};
    usek->Print(tisk);
    const QString text = test::plainText(protocol.doc.document());
    EXPECT_TRUE(text.contains(u"Odvětrání:"_s)) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"Výsledky výpočtu"_s)) << qPrintable(text);
}

// A variant of the NFS method entered through the controls: the saved document holds the keys the
// smoke compartment reads, and its headless calculation gives the result the editor showed.
TEST_F(VetraniPageTest, AVariantEnteredThroughTheControlsCalculatesAsTheSavedFile)
{
    NewVariant(8, u"Odvětrání skladu"_s);
    // Method 1 is NFS; it is set before the smoke compartment is created, and the page has to show
    // that method's tab for the new item.
    page->NastavMetodu(1);
    editor->NewItem(9);
    QApplication::processEvents();
    ASSERT_TRUE(KU());
    ASSERT_EQ(editor->ListBoxOf(10)->count(), 1) << "a new smoke compartment comes with its section";
    EXPECT_EQ(page->pcVetrani->currentWidget(), page->tsNFS);
    EXPECT_TRUE(page->HschCKU->isHidden());
    // No command shows the page: the test shows its tab to reach the controls as a user would.
    editor->pcUseky->setTabVisible(editor->pcUseky->indexOf(editor->tsOdvetrani), true);
    ShowPage(editor->tsOdvetrani);
    ASSERT_TRUE(page->HCKU->isVisible());
    Click(ButtonGroup(page->TypObjektu)->button(0));
    page->SkupinaUzivani->setFocus();
    page->SkupinaUzivani->setCurrentIndex(0);
    // The box is put on item 0 and moved by a key press, because a key counts as the user's choice
    // and setCurrentIndex() does not. It ends on item 1, which the file has to hold as "1" with
    // the text "2 třída".
    QTest::keyClick(page->SkupinaUzivani, Qt::Key_Down);
    // Typed with a decimal comma, which is also the form expected in the saved file.
    const std::pair<TEditN*, const char16_t*> inputs[] = {
        {page->HCKU, u"3"}, {page->Dcku, u"2,5"},    {page->Ct, u"0,8"},   {page->Sklapky, u"2"},
        {page->Cprivod, u"1,5"}, {page->LCKU, u"30"}, {page->SCKU, u"600"}};
    for (const auto& [edit, text] : inputs)
        Type(edit, QString::fromUtf16(text));
    editor->VypocetVetrani();
    // Kept as the editor shows it, to be compared as a whole with the result of the reopened
    // document.
    const QString shown = Result(u"pnVysledekVetrani"_s);
    EXPECT_TRUE(shown.startsWith(u"S odvodu="_s)) << qPrintable(shown);
    // The new records got their GUIDs when they were created, so their paths have to be asked for
    // here to find them in the file.
    const QString sekce = KU()->Section();
    const QString plocha = Current(10)->Section();
    const QString varianta = Current(8)->Section();
    window->Save(false);

    const auto saved = tDataFile::CreateFromFile(file);
    EXPECT_EQ(saved->ReadString(varianta, u"TypVetrani"_s, {}), u"1"_s);
    EXPECT_EQ(saved->ReadString(varianta, u"Typ"_s, {}), u"NFS 61 - 930"_s);
    const std::pair<const char16_t*, const char16_t*> keys[] = {
        {u"TypObjektu", u"0"}, {u"SkupinaUzivani", u"1"}, {u"SkupinaUzivani.text", u"2 třída"}, {u"HCKU", u"3"},
        {u"Dcku", u"2,5"},       {u"Ct", u"0,8"},           {u"Sklapky", u"2"},                   {u"Cprivod", u"1,5"}};
    for (const auto& [key, value] : keys)
        EXPECT_EQ(saved->ReadString(sekce, QString::fromUtf16(key), u"<none>"_s), QString::fromUtf16(value))
            << qPrintable(QString::fromUtf16(key));
    EXPECT_EQ(saved->ReadString(plocha, u"LCKU"_s, {}), u"30"_s);
    EXPECT_EQ(saved->ReadString(plocha, u"SCKU"_s, {}), u"600"_s);

    // Opened from the saved file alone, without window or controls, so a value that only the
    // editor knew would change the result. The document has to stay alive as long as the pointer
    // found in it is used.
    auto doc = tDokument::Open(file);
    tVetrani* headless = nullptr;
    // Walks compartments, variants and smoke compartments and matches by path, because the file
    // also holds the variant the fixture wrote. A variant without a list of items, or an entry
    // without an object, is passed over.
    for (const tPolItem& u : doc->Useky().Items())
        if (auto* us = dynamic_cast<tUsek*>(u.object))
            for (const tPolItem& v : us->VVetrani().Items())
                if (auto* var = dynamic_cast<tVarVetrani*>(v.object); var && var->Polozky())
                    for (const tPolItem& k : var->Polozky()->Items())
                        if (k.object && k.object->Section() == sekce)
                            headless = dynamic_cast<tVetrani*>(k.object);
    ASSERT_TRUE(headless);
    headless->Vypocet();
    EXPECT_EQ(headless->GetResult(), shown);
}

TEST_F(VetraniPageTest, WarningsOfTheDevelopmentTimeTheAirSupplyAndTheHeight)
{
    struct Doba
    {
        int doba, rychlost;
        bool varovani;
    };
    // "do 20 min" with "vysoká"; "nad 20 min" with "střední" or "vysoká"
    const Doba doby[] = {{3, 2, true}, {3, 1, false}, {4, 0, false}, {4, 1, true}, {4, 2, true}, {0, 2, false}};
    for (const Doba& d : doby) {
        page->din_DobaRozvoje->setCurrentIndex(d.doba);
        page->din_RychlostPozaru->setCurrentIndex(d.rychlost);
        // Both boxes are set before the one signal is sent, so the page judges the finished pair
        // and not a mix with the row before.
        emit page->din_RychlostPozaru->activated(d.rychlost);
        EXPECT_EQ(Cervena(page->lbDobaRozvoje), d.varovani) << d.doba << " " << d.rychlost;
        EXPECT_EQ(Cervena(page->lbRychlostPozaru), d.varovani) << d.doba << " " << d.rychlost;
        // The tooltip comes and goes with the colour: it is empty exactly when there is no
        // warning.
        EXPECT_EQ(page->lbDobaRozvoje->toolTip().isEmpty(), !d.varovani);
    }

    // The air supply below 1,5 is a warning of the DIN method only; the height above 12 m too.
    struct Metoda
    {
        int metoda;
        const char16_t* cprivod;
        bool varovani;
    };
    // 1,49 and 1,5 fix the limit as strictly below 1,5; the same 1,49 under method 1 does not
    // warn, and neither does an empty field under method 0.
    const Metoda metody[] = {{0, u"1,49", true}, {0, u"1,5", false}, {1, u"1,49", false}, {0, u"", false}};
    for (const Metoda& m : metody) {
        page->TypVetrani->setCurrentIndex(m.metoda);
        emit page->TypVetrani->activated(m.metoda);
        Type(page->Cprivod, QString::fromUtf16(m.cprivod));
        EXPECT_EQ(Cervena(page->lbCx), m.varovani) << m.metoda << " " << qPrintable(QString::fromUtf16(m.cprivod));
        // This field and the label below belong to method 0 only, so each switch of method has to
        // show or hide them again.
        EXPECT_EQ(page->HschCKU->isHidden(), m.metoda != 0);
        EXPECT_EQ(page->lbSchcku->isHidden(), m.metoda != 0);
    }
    // The height checks need the DIN method; setting it here keeps them independent of which row
    // the loop ended on.
    page->TypVetrani->setCurrentIndex(0);
    emit page->TypVetrani->activated(0);
    // Z is entered before the height: 13 less 2,5 is the 10,50 that the tooltip has to contain.
    Type(page->Z, u"2,5"_s);
    Type(page->DIN_HCKU, u"13"_s);
    EXPECT_EQ(page->HCKU->GetFloat(), 13) << "the DIN height is the NFS height too";
    EXPECT_TRUE(Cervena(page->lbDIN_HCKU));
    EXPECT_TRUE(page->lbDIN_HCKU->toolTip().contains(u"10,50 m!"_s)) << qPrintable(page->lbDIN_HCKU->toolTip());
    // Exactly 12 is still allowed, and typing it has to take back both the colour and the tooltip
    // left by 13.
    Type(page->DIN_HCKU, u"12"_s);
    EXPECT_FALSE(Cervena(page->lbDIN_HCKU));
    EXPECT_TRUE(page->lbDIN_HCKU->toolTip().isEmpty());
}

TEST_F(VetraniPageTest, TablePicksSelectTheGroupsAndKeepTheChoice)
{
    const QString section = KU()->Section();
    RResult vysledek;
    QStringList radky;
    // Takes the place of the table dialog. The captures are by reference, so changing vysledek or
    // radky below changes what the next pick returns; returning true stands for a confirmed pick.
    page->Tabulka = [&](const TTabFile&, RResult& r, QStringList& rows) {
        r = vysledek;
        rows = radky;
        return true;
    };
    // A production building: the risk group found by the production text of the pick.
    vysledek.Vyroba() = u"BR 3"_s;
    vysledek.Skladovani() = u"BR 1"_s;
    // QChar(1) separates the columns of a picked row, and the text before it, "výroba oděvů",
    // becomes the hint of the box.
    radky = {u"výroba oděvů"_s + QChar(1) + u"BR 3"_s + QChar(2)};
    // The fixture's document already selects the expected group, so the box is emptied first;
    // otherwise the check would pass without the pick doing anything.
    page->SkupinaRizika->setCurrentIndex(-1);
    page->VyberSkupinyRizika();
    // The picked text is only "BR 3", yet the combined item "BR 3 a BR 3S" has to be found for it.
    EXPECT_EQ(page->SkupinaRizika->currentText(), u"BR 3 a BR 3S"_s);
    // Both texts of the pick are stored although a production building uses only the first. That
    // lets the click on the storage kind below switch to "BR 1" without another pick.
    EXPECT_EQ(window->Data().ReadString(section, u"SkRizikV"_s, {}), u"BR 3"_s);
    EXPECT_EQ(window->Data().ReadString(section, u"SkRizikS"_s, {}), u"BR 1"_s);
    EXPECT_EQ(WidgetHint(page->SkupinaRizika), u"výroba oděvů"_s);
    // A storage building takes the storage text, also when the kind is clicked.
    Click(ButtonGroup(page->TypObjektu)->button(2));
    EXPECT_EQ(page->SkupinaRizika->currentText(), u"BR 1"_s);

    // A non-production building: the usage class by its number.
    Click(ButtonGroup(page->TypObjektu)->button(0));
    EXPECT_FALSE(page->pnNevyr->isHidden());
    EXPECT_TRUE(page->pnVyrSkl->isHidden());
    vysledek.SkUzivani() = 2;
    radky = {u"kanceláře"_s};
    page->VyberSkupinyUzivani();
    // The class number is not the position in the box: class 2 is item 1.
    EXPECT_EQ(page->SkupinaUzivani->currentText(), u"2 třída"_s);
    EXPECT_EQ(WidgetHint(page->SkupinaUzivani), QString()) << "a row without a column separator";
    // The picked rows are kept in the document as one encoded comma text, so the check decodes it
    // in the reverse order before comparing.
    EXPECT_EQ(FromCommaText(FromFile(window->Data().ReadString(section, u"SkUzivani"_s, {}))), radky);

    // A cancelled pick changes nothing.
    page->Tabulka = [](const TTabFile&, RResult&, QStringList&) { return false; };
    vysledek.SkUzivani() = 3;
    page->VyberSkupinyUzivani();
    EXPECT_EQ(page->SkupinaUzivani->currentText(), u"2 třída"_s);
    // A choice by hand says so in the hint.
    page->SkupinaUzivani->setCurrentIndex(0);
    // Sent as if the user had chosen the item, which is what puts the general text in place of the
    // hint left by the pick.
    emit page->SkupinaUzivani->activated(0);
    EXPECT_EQ(WidgetHint(page->SkupinaUzivani), u"Skupina užívání dle přílohy 1"_s);
}

} // namespace
