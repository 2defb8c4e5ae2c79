// Schema check and migration of the construction database (part of the database module).
#include "database/dmKalorix.h"

#include "core/app/AppIdentity.h"
#include "core/text/Encodings.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "database/DataFile.h"
#include "database/DatabaseHost.h"

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The columns of the version row as each schema version has them.
QString SystemTable(int version)
{
    QStringList cols{u"ID INTEGER NOT NULL PRIMARY KEY DEFAULT 1"_s, u"VerzeDB INTEGER NOT NULL DEFAULT 0"_s,
                     u"VerzeProgramu CHAR(20)"_s};
    // The thresholds add up: version 4 gets the three base columns, version 7 also has
    // VerzeVzdaleneDB, PosledniUpdate and PosledniUpdateServer, and version 8 adds TriggerStatus
    // as the seventh.
    if (version >= 5)
        cols << u"VerzeVzdaleneDB INTEGER NOT NULL DEFAULT 0"_s << u"PosledniUpdate DATETIME"_s;
    if (version >= 7)
        cols << u"PosledniUpdateServer DATETIME"_s;
    if (version >= 8)
        cols << u"TriggerStatus INTEGER NOT NULL DEFAULT 1"_s;
    return u"CREATE TABLE System (\n  "_s + cols.join(u",\n  "_s) + u"\n)"_s;
}

// The browse view of older versions: the current columns (without GUID, which version 6 adds),
// optionally with the long description after ShortPopis, and without the conditions on Aktivni.
QString OldView(bool longPopis)
{
    QString select = u"SELECT K.ID, K.Nazev, K.Typ, K.Velikost, KP.Popis AS ShortPopis, "_s;
    // The same flag has to switch this column and the DP join further down, because DP is known to
    // the query just when that join is there.
    if (longPopis)
        select += u"DP.Popis AS LongPopis, "_s;
    select += u"K.Poznamka, K.JeUzaver, K.Odolnost, K.JeMinOdolnost, K.MezniStavy, K.DruhKonstrukce, "
              u"K.ReakceNaPozar, K.VyvinKoure, K.HoriciKapky, K.Podlaha, K.StresniPlast, K.Kabely, "
              u"K.IndexSireniPlamene, K.LzePouzitPro, K.Vytvoril, K.DatumVytvoreni, K.Upravil, K.DatumUpravy, "
              u"K.CisloCertifikatu, K.UrlCertifikatu, K.PlatnostCertifikatu, K.ZneplatneniCertifikatu, K.Aktivni, "
              u"K.Podklad, PO.Podklad AS PodkladText, ZD.Name AS ZdrojNazev, K.LastEdit, VY.Nazev AS VyrobceNazev, "
              u"VY.URL AS VyrobceURL, VY.Podklad AS VyrobcePodklad, K.KratkyPopis, K.DlouhyPopis, K.Vyrobce, "
              u"K.Zdroj\nFROM Konstrukce K\n  INNER JOIN KratkePopisy KP ON K.KratkyPopis = KP.ID\n"_s;
    if (longPopis)
        select += u"  INNER JOIN Popisy DP ON K.DlouhyPopis = DP.ID\n"_s;
    select += u"  INNER JOIN Vyrobci VY ON K.Vyrobce = VY.ID\n  INNER JOIN Zdroje ZD ON K.Zdroj = ZD.ID\n"
              u"  INNER JOIN Podklady PO ON K.Podklad = PO.ID"_s;
    return select;
}

} // namespace

// RunBlocks cuts a section at its blank lines, so the script has to be read in a mode that keeps
// them.
std::unique_ptr<vendral::tDataFile> Tdm::ReadMigrationScript()
{
    return vendral::tDataFile::CreateFromStream(DatabaseResource(u"Kalorix.sql"_s), vendral::dmBlankLines);
}

// Looks for the version in System, then in Config, and last guesses it from the tables present.
// The call can also create System and, after a guess, write the version, so that the next start
// finds it at once.
int Tdm::FileVersion()
{
    int v = 0;
    if (fConnection.SelectValue(u"select count(*) from sqlite_master where tbl_name='System' and type='table' "
                                u"limit 1"_s)
            .toInt()
        != 0)
        v = fConnection.SelectValue(u"select VerzeDB from System limit 1"_s).toInt();
    // Config keeps the number as text; a missing or non-numeric value converts to 0 and leads on
    // to the guess.
    if (v == 0 && TableExists(u"Config"_s))
        v = fConnection
                .SelectValue(u"Select Hodnota FROM Config WHERE (Uzivatel='*') and (Sekce='Database') and "
                             u"(Identifikator='VerzeDB')"_s)
                .toString()
                .trimmed()
                .toInt();
    if (v != 0) {
        EnsureSystemTable(v);
        return v;
    }
    // Tested from the newest marker table to the oldest: with both Deleted and Texty present the
    // answer has to be 8, not 5.
    int guess = 3;
    if (TableExists(u"Deleted"_s))
        guess = 8;
    else if (TableExists(u"ChangeLog"_s))
        guess = 7;
    else if (TableExists(u"Texty"_s))
        guess = 5;
    TLiteTransaction t(fConnection);
    if (guess == 8 && !FieldExists(u"TriggerStatus"_s, u"System"_s)) {
        fConnection.ExecSQL(u"DROP TABLE IF EXISTS System"_s);
        fConnection.ExecSQL(SystemTable(8));
        // Without a Config table or a readable Serial the author number is 0, and NegateOwnRows
        // then works on the rows whose Zdroj is 0.
        const int own = TableExists(u"Config"_s)
                          ? fConnection
                                .SelectValue(u"SELECT Hodnota FROM Config WHERE Uzivatel = '*' AND Sekce = "
                                             u"'UserConfig' AND Identifikator = 'Serial'"_s)
                                .toString()
                                .trimmed()
                                .toInt()
                          : 0;
        NegateOwnRows(own);
    }
    EnsureSystemTable(guess);
    WriteVersion(guess);
    t.Commit();
    return guess;
}

// Creates just the table, without a row; WriteVersion inserts the row when it finds none.
void Tdm::EnsureSystemTable(int version)
{
    // A file that keeps its version elsewhere gets the version row of its own schema, so that
    // the steps that extend it find it.
    if (!TableExists(u"System"_s))
        fConnection.ExecSQL(SystemTable(version));
}

void Tdm::WriteVersion(int version)
{
    const QString program = AppVersion(u"FileVersion"_s);
    if (fConnection.SelectValue(u"select count(*) from System"_s).toInt() == 0)
        fConnection.ExecSQL(u"INSERT INTO System (VerzeDB, VerzeProgramu) VALUES (?, ?)"_s, {version, program});
    else
        fConnection.ExecSQL(u"UPDATE System SET VerzeDB = ?, VerzeProgramu = ?"_s, {version, program});
}

// Returns true just when the file already has version DbVersion. False stands both for a failed
// step and for a finished migration, after which RunRestartProgram has been called; a newer file
// ends in EAbort.
bool Tdm::InitDatabase()
{
    fScript = ReadMigrationScript();
    const int scriptVersion = fScript->ReadInteger(u"Main"_s, u"VerzeDB"_s, 0);
    if (scriptVersion > DbVersion)
        DbVersion = scriptVersion;
    const int v = FileVersion();
    if (v > DbVersion) {
        fHost->Tell(u"Chyba"_s,
                    Format(u"Na databázi byla spuštěn novější verze programu!\r\nVerze databáze (%d) je vyšší než verze "
                           u"podporovaná programem (%d)!\r\n\r\nAktualizujte si program na novější verzi nebo použijte "
                           u"zálohu s nižší verzí databáze.",
                           {v, DbVersion}),
                    mkError);
        fHost->EndProgram(false, {});
        throw EAbort();
    }
    if (v == DbVersion)
        return true;

    fConnection.ExecSQL(u"pragma legacy_alter_table = ON"_s);
    auto legacyOff = qScopeGuard([&] {
        if (fConnection.Connected())
            fConnection.ExecSQL(u"pragma legacy_alter_table = OFF"_s);
    });
    fDuplicates.clear();
    // A file at version 6 with DbVersion 9 goes through 7, 8 and 9, and the number is written in
    // the same transaction as the changes. A failure in 8 leaves the file at 7, where the next
    // start continues.
    for (int n = v + 1; n <= DbVersion; ++n) {
        // Each step is all or nothing: a failing statement leaves the file at the step before.
        try {
            TLiteTransaction t(fConnection);
            fStrict = true;
            auto relax = qScopeGuard([&] { fStrict = false; });
            ConvertToVersion(n);
            WriteVersion(n);
            t.Commit();
        } catch (const Exception& e) {
            Log(e.message());
            fHost->Tell(u"Chyba"_s,
                        Format(u"Databázi se nepodařilo převést na verzi %d, zůstává ve verzi %d.\r\n\r\n%s",
                               {n, n - 1, e.message()}),
                        mkError);
            return false;
        }
    }
    // SQLite refuses VACUUM inside a transaction, so it waits until the last step is committed.
    fConnection.ExecSQL(u"VACUUM"_s);
    WriteVersion(DbVersion);
    if (!fDuplicates.isEmpty())
        fHost->Tell(u"Informace"_s,
                    u"Tyto konstrukce by se po doplnění prázdných údajů shodovaly s jinými; zůstaly zachovány "
                    u"s označením v typu:\r\n"_s
                        + fDuplicates.join(u"\r\n"_s),
                    mkInformation);
    RunRestartProgram();
    return false;
}

// Runs the script sections of the version first and the built-in code afterwards, so the code can
// build on what the script made. Versions without a case here, such as 6 and 8, consist of the
// script alone.
void Tdm::ConvertToVersion(int version)
{
    RunBlocks(*fScript, QString::number(version));
    RunBlocks(*fScript, u"CLIENT "_s + QString::number(version));
    switch (version) {
    case 2:
        fConnection.ExecSQL(u"DROP TABLE IF EXISTS System"_s);
        fConnection.ExecSQL(SystemTable(2));
        if (!FieldExists(u"Podlaha"_s, u"Konstrukce"_s)) {
            AddColumns(u"Konstrukce"_s, {u"[Podlaha] CHAR(5)"_s, u"[StresniPlast] CHAR(12)"_s, u"[Kabely] CHAR(16)"_s});
            SetView(u"KonstrukceView"_s, OldView(true));
        }
        break;
    case 3:
        fConnection.ExecSQL(u"CREATE TABLE Texty (ControlName CHAR(50) NOT NULL, Name NCHAR(128) NOT NULL, Text "
                            u"BLOB, Nahled BLOB, PRIMARY KEY (ControlName, Name))"_s);
        break;
    case 4:
        // From here on Popis holds compressed bytes, so the view is rebuilt without LongPopis.
        PackBlob(u"Popisy"_s, u"Popis"_s);
        SetView(u"KonstrukceView"_s, OldView(false));
        break;
    case 5:
        PackBlob(u"Texty"_s, u"Text"_s);
        break;
    case 7:
        fConnection.ExecSQL(u"UPDATE System SET ID = ?"_s, {fZdroj});
        break;
    case 9:
        // Renumbering comes first, because CheckNullFields puts the ID into its marks and
        // messages.
        NegateOwnRows(fZdroj);
        CheckNullFields(u"Konstrukce"_s, {u"Typ"_s, u"Velikost"_s, u"MezniStavy"_s});
        break;
    default:
        break;
    }
}

void Tdm::RunBlocks(const vendral::tDataFile& script, const QString& section)
{
    const int s = script.IndexOfSection(section);
    if (s < 0)
        return;
    QString block;
    for (const QString& line : *script.GetSection(s)) {
        if (line.trimmed().isEmpty()) {
            RunBlock(block);
            block.clear();
        } else {
            block += line + u"\r\n"_s;
        }
    }
    // The last block need not have a blank line after it and would be lost without this call.
    RunBlock(block);
}

void Tdm::RunBlock(QString block)
{
    if (block.trimmed().isEmpty())
        return;
    // Trigger bodies contain single semicolons of their own, so a block that mentions TRIGGER is
    // split at double ones.
    const bool trigger = block.contains(u"TRIGGER"_s, Qt::CaseInsensitive);
    for (const QString& word : {u"TRIGGER"_s, u"VIEW"_s}) {
        const qsizetype at = block.indexOf(u"CREATE "_s + word, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        // "CREATE " takes 7 characters: for CREATE VIEW [KonstrukceView] at position 0 the rest
        // starts at 7 + 4 = 11, and the name is what stands in the brackets.
        const QString after = block.mid(at + 7 + word.size()).trimmed();
        const QString name = StrBetweenEx(after, u"["_s, u"]"_s);
        block.prepend(Format(u"DROP %s IF EXISTS [%s];;", {word, name}) + u"\r\n"_s);
    }
    RunScript(block, trigger ? u";;"_s : u";"_s);
}

// Must run once per column, since a second run would compress the compressed bytes again. Null
// stays null.
void Tdm::PackBlob(const QString& table, const QString& field)
{
    TLiteStatement read(fConnection,
                        u"SELECT rowid, %1 FROM %2 WHERE %1 IS NOT NULL"_s.arg(QuoteName(field), QuoteName(table)));
    // The rows are collected before the first update, so the table does not change while it is
    // being read.
    QList<QPair<qint64, QByteArray>> rows;
    while (read.Step())
        rows.append({read.Column(0).toLongLong(), read.Column(1, FieldKind::Blob).toByteArray()});
    for (const auto& [rowid, bytes] : rows)
        fConnection.ExecSQL(u"UPDATE %1 SET %2 = ? WHERE rowid = ?"_s.arg(QuoteName(table), QuoteName(field)),
                            {ZCompress(bytes), rowid});
}

void Tdm::NegateOwnRows(int author)
{
    // A negated id that another row holds already goes below every id of the table instead,
    // so that no row is lost to a key clash.
    for (const QString& table : {u"Konstrukce"_s, u"Popisy"_s, u"KratkePopisy"_s, u"Vyrobci"_s}) {
        if (!TableExists(table))
            continue;
        // With own row 5 in a table holding 5, -5 and 12, -5 is taken, so the new id is MIN(-5,
        // -12, 0) - 5 = -17, below even the -12 that row 12 may become. ID > 0 keeps rows negated
        // earlier from being turned back.
        fConnection.ExecSQL(
            u"UPDATE %1 SET ID = CASE WHEN NOT EXISTS (SELECT 1 FROM %1 X WHERE X.ID = -%1.ID) THEN -ID "
            u"ELSE (SELECT MIN(MIN(ID), -MAX(ID), 0) FROM %1) - ID END WHERE Zdroj = ? AND ID > 0"_s.arg(table),
            {author});
    }
}

// Replaces null by empty text in the given columns. Rows that differed by a null can then collide,
// which is why they are updated one by one.
void Tdm::CheckNullFields(const QString& table, const QStringList& columns)
{
    QStringList isNull, quoted;
    for (const QString& c : columns) {
        isNull.append(QuoteName(c) + u" IS NULL"_s);
        quoted.append(QuoteName(c));
    }
    // Positions matter to the loop below: 0 is rowid, 1 is ID, and the checked columns follow from
    // 2 in the order of the list.
    TLiteStatement read(fConnection, u"SELECT rowid, ID, %1 FROM %2 WHERE %3"_s.arg(
                                         quoted.join(u", "_s), QuoteName(table), isNull.join(u" OR "_s)));
    struct Row
    {
        qint64 rowid;
        QVariant id;
        QVariantList values;
    };
    QList<Row> rows;
    while (read.Step()) {
        Row r{read.Column(0).toLongLong(), read.Column(1), {}};
        for (int i = 0; i < columns.size(); ++i)
            r.values.append(read.Column(2 + i, FieldKind::Text));
        rows.append(r);
    }
    QStringList sets;
    for (const QString& c : quoted)
        sets.append(c + u" = ?"_s);
    const QString update = u"UPDATE %1 SET %2 WHERE rowid = ?"_s.arg(QuoteName(table), sets.join(u", "_s));
    for (Row& r : rows) {
        QVariantList params;
        for (const QVariant& v : r.values)
            params.append(v.isNull() ? QString(u""_s) : v.toString());
        params.append(r.rowid);
        try {
            fConnection.ExecSQL(update, params);
        } catch (const EDatabaseError&) {
            // Filled in, the row would equal another one: it is kept, marked in its first column,
            // and reported, never deleted.
            params[0] = params[0].toString() + Format(u" (duplicita ID %d)", {r.id.toInt()});
            // For ID 12 with a null Typ the first column is now " (duplicita ID 12)". If this
            // update fails too, the exception leaves the method and the whole step is undone.
            fConnection.ExecSQL(update, params);
            const QString note = Format(u"ID %d: %s", {r.id.toInt(), params[0].toString()});
            fDuplicates.append(note);
            Log(u"Duplicitní konstrukce ponechána: "_s + note);
        }
    }
}

} // namespace kx
