/*
 * Checks the rules behind the editing of constructions: when a record may be saved, which texts
 * its fields accept, who may change it, and how the lists and lookup tables around it are kept.
 * Some rules are plain functions of their arguments; the others work on a newly opened database
 * through qrEditKonstrukce, the settings store or the lookup class. Rights depend on an access
 * list that InitAcessList builds, so it has to be called again after authors or the own author
 * number change.
 */
#include "DatabaseFixture.h"

#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/EditRecRules.h"
#include "database/LookupTables.h"

#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// Gives every test a new, opened database, so IDs and settings of one test do not reach another.
class EditRecRules : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        // The base class comes first, since OpenNew works with what it sets up.
        DatabaseFixture::SetUp();
        OpenNew();
    }
    // A posted construction of the author; its ID.
    int AddConstruction(const QString& name, int zdroj, int kind = 3)
    {
        TLiteQuery& q = dm->qrEditKonstrukce;
        q.Append();
        q.SetValue(u"Nazev"_s, name);
        q.SetValue(u"Odolnost"_s, 60);
        q.SetValue(u"LzePouzitPro"_s, 5);
        q.SetValue(u"KratkyPopis"_s, kind);
        q.SetValue(u"Vytvoril"_s, u"Jan Novák"_s);
        q.SetValue(u"Zdroj"_s, zdroj);
        q.Post();
        // Read only after the post, because the final ID is given while the row is stored.
        return q.Value(u"ID"_s).toInt();
    }
};

TEST_F(EditRecRules, ANewRecordNeedsNameResistanceUsageAndAKind)
{
    struct Case
    {
        const char* what;
        QVariant nazev, odolnost, usage, kind;
        bool can;
    };
    // An invalid QVariant, which stands for null in a field.
    const QVariant none;
    // Each refused case lacks or spoils one field of the complete one. Kind 1 is the row for
    // "none" and does not count, while a negative kind is accepted. Usage 0 is accepted too, so
    // the test for a missing usage must ask for null and not for zero.
    const QList<Case> cases{
        {"complete", u"Ytong"_s, 60, 4, 3, true},
        {"no name", none, 60, 4, 3, false},
        {"no resistance", u"Ytong"_s, none, 4, 3, false},
        {"no usage", u"Ytong"_s, 60, none, 3, false},
        {"the empty kind 1", u"Ytong"_s, 60, 4, 1, false},
        {"a kind of the user (not yet published)", u"Ytong"_s, 60, 4, -3, true},
        {"no kind", u"Ytong"_s, 60, 4, none, false},
        {"usage 0 is a usage", u"Ytong"_s, 60, 0, 2, true},
    };
    TLiteQuery& q = dm->qrEditKonstrukce;
    // A data set that is only browsing has nothing to save, whatever its current row holds.
    EXPECT_FALSE(RecordCanSave(q)) << "browsing";
    for (const Case& c : cases) {
        // Every field is set in each case, null ones included, so the result does not hang on
        // defaults of the new row. Cancel then drops the row, and nothing is stored.
        q.Append();
        for (const auto& [field, value] : {std::pair{u"Nazev"_s, c.nazev}, std::pair{u"Odolnost"_s, c.odolnost},
                                           std::pair{u"LzePouzitPro"_s, c.usage}, std::pair{u"KratkyPopis"_s, c.kind}})
            q.SetValue(field, value);
        EXPECT_EQ(RecordCanSave(q), c.can) << c.what;
        q.Cancel();
    }
}

TEST(WebAddress, OnlyWebAddressesAreOpened)
{
    struct Case
    {
        const char* link;
        const char* opened;  // empty: refused
    };
    // clang-format off
    const Case cases[] = {
        {"https://example.cz/protokol.pdf", "https://example.cz/protokol.pdf"},
        {"HTTP://Example.cz", "http://example.cz"},
        {"www.vyrobce.cz", "http://www.vyrobce.cz"},
        {"  https://example.cz  ", "https://example.cz"},
        {"file:///etc/passwd", ""},
        {"/home/jan/.ssh/id_rsa", ""},
        {"javascript:alert(1)", ""},
        {"smb://server/sdileni", ""},
        {"https://", ""},
        {"", ""},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(WebAddress(QString::fromUtf8(c.link)).toStdString(), c.opened) << c.link;
}

TEST_F(EditRecRules, MasksOfTheClassificationFields)
{
    struct Case
    {
        QString control, text;
        bool uzaver, fits;
    };
    // The flag uzaver changes what edMezniStavy accepts: "EI SC" fails without it and fits with
    // it, while "EI CS" fails even then because the order of the letters counts. An empty text
    // fits there, so a field can be cleared. A lone comma is no value, and edPoznamka takes free
    // text.
    const QList<Case> cases{
        {u"edMezniStavy"_s, u"REI"_s, false, true},   {u"edMezniStavy"_s, u"REW/REI"_s, false, true},
        {u"edMezniStavy"_s, u"RRR"_s, false, false},   {u"edMezniStavy"_s, u"EI SC"_s, false, false},
        {u"edMezniStavy"_s, u"EI SC"_s, true, true},  {u"edMezniStavy"_s, u"EW S"_s, true, true},
        {u"edMezniStavy"_s, u"EI CS"_s, true, false}, {u"edMezniStavy"_s, QString(), false, true},
        {u"edOdolnost"_s, u"75"_s, false, true},      {u"edOdolnost"_s, u"7,5"_s, false, false},
        {u"edDruhKonstrukce"_s, u"DP2"_s, false, true}, {u"edDruhKonstrukce"_s, u"DP4"_s, false, false},
        {u"edReakceNaPozar"_s, u"A2"_s, false, true}, {u"edReakceNaPozar"_s, u"G"_s, false, false},
        {u"edReakceNaPozar"_s, u","_s, false, false}, {u"edVyvinKoure"_s, u"s3"_s, false, true},
        {u"edVyvinKoure"_s, u"s4"_s, false, false},   {u"edHoriciKapky"_s, u"d0"_s, false, true},
        {u"edHoriciKapky"_s, u"d3"_s, false, false},  {u"edPoznamka"_s, u"cokoli"_s, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitsMask(c.control, c.text, c.uzaver), c.fits) << c.control.toStdString() << " '"
                                                                   << c.text.toStdString() << "'";
}

TEST_F(EditRecRules, ComboListsAddOnceAndKeepResistancesInNumericOrder)
{
    QStringList odolnost = DesignComboList(u"edOdolnost"_s);
    // The last argument asks for numeric order, so 75 goes between 60 and 90 instead of to the
    // end.
    EXPECT_TRUE(AddToComboList(odolnost, u"75"_s, true));
    EXPECT_EQ(odolnost.indexOf(u"75"_s), odolnost.indexOf(u"60"_s) + 1);
    EXPECT_EQ(odolnost.indexOf(u"90"_s), odolnost.indexOf(u"75"_s) + 1);
    const QStringList before = odolnost;
    // A text already in the list and an empty text are both refused with false, and the list stays
    // as it was.
    EXPECT_FALSE(AddToComboList(odolnost, u"75"_s, true));
    EXPECT_FALSE(AddToComboList(odolnost, QString(), true));
    EXPECT_EQ(odolnost, before);
    EXPECT_TRUE(RemoveFromComboList(odolnost, u"75"_s));
    EXPECT_FALSE(RemoveFromComboList(odolnost, u"75"_s));
    // Adding and removing the same item leads back exactly to the design list.
    EXPECT_EQ(odolnost, DesignComboList(u"edOdolnost"_s));

    // The shipped database presets some lists (with a leading empty item); others start at design.
    EXPECT_EQ(LoadComboList(*Dbini(), u"edMezniStavy"_s),
              (QStringList{QString(), u"C"_s, u"EI"_s, u"R"_s, u"RE"_s, u"REI"_s, u"REW"_s, u"RI"_s, u"S"_s}));
    EXPECT_EQ(LoadComboList(*Dbini(), u"edNazev"_s), (QStringList{u"Porotherm"_s, u"Ytong"_s}));
    const QStringList typy{u"tl. 100"_s, u"tl. 150"_s};
    SaveComboList(*Dbini(), u"edTyp"_s, typy);
    // The items are joined by CRLF into one value, stored in the section EditDB under the name of
    // the control.
    EXPECT_EQ(Dbini()->ReadString(u"EditDB"_s, u"edTyp"_s, QString()), u"tl. 100\r\ntl. 150"_s);
    EXPECT_EQ(LoadComboList(*Dbini(), u"edTyp"_s), typy);
}

TEST_F(EditRecRules, UsageCombinationsAreListedDescendingAndRemovedWithoutRegardToCase)
{
    TUsageDefinitions defs(*Dbini());
    defs.Add(u"Stěny"_s, u"02.1.a"_s, false);
    defs.Add(u"Dveře"_s, u"02.2.b"_s, true);
    // A repeated name replaces the combination, so two items remain and the later value, 02.1.c,
    // is the one found.
    defs.Add(u"Stěny"_s, u"02.1.c"_s, false);  // overwrites
    defs.Load();
    // The order descends by name and not by combination: by combination 02.2.b would come before
    // 02.1.c.
    ASSERT_EQ(defs.Items().size(), 2);
    EXPECT_EQ(defs.Items()[0].Name, u"Stěny"_s);
    EXPECT_FALSE(defs.Items()[0].Uzaver);
    EXPECT_EQ(defs.Items()[1].Name, u"Dveře"_s);
    EXPECT_TRUE(defs.Items()[1].Uzaver);
    EXPECT_EQ(defs.Combination(u"Stěny"_s), u"02.1.c"_s);

    EXPECT_FALSE(defs.Remove(u"Okna"_s));
    // The name is found in any case. Its combination must vanish from both sections, and the name
    // from the list kept in EditDB, or a later Load could bring it back.
    EXPECT_TRUE(defs.Remove(u"DVEŘE"_s));
    EXPECT_FALSE(Dbini()->ValueExists(u"Definice"_s, u"Dveře"_s));
    EXPECT_FALSE(Dbini()->ValueExists(u"DefiniceU"_s, u"Dveře"_s));
    EXPECT_EQ(Dbini()->ReadString(u"EditDB"_s, u"Definice"_s, QString()), u"Stěny"_s);
    // A name without a combination is not offered.
    Dbini()->WriteString(u"EditDB"_s, u"Definice"_s, u"Stěny,Prázdná"_s);
    defs.Load();
    EXPECT_EQ(defs.Items().size(), 1);
}

TEST_F(EditRecRules, RowsOfOtherAuthorsFollowTheirStatus)
{
    // Writes the author straight into the table, past the module, which therefore does not know of
    // it until InitAcessList runs.
    auto author = [&](int id, int status, bool cert) {
        dm->Connection().ExecSQL(u"insert into Zdroje (ID, Name, Status, Certifikovany) values (?, ?, ?, ?)"_s,
                                 {id, u"A%1"_s.arg(id), status, cert});
    };
    author(300, 0, false);
    author(301, 1, false);
    author(302, 2, false);
    dm->InitAcessList();
    struct Case
    {
        int zdroj;
        bool readOnly;
    };
    // With an own author who is not certified, the own rows (7) and those of status 1 can be
    // edited, while status 0 and 2 are closed. An author that is not in the table, 12345, is
    // closed as well.
    const QList<Case> notCertified{{7, false}, {0, false}, {9998, false}, {9999, false}, {2, true},
                                   {300, true}, {301, false}, {302, true}, {12345, true}};
    for (const Case& c : notCertified)
        EXPECT_EQ(isReadOnly(*dm, c.zdroj), c.readOnly) << c.zdroj;

    // A certified own author may edit the rows of authors of status 2.
    dm->fZdroj = 500;
    author(500, 0, true);
    dm->InitAcessList();
    EXPECT_FALSE(isReadOnly(*dm, 302));
    // Certification opens status 2 only; an author of status 0 stays closed.
    EXPECT_TRUE(isReadOnly(*dm, 300));

    // This setting opens the rows of status 0 too, and it works without a new access list.
    ini().WriteBool(u"Program"_s, u"SuperUser"_s, true);
    EXPECT_FALSE(isReadOnly(*dm, 300));
}

TEST_F(EditRecRules, ACopyOfAnotherAuthorsRecordBecomesTheUsersOwn)
{
    const int source = AddConstruction(u"Porotherm 30"_s, 2);
    TLiteQuery& q = dm->qrEditKonstrukce;
    // The checks and the copy work on the current row, so the cursor has to stand on the source
    // first.
    ASSERT_TRUE(q.Locate({u"ID"_s}, {source}, false));
    // Kept aside before the copy, because afterwards the data set stands on the new row.
    const QString guid = q.AsString(u"GUID"_s);
    const QVariant created = q.Value(u"DatumVytvoreni"_s);
    EXPECT_FALSE(isEditable(*dm, q));

    // The copy is a pending insert: nothing is stored until Post, and Cancel could still drop it.
    CopyCurrentRecord(*dm, q);
    EXPECT_EQ(q.State(), TDataSetState::Insert);
    q.Post();
    EXPECT_NE(q.Value(u"ID"_s).toInt(), source);
    // The copy gets its own ID, GUID and author number, which is what makes it editable. The name,
    // the creator and the date of creation stay those of the source, and the date of change is
    // set.
    EXPECT_EQ(q.Value(u"Zdroj"_s).toInt(), 7);
    EXPECT_NE(q.AsString(u"GUID"_s), guid);
    EXPECT_EQ(q.AsString(u"Nazev"_s), u"Porotherm 30"_s);
    EXPECT_EQ(q.AsString(u"Vytvoril"_s), u"Jan Novák"_s);
    EXPECT_EQ(q.Value(u"DatumVytvoreni"_s), created);
    EXPECT_FALSE(q.IsNull(u"DatumUpravy"_s));
    EXPECT_TRUE(isEditable(*dm, q));
}

TEST_F(EditRecRules, KindsDescriptionsAndManufacturersKeepRowOneAsNone)
{
    TLookupTables t(*dm);
    // Kinds: found without regard to case; deleting one points its constructions back to row 1.
    const int kind = t.AddKind(u"Dveře posuvné"_s, true, 12);
    ASSERT_NE(kind, 0);
    EXPECT_EQ(t.KindIdByText(u"DVEŘE POSUVNÉ"_s), kind);
    EXPECT_EQ(t.FindKind(kind)->Zdroj, 7);
    EXPECT_TRUE(t.FindKind(kind)->JeUzaver);
    EXPECT_EQ(t.FindKind(kind)->LzePouzitPro, 12u);
    const int k = AddConstruction(u"Dveře D1"_s, 7, kind);
    t.DeleteKind(kind);
    EXPECT_FALSE(t.FindKind(kind));
    // The construction outlives its kind. It must not keep the ID of a deleted row, so it falls
    // back to row 1, the empty kind, which by the rule above has to be replaced before saving.
    EXPECT_EQ(dm->SelectAsInteger(u"select KratkyPopis from Konstrukce where ID = ?"_s, {k}), 1);
    EXPECT_THROW(t.AddKind(u"strop"_s, false, 0), EDatabaseError);  // the unique name
    // A failed insert must not leave the data set in the middle of adding a row, or the next call
    // would start from that state.
    EXPECT_EQ(dm->LiteKratkePopisy.State(), TDataSetState::Browse);

    // Descriptions.
    const int a = t.AddDescription(u"Porotherm - zdivo"_s, std::nullopt);
    const int b = t.AddDescription(u"Ytong - tvárnice"_s, QByteArray("xyz"));
    EXPECT_TRUE(t.FindDescription(a)->Null);
    EXPECT_EQ(t.FindDescription(b)->Popis, QByteArray("xyz"));
    // Finds a description by its beginning, in any case; 0 means that none was found.
    EXPECT_EQ(t.DescriptionStartingWith(u"porotherm"_s), a);
    EXPECT_EQ(t.DescriptionStartingWith(u"Heluz"_s), 0);
    EXPECT_TRUE(t.DescriptionExists(u"YTONG - TVÁRNICE"_s));
    t.RenameDescription(b, u"Ytong"_s);
    EXPECT_EQ(t.FindDescription(b)->Identifikator, u"Ytong"_s);
    // Storing a text replaces the null the row was created with.
    t.SaveDescriptionText(a, QByteArray("abc"));
    EXPECT_EQ(t.FindDescription(a)->Popis, QByteArray("abc"));

    // Manufacturers.
    const int v = t.AddManufacturer(u"Wienerberger"_s, u"info@example.cz"_s, u"https://example.cz"_s);
    EXPECT_EQ(t.ManufacturerIdByName(u"wienerberger"_s), v);
    // All three fields are passed at each update, so a field that should keep its value, like the
    // web address here, has to be given again.
    t.UpdateManufacturer(v, u"Wienerberger s.r.o."_s, QString(), u"https://example.cz"_s);
    EXPECT_EQ(t.FindManufacturer(v)->Nazev, u"Wienerberger s.r.o."_s);
    t.DeleteManufacturer(v);
    // After the deletion the search gives an empty result instead of throwing.
    EXPECT_FALSE(t.FindManufacturer(v));
}

} // namespace
} // namespace kx::test
