/*
 * Exercises the route, distance and ventilation variants of one compartment against an in-memory
 * document. The tests build a tree through the compartment's factories, write it object by object
 * and then look at section names, at a second compartment opened on the same document, at docked
 * editor pages or at a printed table. Objects and document are separate states, so a test that
 * reads back has to write the compartment, its variant list and the members first. One test starts
 * from the older layout, whose sections carry names, and follows its conversion to GUIDs.
 */
#include "model/VariantaFixture.h"

#include "core/ProtocolFixture.h"
#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "model/common/Cesta.h"
#include "model/common/Odstup.h"
#include "model/common/Varianta.h"
#include "model/common/Vetrani.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The list takes over the object and the caller keeps a reference, usable only as long as the list
// holds it. The cast is unchecked, so T must be the type that the factory really created.
template <typename T>
T& Add(tSeznam2& list, std::unique_ptr<tPol> p)
{
    return static_cast<T&>(list.Append(std::move(p)));
}

// Every object of the tree writes itself, as the editor writes each object it has shown.
void WriteAll(tPol& p)
{
    // The owner is written before its members. An object that is not a tVarianta, or that has no
    // list, ends the recursion here.
    p.Write();
    if (auto* v = dynamic_cast<tVarianta*>(&p); v && v->Polozky())
        for (const tPolItem& item : v->Polozky()->Items())
            WriteAll(*item.object);
}

// Counts brace pairs enclosing exactly 36 hex digits or dashes, which tells how deep a section
// lies: compartment, variant, route and segment give 4. A plain name such as Ú1 counts as nothing.
int GuidCount(const QString& section)
{
    static const QRegularExpression guid(u"\\{[0-9A-Fa-f-]{36}\\}"_s);
    return static_cast<int>(section.count(guid));
}

class VariantaTest : public ::testing::Test
{
protected:
    tVarCesty& NewVarCesty(const QString& name) { return Add<tVarCesty>(usek->VCesty(), usek->CreateVarCesty(name)); }
    tVarOdstupu& NewVarOdstupu(const QString& name)
    {
        return Add<tVarOdstupu>(usek->VOdstupu(), usek->CreateVarOdstupu(name));
    }
    tVarVetrani& NewVarVetrani(const QString& name)
    {
        return Add<tVarVetrani>(usek->VVetrani(), usek->CreateVarVetrani(name));
    }
    static tCesta& NewCesta(tVarCesty& v, const QString& name) { return Add<tCesta>(*v.Polozky(), v.CreatePol(name)); }

    // Two route variants of two routes of three segments each.
    void BuildRoutes()
    {
        // Both variants get the same shape but different values, so a mix-up shows. The lengths 1,
        // 2 and 3 add up to 6 for a route.
        for (int v = 1; v <= 2; ++v) {
            tVarCesty& var = NewVarCesty(Format(u"Varianta %d", {v}));
            // Type 0 is expected to count no protected route and type 3 to count both, which the
            // read-back test relies on.
            var.WriteInteger(u"TypCesty"_s, v == 1 ? 0 : 3);
            for (int c = 1; c <= 2; ++c) {
                tCesta& cesta = NewCesta(var, Format(u"Cesta %d.%d", {v, c}));
                // Gives 11 and 12 in the first variant, 21 and 22 in the second, so a sum of
                // persons identifies its variant.
                cesta.WriteInteger(u"PocOsobSamPoh"_s, 10 * v + c);
                for (int s = 1; s <= 3; ++s)
                    cesta.PridejUsek(Format(u"Úsek %d.%d.%d", {v, c, s})).WriteFloat(u"DelkaCesty"_s, s);
            }
            // Selects the second route, and line by line below the second variant too: a reader
            // that fell back to the first item would be noticed.
            var.Polozky()->wIndex(1);
        }
        usek->VCesty().wIndex(1);
    }
    void WriteRoutes()
    {
        // The qualified call runs the base class version and bypasses an override in the
        // compartment. The variant list and the variants are then written explicitly, top down.
        usek->tPol::Write();
        usek->VCesty().Write();
        for (const tPolItem& item : usek->VCesty().Items())
            WriteAll(*item.object);
    }
    // The route tree as names, indented by level.
    static QStringList Tree(tUsek& u)
    {
        // Collects names instead of pointers, so that trees of two separate compartments can be
        // compared.
        QStringList names;
        for (tVarCesty* var : u.VCesty().Members<tVarCesty>()) {
            names << var->Name;
            for (tCesta* c : var->Cesty()) {
                names << u"  "_s + c->Name;
                for (tUsekCesty* s : c->UsekyCesty())
                    names << u"    "_s + s->Name;
            }
        }
        return names;
    }

    // Declared first because the fixture below is constructed on it; members are destroyed in
    // reverse order, so the document outlives the objects that use it.
    tDataFile doc;
    test::UsekFixture u1{doc};
    // A plain pointer for short access; u1 remains the owner.
    tUsek* usek = u1.usek.get();
};

TEST_F(VariantaTest, RouteTreeWritesOneSectionPerObjectWithTheOwnersGuids)
{
    BuildRoutes();
    WriteRoutes();
    int variants = 0, routes = 0, segments = 0, others = 0;
    for (qsizetype i = 0; i < doc.Count(); ++i) {
        const QString name = doc.SectionName(i);
        // The compartment's own section and sections without content are not part of the count.
        // Whatever else remains must fall into one of the three kinds below.
        if (name == usek->Section() || doc.Section(i).IsEmpty())
            continue;
        // The trailing backslash makes the whole first part of the name match, not just its
        // beginning.
        if (name.startsWith(QString::fromUtf16(idVarCesty) + u'\\')) {
            ++variants;
            // An object's section name lists the GUIDs of its owners from the compartment down and
            // then its own: 2 for a variant, 3 for a route, 4 for a segment.
            EXPECT_EQ(GuidCount(name), 2) << name.toStdString();
        } else if (name.startsWith(QString::fromUtf16(idCesta) + u'\\')) {
            ++routes;
            EXPECT_EQ(GuidCount(name), 3) << name.toStdString();
        } else if (name.startsWith(QString::fromUtf16(idUsekCesty) + u'\\')) {
            ++segments;
            EXPECT_EQ(GuidCount(name), 4) << name.toStdString();
            EXPECT_TRUE(name.startsWith(QString::fromUtf16(idUsekCesty) + u'\\' + usek->GUID()));
        } else {
            ++others;
        }
    }
    // Two variants with two routes each make 4 routes, and three segments on each route make 12.
    EXPECT_EQ(variants, 2);
    EXPECT_EQ(routes, 4);
    EXPECT_EQ(segments, 12);
    EXPECT_EQ(others, 0);
    tVarCesty* var = usek->VarCesty(1);
    ASSERT_NE(var, nullptr);
    tCesta* cesta = var->Cesta(0);
    EXPECT_EQ(cesta->UsekCesty(2)->Section(),
              u"\\Úsek cesty\\"_s + usek->GUID() + u'\\' + var->GUID() + u'\\' + cesta->GUID() + u'\\' +
                  cesta->UsekCesty(2)->GUID() + u'\\');
    // The path is the GUID chain alone, without the kind of object that a section name starts
    // with.
    EXPECT_EQ(var->Path(), u'\\' + usek->GUID() + u'\\' + var->GUID() + u'\\');
    // The owner stores its members as comma text of their GUIDs, in list order. This is what a
    // later read rebuilds the order from.
    EXPECT_EQ(doc.ReadString(var->Section(), u"Cesty"_s, QString()),
              ToCommaText({var->Cesta(0)->GUID(), var->Cesta(1)->GUID()}));
    // An index equal to the count is answered with null, and with an empty string from the list,
    // instead of a failure.
    EXPECT_EQ(var->Cesta(2), nullptr);
    EXPECT_EQ(var->Polozky()->strings(2), QString());
}

TEST_F(VariantaTest, ReadBackGivesTheSameVariantsInOrderWithTheSelection)
{
    BuildRoutes();
    WriteRoutes();
    const QStringList tree = Tree(*usek);
    // Each variant gives its own line plus two routes of 1 + 3 lines, so 9 lines, and 18 for both.
    ASSERT_EQ(tree.size(), 2 * (1 + 2 * 4));

    // A second compartment with the same GUID on the same document: its objects can come only from
    // what was written.
    test::UsekFixture again{doc, usek->GUID()};
    EXPECT_EQ(Tree(*again.usek), tree);
    again.usek->VCesty().Read();
    EXPECT_EQ(again.usek->VCesty().rIndex(), 1);
    tVarCesty* var = again.usek->VarCesty(1);
    var->Read();
    EXPECT_EQ(var->Polozky()->rIndex(), 1);
    EXPECT_EQ(var->PocetOsob(), 21 + 22);
    EXPECT_EQ(var->PocetChranenychCest(), 2);
    EXPECT_EQ(again.usek->VarCesty(0)->PocetChranenychCest(), 0);
    EXPECT_DOUBLE_EQ(var->Cesta(1)->DelkaCesty(), 6);

    // Reading a list again keeps its members and their unsaved state.
    tCesta* first = var->Cesta(0);
    // The fourth segment exists only in memory. Reading the variant again must neither replace the
    // route, hence the pointer comparison, nor drop this segment.
    first->PridejUsek(u"nový"_s);
    var->Read();
    EXPECT_EQ(var->Cesta(0), first);
    EXPECT_EQ(first->PocetUseku(), 4);
}

TEST_F(VariantaTest, PagesFollowTheItemsOfTheShownObject)
{
    auto& pages = u1.editor.pages;
    tVarOdstupu& vo = NewVarOdstupu(u"Odstupy"_s);
    vo.Read();
    // A variant without items hides the page of its items. Appending one changes nothing here
    // until the variant is read again.
    EXPECT_FALSE(pages[u"pcOdstupy"_s].docked);
    tOdstup& o = Add<tOdstup>(*vo.Polozky(), vo.CreatePol(u"Stěna"_s));
    vo.Read();
    EXPECT_TRUE(pages[u"pcOdstupy"_s].docked);
    // Cleared by hand so that the next check proves that Show docks the page itself. The same
    // reset is used further down.
    pages[u"pcOdstupy"_s].docked = false;
    o.Show();
    EXPECT_TRUE(pages[u"pcOdstupy"_s].docked);

    tVarCesty& vc = NewVarCesty(u"Cesty"_s);
    tCesta& c = NewCesta(vc, u"C"_s);
    // Set beforehand, because the flag might be false anyway; now only the read of a route without
    // segments can clear it.
    pages[u"pnCesta"_s].docked = true;
    c.Read();
    EXPECT_FALSE(pages[u"pnCesta"_s].docked);
    c.PridejUsek(u"S"_s).Show();
    EXPECT_TRUE(pages[u"pnCesta"_s].docked);
    pages[u"pnCesta"_s].docked = false;
    c.Read();
    EXPECT_TRUE(pages[u"pnCesta"_s].docked);

    tVarVetrani& vv = NewVarVetrani(u"Větrání"_s);
    vv.Read();
    EXPECT_FALSE(pages[u"pnVetrani"_s].docked);
    tVetrani& v = Add<tVetrani>(*vv.Polozky(), vv.CreatePol(u"KÚ"_s));
    v.Show();
    EXPECT_TRUE(pages[u"pcVetrani"_s].docked);
    v.AddPlocha(u"P"_s).Show();
    EXPECT_TRUE(pages[u"pnVetrani"_s].docked);
    pages[u"pnVetrani"_s].docked = false;
    vv.Read();
    EXPECT_TRUE(pages[u"pnVetrani"_s].docked);
    EXPECT_EQ(v.Plochy().front()->Section(), u"\\Plocha kouř.úseku\\"_s + usek->GUID() + u'\\' + vv.GUID() + u'\\' +
                                                 v.GUID() + u'\\' + v.Plochy().front()->GUID() + u'\\');
}

TEST_F(VariantaTest, DeletingTheOnlyDistanceLeavesAnEmptyList)
{
    tVarOdstupu& vo = NewVarOdstupu(u"Odstupy"_s);
    tOdstup& o = Add<tOdstup>(*vo.Polozky(), vo.CreatePol(u"Stěna"_s));
    o.WriteFloat(u"DelkaOSteny"_s, 12);
    // The name is copied while the distance exists. After DeletePol the reference o must not be
    // used, so the checks go through the document.
    const QString section = o.Section();
    // DeletePol takes no argument: the selected item is the one removed, so the selection comes
    // first.
    vo.Polozky()->wIndex(0);
    vo.Polozky()->DeletePol();
    EXPECT_EQ(vo.PocetPolozek(), 0);
    EXPECT_EQ(vo.Odstup(0), nullptr);
    EXPECT_EQ(vo.Polozky()->rIndex(), -1);
    EXPECT_FALSE(doc.SectionExists(section));
    // An absent key satisfies this as well as an empty one; what counts is that no GUID of the
    // deleted distance is left.
    EXPECT_EQ(doc.ReadString(vo.Section(), u"Odstupy"_s, QString()), QString());
    vo.Write();
    EXPECT_EQ(doc.ReadString(vo.Section(), u"Odstupy"_s, QString()), QString());
    // The default 5 differs from the expected value, so -1 must really have been stored as the
    // selection of an empty list.
    EXPECT_EQ(doc.ReadInteger(vo.Section(), u"Odstup"_s, 5), -1);

    usek->VOdstupu().Write();
    test::UsekFixture reread{doc, usek->GUID()};
    ASSERT_NE(reread.usek->VarOdstupu(0), nullptr);
    EXPECT_EQ(reread.usek->VarOdstupu(0)->PocetPolozek(), 0);
}

TEST_F(VariantaTest, VersionOneNameSectionsConvertToGuidSections)
{
    tDataFile old;
    // With version 1 the objects take their sections by name, which the assertions before the
    // conversion confirm.
    old.WriteInteger(u"\\Desktop\\"_s, u"verze"_s, 1);
    const QString useku = u"\\Úsek\\Ú1\\"_s;
    old.WriteString(useku, u"Name"_s, wsString, u"Ú1"_s);
    old.WriteString(useku, u"Cesty"_s, wsString, ToCommaText({u"Var A"_s, u"Var B"_s}));
    old.WriteInteger(useku, u"Cesta"_s, 1);
    old.WriteString(u"\\Varianta cesty\\Ú1\\Var A\\"_s, u"Name"_s, wsString, u"Var A"_s);
    old.WriteString(u"\\Varianta cesty\\Ú1\\Var A\\"_s, u"Cesty"_s, wsString, u"C1"_s);
    old.WriteInteger(u"\\Varianta cesty\\Ú1\\Var A\\"_s, u"TypCesty"_s, 3);
    old.WriteString(u"\\Varianta cesty\\Ú1\\Var B\\"_s, u"Name"_s, wsString, u"Var B"_s);
    old.WriteString(u"\\Cesta\\Ú1\\Var A\\C1\\"_s, u"Name"_s, wsString, u"C1"_s);
    old.WriteString(u"\\Cesta\\Ú1\\Var A\\C1\\"_s, u"Cesty"_s, wsString, u"S1"_s);
    old.WriteString(u"\\Úsek cesty\\Ú1\\Var A\\C1\\S1\\"_s, u"Name"_s, wsString, u"S1"_s);
    old.WriteFloat(u"\\Úsek cesty\\Ú1\\Var A\\C1\\S1\\"_s, u"DelkaCesty"_s, 17.5);

    // The old document has no GUIDs, so the compartment is opened under its name.
    test::UsekFixture f{old, u"Ú1"_s};
    tUsek& u = *f.usek;
    ASSERT_EQ(u.Section(), useku);
    ASSERT_NE(u.VarCesty(1), nullptr);
    ASSERT_EQ(u.VarCesty(0)->Section(), u"\\Varianta cesty\\Ú1\\Var A\\"_s);
    ASSERT_NE(u.VarCesty(0)->Cesta(0), nullptr);
    ASSERT_EQ(u.VarCesty(0)->Cesta(0)->PocetUseku(), 1);
    EXPECT_DOUBLE_EQ(u.VarCesty(0)->Cesta(0)->DelkaCesty(), 17.5);

    u.VCesty().PrevedVerzi(1, 2, QString());
    // The objects are fetched after the conversion, and their sections now follow their GUIDs.
    tVarCesty* a = u.VarCesty(0);
    tCesta* c = a->Cesta(0);
    tUsekCesty* s = c->UsekCesty(0);
    EXPECT_EQ(a->Section(), u"\\Varianta cesty\\"_s + u.GUID() + u'\\' + a->GUID() + u'\\');
    EXPECT_EQ(GuidCount(s->Section()), 4);
    EXPECT_DOUBLE_EQ(old.ReadFloat(s->Section(), u"DelkaCesty"_s, 0), 17.5);
    EXPECT_EQ(old.ReadString(c->Section(), u"Name"_s, QString()), u"C1"_s);
    EXPECT_EQ(old.ReadInteger(a->Section(), u"TypCesty"_s, 0), 3);
    EXPECT_EQ(old.ReadString(a->Section(), u"Cesty"_s, QString()), c->GUID());
    // The compartment's section still has its old name at this point, but its list already holds
    // the GUIDs of the variants. Renaming that section is left to the caller.
    EXPECT_EQ(old.ReadString(useku, u"Cesty"_s, QString()), ToCommaText({a->GUID(), u.VarCesty(1)->GUID()}));
    for (const QString& gone : {u"\\Varianta cesty\\Ú1\\Var A\\"_s, u"\\Cesta\\Ú1\\Var A\\C1\\"_s,
                                u"\\Úsek cesty\\Ú1\\Var A\\C1\\S1\\"_s, u"\\Varianta cesty\\Ú1\\Var B\\"_s})
        EXPECT_FALSE(old.SectionExists(gone) && !old.FindSection(gone).IsEmpty()) << gone.toStdString();

    // The converted document reads back into the same tree under the new version.
    old.WriteInteger(u"\\Desktop\\"_s, u"verze"_s, 2);
    // A name without Ú1 passes through replace unchanged, so the target carries the GUID whichever
    // form Section returns here.
    old.RenameSection(useku, u.Section().replace(u"Ú1"_s, u.GUID()));
    test::UsekFixture g{old, u.GUID()};
    ASSERT_NE(g.usek->VarCesty(1), nullptr);
    EXPECT_EQ(g.usek->VarCesty(1)->Name, u"Var B"_s);
    EXPECT_EQ(g.usek->VarCesty(0)->Cesta(0)->UsekCesty(0)->Name, u"S1"_s);
    EXPECT_DOUBLE_EQ(g.usek->VarCesty(0)->Cesta(0)->DelkaCesty(), 17.5);
}

class VariantaPrintTest : public VariantaTest
{
protected:
    // The variant's short table, alone in the protocol; null when not one table.
    QTextTable* PrintTable(tPol& var)
    {
        // The three calls belong together in this order, and the table is looked for only after
        // the print has been closed.
        var.BeginShortPrint(tisk);
        var.ShortPrint(tisk);
        var.EndShortprint(tisk);
        const auto tables = test::tablesOf(window.doc.document());
        return tables.size() == 1 ? tables[0] : nullptr;
    }

    test::ProtocolWindowStub window;
    // Constructed on the window, so it has to be declared after it.
    tTisk tisk{window};
};

TEST_F(VariantaPrintTest, RouteTableShowsEachValueOnlyInItsFirstRowAndTotalsLongRoutes)
{
    test::EditorStub& e = u1.editor;
    e.Column(u"PrintVarCesty"_s, u"Name"_s, u"Varianta"_s);
    e.Column(u"PrintCesta"_s, u"Name"_s, u"Cesta"_s);
    e.Column(u"PrintCesta"_s, u"PocOsobSamPoh"_s, u"Osoby"_s);
    e.Column(u"PrintUsekCesty"_s, u"Name"_s, u"Úsek"_s);
    e.Column(u"PrintUsekCesty"_s, u"DelkaCesty"_s, u"Délka"_s);
    tVarCesty& var = NewVarCesty(u"V1"_s);
    var.WriteStr(u"Name"_s, u"V1"_s);
    // Route A gets one segment and B two, because the total row is expected only for a route with
    // several segments.
    for (const auto& [name, segments] : {std::pair{u"A"_s, 1}, std::pair{u"B"_s, 2}}) {
        tCesta& c = NewCesta(var, name);
        c.WriteStr(u"Name"_s, name);
        c.WriteInteger(u"PocOsobSamPoh"_s, 5);
        for (int i = 1; i <= segments; ++i) {
            tUsekCesty& s = c.PridejUsek(Format(u"%s%d", {name, i}));
            s.WriteStr(u"Name"_s, s.Name);
            s.WriteFloat(u"DelkaCesty"_s, 10 * i);
            s.WriteFloat(u"SirkaCesty"_s, 1.5);
        }
    }
    QTextTable* t = PrintTable(var);
    ASSERT_NE(t, nullptr);
    // One column from the variant, two from the route and two from the segment.
    ASSERT_EQ(t->columns(), 5);
    // One head row (captions and units), then the rows.
    ASSERT_EQ(t->rows(), 1 + 4);
    // A cell with more than one paragraph would show a bar here and fail the comparison.
    auto cell = [&](int row, int col) { return test::cellParagraphs(t, row, col).join(u'|'); };
    EXPECT_EQ(cell(0, 0), u"Varianta"_s);
    // Three segment rows and one total make 4 rows. A variant or route value stands in the first
    // row it belongs to and is blank below; the total is compared with the length string of route
    // B itself.
    const QStringList expected[] = {
        {u"V1"_s, u"A"_s, u"5"_s, u"A1"_s, u"10"_s},
        {QString(), u"B"_s, u"5"_s, u"B1"_s, u"10"_s},
        {QString(), QString(), QString(), u"B2"_s, u"20"_s},
        {QString(), QString(), QString(), u"Celkem:"_s, var.Cesta(1)->ReadStr(u"DelkaCesty"_s)},
    };
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(cell(1 + r, col), expected[r][col]) << r << "," << col;
}

TEST_F(VariantaPrintTest, DistanceTableNamesTheVariantOnceAndCalculatesEachDistance)
{
    test::EditorStub& e = u1.editor;
    e.Column(u"PrintVarOdstupu"_s, u"Name"_s, u"Varianta"_s);
    e.Column(u"PrintOdstup"_s, u"Name"_s, u"Plocha"_s);
    e.Column(u"PrintOdstup"_s, u"<Error>"_s, u"Chyba"_s);
    tVarOdstupu& var = NewVarOdstupu(u"VO"_s);
    var.WriteStr(u"Name"_s, u"VO"_s);
    // No length is entered for the roof case, so the calculation started by printing has to end in
    // the error expected below.
    var.WriteInteger(u"OdstupPro"_s, opStresniPlast);
    for (const QString& name : {u"S1"_s, u"S2"_s}) {
        tOdstup& o = Add<tOdstup>(*var.Polozky(), var.CreatePol(name));
        o.WriteStr(u"Name"_s, name);
    }
    QTextTable* t = PrintTable(var);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->columns(), 3);
    // The head row and one row per distance; the variant's name stands only in the first of them.
    ASSERT_EQ(t->rows(), 1 + 2);
    EXPECT_EQ(test::cellParagraphs(t, 1, 0), QStringList{u"VO"_s});
    EXPECT_EQ(test::cellParagraphs(t, 2, 0).join(QString()), QString());
    EXPECT_EQ(test::cellParagraphs(t, 2, 1), QStringList{u"S2"_s});
    // Printing calculated the distance: its error stands in the row.
    EXPECT_EQ(test::cellParagraphs(t, 2, 2), QStringList{u"Nulová délka průmětu střechy!"_s});
}

} // namespace
} // namespace kx
