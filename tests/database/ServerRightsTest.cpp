/*
 * Logs in to PostgreSQL directly, as authors and as a maintainer, and checks what the server
 * itself permits. The fixture lays down rows that belong to author 7, then the tests send single
 * statements or whole TServer runs and read the outcome back through pg, the server object they
 * share. Reading back matters because a statement can succeed for its sender and still leave a
 * protected value as it was. The schema test alters the version stored on that same server and has
 * to put it back.
 */
#include "TestPostgres.h"

#include <QThread>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

class ServerRights : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so without
        // this check the statements below would run on a pg that may not be usable.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Construction 50 and source document 60 belong to author 7, so author 8 can be tried
        // against them. Roles belong to the whole PostgreSQL cluster and CREATE ROLE has no IF NOT
        // EXISTS form, hence the lookup in pg_roles; a plain CREATE would fail once the role
        // exists.
        ASSERT_TRUE(pg->Admin(u"DELETE FROM Podklady WHERE ID > 5; UPDATE Zdroje SET Certifikovany = false "
                              "WHERE ID IN (7, 8);"
                              "INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, LastEdit) VALUES (50, 'Strop "
                              "sedmičky', 30, 7, '2026-01-01 10:00:00');"
                              "INSERT INTO Podklady (ID, Podklad, Zdroj) VALUES (60, 'Protokol sedmičky', 7);"
                              "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'spravce_1') THEN "
                              "CREATE ROLE spravce_1 LOGIN PASSWORD 'heslo-spravce' IN ROLE kalorix_spravce; "
                              "END IF; END $$;"_s))
            << pg->error.toStdString();
    }
    std::unique_ptr<TPgConnection> Login(const QString& user, const QString& password)
    {
        tServerSettings s = pg->Settings(7);
        s.user = user;
        auto c = std::make_unique<TPgConnection>();
        QString error;
        // ASSERT cannot stand in a function that returns a value, so a failed login is recorded
        // here and the caller still gets the object.
        EXPECT_TRUE(c->Open(s, password, &error)) << error.toStdString();
        return c;
    }
    // The rows a statement changed, or -1 when the server refused it.
    static int Try(TPgConnection& c, const QString& sql)
    {
        // Zero and -1 are different outcomes: zero means the statement ran but changed no row, -1
        // that it threw. Author 8 updating construction 50 gives 0, while his insert in the name
        // of author 7 gives -1.
        try {
            return c.Exec(sql);
        } catch (const EDatabaseError&) {
            return -1;
        }
    }
};

// One author's login can neither change, delete nor take over another author's construction or
// source document, nor certify itself; the maintainer certifies and creates authors.
TEST_F(ServerRights, AnAuthorWritesOnlyWhatTheRulesAllowAndOnlyAMaintainerCertifies)
{
    auto osm = Login(u"autor_8"_s, u"heslo-osm"_s);
    struct Case
    {
        const char* what;
        const char* sql;
        int changed; // -1: refused
    };
    // clang-format off
    const Case cases[] = {
        {"change a construction", "UPDATE Konstrukce SET Nazev = 'Strop osmičky' WHERE ID = 50", 0},
        {"take a construction over", "UPDATE Konstrukce SET Zdroj = 8 WHERE ID = 50", 0},
        {"delete a construction", "DELETE FROM Konstrukce WHERE ID = 50", 0},
        {"write one in his name", "INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj) VALUES (51, 'Cizí', 30, 7)", -1},
        {"change a source document", "UPDATE Podklady SET Podklad = 'Přepsáno' WHERE ID = 60", 0},
        {"delete a source document", "DELETE FROM Podklady WHERE ID = 60", 0},
        {"delete a shipped one", "DELETE FROM Podklady WHERE ID = 2", 0},
        {"his source document", "INSERT INTO Podklady (ID, Podklad, Zdroj) VALUES (61, 'Cizí protokol', 7)", -1},
        {"his author row", "UPDATE Zdroje SET Name = 'Přepsáno' WHERE ID = 7", 0},
        {"a new author", "SELECT kx_create_author(500, 'Nový', 'heslo')", -1},
        {"own source document", "INSERT INTO Podklady (ID, Podklad) VALUES (62, 'Protokol osmičky')", 1},
        {"own row, certified", "UPDATE Zdroje SET Certifikovany = true WHERE ID = 8", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Try(*osm, QString::fromUtf8(c.sql)), c.changed);
    }
    EXPECT_EQ(pg->Value(u"SELECT Nazev || Zdroj FROM Konstrukce WHERE ID = 50"_s), u"Strop sedmičky7"_s);
    EXPECT_EQ(pg->Value(u"SELECT Podklad FROM Podklady WHERE ID = 60"_s), u"Protokol sedmičky"_s);
    EXPECT_EQ(pg->Value(u"SELECT count(*) FROM Podklady WHERE ID = 2"_s), u"1"_s);
    EXPECT_EQ(pg->Value(u"SELECT Zdroj FROM Podklady WHERE ID = 62"_s), u"8"_s) << "the server keeps who made it";
    // The author's own UPDATE reported one changed row, yet the flag is still false: the server
    // takes the statement but not the certification.
    EXPECT_EQ(pg->Value(u"SELECT Certifikovany FROM Zdroje WHERE ID = 8"_s), u"f"_s);

    auto spravce = Login(u"spravce_1"_s, u"heslo-spravce"_s);
    EXPECT_EQ(Try(*spravce, u"UPDATE Zdroje SET Certifikovany = true WHERE ID = 8"_s), 1);
    EXPECT_EQ(pg->Value(u"SELECT Certifikovany FROM Zdroje WHERE ID = 8"_s), u"t"_s);
    EXPECT_EQ(Try(*spravce, u"SELECT kx_create_author(500, 'Nový autor', 'heslo-500')"_s), 1);
    // A boolean read by itself arrives as f or t, but joined to text with || it is spelled out, so
    // the expected value ends in "false".
    EXPECT_EQ(pg->Value(u"SELECT Name || Certifikovany FROM Zdroje WHERE ID = 500"_s), u"Nový autorfalse"_s);
    auto novy = Login(u"autor_500"_s, u"heslo-500"_s);
    EXPECT_TRUE(novy->Connected());
}

// A client whose clock runs ahead: its edit time is taken as the server's, so an edit made later
// elsewhere wins, and both sides agree on the time afterwards.
TEST_F(ServerRights, AClientWithItsClockAheadDoesNotWin)
{
    auto fast = Local(u"fast.db"_s, 8);
    fast->ExecSQL(u"UPDATE Zdroje SET Status = 1 WHERE ID = 8"_s); // 8 lets everybody edit
    // With the triggers off the row keeps the ID -1 and the year 2099 given below. They must be on
    // again before the user's next edit.
    fast->ExecSQL(u"UPDATE System SET TriggerStatus = 0"_s);
    fast->ExecSQL(u"INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, LastEdit) VALUES (-1, 'Stěna', 30, 8, "
                  "'2099-01-01 00:00:00')"_s);
    fast->ExecSQL(u"UPDATE System SET TriggerStatus = 1"_s);
    TServer one;
    Run(one, *fast, 8, u"heslo-osm"_s);
    ASSERT_FALSE(one.isError()) << one.ErrorMessage().toStdString();
    // The row is looked up by name because the server does not keep the local ID -1.
    const QString id = pg->Value(u"SELECT ID FROM Konstrukce WHERE Nazev = 'Stěna'"_s);
    // Both sides are text; year-first dates sort as text in time order, so a 2026 time is less
    // than "2099".
    EXPECT_LT(pg->Value(u"SELECT LastEdit FROM Konstrukce WHERE ID = %1"_s.arg(id)), u"2099"_s);
    EXPECT_EQ(MergeTime(fast->SelectValue(u"SELECT LastEdit FROM Konstrukce WHERE Nazev = 'Stěna'"_s))
                  .toString(Qt::ISODate)
                  .toStdString(),
              MergeTime(pg->Value(u"SELECT LastEdit FROM Konstrukce WHERE ID = %1"_s.arg(id)))
                  .toString(Qt::ISODate)
                  .toStdString());

    // Another author edits it a moment later with a true clock; the fast client takes that edit.
    auto other = Local(u"other.db"_s, 7);
    TServer two;
    Run(two, *other, 7, u"heslo-sedm"_s);
    ASSERT_FALSE(two.isError()) << two.ErrorMessage().toStdString();
    QThread::sleep(1);
    // A minute past the present puts this edit after the time the server gave the first one, yet
    // far before 2099. Had the client's 2099 been kept, this edit would lose.
    other->ExecSQL(u"UPDATE Konstrukce SET Poznamka = 'upraveno', LastEdit = ? WHERE ID = ?"_s,
                   {QDateTime::currentDateTimeUtc().addSecs(60), id});
    Run(two, *other, 7, u"heslo-sedm"_s);
    ASSERT_FALSE(two.isError()) << two.ErrorMessage().toStdString();
    EXPECT_EQ(pg->Value(u"SELECT Poznamka FROM Konstrukce WHERE ID = %1"_s.arg(id)), u"upraveno"_s);
    Run(one, *fast, 8, u"heslo-osm"_s);
    ASSERT_FALSE(one.isError()) << one.ErrorMessage().toStdString();
    EXPECT_EQ(fast->SelectValue(u"SELECT Poznamka FROM Konstrukce WHERE Nazev = 'Stěna'"_s).toString(), u"upraveno"_s);
}

// A server whose schema the program does not know is refused with a clear message.
TEST_F(ServerRights, AnUnknownSchemaVersionIsRefused)
{
    for (const int version : {1, 3}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(pg->Admin(u"UPDATE kx_schema SET version = %1"_s.arg(version)));
        TPgConnection c;
        QString error;
        EXPECT_FALSE(c.Open(pg->Settings(7), u"heslo-sedm"_s, &error));
        // Version 1 stands for a server that is too old and 3 for one that is too new; each has
        // its own message, since the user has to act differently.
        EXPECT_TRUE(error.contains(version == 1 ? u"staré schéma"_s : u"Aktualizujte program"_s))
            << error.toStdString();
    }
    // Open refuses any other version tried here, so leaving 3 behind would shut out later logins
    // to the same server.
    ASSERT_TRUE(pg->Admin(u"UPDATE kx_schema SET version = %1"_s.arg(cServerSchemaVersion)));
}

} // namespace
} // namespace kx::test
