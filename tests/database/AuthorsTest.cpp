/*
 * Checks how opening a database settles the user's author id, the UserConfig settings and that
 * author's row in Zdroje, and what follows from it for access, updates and repair. The id passed
 * to OpenDatabase is only an offer: a Serial already stored in the settings wins, and the outcome
 * is left in fZdroj. The access list and the certified flag are snapshots, renewed by
 * InitAcessList or by opening again, so a test that edits Zdroje has to renew them before it
 * looks. Changes from elsewhere are imitated by running SQL with the client triggers off.
 */
#include "DatabaseFixture.h"

#include "core/app/SysInfo.h"
#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "database/Authors.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/EditRecRules.h"
#include "database/LiteAccess.h"
#include "platform/Registry.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// The tests write here what the module is to find as the installation's record, so the path has to
// agree with the one it reads.
const QString cInstallation = u"Software\\Kestrom Software\\Kalorix Office\\4.0"_s;

class Authors : public DatabaseFixture
{
protected:
    QString File(const QString& folder) const { return Path(folder + u"/Kalorix.db"_s); }
    void Create(const QString& folder = u"db"_s)
    {
        // The assertion below returns from Create only; a test whose database could not be made
        // goes on after the call.
        QDir().mkpath(Path(folder));
        ASSERT_TRUE(dm->CreateNewDatabase(File(folder)));
    }
    void Open(int author, const QString& folder = u"db"_s) { dm->OpenDatabase(File(folder), author); }
    // What the installation recorded; an empty text leaves the value out.
    void Installation(const QString& user, const QString& company)
    {
        // Clearing the whole key first keeps a name from an earlier case from showing through when
        // a value is left out.
        UserRegistry().deleteKey(cInstallation);
        if (!user.isEmpty())
            UserRegistry().setValue(cInstallation, u"Name"_s, user);
        if (!company.isEmpty())
            UserRegistry().setValue(cInstallation, u"Company"_s, company);
    }
    QString Setting(const QString& key) const { return Dbini()->ReadString(u"UserConfig"_s, key, u"<none>"_s); }
    // Name, Email, Aktivni, Certifikovany and Poradi of an author row; empty when there is none.
    QVariantList Author(int id)
    {
        auto q = dm->LiteQuery(u"select Name, Email, Aktivni, Certifikovany, Poradi from Zdroje where ID = ?"_s, {id});
        if (q->IsEmpty())
            return {};
        return {q->AsString(u"Name"_s), q->AsString(u"Email"_s), q->Value(u"Aktivni"_s).toInt(),
                q->Value(u"Certifikovany"_s).toInt(), q->Value(u"Poradi"_s).toInt()};
    }
    // Changes made as an update run makes them: without the client triggers.
    void AsServer(const QString& sql, const QVariantList& params = {})
    {
        dm->TriggerOff();
        dm->Connection().ExecSQL(sql, params);
        dm->TriggerOn();
    }
    // Ordered by ID, so that the result can be compared with a literal list.
    QList<int> Active()
    {
        QList<int> ids;
        auto q = dm->LiteQuery(u"select ID from Zdroje where Aktivni = 1 order by ID"_s);
        for (q->First(); !q->Eof(); q->Next())
            ids.append(q->Value(0).toInt());
        return ids;
    }
};

// Each case has its own folder, so every opening is a first one. The company gives the author's
// name, without it the user's name does, and without both the login name. The new row's Poradi
// goes behind the existing ones: after a row with 5 it is 6.
TEST_F(Authors, FirstOpeningMakesTheOwnRowFromTheInstallationsNames)
{
    struct Case
    {
        QString folder, company, existing;
        QString expected;
        int poradi;
    };
    const QString login = TSysInfo().NetUserName();
    const QList<Case> cases{
        {u"company"_s, u"Šťastný a syn"_s, QString(), u"Šťastný a syn"_s, 2},
        // The same name in other letters is the same author: the new row tells itself apart.
        {u"taken"_s, u"Šťastný a syn"_s, u"ŠŤASTNÝ A SYN"_s, u"Šťastný a syn - SN471"_s, 6},
        {u"user"_s, QString(), QString(), u"Jan Novák"_s, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        Installation(u"Jan Novák"_s, c.company);
        Create(c.folder);
        // The row is written through a connection of its own, closed before the module opens the
        // file, so the first opening already meets the taken name. ŠŤASTNÝ has to match Šťastný,
        // so accented letters must be compared without regard to case too.
        if (!c.existing.isEmpty()) {
            TLiteConnection db;
            db.Open(File(c.folder));
            db.ExecSQL(u"insert into Zdroje (ID, Name, Poradi) values (300, ?, 5)"_s, {c.existing});
        }
        Open(471, c.folder);
        EXPECT_EQ(dm->fZdroj, 471);
        EXPECT_EQ(Setting(u"Serial"_s), u"471"_s);
        EXPECT_EQ(Setting(u"Admin"_s), c.expected);
        EXPECT_EQ(Setting(u"Name"_s), u"Jan Novák"_s);
        EXPECT_EQ(Author(471), (QVariantList{c.expected, QString(), 1, 0, c.poradi}));
        // Even the clash of names is settled without a message to the user.
        EXPECT_TRUE(host->told.isEmpty());
    }

    // Without the installation's key: the login name.
    Installation(QString(), QString());
    Create(u"login"_s);
    Open(471, u"login"_s);
    EXPECT_EQ(Author(471).value(0).toString(), login);
}

TEST_F(Authors, TheStoredSerialWinsAndSmallIdsGetNoRow)
{
    Installation(u"Jan Novák"_s, u"Projekce"_s);
    Create();
    // Without an id of its own the installation settles at every opening; the user's names stay.
    Open(0);
    EXPECT_EQ(Setting(u"Name"_s), u"Jan Novák"_s);
    Dbini()->WriteString(u"UserConfig"_s, u"Name"_s, u"JN"_s);
    Dbini()->WriteString(u"UserConfig"_s, u"Admin"_s, u"Moje firma"_s);
    Open(0);
    EXPECT_EQ(Setting(u"Name"_s), u"JN"_s);
    EXPECT_EQ(Setting(u"Admin"_s), u"Moje firma"_s);
    // The local author's row follows the settings.
    EXPECT_EQ(Author(0).value(0).toString(), u"Moje firma"_s);
    // Only the missing one comes from the installation again.
    Installation(u"Petr Malý"_s, u"Jiná firma"_s);
    // An empty text counts as a missing name.
    Dbini()->WriteString(u"UserConfig"_s, u"Name"_s, QString());
    Open(0);
    EXPECT_EQ(Setting(u"Name"_s), u"Petr Malý"_s);
    EXPECT_EQ(Setting(u"Admin"_s), u"Moje firma"_s);

    // The id 50 is accepted and stored as Serial because none was stored before, yet it makes no
    // author row, unlike 471 in the test above. The next opening offers 471, but the stored 50
    // stands.
    Open(50);
    EXPECT_EQ(dm->fZdroj, 50);
    EXPECT_EQ(Setting(u"Serial"_s), u"50"_s);
    Open(471);
    EXPECT_EQ(dm->fZdroj, 50);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Zdroje"_s), 3) << "1, 2 and the local author";
}

TEST_F(Authors, TheLocalAuthorsRowsPassToTheAuthorIdOnceItIsSet)
{
    Installation(u"Jan Novák"_s, u"Projekce"_s);
    Create();
    Open(0);
    ASSERT_EQ(Author(0).value(0).toString(), u"Projekce"_s);
    // Two rows of author 0 that differ in origin: this one is entered as a user enters it, with
    // the triggers on and no ID given, while the next brings its own positive ID with the triggers
    // off, as published rows do. Only the first may pass to 471.
    dm->Connection().ExecSQL(u"insert into Konstrukce (Nazev, Odolnost, Zdroj) values ('Moje stěna', 60, 0)"_s);
    dm->TriggerOff();
    dm->Connection().ExecSQL(u"insert into Konstrukce (ID, Nazev, Odolnost, Zdroj) values (90, 'Sdílená', 30, 0)"_s);
    dm->TriggerOn();
    Open(471);
    EXPECT_EQ(dm->fZdroj, 471);
    EXPECT_EQ(dm->SelectAsInteger(u"select Zdroj from Konstrukce where Nazev = 'Moje stěna'"_s), 471);
    EXPECT_EQ(dm->SelectAsInteger(u"select Zdroj from Konstrukce where ID = 90"_s), 0) << "a published row stays";
    EXPECT_EQ(Author(471).value(0).toString(), u"Projekce"_s) << "the local row became the author's";
    EXPECT_TRUE(Author(0).isEmpty());
    EXPECT_TRUE(host->told.isEmpty()) << host->told.join(u'\n').toStdString();
}

TEST_F(Authors, TheOwnRowChangedElsewhereGivesTheSettingsItsValues)
{
    Installation(u"Jan Novák"_s, u"Projekce"_s);
    Create();
    Open(471);
    AsServer(u"update Zdroje set Email = 'jan@projekce.cz', Certifikovany = 1 where ID = 471"_s);
    dm->InitAcessList();
    EXPECT_TRUE(dm->fJsemCert);

    // Opening again takes the email from the row into the settings. The row comes out with
    // Certifikovany back at 0, so the flag is off as well, in contrast to the untouched row below.
    Open(471);
    EXPECT_EQ(Setting(u"Email"_s), u"jan@projekce.cz"_s);
    EXPECT_EQ(Setting(u"Admin"_s), u"Projekce"_s);
    EXPECT_EQ(Author(471), (QVariantList{u"Projekce"_s, u"jan@projekce.cz"_s, 1, 0, 2}));
    EXPECT_FALSE(dm->fJsemCert);

    // A row equal to the settings is left alone.
    AsServer(u"update Zdroje set LastEdit = NULL, Certifikovany = 1 where ID = 471"_s);
    Open(471);
    EXPECT_EQ(Author(471).value(3).toInt(), 1);
    EXPECT_TRUE(dm->fJsemCert);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Zdroje where ID = 471 and LastEdit is null"_s), 1);
}

TEST_F(Authors, AccessListFollowsStatusAndTheOwnCertification)
{
    Create();
    Open(471);
    AsServer(u"insert into Zdroje (ID, Name, Status) values (300, 'Nikomu', 0), (301, 'Všem', 1), "
             u"(302, 'Certifikovaným', 2)"_s);
    // The list is what the last rebuild saw.
    EXPECT_TRUE(isReadOnly(*dm, 301));
    dm->InitAcessList();
    // The two flags are the expected answers before and after the own row is certified. They
    // differ for 302 alone, whose Status 2 admits certified authors; Status 0 of 300 admits
    // neither, Status 1 of 301 both. An unknown id such as 12345 is read-only.
    struct Case
    {
        int zdroj;
        bool readOnly, readOnlyCertified;
    };
    const QList<Case> cases{{471, false, false}, {0, false, false},   {9998, false, false}, {9999, false, false},
                            {2, true, true},     {300, true, true},   {301, false, false},  {302, true, false},
                            {12345, true, true}};
    for (const Case& c : cases)
        EXPECT_EQ(isReadOnly(*dm, c.zdroj), c.readOnly) << c.zdroj;

    AsServer(u"update Zdroje set Certifikovany = 1 where ID = 471"_s);
    // The row says certified already, but 302 stays closed until the list is rebuilt.
    EXPECT_TRUE(isReadOnly(*dm, 302));
    dm->InitAcessList();
    for (const Case& c : cases)
        EXPECT_EQ(isReadOnly(*dm, c.zdroj), c.readOnlyCertified) << c.zdroj;
    // 0, 9998 and 9999 are writable without standing in this list, so isReadOnly must let them
    // through by another way.
    EXPECT_EQ(dm->fAccessList, (QList<int>{301, 302, 471}));  // the own row lets everybody by default

    // No rebuild follows, so the switch has to take effect at the check itself; it opens even an
    // author with Status 0.
    ini().WriteBool(u"Program"_s, u"SuperUser"_s, true);
    EXPECT_FALSE(isReadOnly(*dm, 300));
}

TEST_F(Authors, AuthorsAnUpdateBringsAreShownAsTheSettingSays)
{
    // Indexed by the NewAuthor setting: 0 leaves both new authors active, 1 only the certified
    // 800, and 2 neither. Authors 2 and 471 were there before the update and stay active in each
    // case.
    const QList<QList<int>> activeAfter{{2, 471, 800, 801}, {2, 471, 800}, {2, 471}};
    for (int newAuthor = 0; newAuthor < 3; ++newAuthor) {
        SCOPED_TRACE(newAuthor);
        const QString folder = u"db%1"_s.arg(newAuthor);
        Create(folder);
        Open(471, folder);
        Dbini()->WriteInteger(u"UserConfig"_s, u"NewAuthor"_s, newAuthor);
        // The call with true remembers the authors present before the update, and the one with
        // false decides about those that have come since. The insert has to lie between them, or
        // 800 and 801 would not count as new.
        dm->CheckZdroje(true);
        AsServer(u"insert into Zdroje (ID, Name, Aktivni, Certifikovany) values (800, 'Cert', 1, 1), "
                 u"(801, 'Necert', 1, 0)"_s);
        dm->CheckZdroje(false);
        EXPECT_EQ(Active(), activeAfter[newAuthor]);
        // The remembered list is used once: a second decision finds nothing to decide.
        AsServer(u"update Zdroje set Aktivni = 1 where ID = 801"_s);
        dm->CheckZdroje(false);
        EXPECT_TRUE(Active().contains(801));
        EXPECT_TRUE(Active().contains(2));
    }
}

TEST_F(Authors, UpdateZdrojWritesTheSettingsOnlyIntoTheOwnRow)
{
    Installation(u"Jan Novák"_s, u"Projekce"_s);
    Create();
    Open(471);
    Dbini()->WriteString(u"UserConfig"_s, u"Admin"_s, u"Nová firma"_s);
    Dbini()->WriteString(u"UserConfig"_s, u"Email"_s, u"info@firma.cz"_s);
    // Serial is still 471 here, so the settings are the source and the row takes the new name and
    // email.
    dm->UpdateZdroj(471);
    EXPECT_EQ(Author(471), (QVariantList{u"Nová firma"_s, u"info@firma.cz"_s, 1, 0, 2}));

    // Another author's id typed into the settings: that author's row keeps its name and contact.
    AsServer(u"insert into Zdroje (ID, Name, Email, Status) values (600, 'Cizí', 'c@x.cz', 0)"_s);
    // The direction turns round: Admin holds Nová firma from above and has to take the name Cizí
    // from the row.
    Dbini()->WriteInteger(u"UserConfig"_s, u"Serial"_s, 600);
    dm->UpdateZdroj(600);
    EXPECT_EQ(dm->fZdroj, 600);
    EXPECT_EQ(Author(600).mid(0, 2), (QVariantList{u"Cizí"_s, u"c@x.cz"_s}));
    EXPECT_EQ(Setting(u"Admin"_s), u"Cizí"_s);

    // The authors the program carries never take the user's settings.
    dm->UpdateZdroj(2);
    EXPECT_EQ(Author(2).value(0).toString(), u"Kalorix Office"_s);
}

// Rows with a positive ID are the published ones and local rows have a negative one, so making a
// row local means giving it a new ID below zero and changing the references to it.
TEST_F(Authors, RepairMakesTheUsersPublishedRowsLocalAndAsksForAFullUpdate)
{
    Create();
    Open(471);
    AsServer(u"insert into Popisy (ID, Identifikator, Zdroj) values (6, 'Můj popis', 471)"_s);
    AsServer(u"insert into Vyrobci (ID, Nazev, Zdroj) values (5, 'Můj výrobce', 471)"_s);
    // Row 3 is to become local, but -3 is occupied, so it has to find another negative ID. Row 4
    // belongs to author 50 and must be left alone. Row 3 also points to description 6, which is
    // renumbered itself.
    AsServer(u"insert into Konstrukce (ID, Nazev, Odolnost, Zdroj, DlouhyPopis) values "
             u"(3, 'Moje stěna', 60, 471, 6), (-3, 'Moje nová stěna', 30, 471, 1), (4, 'Cizí stěna', 45, 50, 1)"_s);
    // Cleared so that the last check can tell that the repair stamped the moved row.
    AsServer(u"update Konstrukce set LastEdit = NULL"_s);

    EXPECT_TRUE(dm->RunRepair());
    // The order counts: a synchronisation still running is waited for before the new run, which is
    // not a quick one, is asked for.
    EXPECT_EQ(host->updates, (QStringList{u"wait, abort"_s, u"update public=0 quick=0"_s}));
    // The published row went below the local one that held its negated id already.
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Konstrukce where Zdroj = 471 and ID < 0"_s), 2);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Konstrukce where ID = 4 and Zdroj = 50"_s), 1);
    // Nothing stands in the way here, so the new ID is the old one negated: 5 becomes -5.
    EXPECT_EQ(dm->SelectAsInteger(u"select ID from Vyrobci where Nazev = 'Můj výrobce'"_s), -5);
    // The reference followed its description from 6 to -6; left at 6 it would point to a row that
    // has moved.
    EXPECT_EQ(dm->SelectAsInteger(u"select DlouhyPopis from Konstrukce where Nazev = 'Moje stěna'"_s), -6);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Konstrukce where Nazev = 'Moje stěna' and LastEdit "
                                  u"is not null"_s),
              1);
}

TEST_F(Authors, AFailingOwnRowIsShownAndTheDatabaseStaysOpen)
{
    Create();
    {
        // The trigger is planted before the module opens the file, so the insert of the own row is
        // the step that fails.
        TLiteConnection db;
        db.Open(File(u"db"_s));
        db.ExecText(u"CREATE TRIGGER Zamceno BEFORE INSERT ON Zdroje BEGIN SELECT RAISE(ABORT, 'zamčeno'); END;"_s);
    }
    Open(471);
    EXPECT_TRUE(dm->Enabled());
    EXPECT_EQ(dm->fZdroj, 471);
    // The error does not leave OpenDatabase as an exception: it reaches the user as one message
    // through the host, and the id is settled all the same.
    ASSERT_EQ(host->told.size(), 1);
    EXPECT_TRUE(host->told[0].startsWith(u"Chyba!: "_s));
    EXPECT_TRUE(host->told[0].contains(u"zamčeno"_s));
    // Deleting an author is refused by the database as well.
    EXPECT_THROW(dm->Connection().ExecSQL(u"delete from Zdroje where ID = 2"_s), Exception);
}

} // namespace
} // namespace kx::test
