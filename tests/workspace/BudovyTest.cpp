/*
 * Exercises the building list of a document held in memory. Each test makes a list over the
 * fixture's data file, reads it, changes it and compares names, current index or stored entries.
 * Lists made within one test share that data file, so what one writes the next one reads. Read
 * comes right after Make, before a list is used.
 */
#include "workspace/Budovy.h"
#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "model/base/ModelContext.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

const QString kObjekt = QString::fromUtf16(cObjektSection);

class Budovy : public ::testing::Test
{
protected:
    void SetUp() override { ModelContext(data); }
    // Each building gets the address of the fixture's data, so values written to a building land
    // in the file that the test inspects. The fixture outlives the lists, which are locals of the
    // test bodies.
    tBudovyStavby Make()
    {
        return tBudovyStavby([this](const QString& entry) {
            return tPol::Make<tBudova>(entry, &data, nullptr, std::initializer_list<IEditorPanel*>{});
        });
    }
    tDataFile data;
};

TEST_F(Budovy, ADocumentWithoutTheListHasTheMainBuildingAndNamesBecomeGuidsOnWrite)
{
    tBudovyStavby empty = Make();
    empty.Read(data);
    EXPECT_EQ(empty.Names(), QStringList{u"Hlavní budova"_s});

    // An older document lists its buildings by name.
    data.WriteString(kObjekt, u"Budovy"_s, wsCommaSep, ToCommaText({u"Objekt A"_s, u"Objekt B"_s}));
    // With two buildings the valid indexes are 0 and 1, so the stored 7 has to end as 1.
    data.WriteInteger(kObjekt, u"Budova"_s, 7);
    tBudovyStavby budovy = Make();
    budovy.Read(data);
    EXPECT_EQ(budovy.Names(), (QStringList{u"Objekt A"_s, u"Objekt B"_s}));
    EXPECT_EQ(budovy.Index(), 1) << "a stored index outside the list is kept inside it";
    budovy.Write(data);
    // Write replaces the names by GUIDs in list order. The second read below must therefore find
    // the names through the GUIDs, not in the list itself.
    const QString stored = data.ReadCommaString(kObjekt, u"Budovy"_s, QString());
    EXPECT_EQ(stored, budovy.At(0)->GUID() + u',' + budovy.At(1)->GUID());

    tBudovyStavby reread = Make();
    reread.Read(data);
    EXPECT_EQ(reread.Names(), budovy.Names());
    EXPECT_EQ(reread.At(1)->GUID(), budovy.At(1)->GUID());
}

TEST_F(Budovy, AddingAndRenamingRefuseANameInUseWhateverItsCase)
{
    tBudovyStavby budovy = Make();
    budovy.Read(data);
    budovy.Add(u"Sklad"_s);
    budovy.Add(u"Dílna"_s);
    struct Case
    {
        int index;
        QString name;
        bool throws, renamed;
    };
    // The cases run in order on one list, so each sees the renames before it. " sklad " for
    // building 2 clashes with building 1 once trimmed and compared without case, while "SKLAD" for
    // building 1 clashes with nothing but itself and passes. A blank name and the unchanged name
    // return false instead of throwing.
    for (const Case& c : {Case{1, u"hlavní BUDOVA"_s, true, false}, Case{2, u" sklad "_s, true, false},
                          Case{1, u"SKLAD"_s, false, true}, Case{1, u"   "_s, false, false},
                          Case{0, u"Hlavní budova"_s, false, false}, Case{2, u"Kotelna"_s, false, true}}) {
        SCOPED_TRACE(c.name.toStdString());
        const QStringList before = budovy.Names();
        if (c.throws) {
            try {
                budovy.Rename(c.index, c.name);
                ADD_FAILURE() << "renamed to a name in use";
            } catch (const Exception& e) {
                EXPECT_EQ(e.message(), u"Stavební objekt \"%1\" již existuje!"_s.arg(c.name.trimmed()));
            }
            EXPECT_EQ(budovy.Names(), before);
            // Add has to refuse the same names as Rename, and leave the count at 3.
            EXPECT_THROW(budovy.Add(c.name), Exception);
            EXPECT_EQ(budovy.Count(), 3);
        } else {
            EXPECT_EQ(budovy.Rename(c.index, c.name), c.renamed);
            if (c.renamed) {
                EXPECT_EQ(budovy.At(c.index)->Name, c.name.trimmed());
            }
        }
    }
    EXPECT_EQ(budovy.Names(), (QStringList{u"Hlavní budova"_s, u"SKLAD"_s, u"Kotelna"_s}));
}

TEST_F(Budovy, RemovingDropsTheSectionAndMovingKeepsTheBuildingCurrent)
{
    tBudovyStavby budovy = Make();
    budovy.Read(data);
    tBudova& b = budovy.Add(u"Sklad"_s);
    budovy.Add(u"Dílna"_s);
    // Gives the section a value, so that its absence after Remove means something.
    b.WriteFloat(u"H"_s, 12.5);
    const QString section = b.Section();
    ASSERT_TRUE(data.SectionExists(section));

    budovy.SetIndex(1);
    EXPECT_TRUE(budovy.Move(+1));
    EXPECT_EQ(budovy.Index(), 2);
    // Compared by address: the move shifts the position from 1 to 2, but the building object stays
    // the same one, so the reference from Add still holds.
    EXPECT_EQ(&budovy.aBudova(), &b);
    EXPECT_FALSE(budovy.Move(+1)) << "the last stays last";
    EXPECT_EQ(budovy.Names(), (QStringList{u"Hlavní budova"_s, u"Dílna"_s, u"Sklad"_s}));

    EXPECT_FALSE(budovy.Remove(0, nullptr)) << "the first building stays";
    EXPECT_TRUE(budovy.Remove(2, nullptr));
    EXPECT_FALSE(data.SectionExists(section));
    EXPECT_EQ(budovy.Names(), (QStringList{u"Hlavní budova"_s, u"Dílna"_s}));
    // The removed building was the current one at index 2; the index falls back to 0, not to the
    // new last building at 1.
    EXPECT_EQ(budovy.Index(), 0);
}

} // namespace
