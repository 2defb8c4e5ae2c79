// The print lists of the editors in a real calculation window: which values the protocol shows,
// the tables of fire-safety levels, and the print options a user ticks, kept in the document.
#include "core/SettingsFixture.h"
#include "workspace/ui/WindowFixture.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/settings/IniMain.h"
#include "model/base/Objekty.h"
#include "model/base/PrintObj.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "standards/StandardsTables.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/VysledkyPage.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Answers the window's questions with empty strings, so the protocol does not depend on a report
// folder or on a version of a standard.
class Host : public ICalcWindowHost
{
public:
    QString ReportFolder() const override { return {}; }
    void ShowHint(const QString& text) override { Hints << text; }
    QString VerzeNormy(int) const override { return {}; }
    QStringList Hints;
};

// Gives the names in list order. A null list yields an empty result, so a list that was not found
// fails the comparison and does not crash the test.
QStringList Names(const tPrintObjects* list)
{
    QStringList names;
    for (qsizetype i = 0; list && i < list->Count(); ++i)
        names.append((*list)[i].Name);
    return names;
}

class TiskoveSeznamyTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        // The host is set before the window opens, because opening may already call it; TearDown
        // goes in the reverse order.
        SetCalcWindowHost(&host);
        file = test::CopyExampleDocument(dir, u"kancelare"_s);
        test::OpenDocumentWindow(window, file);
    }
    void TearDown() override
    {
        window.reset();
        SetCalcWindowHost(nullptr);
        test::SettingsFixture::TearDown();
    }
    // Prints anew before reading the view, so a setting changed just before the call shows in the
    // returned text.
    QString Protokol()
    {
        window->Vysledky()->PrintObjekt(true);
        return window->Vysledky()->View()->toPlainText();
    }
    // The option command of the results page with that caption, ticked or not as the document says.
    QAction* Volba(const QString& text)
    {
        auto* menu = window->Vysledky()->findChild<QMenu*>(u"mnMoznostiTisku"_s);
        // The menu is never popped up here, so the signal that precedes showing it is sent by hand
        // to bring the ticks up to date.
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        // A caption that matches no command is reported with its text, and the caller gets null.
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    // Hides the base fixture's member of the same name. It is deleted with the fixture object,
    // after TearDown has closed the window.
    QTemporaryDir dir;
    QString file;
    Host host;
    std::unique_ptr<T_MainVyp> window;
};

// Compares the lists of calculations 2 and 4 entry by entry. The comparison includes the order, so
// an entry that only moved fails as well.
TEST_F(TiskoveSeznamyTest, TheListsOfBothFamiliesInTheirOrder)
{
    T_Vypocet* e02 = window->AktVypocet(2);
    EXPECT_EQ(Names(e02->PrintList(u"PrintUsek"_s)),
              (QStringList{u"UzPodlU"_s, u"Hu"_s, u"NadPodlU"_s, u"MaterialU"_s, u"CSN730873"_s, u"PocPodl"_s,
                           u"Hpu"_s, u"Podzemi"_s, u"KoeficientC"_s, u"SM"_s, u"PolohaUseku"_s}));
    EXPECT_EQ(Names(e02->PrintList(u"PrintMistnost"_s)),
              (QStringList{u"Name"_s, u"PlochaM"_s, u"VyskaM"_s, u"PNM"_s, u"StalePsM"_s, u"DodatkovePsM"_s,
                           u"ANM"_s, u"DodatkoveAsM"_s, u"Otvory"_s, u"PodlUsekM"_s, u"OtvorM"_s,
                           u"TabulkaPnAn"_s, u"TabulkaPnAnEx"_s}));
    EXPECT_EQ(Names(e02->PrintList(u"PrintUsekCesty"_s)),
              (QStringList{u"NameUC"_s, u"SklonSchodu"_s, u"DelkaCesty"_s, u"SirkaCesty"_s, u"*MaxDelka*"_s,
                           u"UnikPo"_s, u"*MinSirka*"_s, u"*tu*"_s, u"*te*"_s, u"*Vyhovuje*"_s}));
    EXPECT_EQ(Names(e02->PrintList(u"PrintOdstup"_s)),
              (QStringList{u"NameO"_s, u"Výška"_s, u"Délka"_s, u"ZcelaOPlocha"_s, u"ProcPloch"_s,
                           u"PozZatizeni"_s, u"IntTT"_s, u"Odstup d"_s, u"Odstup ds"_s}));
    EXPECT_EQ(Names(e02->PrintList(u"PrintCesta"_s)),
              (QStringList{u"NameC"_s, u"PocetOsob"_s, u"ZpusobUniku"_s, u"ProvedeniUseku"_s}));

    // Entries made from labels: the caption without its unit, the unit from the caption.
    const tPrintObjects& mistnost = *e02->PrintList(u"PrintMistnost"_s);
    const tPrintObj* pn = mistnost.Find(u"PNM"_s);
    ASSERT_TRUE(pn);
    // simplified() evens out the line breaks and repeated blanks of the caption. The expected text
    // goes through CheckSubst too, so both sides have had the same substitutions.
    EXPECT_EQ(pn->LongPopis.simplified(), CheckSubst(u"Náhodilé pn"_s));
    EXPECT_EQ(pn->Rozmer, CheckSubst(u"[kg/m2]"_s));
    // The kind of the entry follows the control it was made from: an edit here, a radio group for
    // MaterialU below.
    EXPECT_EQ(pn->Typ, pcEdit);
    const tPrintObj* hu = e02->PrintList(u"PrintUsek"_s)->Find(u"Hu"_s);
    ASSERT_TRUE(hu);
    EXPECT_EQ(hu->ShortPopis, u"Výška|objektu"_s);
    EXPECT_EQ(hu->Rozmer, CheckSubst(u"[m]"_s));
    EXPECT_EQ(e02->PrintList(u"PrintUsek"_s)->Find(u"MaterialU"_s)->Typ, pcRadioGroup);
    // A room without openings prints both dashes.
    int bezOtvoru = 0;
    for (const tPolItem& item : window->Mistnosti()->Items()) {
        if (item.object && !item.object->ReadBool(u"SOtvory"_s)) {
            EXPECT_EQ(mistnost.Find(u"Otvory"_s)->Value(*item.object), u"-/-"_s);
            ++bezOtvoru;
        }
    }
    EXPECT_GT(bezOtvoru, 0);
    // ProNormy names the standards an entry is printed for: this one has 33 and lacks 4.
    EXPECT_TRUE(mistnost.Find(u"ANM"_s)->ProNormy.Contains(33));
    EXPECT_FALSE(mistnost.Find(u"ANM"_s)->ProNormy.Contains(4));

    T_Vypocet* e04 = window->AktVypocet(4);
    // Differs from the first family in two ways: DodatkovePsM comes before StalePsM, and P1M, P2M,
    // Kp1 and Kp2 take the place of ANM and DodatkoveAsM.
    EXPECT_EQ(Names(e04->PrintList(u"PrintMistnost"_s)),
              (QStringList{u"Name"_s, u"PlochaM"_s, u"VyskaM"_s, u"PNM"_s, u"DodatkovePsM"_s, u"StalePsM"_s,
                           u"P1M"_s, u"P2M"_s, u"Kp1"_s, u"Kp2"_s, u"Otvory"_s, u"PodlUsekM"_s, u"OtvorM"_s,
                           u"TabulkaPnAn"_s, u"TabulkaPnAnEx"_s}));
    EXPECT_EQ(e04->PrintList(u"PrintMistnost"_s)->Find(u"P1M"_s)->Tab, 4);
    EXPECT_EQ(e04->PrintList(u"PrintMistnost"_s)->Find(u"PNM"_s)->Tab, 6);
    // UnikPo stands ninth here, against sixth in the other family, and *Tumax* replaces
    // *MaxDelka*.
    EXPECT_EQ(Names(e04->PrintList(u"PrintUsekCesty"_s)),
              (QStringList{u"NameUC"_s, u"SklonSchodu"_s, u"DelkaCesty"_s, u"SirkaCesty"_s, u"*Tumax*"_s,
                           u"*MinSirka*"_s, u"*Tu*"_s, u"*te*"_s, u"UnikPo"_s, u"*Vyhovuje*"_s}));
    const tPrintObjects* usek04 = e04->PrintList(u"PrintUsek"_s);
    EXPECT_TRUE(usek04->Find(u"K4"_s) && usek04->Find(u"KoeficientDC3"_s) && usek04->Find(u"Skupina45"_s));
    EXPECT_TRUE(usek04->Find(u"Hsc"_s)->ProNormy.Contains(45));
    EXPECT_FALSE(usek04->Find(u"Hsc"_s)->ProNormy.Contains(4));
    EXPECT_EQ(usek04->Find(u"Tuhe"_s)->ShortPopis, u"Tuhé"_s) << "the solid matter's column head";
    // A change of the standard refills the compartment's list in place.
    e04->wNorma(45);
    // Compares pointers, not contents: the list object has to stay the same, so that a pointer
    // taken before the change of standard remains usable.
    EXPECT_EQ(e04->PrintList(u"PrintUsek"_s), usek04);
    EXPECT_EQ(Names(usek04).size(), Names(e04->PrintList(u"PrintUsek"_s)).size());
    window->Vypocet();
}

// Checks how MovePO treats the end, the front, an unknown name and a position out of range, by
// looking at the ends of the list and its length.
TEST_F(TiskoveSeznamyTest, MovingAnEntry)
{
    T_Vypocet* e = window->Vypocet();
    struct Case
    {
        const char16_t* name;
        int position;
        const char16_t* first;
        const char16_t* last;
    };
    // Hu with -1 goes from index 1 to the end. PolohaUseku is found despite its letter case and
    // goes from 10 to 0, which leaves SM last. An unknown name changes neither end, and nor does
    // position 11, one past the last index of the eleven entries.
    for (const Case& c : {Case{u"Hu", -1, u"UzPodlU", u"Hu"}, Case{u"polohaUSEKU", 0, u"PolohaUseku", u"SM"},
                          Case{u"Nic", 0, u"UzPodlU", u"PolohaUseku"}, Case{u"Hu", 11, u"UzPodlU", u"PolohaUseku"}}) {
        // MovePO changes the list in place, so each case starts from a fresh one.
        auto list = e->CreatePrintUsek(nullptr);
        T_Vypocet::MovePO(*list, QString::fromUtf16(c.name), c.position);
        const QStringList names = Names(list.get());
        // The length stays at eleven: a move may neither lose an entry nor double it.
        EXPECT_EQ(names.size(), 11);
        EXPECT_EQ(names.first(), QString::fromUtf16(c.first)) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(names.last(), QString::fromUtf16(c.last)) << QString::fromUtf16(c.name).toStdString();
    }
}

TEST_F(TiskoveSeznamyTest, TheProtocolPrintsTheListsAndTheLevelTable)
{
    // Gathers the levels the compartments reached. Those without a level, at zero or below, are
    // left out. The set is sorted, so its first element is the lowest level.
    std::set<int> levels;
    for (const tPolItem& item : window->Useky()->Items())
        if (auto* u = dynamic_cast<tUsek*>(item.object); u && u->StupenPozBezpecnosti > 0)
            levels.insert(u->StupenPozBezpecnosti);
    // An empty set would make the later look at the first level invalid, so the test stops here.
    ASSERT_FALSE(levels.empty());

    const QString text = Protokol();
    // The first compartment's inputs are exactly the entries of its list that have a value, in
    // the list's order, each line with its value.
    tPol& usek = *window->Useky()->Items().first().object;
    const tPrintObjects& list = *window->Vypocet()->PrintList(u"PrintUsek"_s);
    QStringList values;
    for (qsizetype i = 0; i < list.Count(); ++i)
        if (list[i].ProNormy.Contains(usek.MainNorma()) && !list[i].LongPopis.isEmpty())
            if (const QString v = list[i].Value(usek).trimmed(); !v.isEmpty())
                values.append(v);
    const QStringList lines = text.split(u'\n');
    qsizetype at = 0;
    // Stops at the first line with the compartment's name. When there is none, at equals the
    // number of lines and the assertion below fails.
    while (at < lines.size() && !lines[at].contains(usek.Name))
        ++at;
    ASSERT_LT(at + values.size(), lines.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        EXPECT_TRUE(lines[at + 1 + i].contains(values[i])) << lines[at + 1 + i].toStdString();
    // The blank line closes the block and proves that no further entry was printed: with three
    // values they stand at at + 1 to at + 3, and at + 4 is empty.
    EXPECT_TRUE(lines[at + 1 + values.size()].trimmed().isEmpty()) << lines[at + 1 + values.size()].toStdString();
    EXPECT_TRUE(text.contains(u"Počet užitných podlaží v budově"_s));
    EXPECT_TRUE(text.contains(u"Výška budovy h"_s));
    EXPECT_TRUE(text.contains(u"Tabulka 12 z ČSN 73 0802"_s));
    EXPECT_TRUE(text.contains(u"Stavební konstrukce"_s));
    EXPECT_TRUE(text.contains(u"Poznámky pod tabulkou program neobsahuje"_s));
    EXPECT_FALSE(text.contains(u"Tabulka 10 z ČSN 73 0804"_s));
    // The level table keeps the columns of the reached levels and drops the others (a cell is a
    // paragraph of the text).
    const QStringList table = text.mid(text.indexOf(u"Tabulka 12"_s)).split(u'\n');
    const QStringList head = StandardsTables::instance().Tab12.at(0).split(u'\t');
    // Two cells come before the levels in the head, so level 1 is at index 2 and level 7 at index
    // 8.
    for (int level = 1; level <= 7; ++level)
        EXPECT_EQ(table.contains(head.at(level + 1)), levels.count(level) > 0) << level;
    const QStringList first = StandardsTables::instance().Tab12.at(2).split(u'\t');
    const qsizetype row = table.indexOf(first.at(1));
    ASSERT_GE(row, 0);
    // The cell after the row's label belongs to the lowest reached level, as the lower columns are
    // dropped. If levels 2 and 4 were reached, it would be first.at(3).
    EXPECT_EQ(table.at(row + 1), first.at(1 + *levels.begin()));

    // With the full tables of the settings every level's column is printed.
    _Ini().WriteBool(u"Program"_s, u"FullSPB"_s, true);
    // section() from 1 gives everything after the first occurrence of the title, so the search
    // starts inside the table again.
    const QStringList full = Protokol().section(u"Tabulka 12"_s, 1).split(u'\n');
    for (int level = 1; level <= 7; ++level)
        EXPECT_TRUE(full.contains(head.at(level + 1))) << level;
    const qsizetype fullRow = full.indexOf(first.at(1));
    ASSERT_GE(fullRow, 0);
    // The seven cells after the label have to be indexes 2 to 8 of the source row, complete and in
    // order.
    EXPECT_EQ(full.mid(fullRow + 1, 7), first.mid(2, 7));
}

TEST_F(TiskoveSeznamyTest, TickedOptionsAreKeptInTheDocument)
{
    QAction* tabulky = Volba(u"Tisknout tabulky požární odolnosti"_s);
    QAction* zadani = Volba(u"Tisknout zadání výpočtu požárního rizika"_s);
    ASSERT_TRUE(tabulky && zadani);
    EXPECT_TRUE(tabulky->isChecked());
    EXPECT_TRUE(zadani->isChecked());
    // Each command prints again with what the user ticked.
    tabulky->trigger();
    zadani->trigger();
    // Read from the view without calling Protokol, since that would print again and hide a command
    // that failed to do so.
    const QString text = window->Vysledky()->View()->toPlainText();
    EXPECT_FALSE(text.contains(u"Tabulka 12 z ČSN 73 0802"_s));
    EXPECT_FALSE(text.contains(u"Počet užitných podlaží v budově"_s));
    // The compartment itself is still printed: only the inputs and the table go away.
    EXPECT_TRUE(text.contains(window->Useky()->Items().first().object->Name));
    // -17 has every bit set except 16, and each unticked option clears its own bit from it. The
    // default of 0 would not match, so the key must really have been written.
    EXPECT_EQ(window->Data().ReadInteger(u"\\Objekt\\"_s, u"Tisky"_s, 0), -17 & ~poTab12 & ~poVstupy);

    // Saved and opened again: the options read back, in the menu and in the protocol.
    window->Save(false);
    test::OpenDocumentWindow(window, file);
    // The commands are fetched again after opening, since they belong to the window that shows the
    // menu.
    EXPECT_FALSE(Volba(u"Tisknout tabulky požární odolnosti"_s)->isChecked());
    EXPECT_FALSE(Volba(u"Tisknout zadání výpočtu požárního rizika"_s)->isChecked());
    // An option nobody touched stays ticked, so the two cleared bits did not take others with
    // them.
    EXPECT_TRUE(Volba(u"Tisknout výpočet požárního rizika"_s)->isChecked());
    const QString again = Protokol();
    EXPECT_FALSE(again.contains(u"Tabulka 12 z ČSN 73 0802"_s));
    EXPECT_FALSE(again.contains(u"Počet užitných podlaží v budově"_s));

    // Ticked again, the table and the inputs come back.
    Volba(u"Tisknout tabulky požární odolnosti"_s)->trigger();
    Volba(u"Tisknout zadání výpočtu požárního rizika"_s)->trigger();
    const QString back = window->Vysledky()->View()->toPlainText();
    EXPECT_TRUE(back.contains(u"Tabulka 12 z ČSN 73 0802"_s));
    EXPECT_TRUE(back.contains(u"Počet užitných podlaží v budově"_s));
}

} // namespace
