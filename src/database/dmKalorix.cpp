/*
 * Opens the construction database, keeps its data sets working together and offers the SQL,
 * display-text and stored-text services built on them. The constructor wires the queries to one
 * shared connection; opening finds or builds the file, checks its schema, opens the queries,
 * attaches the user database and only then starts the settings store. That order matters: the
 * schema check must precede the queries, and the settings must be read from the table finally in
 * use. Browsing moves in one construction set are followed by the edit set, with a refresh counter
 * muting the link during reloads. The stored texts sit behind a filter, so their readers save the
 * set's state, lift the filter and restore it afterwards.
 */
#include "database/dmKalorix.h"

#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/template/EditInterfaces.h"
#include "core/text/Cp1250.h"
#include "core/text/Encodings.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFile.h"
#include "core/text/TextFunctions.h"
#include "database/DBIniFiles.h"
#include "database/DataFile.h"
#include "database/DatabaseHost.h"
#include "database/DbConfig.h"
#include "database/LiteScript.h"
#include "database/Server.h"
#include "standards/TabulkyOdolnosti.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope. The static local makes the registration run once, on the first request for a
// resource.
static void initDatabaseResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(database);
        return true;
    }();
    (void)registered;
}

namespace kx {

namespace {

// Holds the module constructed last. The destructor clears it only when it still points to the
// module being destroyed, so an older module going away does not hide a newer one.
Tdm* gInstance = nullptr;

// The text of a field of the row, empty when the data set has no such field.
QString FieldText(const TLiteQuery& q, const QString& field)
{
    const int i = q.FieldIndex(field);
    return i < 0 ? QString() : q.Value(i).toString();
}

// Closes the gap an empty middle part leaves in a pattern such as "%s %s %s": "A", "" and "C" give
// "A  C", which becomes "A C". Gaps at the ends are removed by the trim.
QString Squeeze(QString text)
{
    text = text.trimmed();
    text.replace(u"  "_s, u" "_s);
    return text;
}

} // namespace

QByteArray DatabaseResource(const QString& name)
{
    initDatabaseResources();
    QFile f(u":/database/"_s + name);
    // A missing script raises instead of giving an empty array, which would otherwise run as an
    // empty script and pass for a finished database.
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(u"Chybí zdroj programu \"%1\"."_s.arg(name), __FILE__, __LINE__);
    return f.readAll();
}

namespace {

// Builds a database file from one of the carried schema scripts, all or nothing.
bool BuildDatabase(const QString& fileName, const QString& schema)
{
    // The work goes into a ".new" neighbour, so a script that fails half way never leaves a
    // partial file under the real name. What an interrupted attempt left behind is deleted here
    // before the next one.
    const QString tmp = fileName + u".new"_s;
    QFile::remove(tmp);
    {
        // The inner block ends the transaction and the connection before the rename, because
        // Windows refuses to rename a file that is still open.
        TLiteConnection c;
        c.Open(tmp);
        TLiteTransaction t(c);
        c.ExecText(QString::fromUtf8(DatabaseResource(schema)));  // our scripts are UTF-8
        t.Commit();
    }
    // QFile::rename does not overwrite, so a database that appeared under the final name in the
    // meantime is kept and the result is false.
    if (!QFile::rename(tmp, fileName)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

} // namespace

// Without a host from the caller a plain IDatabaseHost is created, so fHost is never null and the
// methods call it unchecked.
Tdm::Tdm(std::shared_ptr<IDatabaseHost> host) : fHost(host ? std::move(host) : std::make_shared<IDatabaseHost>())
{
    InfoProc = [](const QString&) {};
    SetUpQueries();
    gInstance = this;
    // The usage tables answer only while a database is open, and keep their definitions in it.
    SetUsageTablesAvailability([] { return gInstance && gInstance->Enabled(); });
    SetUsageTablesDefinitionStore([]() -> IniFile* { return Dbini(); });
    // An update run remembers the authors when it starts and decides about new ones after it.
    SetAuthorsHook([](Tdm& dm, bool saveList) {
        // After a run (saveList false) the access list is rebuilt first and CheckZdroje(false)
        // follows it. Before a run (saveList true) the call only remembers the authors.
        if (!saveList)
            dm.InitAcessList();
        dm.CheckZdroje(saveList);
    });
}

Tdm::~Tdm()
{
    ReleaseServerConnection(fConnection);  // a synchronisation run on this connection ends first
    if (gInstance == this)
        gInstance = nullptr;
    // The comparison with LiteConfig matters when another module has started the settings store on
    // its own query: that store must survive the end of this module.
    if (Dbini() && Dbini()->DataSet() == &LiteConfig)
        DbConfig::Done();  // the stores work on this module's settings query
    // The queries are closed ahead of the connection they run on.
    for (TLiteQuery* q : Queries())
        q->Close();
    fConnection.Close();
}

Tdm* Tdm::Instance() noexcept
{
    return gInstance;
}

QList<TLiteQuery*> Tdm::Queries()
{
    // The one list used for opening, closing and refreshing, in this order. A data set added to
    // the class has to be added here too, or it stays closed after an opening and misses
    // RefreshAll.
    return {&LiteKonstrukce, &qrEditKonstrukce, &LiteKratkePopisy, &LitePopisy, &LiteVyrobci, &LitePodklady,
            &LiteZdroje, &LiteZakKon, &LitePohledy, &LiteFiltry, &LiteConfig, &LiteTexty, &qrSystem};
}

void Tdm::SetUpQueries()
{
    // The SQL a set reads and the table it writes are given separately, since they can differ. The
    // key fields tell which row of the written table belongs to the current one.
    auto setup = [this](TLiteQuery& q, const QString& sql, const QString& table, const QStringList& key) {
        q.SetConnection(&fConnection);
        q.SQL = sql;
        q.UpdatingTable = table;
        q.KeyFields = key;
    };
    const QStringList id{u"ID"_s};
    // Browsing reads the view but edits go to the table Konstrukce, while the edit set below reads
    // that table directly. The two are kept on the same row by AfterScroll.
    setup(LiteKonstrukce, u"select * from KonstrukceView"_s, u"Konstrukce"_s, id);
    setup(qrEditKonstrukce, u"select * from Konstrukce"_s, u"Konstrukce"_s, id);
    setup(LiteKratkePopisy, u"select * from KratkePopisy order by Popis"_s, u"KratkePopisy"_s, id);
    setup(LitePopisy, u"select * from Popisy"_s, u"Popisy"_s, id);
    setup(LiteVyrobci, u"select * from Vyrobci"_s, u"Vyrobci"_s, id);
    setup(LitePodklady, u"select * from podklady"_s, u"Podklady"_s, id);
    setup(LiteZdroje, u"select * from Zdroje"_s, u"Zdroje"_s, id);
    setup(LiteZakKon, u"select * from Konstrukce where Aktivni=0"_s, u"Konstrukce"_s, id);
    // The name alone does not identify a row here; the same name may be stored for different
    // GridView values, so both form the key.
    setup(LitePohledy, u"select * from pohledy order by Name"_s, u"Pohledy"_s, {u"Name"_s, u"GridView"_s});
    setup(LiteFiltry, u"select * from filtry"_s, u"Filtry"_s, {u"Name"_s});
    setup(LiteConfig, u"select * from Config"_s, u"Config"_s, {u"Uzivatel"_s, u"Sekce"_s, u"Identifikator"_s});
    setup(LiteTexty, u"select * from Texty"_s, u"Texty"_s, {u"ControlName"_s, u"Name"_s});
    setup(qrSystem, u"SELECT * FROM System limit 1"_s, u"System"_s, id);

    // Both sets share the new-row defaults and the stamping before a post. NewFlag links the three
    // steps: NewKonstrukce sets it, BeforePostKonstrukce reads it and a successful post clears it.
    for (TLiteQuery* q : {&LiteKonstrukce, &qrEditKonstrukce}) {
        q->OnNewRecord = [this](TLiteQuery& d) { NewKonstrukce(d); };
        q->BeforePost = [this](TLiteQuery& d) { BeforePostKonstrukce(d); };
        q->AfterPost = [this](TLiteQuery&) { NewFlag = false; };
    }
    for (const char16_t* f : {u"R", u"E", u"I", u"W", u"M", u"S", u"C"})
        LiteKonstrukce.AddCalcField(QString::fromUtf16(f), FieldKind::Boolean);
    for (TLiteQuery* q : {&LiteKonstrukce, &LiteZakKon}) {
        q->AddCalcField(u"FullNazev"_s, FieldKind::Text);
        q->AddCalcField(u"FullVlastnosti"_s, FieldKind::Text);
        q->AddCalcField(u"FullOdolnost"_s, FieldKind::Text);
    }
    // The flag true also fills the single-letter Boolean fields. They are added to LiteKonstrukce
    // only, so LiteZakKon passes false and must go on doing so.
    LiteKonstrukce.OnCalcFields = [this](TLiteQuery& q) { CalcKonstrukce(q, true); };
    LiteZakKon.OnCalcFields = [this](TLiteQuery& q) { CalcKonstrukce(q, false); };
    // The set lists rows with Aktivni=0 and this is the one column it may write, so a row can be
    // switched back on here while its other data stay as they are.
    LiteZakKon.UpdatableFields = {u"Aktivni"_s};
    // A reload or a deletion moves the current row many times or to a neighbour. Raising the
    // counter first makes AfterScroll ignore those moves, and the matching After handler lowers it
    // again.
    LiteKonstrukce.BeforeRefresh = [this](TLiteQuery&) { InRefreshOn(); };
    LiteKonstrukce.BeforeDelete = [this](TLiteQuery&) { InRefreshOn(); };
    LiteKonstrukce.AfterDelete = [this](TLiteQuery&) { InRefreshOff(); };
    // The counter drops before the edit set is reloaded, so the edit set sees the rows the browse
    // set has just read.
    LiteKonstrukce.AfterRefresh = [this](TLiteQuery&) {
        InRefreshOff();
        if (qrEditKonstrukce.Active())
            qrEditKonstrukce.Refresh();
    };
    // Keeps the edit set on the construction chosen in the browse set. It does nothing during a
    // refresh, while the edit set is closed, or when there is no row to follow.
    LiteKonstrukce.AfterScroll = [this](TLiteQuery& q) {
        if (InRefresh() || !qrEditKonstrukce.Active() || q.IsEmpty())
            return;
        // A row posted through the browse set is not in the edit set yet.
        const QVariant id = q.Value(u"ID"_s);
        // The first search normally succeeds and costs no reload. Only when the id is unknown is
        // the edit set read again and searched once more.
        if (!qrEditKonstrukce.Locate({u"ID"_s}, {id}, false)) {
            qrEditKonstrukce.Refresh();
            qrEditKonstrukce.Locate({u"ID"_s}, {id}, false);
        }
    };
    // Raising in BeforeDelete stops the deletion before it reaches the table, whichever part of
    // the program asked for it through this set.
    LiteZdroje.BeforeDelete = [](TLiteQuery&) {
        throw Exception(u"Autora nelze v programu odstranit!"_s, __FILE__, __LINE__);
    };
    // No stored text is visible until a user of the text store sets its own filter.
    LiteTexty.SetFilter([](const TLiteRecord&) { return false; });
    LiteTexty.SetFiltered(true);
}

void Tdm::NewKonstrukce(TLiteQuery& q)
{
    // Marks the row as new until its post, so BeforePostKonstrukce does not stamp it as edited.
    NewFlag = true;
    q.SetValue(u"Zdroj"_s, fZdroj);
    for (const QString& f : {u"DlouhyPopis"_s, u"KratkyPopis"_s, u"Vyrobce"_s, u"Podklad"_s})
        q.SetValue(f, 1);
    q.SetValue(u"Vytvoril"_s, Podpis());
    q.SetValue(u"Aktivni"_s, true);
    for (const QString& f : {u"Typ"_s, u"Velikost"_s, u"MezniStavy"_s})
        q.SetValue(f, QString(u""_s));
    // The identifier is given at creation, so a new row has one before it is posted.
    q.SetValue(u"GUID"_s, NewGUID());
}

void Tdm::BeforePostKonstrukce(TLiteQuery& q)
{
    // MezniStavy is not posted as null, even when the user has cleared it after the defaults were
    // set.
    if (q.IsNull(u"MezniStavy"_s))
        q.SetValue(u"MezniStavy"_s, QString(u""_s));
    // Only existing rows get the date and signature of a change. They also receive a GUID if they
    // have none, while one already present is never replaced, so the identity of a row stays
    // stable.
    if (!NewFlag) {
        q.SetValue(u"DatumUpravy"_s, QDateTime::currentDateTime());
        q.SetValue(u"Upravil"_s, Podpis());
        if (q.IsNull(u"GUID"_s))
            q.SetValue(u"GUID"_s, NewGUID());
    }
}

void Tdm::CalcKonstrukce(TLiteQuery& q, bool full)
{
    if (full) {
        const QString states = FieldText(q, u"MezniStavy"_s);
        for (const char16_t* f : {u"R", u"E", u"I", u"W", u"M", u"S", u"C"})
            q.SetValue(QString::fromUtf16(f), states.contains(QString::fromUtf16(f), Qt::CaseSensitive));
    }
    q.SetValue(u"FullNazev"_s, FullName(q));
    q.SetValue(u"FullVlastnosti"_s, Vlastnosti(q));
    q.SetValue(u"FullOdolnost"_s, Odolnost(q));
}

void Tdm::InRefreshOn(TLiteQuery*)
{
    ++fInRefresh;
}

// Calls nest: after two InRefreshOn calls the first InRefreshOff leaves the counter at 1 and the
// scrolling stays muted. A surplus call stops at zero. When the last level ends and a data set is
// given, its AfterScroll runs once to catch up with the moves ignored meanwhile; the counter must
// already be zero then, or the handler would return at once.
void Tdm::InRefreshOff(TLiteQuery* dataSet)
{
    if (fInRefresh > 0)
        --fInRefresh;
    if (fInRefresh == 0 && dataSet && dataSet->AfterScroll)
        dataSet->AfterScroll(*dataSet);
}

void Tdm::Log(const QString& text)
{
    fLog.append(Format(u"%s: %s", {DateTimeToStr(QDateTime::currentDateTime()), text}));
}

// ---------------------------------------------------------------------------------------------
// Opening

bool Tdm::CreateNewDatabase(const QString& fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    const QString target = QDir(folder).filePath(u"Kalorix.db"_s);
    if (QFileInfo::exists(target))
        return true;  // never over a database that is there
    // A failure to build is logged and turned into false, so the loop in OpenSequence can ask the
    // user again instead of ending the opening.
    try {
        return BuildDatabase(target, u"KalorixDB.sql"_s);
    } catch (const Exception& e) {
        Log(e.message());
        return false;
    }
}

void Tdm::OpenDatabase(const QString& fileName, int authorId)
{
    fZdroj = authorId;  // the migration of an older file marks this author's rows
    OpenSequence(fileName);
    // Comes after the opening, as settling the own author works on the database just opened.
    SettleOwnAuthor(authorId);
}

// This form leaves fZdroj as it stands and settles no own author.
void Tdm::OpenDatabase(const QString& fileName, const QString&)
{
    OpenSequence(fileName);
}

void Tdm::OpenSequence(const QString& name)
{
    QString fileName = name;
    // The loop ends only with a file that exists or with an exception. Yes builds a database and
    // tests again, so a failed build leads back to the question; No lets the user pick another
    // file, and closing that picker without a choice also asks again. Any other answer raises.
    while (!QFileInfo::exists(fileName)) {
        const int answer = fHost->Ask(
            u"Databáze neexistuje"_s,
            Format(u"Soubor \"%s\" nenalezen!\r\n\r\nPřejete si vytvořit novou databázi?", {fileName}),
            mbYesNoCancel, mbYes, mkError);
        if (answer == mrYes) {
            CreateNewDatabase(fileName);
        } else if (answer == mrNo) {
            const QString picked = fHost->PickDatabaseFile(u"Databáze Kalorix"_s, u"Databáze Kalorix|Kalorix.db"_s,
                                                           u".db"_s, QFileInfo(fileName).absolutePath());
            if (picked.isEmpty())
                continue;
            fileName = picked;
            if (!QFileInfo::exists(fileName))
                CreateNewDatabase(fileName);
            // The folder is remembered only once the picked file is really there, so a failed
            // creation does not change the stored setting.
            if (QFileInfo::exists(fileName))
                ini().WriteString(u"Program"_s, u"DatabaseDir"_s, QFileInfo(fileName).absolutePath());
        } else {
            throw Exception(
                Format(u"Soubor \"%s\" s databázi nenalezen!\r\n\r\nPOZOR! Funkce programu budou omezeny!", {fileName}),
                __FILE__, __LINE__);
        }
    }

    // Everything of a previously opened database is let go in this order: the server work on the
    // connection, the queries, then the connection itself. The module can thus be opened again on
    // another file.
    ReleaseServerConnection(fConnection);
    for (TLiteQuery* q : Queries())
        q->Close();
    fConnection.Close();
    fConnection.Open(fileName);
    bool ready = false;
    // Until ready is set, any exception closes the queries and the connection, so Enabled() does
    // not report a database whose opening stopped half way.
    auto closeOnFailure = qScopeGuard([&] {
        if (!ready) {
            for (TLiteQuery* q : Queries())
                q->Close();
            fConnection.Close();
        }
    });
    bool current = false;
    try {
        // The schema is checked and migrated before any query opens, because the queries select
        // from views and columns an older file may lack.
        current = InitDatabase();
    } catch (const EDatabaseError& e) {
        // A file that is no database (or a damaged one) is left as it is.
        throw Exception(Format(u"Soubor \"%s\" nelze otevřít jako databázi konstrukcí:\r\n%s", {fileName, e.message()}),
                        __FILE__, __LINE__);
    }
    // When InitDatabase returns false the opening is abandoned, and the guard above closes the
    // file.
    if (!current)
        throw EAbort();
    // The user tables are reached through UserDB only once it is attached.
    for (TLiteQuery* q : {&LiteTexty, &LiteConfig})
        for (QString* text : {&q->SQL, &q->SQLInsert, &q->SQLUpdate, &q->SQLDelete, &q->SQLRefresh, &q->UpdatingTable})
            text->replace(u"UserDB."_s, QString(), Qt::CaseInsensitive);
    // Every query opens on the main database first. If the user database can be attached,
    // LiteTexty and LiteConfig are then reopened on its tables; otherwise they stay as opened
    // here.
    for (TLiteQuery* q : Queries())
        q->Open();
    AttachUserDatabase(QFileInfo(fileName).absolutePath());
    // Has to follow the attachment: the store reads through LiteConfig, which only now points to
    // its final table. Dbini() is used from here on.
    DbConfig::Init(LiteConfig, u"*"_s);
    // The version is written only when it differs, so an ordinary start does not write to the
    // settings.
    if (Dbini()->ReadInteger(u"Database"_s, u"VerzeDB"_s, 0) != DbVersion)
        Dbini()->WriteInteger(u"Database"_s, u"VerzeDB"_s, DbVersion);
    // Set before the server is contacted, so a failure there leaves the opened database in use.
    ready = true;
    // The argument is true when RunUpdate is 0, which is also the value assumed when the entry is
    // missing.
    fHost->ConnectServer(Dbini()->ReadInteger(u"UserConfig"_s, u"RunUpdate"_s, 0) == 0);
}

void Tdm::AttachUserDatabase(const QString& folder)
{
    // The user database lies beside the construction database. A failure to build or attach it is
    // logged and does not stop the opening.
    const QString user = QDir(folder).filePath(u"User.db"_s);
    bool isNew = false;
    if (!QFileInfo::exists(user)) {
        try {
            isNew = BuildDatabase(user, u"UserDB.sql"_s);
        } catch (const Exception& e) {
            Log(e.message());
        }
    }
    if (!QFileInfo::exists(user))
        return;  // the texts and settings stay in the construction database's own tables
    try {
        // The path is a bound value, never part of the statement's text.
        fConnection.ExecSQL(u"ATTACH DATABASE ? AS UserDB"_s, {user});
    } catch (const Exception& e) {
        Log(e.message());
        return;
    }
    // Only a file built in this very call is filled from the main database; an existing User.db
    // keeps its own texts and settings.
    if (isNew) {
        try {
            // The tables are emptied first, so rows the schema script may have inserted do not
            // collide with the copied ones.
            fConnection.ExecSQL(u"DELETE FROM UserDB.Texty"_s);
            fConnection.ExecSQL(u"DELETE FROM UserDB.Config"_s);
            fConnection.ExecSQL(u"INSERT INTO UserDB.Texty([ControlName],[Name],[Text],[Nahled]) "
                                u"SELECT [ControlName],[Name],[Text],[Nahled] FROM main.Texty"_s);
            fConnection.ExecSQL(u"INSERT INTO UserDB.Config([Uzivatel],[Sekce],[Identifikator],[Hodnota]) "
                                u"SELECT [Uzivatel],[Sekce],[Identifikator],[Hodnota] FROM main.Config"_s);
        } catch (const Exception& e) {
            Log(e.message());
        }
    }
    // Reached only with UserDB attached; on the earlier returns the queries keep their unprefixed
    // names, which SQLite resolves to the main database.
    UpravQuery(LiteTexty, u"Texty"_s);
    UpravQuery(LiteConfig, u"Config"_s);
}

// Redirects a query to the attached database: "select * from Config" becomes "select * from
// UserDB.Config". A second pass changes nothing, because the name then follows a dot, and a longer
// name such as ConfigX does not match. All statements and UpdatingTable are changed together, so
// reading and writing use the same table.
void Tdm::UpravQuery(TLiteQuery& query, const QString& table)
{
    // Whole names only, and not those that already carry the prefix.
    const QRegularExpression re(u"(?<![\\w.])"_s + QRegularExpression::escape(table) + u"(?!\\w)"_s,
                                QRegularExpression::CaseInsensitiveOption);
    const QString prefixed = u"UserDB."_s + table;
    for (QString* text : {&query.SQL, &query.SQLInsert, &query.SQLUpdate, &query.SQLDelete, &query.SQLRefresh,
                          &query.UpdatingTable})
        text->replace(re, prefixed);
    // The rows held so far came from the old table, so the query has to be run again.
    query.Close();
    query.Open();
}

// Never returns normally: the exception unwinds the caller, which must not go on working with the
// module after the end was requested. The first argument, the program's own path, is dropped
// before the others are passed on.
void Tdm::RunRestartProgram()
{
    fHost->DisconnectServer();
    fHost->EndProgram(true, QCoreApplication::arguments().mid(1));
    throw EAbort();
}

// ---------------------------------------------------------------------------------------------
// SQL services

int Tdm::RunScript(const QString& sql, const QString& delimiter, bool triggerOff)
{
    // With no database open nothing runs and the result is 0, the same as for a script without
    // errors. A caller that must tell the two apart checks Enabled() itself, as ExecScript does.
    if (!Enabled())
        return 0;
    QString text = sql;
    if (triggerOff)
        // Line breaks keep the wrapping statements apart from a script without a final delimiter.
        text = u"update System set TriggerStatus = 0"_s + delimiter + u"\r\n"_s + sql + u"\r\n"_s + delimiter
             + u"\r\nupdate System set TriggerStatus = 1"_s + delimiter;
    TLiteScript script(fConnection);
    // In a migration step (fStrict) the first failing statement stops the script; otherwise the
    // rest still runs and the failures are counted.
    script.StopOnError = fStrict;
    QString failure;
    // Every failure is logged, but the host is told only of the last one, so a script with many
    // errors produces one message. In strict mode the host is not told, since the exception below
    // carries the text.
    script.OnError = [&](const QString& message, bool last) {
        Log(message);
        failure = message;
        if (last && !fStrict)
            fHost->UnexpectedError(message);
    };
    const int errors = script.Execute(text, delimiter);
    if (errors > 0 && fStrict)
        throw EDatabaseError(failure, __FILE__, __LINE__);
    return errors;
}

void Tdm::ExecScript(const QString& fileName)
{
    if (fHost->Ask(u"Potvrzení"_s,
                   Format(u"Jste si jisti? Opravdu chcete spustit skript ze souboru \r\n\r\n\"%s\"?\r\n\r\nPOZOR Skript "
                          u"provede změny v databázi!",
                          {fileName}),
                   mbYesNo, mbNo, mkQuery)
        != mrYes)
        return;
    if (!Enabled()) {
        // Without a database nothing would run: never report that as done.
        fHost->Tell(u"Chyba"_s, Format(u"Skript ze souboru \r\n\r\n\"%s\"\r\n\r\nnelze spustit, databáze není otevřena.",
                                      {fileName}),
                    mkError);
        return;
    }
    const QString text = DecodeAnsiText(ReadFileBytes(fileName));
    QString script = text;
    QString delimiter = u";"_s;
    // A file starting with "[" is read as sections: Delimiter in Config, a semicolon if absent,
    // and the statements in SQL. With no SQL section the script is empty. Any other file is one
    // script separated by semicolons.
    if (text.startsWith(u'[')) {
        auto store = vendral::tDataFile::CreateFromText(text, vendral::dmBackup);
        delimiter = store->ReadString(u"Config"_s, u"Delimiter"_s, u";"_s);
        const int sql = store->IndexOfSection(u"SQL"_s);
        script = sql >= 0 ? store->GetSection(sql)->join(u"\r\n"_s) : QString();
    }
    const int errors = RunScript(script, delimiter, false);
    // The script writes past the data sets, so they are reloaded even after errors, because the
    // statements that did succeed may have changed rows.
    RefreshAll();
    if (errors == 0)
        fHost->Tell(u"Informace"_s,
                    Format(u"Hotovo. Skript ze souboru \r\n\r\n\"%s\"\r\n\r\nbyl proveden.", {fileName}),
                    mkInformation);
    else
        fHost->Tell(u"Chyba"_s,
                    Format(u"Skript ze souboru \r\n\r\n\"%s\"\r\n\r\nskončil s chybami: %d. Chybné příkazy jsou "
                           u"zapsány v protokolu databáze.",
                           {fileName, errors}),
                    mkError);
}

// The parameters are set before the opening, which uses them. The caller owns the returned query,
// and it must not outlive the module, as it holds a pointer to the module's connection.
std::unique_ptr<TLiteQuery> Tdm::LiteQuery(const QString& sql, const QVariantList& params)
{
    auto q = std::make_unique<TLiteQuery>(&fConnection, sql);
    q->PositionalParams = params;
    q->Open();
    return q;
}

int Tdm::SelectAsInteger(const QString& sql, const QVariantList& params)
{
    return SelectAsInteger(LiteQuery(sql, params));
}

// More than one row raises; no row, no column or a null value gives 0. A caller that must tell a
// missing row from a stored zero cannot use this.
int Tdm::SelectAsInteger(std::unique_ptr<TLiteQuery> dataSet)
{
    if (dataSet->RecordCount() > 1)
        throw Exception(u"Počet záznamů není 1"_s, __FILE__, __LINE__);
    if (dataSet->IsEmpty() || dataSet->FieldCount() == 0)
        return 0;
    return dataSet->Value(0).toInt();
}

// Looks only in the main database, because an unqualified sqlite_master does not cover the
// attached UserDB. Views are not counted, and letter case is ignored.
bool Tdm::TableExists(const QString& table)
{
    return fConnection.SelectValue(u"select count(*) from sqlite_master where type = 'table' and name = ? "
                                   u"collate nocase"_s,
                                   {table})
               .toInt()
        == 1;
}

// Preparing a select with LIMIT 0 gives the column names without reading a row, and works for
// views as well. A table that does not exist makes the preparation fail, which counts as the
// column being absent.
bool Tdm::FieldExists(const QString& column, const QString& table)
{
    try {
        TLiteStatement st(fConnection, u"SELECT * FROM %1 LIMIT 0"_s.arg(QuoteName(table)));
        for (int i = 0; i < st.ColumnCount(); ++i)
            if (st.ColumnName(i).compare(column, Qt::CaseInsensitive) == 0)
                return true;
    } catch (const EDatabaseError&) {
    }
    return false;
}

// Each item is a column name with its type, so "A INTEGER" and "B TEXT" become two ALTER
// statements. The result is the number that failed, for instance because the column exists
// already.
int Tdm::AddColumns(const QString& table, const QStringList& columns)
{
    QString script;
    for (const QString& c : columns)
        script += Format(u"ALTER TABLE [%s] ADD COLUMN %s;", {table, c});
    return RunScript(script, u";"_s);
}

int Tdm::SetView(const QString& view, const QString& select)
{
    // IF EXISTS: the first creation of a view must not count as a failure.
    return RunScript(Format(u"DROP VIEW IF EXISTS [%s];\rCREATE VIEW [%s] AS \r%s", {view, view, select}), u";"_s);
}

// The statements are separated by ";;" because the body of a trigger contains single semicolons.
// The name for the DROP is read from between square brackets, so the text must write the trigger's
// name in them.
int Tdm::CreateTrigger(const QString& text)
{
    const QString name = StrBetweenEx(text, u"["_s, u"]"_s);
    return RunScript(Format(u"DROP TRIGGER IF EXISTS [%s]%s\r%s", {name, u";;"_s, text}), u";;"_s);
}

// The switch is a value stored in the database, so each call needs its TriggerOn. It is no
// counter: a single TriggerOn ends any number of TriggerOff calls.
void Tdm::TriggerOff()
{
    RunScript(u"update System set TriggerStatus = 0;"_s);
    fTriggerDisabled = true;
}

void Tdm::TriggerOn()
{
    RunScript(u"update System set TriggerStatus = 1;"_s);
    fTriggerDisabled = false;
}

void Tdm::RefreshAll()
{
    for (TLiteQuery* q : Queries())
        if (q->Active())
            q->Refresh();
}

void Tdm::RefreshKonstrukce()
{
    if (LiteKonstrukce.Active())
        LiteKonstrukce.Refresh();
}

void Tdm::RefreshNastaveni()
{
    for (TLiteQuery* q : {&LiteZdroje, &LiteZakKon})
        if (q->Active())
            q->Refresh();
}

// Counts the active constructions the view leaves out: with 100 active rows of which the view
// returns 98, the result is 2.
int Tdm::ChybiPolozek()
{
    return SelectAsInteger(u"select count(ID) Chybi from Konstrukce where (Aktivni=1) and not (ID in (select ID "
                           u"FROM KonstrukceView));"_s);
}

// ---------------------------------------------------------------------------------------------
// Data-set services and display strings

tDataBackup Tdm::SaveDataSet(TLiteQuery& dataSet, TRowFilter filter)
{
    tDataBackup b;
    b.DS = &dataSet;
    b.F = dataSet.Filtered();
    b.Filter = dataSet.Filter();
    // The bookmark is taken before the filter changes and before First(), both of which can move
    // the current row.
    b.BM = dataSet.GetBookmark();
    // Controls stay disabled until RestoreDataSet, so every SaveDataSet must be paired with it,
    // also when an exception passes; the callers here use a scope guard.
    dataSet.DisableControls();
    if (filter) {
        dataSet.SetFilter(std::move(filter));
        dataSet.SetFiltered(true);
    }
    if (dataSet.Active())
        dataSet.First();
    return b;
}

void Tdm::RestoreDataSet(const tDataBackup& backup)
{
    TLiteQuery& ds = *backup.DS;
    // Filtering is switched off while the filter is exchanged, and the position is restored last,
    // when the original rows are visible again.
    ds.SetFiltered(false);
    ds.SetFilter(backup.Filter);
    ds.SetFiltered(backup.F);
    // The bookmarked row may be gone by now. That is ignored, so the controls are enabled in any
    // case.
    try {
        ds.GotoBookmark(backup.BM);
    } catch (const std::exception&) {
    }
    ds.EnableControls();
}

bool Tdm::EQ(const QStringList& a, const QStringList& b)
{
    return a == b;
}

QString Tdm::NewGUID()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString Tdm::Podpis() const
{
    // Before the settings store is started the signature is empty.
    return Dbini() ? Dbini()->ReadString(u"UserConfig"_s, u"Name"_s, QString()) : QString();
}

int Tdm::IDkonstrukce() const
{
    return LiteKonstrukce.Value(u"ID"_s).toInt();
}

void Tdm::SaveViewToConfig(const QByteArray& layout, const QString& ident)
{
    ini().WriteBinaryStream(u"Grids"_s, ident, layout);
}

bool Tdm::LoadViewFromConfig(const QString& ident, QByteArray& layout)
{
    if (!ini().ValueExists(u"Grids"_s, ident))
        return false;
    ini().ReadBinaryStream(u"Grids"_s, ident, layout);
    return true;
}

QString Tdm::FullName(const tFieldValue& value)
{
    return Squeeze(Format(u"%s %s %s", {value(u"Nazev"_s).toString(), value(u"Typ"_s).toString(),
                                        value(u"Velikost"_s).toString()}));
}

QString Tdm::Odolnost(const tFieldValue& value)
{
    // A lower bound puts "> " before the value: REI, 30 and DP1 give "REI > 30 DP1" with the flag
    // and "REI 30 DP1" without it.
    const bool lowerBound = value(u"JeMinOdolnost"_s).toBool();
    return Squeeze(Format(u"%s %s%s %s", {value(u"MezniStavy"_s).toString(), lowerBound ? u"> "_s : QString(),
                                           value(u"Odolnost"_s).toString(), value(u"DruhKonstrukce"_s).toString()}));
}

QString Tdm::LittlePopis(const tFieldValue& value)
{
    // Only a value that is a true date is formatted; anything else, such as free text in the
    // column, is shown as stored.
    const QVariant valid = value(u"PlatnostCertifikatu"_s);
    const QString validText = valid.typeId() == QMetaType::QDate ? FormatDateTime(u"d.m.yyyy", valid.toDate().startOfDay())
                                                                  : valid.toString();
    return Concat({value(u"ShortPopis"_s).toString(), value(u"CisloCertifikatu"_s).toString(), validText});
}

namespace {

Tdm::tFieldValue ValuesOf(const TLiteQuery& q)
{
    // The getter keeps a reference to the query and reads its current row at each call, so it must
    // not be kept longer than the query lives.
    return [&q](const QString& field) {
        const int i = q.FieldIndex(field);
        return i < 0 ? QVariant() : q.Value(i);
    };
}

} // namespace

QString Tdm::FullName(const TLiteQuery& q)
{
    return FullName(ValuesOf(q));
}

QString Tdm::Odolnost(const TLiteQuery& q)
{
    return Odolnost(ValuesOf(q));
}

QString Tdm::Vlastnosti(const TLiteQuery& q)
{
    QStringList items;
    for (const QString& f : {u"ReakceNaPozar"_s, u"VyvinKoure"_s, u"HoriciKapky"_s, u"Podlaha"_s, u"StresniPlast"_s,
                             u"Kabely"_s, u"IndexSireniPlamene"_s})
        items.append(FieldText(q, f));
    return Concat(items);
}

QString Tdm::LittlePopis(const TLiteQuery& q)
{
    return LittlePopis(ValuesOf(q));
}

QString Tdm::Concat(const QStringList& items)
{
    // Empty items and items consisting of just two quotation marks are left out, so no stray
    // separators appear: "A2", "", "s1" gives "A2, s1".
    QStringList kept;
    for (const QString& s : items)
        if (!s.isEmpty() && s != u"\"\"")
            kept.append(s);
    return kept.join(u", "_s);
}

// ---------------------------------------------------------------------------------------------
// Blobs and stored texts

QByteArray Tdm::LoadStreamFromBlob(const QVariant& field)
{
    const QByteArray bytes = field.toByteArray();
    // An empty or null blob gives an empty result and is not passed to the decompression.
    return bytes.isEmpty() ? QByteArray() : ZDecompress(bytes);
}

QByteArray Tdm::SaveStreamToBlob(const QByteArray& stream)
{
    return ZCompress(stream);
}

QByteArray Tdm::LoadPopis(int id)
{
    // An unknown id, a closed set and an empty description all give an empty array. A successful
    // search leaves LitePopisy on the found row.
    if (!LitePopisy.Active() || !LitePopisy.Locate({u"ID"_s}, {id}, false))
        return QByteArray();
    return LoadStreamFromBlob(LitePopisy.Value(u"Popis"_s));
}

// Finds only rows the current filter lets through, so callers switch the filter off first. On
// success the set stands on the found row, ready for reading or editing.
bool Tdm::FindText(const QString& name)
{
    return LiteTexty.Active() && LiteTexty.Locate({u"ControlName"_s}, {name}, true);
}

QByteArray Tdm::LoadDbTextStream(const QString& name)
{
    const tDataBackup backup = SaveDataSet(LiteTexty);
    // The guard runs after the return value has been read, so the blob comes from the found row,
    // and it also restores the set when the text is missing.
    auto restore = qScopeGuard([&] { RestoreDataSet(backup); });
    LiteTexty.SetFiltered(false);
    if (!FindText(name))
        throw Exception(u"Mezi texty není "_s + name, __FILE__, __LINE__);
    return LoadStreamFromBlob(LiteTexty.Value(u"Text"_s));
}

QString Tdm::LoadDbText(const QString& name)
{
    return StreamToString(LoadDbTextStream(name));
}

bool Tdm::JeUvod()
{
    const tDataBackup backup = SaveDataSet(LiteTexty);
    auto restore = qScopeGuard([&] { RestoreDataSet(backup); });
    LiteTexty.SetFiltered(false);
    return FindText(cUvod);
}

QString Tdm::TempFolder()
{
    // A private folder of this run (owner-only rights), never a fixed name in the shared one.
    if (!fTempDir)
        fTempDir = std::make_unique<QTemporaryDir>();
    return fTempDir->path();
}

QString Tdm::LoadUvod(const QString& templateFile)
{
    const QString target = QDir(TempFolder()).filePath(u"Úvodní stránka PBŘ.kxi"_s);
    // The stored page takes precedence, then the template. With neither, a file left by an earlier
    // call is removed, so the caller can tell from its existence whether there is a page.
    if (const std::optional<QByteArray> page = LoadUvod()) {
        WriteFileAtomic(target, *page);
    } else if (QFileInfo::exists(templateFile)) {
        WriteFileAtomic(target, ReadFileBytes(templateFile));
    } else {
        QFile::remove(target);
    }
    return target;
}

std::optional<QByteArray> Tdm::LoadUvod()
{
    // The optional tells a page that is not stored from one that is stored but empty.
    if (!JeUvod())
        return std::nullopt;
    return LoadDbTextStream(cUvod);
}

void Tdm::SaveUvod(const QString& fileName)
{
    // Reading and packing come first, so an unreadable file fails before the data set is touched.
    const QByteArray packed = SaveStreamToBlob(ReadFileBytes(fileName));
    {
        const tDataBackup backup = SaveDataSet(LiteTexty);
        auto restore = qScopeGuard([&] { RestoreDataSet(backup); });
        LiteTexty.SetFiltered(false);
        // An existing page is overwritten in its row; otherwise a row is added with both key
        // fields set to the same name.
        if (FindText(cUvod)) {
            LiteTexty.Edit();
        } else {
            LiteTexty.Append();
            LiteTexty.SetValue(u"ControlName"_s, cUvod);
            LiteTexty.SetValue(u"Name"_s, cUvod);
        }
        LiteTexty.SetValue(u"Text"_s, packed);
        try {
            LiteTexty.Post();
        } catch (...) {
            // The set must leave its edit state before the guard restores the filter and the
            // position. Rethrowing also skips the removal of the file below, so the page is not
            // lost.
            LiteTexty.Cancel();
            throw;
        }
    }
    QFile::remove(fileName);  // only once the page is stored
}

void Tdm::InitUvod(const QString& templateFile)
{
    if (JeUvod())
        return;
    // SaveUvod deletes the file it is given. LoadUvod supplies a copy in the temporary folder, so
    // the template itself survives.
    const QString file = LoadUvod(templateFile);
    if (QFileInfo::exists(file))
        SaveUvod(file);
}

} // namespace kx
