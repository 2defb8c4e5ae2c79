/*
 * Drives the database module against real SQLite files and checks it from the outside: a test
 * calls the module, then reads the result back by plain SQL, from the settings store or from the
 * disk. The host object plays the user. Replies go into answers and picks before a call, and
 * asked, told, errors and restarts show afterwards what the module did with them. Most tests call
 * OpenNew first; the few that skip it check static helpers, refused openings or the restart. The
 * host's lists keep growing within a test, so they are cleared before a step that counts them.
 */
#include "DatabaseFixture.h"

#include "core/app/Exceptions.h"
#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/text/Encodings.h"
#include "core/text/TextFile.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using DatabaseModule = DatabaseFixture;

// The row counts are those of the shipped seed data, so a change of the seed script or of the
// version number has to be followed here. Version 14 is checked in two places, the field of the
// module and the row in System, because the two must agree.
TEST_F(DatabaseModule, NewDatabaseHasTheSeedRowsAndOpensWithAUserDatabase)
{
    OpenNew();
    EXPECT_TRUE(dm->Enabled());
    EXPECT_EQ(dm->DbVersion, 14);
    EXPECT_EQ(dm->SelectAsInteger(u"select VerzeDB from System"_s), 14);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Zdroje"_s), 2);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Podklady"_s), 5);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from KratkePopisy"_s), 12);
    EXPECT_EQ(dm->Connection().SelectValue(u"select Identifikator from Popisy where ID = 1"_s).toString(),
              u"- nezadáno -"_s);
    // A normal opening of a new database asks the user nothing and needs no restart.
    EXPECT_TRUE(host->asked.isEmpty());
    EXPECT_EQ(host->restarts, 0);
    // The user database was made, took over the settings and the queries work on it.
    EXPECT_TRUE(QFileInfo::exists(Path(u"db/User.db"_s)));
    // The data sets must read from the attached user database. Without the prefix the same query
    // would name a table without saying which of the two databases is meant.
    EXPECT_EQ(dm->LiteConfig.SQL, u"select * from UserDB.Config"_s);
    EXPECT_EQ(dm->LiteTexty.SQL, u"select * from UserDB.Texty"_s);
    // Database/VerzeDB is written into the user's settings at the opening.
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from UserDB.Config"_s),
              dm->SelectAsInteger(u"select count(*) from main.Config"_s) + 1);
    ASSERT_NE(Dbini(), nullptr);
    // A list is stored as one value with CRLF between its items, and this shows that the line
    // breaks survive the way into the user's settings.
    EXPECT_EQ(Dbini()->ReadString(u"EditDB"_s, u"edVyvinKoure"_s, QString()), u"s1\r\ns2\r\ns3"_s);
    EXPECT_EQ(Dbini()->ReadInteger(u"Database"_s, u"VerzeDB"_s, 0), 14);
    // Explains the "+ 1" above: the version row is added to the user's table alone, and the main
    // table stays without a Database section.
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from main.Config where Sekce = 'Database'"_s), 0);
    EXPECT_EQ(host->connects, 1);
}

// Each opening puts the prefix UserDB. before the table names of the same long-lived data sets. If
// the second opening added it again, the query would read from UserDB.UserDB.Config, which is no
// valid name. UpdatingTable has to carry the same prefix as the query, or the rows would be read
// from one table and written to another.
TEST_F(DatabaseModule, SecondOpeningKeepsOnePrefix)
{
    OpenNew(u"a"_s);
    OpenNew(u"b"_s);
    EXPECT_EQ(dm->LiteConfig.SQL, u"select * from UserDB.Config"_s);
    EXPECT_EQ(dm->LiteConfig.UpdatingTable, u"UserDB.Config"_s);
    EXPECT_EQ(dm->LiteTexty.SQL, u"select * from UserDB.Texty"_s);
    EXPECT_EQ(dm->Connection().Database(), Path(u"b/Kalorix.db"_s));
}

// A path, a section and a value with quotes, semicolons and "--" are stored and read literally.
TEST_F(DatabaseModule, OutsideTextsAreBoundValues)
{
    // The folder name becomes part of the path of the user database, so the quote, semicolon and
    // dashes reach the statement that attaches it.
    const QString folder = u"it's; --x \"q\"]"_s;
    OpenNew(folder);
    // SQLite itself is asked which file stands behind UserDB. Both sides go through
    // canonicalFilePath, so two spellings of one path, for instance through a symbolic link,
    // compare as equal.
    EXPECT_EQ(QFileInfo(dm->Connection().SelectValue(u"select file from pragma_database_list where name = "
                                                     u"'UserDB'"_s)
                            .toString())
                  .canonicalFilePath(),
              QFileInfo(Path(folder + u"/User.db"_s)).canonicalFilePath());
    const QString section = u"a'b; --\"c"_s;
    // Pasted into a statement as text, this value would end the string and start a second
    // statement. Bound as a parameter it is only data, so the table Config must still exist at the
    // end.
    const QString value = u"x'); DROP TABLE Config; -- \"y\""_s;
    Dbini()->WriteString(section, u"k'--;"_s, value);
    DbConfig::Init(dm->LiteConfig, u"*"_s);  // a fresh store reads what the first one wrote
    dm->LiteConfig.Refresh();
    EXPECT_EQ(Dbini()->ReadString(section, u"k'--;"_s, QString()), value);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from UserDB.Config where Sekce = ?"_s, {section}), 1);
    EXPECT_TRUE(dm->TableExists(u"Config"_s));
}

TEST_F(DatabaseModule, MissingFileQuestions)
{
    // Cancel: an exception with the message; nothing opened.
    try {
        // No reply was queued for this call, and the outcome is that of Cancel.
        dm->OpenDatabase(Path(u"none/Kalorix.db"_s), 1);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(u"s databázi nenalezen!"_s));
    }
    EXPECT_FALSE(dm->Enabled());
    // Yes for a file of another name: the folder gets "Kalorix.db" and the question comes again.
    host->asked.clear();
    // Two replies are needed. Yes creates Kalorix.db in the folder, but the file asked for,
    // Jine.db, is still missing, so the question is repeated and Cancel ends the loop with the
    // exception.
    host->answers = {mrYes, mrCancel};
    EXPECT_THROW(dm->OpenDatabase(Path(u"other/Jine.db"_s), 1), Exception);
    EXPECT_EQ(host->asked.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(Path(u"other/Kalorix.db"_s)));
    // No: the open dialog names a new file, which is created and remembered.
    host->answers = {mrNo};
    host->picks = {Path(u"picked/Kalorix.db"_s)};
    dm->OpenDatabase(Path(u"none/Kalorix.db"_s), 1);
    EXPECT_TRUE(dm->Enabled());
    // The folder alone is remembered, not the file name: picked/Kalorix.db leaves "picked" in the
    // program settings.
    EXPECT_EQ(ini().ReadString(u"Program"_s, u"DatabaseDir"_s, QString()), Path(u"picked"_s));
}

TEST_F(DatabaseModule, AFileThatIsNoDatabaseIsRefusedUnchanged)
{
    QDir().mkpath(Path(u"bad"_s));
    // A SQLite file begins with a fixed header text, which a run of one letter does not have, so
    // the file cannot be read as a database.
    const QByteArray junk(4096, 'x');
    WriteFileAtomic(Path(u"bad/Kalorix.db"_s), junk);
    try {
        dm->OpenDatabase(Path(u"bad/Kalorix.db"_s), 1);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(u"nelze otevřít jako databázi konstrukcí"_s));
    }
    EXPECT_FALSE(dm->Enabled());
    // The refusal must leave the user's file byte for byte as it was: not emptied, not replaced by
    // a new database.
    EXPECT_EQ(ReadFileBytes(Path(u"bad/Kalorix.db"_s)), junk);
}

TEST_F(DatabaseModule, CreatingNeverOverwritesADatabase)
{
    OpenNew();
    // This row marks the existing database. It is looked for at the end and would be gone if the
    // file had been created anew.
    dm->RunScript(u"insert into Vyrobci (Nazev) values ('moje');"_s);
    // The old module is destroyed before the new one is built. With the assignment alone,
    // make_unique would run first and two modules would exist side by side for a moment.
    dm.reset();
    dm = std::make_unique<Tdm>(host);
    // The new file is asked for in the folder that already holds Kalorix.db. The call succeeds,
    // and the database that was there keeps its rows.
    EXPECT_TRUE(dm->CreateNewDatabase(Path(u"db/Jiny.db"_s)));
    dm->OpenDatabase(Path(u"db/Kalorix.db"_s), 7);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Vyrobci where Nazev = 'moje'"_s), 1);
}

TEST_F(DatabaseModule, SqlServices)
{
    OpenNew();
    // The rule of SelectAsInteger: no row gives 0, while more than one row is an error. The seed
    // has two rows in Zdroje, so the query without a condition throws. A caller cannot tell a
    // missing row from a stored 0.
    EXPECT_EQ(dm->SelectAsInteger(u"select ID from Zdroje where ID = 99"_s), 0);
    EXPECT_THROW(dm->SelectAsInteger(u"select ID from Zdroje"_s), Exception);
    // Names of tables and fields are matched without regard to case, and KonstrukceView does not
    // count as a table.
    EXPECT_TRUE(dm->TableExists(u"konstrukce"_s));
    EXPECT_FALSE(dm->TableExists(u"KonstrukceView"_s));
    EXPECT_TRUE(dm->FieldExists(u"lastpub"_s, u"Konstrukce"_s));
    EXPECT_FALSE(dm->FieldExists(u"Nic"_s, u"Konstrukce"_s));
    // A return value of 0 means success here. Column A has to exist before the trigger below,
    // whose body writes to it.
    EXPECT_EQ(dm->AddColumns(u"Filtry"_s, {u"[A] INTEGER"_s, u"[B] CHAR(5)"_s}), 0);
    EXPECT_TRUE(dm->FieldExists(u"B"_s, u"Filtry"_s));
    EXPECT_EQ(dm->SetView(u"V1"_s, u"select 1 as X"_s), 0);
    // Setting a view again under the same name replaces it, so the query reads 2 and not 1.
    EXPECT_EQ(dm->SetView(u"V1"_s, u"select 2 as X"_s), 0);
    EXPECT_EQ(dm->SelectAsInteger(u"select X from V1"_s), 2);
    const QString trigger = u"CREATE TRIGGER [T1] AFTER INSERT ON Filtry BEGIN UPDATE Filtry SET A = 5; END;"_s;
    EXPECT_EQ(dm->CreateTrigger(trigger), 0);
    // The same text is run twice on purpose. SQLite refuses a plain CREATE TRIGGER for a name that
    // exists, so the call has to deal with the earlier trigger itself to return 0 again.
    EXPECT_EQ(dm->CreateTrigger(trigger), 0);
    // The switch is kept in the database, in TriggerStatus of System: 0 for off, 1 for on.
    // TriggerDisabled must agree with that row.
    dm->TriggerOff();
    EXPECT_TRUE(dm->TriggerDisabled());
    EXPECT_EQ(dm->SelectAsInteger(u"select TriggerStatus from System"_s), 0);
    dm->TriggerOn();
    EXPECT_EQ(dm->SelectAsInteger(u"select TriggerStatus from System"_s), 1);
    EXPECT_EQ(dm->ChybiPolozek(), 0);
}

TEST_F(DatabaseModule, ScriptErrorsAreCountedAndTheLastGoesToTheHandler)
{
    OpenNew();
    // An error does not stop the script. The first statement names a missing table and the third
    // is no SQL, which makes 2 errors, while the insert between them still adds its row.
    EXPECT_EQ(dm->RunScript(u"insert into Nic values (1); insert into Filtry (Name) values ('a'); bad sql"_s), 2);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Filtry"_s), 1);
    // The handler hears of one error per script, the last one; the return value and the log carry
    // the rest.
    EXPECT_EQ(host->errors.size(), 1);
    EXPECT_TRUE(host->errors[0].contains(u"bad sql"_s));
    // A lower bound, because the log may also hold lines that do not come from this script.
    EXPECT_GE(dm->fLog.size(), 2);
    // Triggers off around a script without a final delimiter.
    EXPECT_EQ(dm->RunScript(u"insert into Vyrobci (Nazev) values ('x')"_s, u";"_s, true), 0);
    EXPECT_EQ(dm->SelectAsInteger(u"select ID from Vyrobci where Nazev = 'x'"_s), 4);  // not renumbered
    // The script was run with the triggers off, and they have to be on again afterwards, or later
    // rows would miss their numbering.
    EXPECT_EQ(dm->SelectAsInteger(u"select TriggerStatus from System"_s), 1);
}

TEST_F(DatabaseModule, ExecScriptFiles)
{
    // Writes a script into the test folder and returns its full path, so the result can go
    // straight into ExecScript.
    auto write = [&](const QString& name, const QByteArray& text) {
        WriteFileAtomic(Path(name), text);
        return Path(name);
    };
    // Without a database: an error, never "Hotovo".
    host->answers = {mrYes};
    dm->ExecScript(write(u"x.sql"_s, "select 1;"));
    ASSERT_EQ(host->told.size(), 1);
    EXPECT_TRUE(host->told[0].startsWith(u"Chyba: "_s));
    // The message of the first run must go, since the steps below check that told is empty and
    // later that it holds exactly one message.
    host->told.clear();
    OpenNew();
    // Answered No: nothing changes.
    const QString plain = write(u"a.sql"_s, "insert into Filtry (Name) values ('a');");
    host->answers = {mrNo};
    dm->ExecScript(plain);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Filtry"_s), 0);
    EXPECT_TRUE(host->told.isEmpty());
    // Yes: runs and reports success.
    host->answers = {mrYes};
    // The same file as before, now confirmed. A file without sections is run as a whole.
    dm->ExecScript(plain);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Filtry"_s), 1);
    ASSERT_EQ(host->told.size(), 1);
    EXPECT_TRUE(host->told[0].startsWith(u"Informace: Hotovo."_s));
    // A sectioned file with its own delimiter, beginning with a byte-order mark.
    const QString sectioned = write(u"b.kxsql"_s, "\xEF\xBB\xBF[Config]\r\nDelimiter=@@\r\n[SQL]\r\n"
                                                  "insert into Filtry (Name) values ('b;c')@@\r\n"
                                                  "insert into Filtry (Name) values ('d')@@\r\n");
    host->answers = {mrYes};
    dm->ExecScript(sectioned);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Filtry where Name = 'b;c'"_s), 1);
    // One row from the plain file and two from this one.
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Filtry"_s), 3);
    // Without a section SQL: nothing runs, still refreshed and reported.
    host->told.clear();
    host->answers = {mrYes};
    dm->ExecScript(write(u"c.sql"_s, "[Config]\r\nDelimiter=;\r\n"));
    ASSERT_EQ(host->told.size(), 1);
    EXPECT_TRUE(host->told[0].contains(u"Hotovo"_s));
    // A failing statement: never "Hotovo", the count of errors instead.
    host->told.clear();
    host->answers = {mrYes};
    // The first statement fails and the second still runs, so the message counts 1 error and the
    // row 'e' is there.
    dm->ExecScript(write(u"d.sql"_s, "insert into Nic values (1);\r\ninsert into Filtry (Name) values ('e');"));
    ASSERT_EQ(host->told.size(), 1);
    EXPECT_FALSE(host->told[0].contains(u"Hotovo"_s));
    EXPECT_TRUE(host->told[0].contains(u"chybami: 1"_s));
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Filtry where Name = 'e'"_s), 1);
}

TEST_F(DatabaseModule, ConstructionRowsGetTheirBookkeeping)
{
    OpenNew();
    // The name must be in the settings before the insert, because the new row takes its author
    // name from there, as does the stamp of a later edit.
    Dbini()->WriteString(u"UserConfig"_s, u"Name"_s, u"JN"_s);
    TLiteQuery& k = dm->LiteKonstrukce;
    // Insert only opens a new row in memory and fills in the defaults: the user's own author
    // number, 7 in these tests, the name and a fresh GUID. NewFlag stays set until the row is
    // posted.
    k.Insert();
    EXPECT_TRUE(dm->NewFlag);
    EXPECT_EQ(k.Value(u"Zdroj"_s).toInt(), 7);
    EXPECT_EQ(k.AsString(u"Vytvoril"_s), u"JN"_s);
    EXPECT_TRUE(k.AsString(u"GUID"_s).startsWith(u'{'));
    k.SetValue(u"Nazev"_s, u"Stěna"_s);
    k.SetValue(u"Typ"_s, u"SDK"_s);
    k.SetValue(u"Odolnost"_s, 60);
    k.SetValue(u"MezniStavy"_s, u"REI"_s);
    k.SetValue(u"DruhKonstrukce"_s, u"DP1"_s);
    k.SetValue(u"JeMinOdolnost"_s, true);
    k.SetValue(u"Zdroj"_s, 2);  // an author whose rows the view shows
    k.Post();
    EXPECT_FALSE(dm->NewFlag);
    // The trigger numbered it as the first local row and the view row came back.
    EXPECT_EQ(k.Value(u"ID"_s).toInt(), -1);
    EXPECT_EQ(k.AsString(u"ZdrojNazev"_s), u"Kalorix Office"_s);
    EXPECT_FALSE(k.IsNull(u"DatumVytvoreni"_s));
    EXPECT_FALSE(k.IsNull(u"LastEdit"_s));
    // The first post stamps the creation and leaves the field for the editor empty; it is filled
    // by the edit further down.
    EXPECT_TRUE(k.IsNull(u"Upravil"_s));
    // Name and type are joined by a space. The size has not been set yet and leaves no trace in
    // the text.
    EXPECT_EQ(k.AsString(u"FullNazev"_s), u"Stěna SDK"_s);
    // Built from four fields: REI, then ">" because JeMinOdolnost is true, then 60 and DP1.
    EXPECT_EQ(k.AsString(u"FullOdolnost"_s), u"REI > 60 DP1"_s);
    // The flags follow the letters of MezniStavy: REI contains an R but no W.
    EXPECT_TRUE(k.Value(u"R"_s).toBool());
    EXPECT_FALSE(k.Value(u"W"_s).toBool());
    // An edit stamps the change.
    k.Edit();
    k.SetValue(u"Velikost"_s, u"100 mm"_s);
    k.Post();
    EXPECT_EQ(k.AsString(u"Upravil"_s), u"JN"_s);
    EXPECT_FALSE(k.IsNull(u"DatumUpravy"_s));
    // Reads the table itself by the ID the trigger gave, to show that the edit was stored there
    // and not just in the data set.
    EXPECT_EQ(dm->Connection().SelectValue(u"select Velikost from Konstrukce where ID = -1"_s).toString(), u"100 mm"_s);
    // The edit data set follows the browse row.
    dm->LiteKonstrukce.First();
    EXPECT_EQ(dm->qrEditKonstrukce.Value(u"ID"_s).toInt(), -1);
    // Authors are never deleted from the program.
    dm->LiteZdroje.First();
    EXPECT_THROW(dm->LiteZdroje.Delete(), Exception);
}

TEST_F(DatabaseModule, DisplayStrings)
{
    // Both an empty text and a text of just two quote marks are left out, so no stray comma
    // remains. The function is static and needs no open database.
    EXPECT_EQ(Tdm::Concat({u"A"_s, u""_s, u"\"\""_s, u"B"_s}), u"A, B"_s);
    OpenNew();
    // One made-up row takes the place of a stored construction, since these functions look up
    // their fields by name in whatever query they get. The three parameters fill Nazev, Typ and
    // Velikost in that order.
    auto q = dm->LiteQuery(u"select ? as Nazev, ? as Typ, ? as Velikost, 'EI' as MezniStavy, 0 as JeMinOdolnost, "
                           u"30 as Odolnost, null as DruhKonstrukce, 'A1' as ReakceNaPozar, 's1' as VyvinKoure, "
                           u"'' as HoriciKapky, 5 as IndexSireniPlamene, 'Deska' as ShortPopis, 'C-1' as "
                           u"CisloCertifikatu, date('2024-03-05') as PlatnostCertifikatu"_s,
                           {u"Deska"_s, QString(u""_s), u"12,5"_s});
    // The empty type between the two parts must not leave a double space.
    EXPECT_EQ(Tdm::FullName(*q), u"Deska 12,5"_s);
    // With JeMinOdolnost at 0 there is no ">" sign, and the null DruhKonstrukce adds nothing: "EI
    // 30". Compare "REI > 60 DP1" above, where both are set.
    EXPECT_EQ(Tdm::Odolnost(*q), u"EI 30"_s);
    // The empty HoriciKapky is skipped, so three of the four properties remain.
    EXPECT_EQ(Tdm::Vlastnosti(*q), u"A1, s1, 5"_s);
    EXPECT_EQ(Tdm::LittlePopis(*q), u"Deska, C-1, 2024-03-05"_s);
    // FullName needs no more than these three fields. With two of them empty the name stands
    // alone, without a trailing space.
    auto only = dm->LiteQuery(u"select 'Deska' as Nazev, '' as Typ, '' as Velikost"_s);
    EXPECT_EQ(Tdm::FullName(*only), u"Deska"_s);
}

TEST_F(DatabaseModule, BlobsAndStoredTexts)
{
    // A null value and an empty blob both read as empty data, without an error.
    EXPECT_TRUE(Tdm::LoadStreamFromBlob(QVariant()).isEmpty());
    EXPECT_TRUE(Tdm::LoadStreamFromBlob(QByteArray()).isEmpty());
    EXPECT_EQ(Tdm::LoadStreamFromBlob(Tdm::SaveStreamToBlob("abc")), QByteArray("abc"));
    OpenNew();
    // An unknown identifier is an error for LoadDbTextStream, while a missing intro page is an
    // ordinary state that LoadUvod reports as an empty optional.
    EXPECT_THROW(dm->LoadDbTextStream(u"Nic"_s), Exception);
    EXPECT_FALSE(dm->JeUvod());
    EXPECT_FALSE(dm->LoadUvod().has_value());
    // The intro page from the template goes to a private folder, never a shared fixed name.
    WriteFileAtomic(Path(u"Sablona.kxi"_s), "uvod");
    // Given a template, LoadUvod returns the path of a page file; without an argument it returns
    // the stored bytes.
    const QString page = dm->LoadUvod(Path(u"Sablona.kxi"_s));
    EXPECT_TRUE(page.endsWith(u"/Úvodní stránka PBŘ.kxi"_s));
    // The folder of the page must give other users of the system neither read nor write access.
    EXPECT_EQ(QFileInfo(QFileInfo(page).path()).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_EQ(ReadFileBytes(page), QByteArray("uvod"));
    dm->InitUvod(Path(u"Sablona.kxi"_s));
    EXPECT_TRUE(dm->JeUvod());
    EXPECT_EQ(dm->LoadUvod().value(), QByteArray("uvod"));
    EXPECT_EQ(dm->LoadDbTextStream(u"{uvod}"_s), QByteArray("uvod"));
    // The text store stays filtered for its users.
    EXPECT_TRUE(dm->LiteTexty.Filtered());
    EXPECT_TRUE(dm->LiteTexty.IsEmpty());
    // Saving again edits the row.
    WriteFileAtomic(Path(u"novy.kxi"_s), "jiny");
    // SaveUvod takes the file over: its content goes into the database and the file is deleted.
    // The count stays at 1 because the existing row is changed instead of a second one being
    // added.
    dm->SaveUvod(Path(u"novy.kxi"_s));
    EXPECT_FALSE(QFileInfo::exists(Path(u"novy.kxi"_s)));
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from UserDB.Texty"_s), 1);
    // The identifier is found without regard to case, here in capitals and above in small letters.
    EXPECT_EQ(dm->LoadDbText(u"{UVOD}"_s), StreamToString("jiny"));
}

TEST_F(DatabaseModule, SavedDataSetIsRestored)
{
    OpenNew();
    TLiteQuery& z = dm->LiteKratkePopisy;
    z.MoveTo(3);
    const QVariant id = z.Value(u"ID"_s);
    // Remembers the row and the state of the data set, then applies the given filter and switches
    // the controls off. Of the 12 seed rows two have an ID above 10. The returned value must go to
    // RestoreDataSet, or the filter stays on and the controls stay off.
    const tDataBackup b = dm->SaveDataSet(z, [](const TLiteRecord& r) { return r.Value(u"ID"_s).toInt() > 10; });
    EXPECT_EQ(z.RecordCount(), 2);
    EXPECT_TRUE(z.ControlsDisabled());
    dm->RestoreDataSet(b);
    EXPECT_FALSE(z.Filtered());
    EXPECT_EQ(z.RecordCount(), 12);
    // The position is restored too: the row left by MoveTo is current again, although the filter
    // had hidden other rows in between.
    EXPECT_EQ(z.Value(u"ID"_s), id);
    EXPECT_FALSE(z.ControlsDisabled());
}

TEST_F(DatabaseModule, RestartPassesTheArgumentsOfTheProgram)
{
    // The request ends in EAbort, so nothing after it in the caller runs. No database has to be
    // open for it.
    EXPECT_THROW(dm->RunRestartProgram(), EAbort);
    EXPECT_EQ(host->restarts, 1);
    // The first argument is the name of the program itself and is not passed on.
    EXPECT_EQ(host->restartArguments, QCoreApplication::arguments().mid(1));
}

} // namespace
} // namespace kx::test
