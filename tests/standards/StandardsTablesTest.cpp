/*
 * Parses carried table texts with their reader classes and checks what the readers note, then
 * examines picker, printable and numeric tables held by the shared StandardsTables object. The
 * first test builds its own table objects from SourceLines, so a failure there points at a text or
 * its reader and not at the shared object. The later table tests go through
 * StandardsTables::instance(), whose address has to stay the same across calls and threads.
 */
#include "core/SettingsFixture.h"
#include "core/app/Exceptions.h"
#include "standards/StandardsTables.h"

#include <QDebug>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Every carried text, read by its own reader; a cell that does not parse raises, the rest is
// noted by the reader. Missing (empty) cells are allowed: they are the rows not known yet.
TEST(StandardsTables, EveryCarriedTextReadsStrictly)
{
    struct Result
    {
        QStringList irregular;
        int missing = 0;
    };
    // Works for any reader that offers both calls. The result holds copies, so the table passed in
    // may be a temporary that ends with the statement.
    auto check = [](const auto& table) { return Result{table.Irregularities(), table.MissingCells()}; };
    auto src = [](const char16_t* name) { return StandardsTables::SourceLines(QString::fromUtf16(name)); };

    QMap<QString, Result> results;
    results[u"Tab_vody"_s] = check(tTabulkaVody(src(u"Tab_vody")));
    results[u"Tab_Dplus"_s] = check(tTabulkaDPlus(src(u"Tab_Dplus")));
    // Two texts feed this one reader, so their notes and missing cells are counted together under
    // a single key.
    results[u"Tab_E"_s] = check(tTabulkaE(src(u"Tab_E1"), src(u"Tab_E2")));
    results[u"Tab_F"_s] = check(tTabulkaF(src(u"Tab_F")));
    results[u"tab_15"_s] = check(tTabulka15(src(u"tab_15")));
    results[u"Tab_K"_s] = check(tTabulkaK(src(u"Tab_K")));
    results[u"tab_MaxRozm"_s] = check(tTabulkaMaxRozm(src(u"tab_MaxRozm")));
    results[u"tab_MaxCesta"_s] = check(tTabulkaMezCesta(src(u"tab_MaxCesta")));
    results[u"Tab_C"_s] = check(tTabulkaC(src(u"Tab_C")));
    results[u"Tab_SPB"_s] = check(tTabulkaSPB(src(u"Tab_SPB")));
    results[u"Alfa_I"_s] = check(tTabAlfa1(src(u"Alfa_I")));
    results[u"Alfa_II"_s] = check(tTabAlfa2(src(u"Alfa_II")));
    results[u"Alfa_DIN"_s] = check(tTabAlfaDin(src(u"Alfa_DIN")));
    results[u"tab_Kp1"_s] = check(tTabulkaKP1(src(u"tab_Kp1")));
    results[u"Tab_K3"_s] = check(tTabulkaK3(src(u"Tab_K3")));
    results[u"Tab_tauE"_s] = check(tTabulkaTauE(src(u"Tab_tauE")));
    results[u"Tab_K10K11"_s] = check(tTabulkaK10K11(src(u"Tab_K10K11")));

    // The escape-route table's key line has seven keys under a count of eight: its key line and
    // its six value lines read their last cell twice, as the table is published.
    QStringList tabK;
    // Line numbers count from 1 in the text: 3 is the key line and 4 to 9 are the value lines, one
    // note each. The list comparison fixes their order too.
    for (int line : {3, 4, 5, 6, 7, 8, 9})
        tabK.append(u"řádek %1: chybí buňka"_s.arg(line));
    // take() also removes the entry from the map; left in, it would fail the loop below, which
    // accepts no irregularities.
    EXPECT_EQ(results.take(u"Tab_K"_s).irregular, tabK);

    for (auto it = results.cbegin(); it != results.cend(); ++it) {
        EXPECT_TRUE(it->irregular.isEmpty()) << qPrintable(it.key()) << ": " << qPrintable(it->irregular.join(u"; "));
        // A gap is only reported here. The list of complete tables further down is where a count
        // of 0 is demanded.
        if (it->missing > 0)
            qInfo().noquote() << it.key() << "has" << it->missing << "cells without a value";
    }

    // Complete tables stay complete.
    for (const char16_t* name : {u"Tab_vody", u"Tab_Dplus", u"tab_15", u"tab_MaxRozm", u"tab_MaxCesta", u"Tab_C",
                                 u"Tab_SPB", u"tab_Kp1", u"Tab_K10K11"})
        EXPECT_EQ(results.value(QString::fromUtf16(name)).missing, 0) << qPrintable(QString::fromUtf16(name));
}

using StandardsTablesSettings = kx::test::SettingsFixture;

TEST_F(StandardsTablesSettings, PickerTablesCarryTheirDefinitions)
{
    const StandardsTables& t = StandardsTables::instance();
    struct Picker
    {
        const TTabFile* table;
        const char16_t* name;
        int typ, columns;
        // Bit mask of the value columns with bit 0 for the first column: 0b1100 over four columns
        // marks the third and fourth.
        unsigned hodnoty;
        bool multi;
    };
    // clang-format off
    const Picker pickers[] = {
        {t.Tab1.get(),    u"ČSN 730818 tab.1",       1, 4, 0b1100,  false},
        {t.TabPnAn.get(), u"Tabulka PnAn",           1, 4, 0b1100,  true},
        {t.TabAm.get(),   u"Tabulka am",             2, 3, 0b100,   false},
        {t.TabG.get(),    u"Tabulka G1",             2, 3, 0b110,   false},
        {t.TabK2.get(),   u"ČSN 730824",             1, 4, 0b1100,  false},
        {t.TabSU.get(),   u"Tabulka skupin užívání", 2, 2, 0b10,    false},
        {t.TabSR.get(),   u"Tabulka skupin rizika",  3, 3, 0b110,   false},
        {t.TabP1P2.get(), u"Tabulka P1P2",           1, 5, 0b11100, false},
        {t.TabKP2.get(),  u"Tabulka Kp2",            1, 5, 0b11100, false},
        {t.TabA1.get(),   u"Tabulka A1",             1, 6, 0b11100, false},
    };
    // clang-format on
    for (const Picker& p : pickers) {
        const QString name = QString::fromUtf16(p.name);
        EXPECT_EQ(p.table->Name(), name);
        EXPECT_EQ(p.table->TypTab(), p.typ) << qPrintable(name);
        EXPECT_EQ(p.table->PocSloup(), p.columns) << qPrintable(name);
        EXPECT_EQ(p.table->Hodnoty, p.hodnoty) << qPrintable(name);
        EXPECT_EQ(p.table->Multiselect(), p.multi) << qPrintable(name);
        EXPECT_FALSE(p.table->PovinneZadani()) << qPrintable(name);
        for (int c = 0; c < p.columns; ++c)
            EXPECT_NE(p.table->PopisSloupce(c), u"?"_s) << qPrintable(name) << c;
        // Columns count from 0, so this index is one past the last. "?" is the answer for a column
        // that does not exist, which is why the loop above can use it to detect a missing caption.
        EXPECT_EQ(p.table->PopisSloupce(p.columns), u"?"_s);
    }
    EXPECT_EQ(t.Tab1->SirkaSloupce(1), -210);
    EXPECT_EQ(t.TabG->SirkaSloupce(0), -280);
    EXPECT_EQ(t.TabA1->PopisSloupce(5), u"Opt.počet osob"_s);
    EXPECT_EQ(t.TabSR->Nadpis(), u"Určení skupiny rizika posuzovaného objektu"_s);
    ASSERT_EQ(t.Tab1->Tabulka.size(), 2);
    EXPECT_EQ(t.Tab1->Odkazy.front().first, u"administrativa"_s);
    // The marker after each cell counts up from \x01. The literal is split because B is a
    // hexadecimal digit and would otherwise be read as part of the \x01 escape.
    EXPECT_EQ(t.TabSR->Tabulka.front(), u"Jatka\x01" u"BR 1\x02VNR B1\x03"_s);
}

TEST(StandardsTables, PrintableTables)
{
    const StandardsTables& t = StandardsTables::instance();
    // ASSERT stops the test here, since front() must not be called on an empty list.
    ASSERT_FALSE(t.Tab12.isEmpty());
    EXPECT_EQ(t.Tab12.front(), u"^BPol.\tStavební konstrukce\tI.\tII.\tIII.\tIV.\tV.\tVI.\tVII."_s);
    ASSERT_FALSE(t.Tab9.isEmpty());
    // Both tables share their first nine column captions, so a change to the Tab12 header has to
    // be made in Tab9 as well.
    EXPECT_TRUE(t.Tab9.front().startsWith(t.Tab12.front() + u"\tSouč.k"_s));
}

TEST(StandardsTables, BuiltOnceAndReadFromThreads)
{
    // Called before any thread starts, so the threads compete only in reading and not in the first
    // call.
    const StandardsTables* first = &StandardsTables::instance();
    std::vector<std::thread> threads;
    // Sized in advance: each thread writes its own element and the vector is not reallocated, so
    // no lock is needed.
    std::vector<double> results(8, 0);
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] {
            const StandardsTables& t = StandardsTables::instance();
            double sum = 0;
            for (int k = 0; k < 1000; ++k)
                sum += t.TabKP1->KP1(10) + t.TabMezCesta->MezDelka(0.5, true, false) + t.TabH().Odstup(3, 4.5, 100, 10);
            results[i] = sum;
        });
    // Joining makes the results visible to this thread. A std::thread destroyed while still
    // joinable would end the program.
    for (auto& th : threads)
        th.join();
    // The threads add the same terms in the same order, so a differing sum means that a lookup was
    // disturbed by another reader.
    for (double r : results)
        EXPECT_DOUBLE_EQ(r, results.front());
    EXPECT_EQ(&StandardsTables::instance(), first);
}

TEST(StandardsTables, SourceNamesAndMissingSource)
{
    const QStringList names = StandardsTables::SourceNames();
    EXPECT_EQ(names.size(), 30);
    EXPECT_TRUE(names.contains(u"Tab_SPB"_s));
    // An unknown name raises instead of giving an empty list, so a mistyped name in these tests
    // cannot pass as an empty table.
    EXPECT_THROW(StandardsTables::SourceLines(u"Neni"_s), Exception);
}

} // namespace
