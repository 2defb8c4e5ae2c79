/*
 * Gives tests a real PostgreSQL server that lives in a temporary folder and is shared by all tests
 * of a suite. Start() finds the binaries, creates the cluster, starts it and loads the schema, and
 * any step that fails leaves its text in error. ServerFixture starts it once per suite, clears the
 * shared tables before each test and lets Run() update a local SQLite file against it. Tests look
 * behind the authors' backs through the owner's connection.
 */
#pragma once

#include "DatabaseFixture.h"

#include "core/settings/IniMain.h"
#include "database/Server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace kx::test {

using namespace Qt::StringLiterals;

// Asks pg_config first and then searches the folders Debian uses. The presence of initdb decides
// in both cases, since pg_config can be installed without the server. An empty string means that
// no server was found.
inline QString PgBinDir()
{
    QProcess config;
    config.start(u"pg_config"_s, {u"--bindir"_s});
    if (config.waitForFinished(10000) && config.exitCode() == 0) {
        const QString dir = QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed();
        if (QFile::exists(dir + u"/initdb"_s))
            return dir;
    }
    // Names in reverse order put the higher version first, for example 16 before 15.
    const QStringList versions =
        QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& v : versions)
        if (QFile::exists(u"/usr/lib/postgresql/%1/bin/initdb"_s.arg(v)))
            return u"/usr/lib/postgresql/%1/bin"_s.arg(v);
    return {};
}

// A PostgreSQL server of its own in a private folder, reached only through its Unix socket there;
// the community schema loaded and two authors, 7 and 8. As root the server runs as "nobody",
// since the server refuses to run as root.
class TestPostgres
{
public:
    QString error;

    // Call once per object. On false the reason is in error, and the destructor still stops a
    // server that got as far as running.
    bool Start()
    {
        bin = PgBinDir();
        if (bin.isEmpty()) {
            error = u"no PostgreSQL binaries"_s;
            return false;
        }
        if (!dir.isValid())
            return Fail(u"no temporary folder"_s);
        // Listening on port 0 makes the system pick a free port. The server opens no TCP port
        // itself, but the number is part of its socket's file name and both sides must agree on
        // it.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        asNobody = getuid() == 0;
        // The temporary folder is open to its owner only, so it must be handed over before initdb
        // runs as another user.
        if (asNobody) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || chown(dir.path().toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                return Fail(u"cannot hand the folder to nobody"_s);
        }
        QFile pw(dir.filePath(u"pw"_s));
        if (!pw.open(QIODevice::WriteOnly) || pw.write("spravce-heslo\n") < 0)
            return Fail(u"cannot write the password file"_s);
        pw.close();
        // Under root this file still belongs to root while initdb reads it as "nobody", hence the
        // read right for others.
        pw.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        if (!Tool(u"initdb"_s, {u"-D"_s, Data(), u"-U"_s, u"kxadmin"_s, u"--pwfile"_s, pw.fileName(),
                                u"--auth=scram-sha-256"_s, u"-E"_s, u"UTF8"_s, u"--locale=C"_s}))
            return false;
        // The -k option puts the socket into the private folder and the empty address list turns
        // TCP off. Without fsync a crash could ruin the data, which does not matter for a cluster
        // thrown away after the suite.
        const QString options = u"-k %1 -p %2 -c listen_addresses='' -c fsync=off"_s.arg(dir.path()).arg(port);
        // The -w option waits until the server accepts connections, so the statements below can
        // follow at once.
        if (!Tool(u"pg_ctl"_s,
                  {u"-D"_s, Data(), u"-o"_s, options, u"-l"_s, dir.filePath(u"log"_s), u"-w"_s, u"start"_s}))
            return false;
        // Set before the schema is loaded: if a script fails, Stop() still has a server to shut
        // down.
        running = true;
        // The schema goes first, as the author roles are made members of kalorix_autor and the
        // rows need the Zdroje table.
        return Admin(QString::fromUtf8(DatabaseResource(u"KalorixServer.sql"_s)))
               && Admin(u"CREATE ROLE autor_7 LOGIN PASSWORD 'heslo-sedm' IN ROLE kalorix_autor;"
                        "CREATE ROLE autor_8 LOGIN PASSWORD 'heslo-osm' IN ROLE kalorix_autor;"
                        "INSERT INTO Zdroje (ID, Name, Status) VALUES (7, 'Autor 7', 0), (8, 'Autor 8', 0);"_s);
    }
    void Stop()
    {
        // An immediate stop skips the orderly shutdown, since the data is deleted anyway. It has
        // to finish before the folder is removed, which holds because members are destroyed after
        // the destructor's body.
        if (running)
            Tool(u"pg_ctl"_s, {u"-D"_s, Data(), u"-m"_s, u"immediate"_s, u"-w"_s, u"stop"_s});
        running = false;
    }
    ~TestPostgres() { Stop(); }

    tServerSettings Settings(int author) const
    {
        tServerSettings s;
        // libpq takes a host that begins with a slash as the folder of a Unix socket.
        s.host = dir.path();
        s.port = port;
        s.database = u"postgres"_s;
        // Only authors 7 and 8 have a role to log in with. The password is not part of the
        // settings and goes to RunUpdate() separately.
        s.user = u"autor_%1"_s.arg(author);
        s.connectTimeout = 5;
        return s;
    }
    // Statements as the server's owner (row-level security does not hold for it).
    bool Admin(const QString& sql)
    {
        bool ok = false;
        Owner(sql, &ok);
        return ok;
    }
    // The first value the owner's statement answers, "<null>" when there is none.
    QString Value(const QString& sql) { return Owner(sql, nullptr); }
    // A connection of the owner's of its own, for statements that hold locks (the caller finishes it).
    PGconn* OwnerConnection() const
    {
        const QByteArray conninfo =
            u"host=%1 port=%2 dbname=postgres user=kxadmin password=spravce-heslo"_s.arg(dir.path()).arg(port).toUtf8();
        // A failed connection also gives an object, so the caller checks PQstatus() and calls
        // PQfinish() in either case.
        return PQconnectdb(conninfo.constData());
    }

private:
    // Opens a connection for each call. Several statements in one text run as a single transaction
    // unless the text controls it itself, so an error in one undoes the others, and the result is
    // that of the last.
    QString Owner(const QString& sql, bool* ok)
    {
        const QByteArray conninfo =
            u"host=%1 port=%2 dbname=postgres user=kxadmin password=spravce-heslo"_s.arg(dir.path()).arg(port).toUtf8();
        PGconn* c = PQconnectdb(conninfo.constData());
        // Without a connection the result is null. libpq reads that as a fatal error with no rows,
        // so the lines below need no case of their own.
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        const bool good = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!good)
            error = QString::fromUtf8(PQerrorMessage(c));
        if (ok)
            *ok = good;
        QString v = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : u"<null>"_s;
        PQclear(r);
        PQfinish(c);
        return v;
    }
    QString Data() const { return dir.filePath(u"data"_s); }
    bool Fail(const QString& what)
    {
        error = what;
        return false;
    }
    bool Tool(const QString& tool, const QStringList& args)
    {
        QProcess p;
        // Both outputs are joined so that the text kept in error has everything the tool printed.
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (asNobody)
            p.start(u"runuser"_s, QStringList{u"-u"_s, u"nobody"_s, u"--"_s, bin + u'/' + tool} + args);
        else
            p.start(bin + u'/' + tool, args);
        // Two minutes for each tool. A timeout, a crash and a nonzero exit code all count as
        // failure.
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return Fail(tool + u": "_s + QString::fromLocal8Bit(p.readAll()));
        return true;
    }

    QTemporaryDir dir;
    QString bin;
    quint16 port = 0;
    bool asNobody = false;
    bool running = false;
};

class ServerFixture : public DatabaseFixture
{
protected:
    // The reason is copied before the object that holds it is deleted. The null pointer then tells
    // SetUp() that there is no server.
    static void SetUpTestSuite()
    {
        pg = new TestPostgres;
        if (!pg->Start()) {
            skip = pg->error;
            delete pg;
            pg = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete pg;
        pg = nullptr;
    }
    void SetUp() override
    {
        if (!pg) {
            // A machine without PostgreSQL skips the tests, while a server that is there but does
            // not start fails them. The text must match the one set in Start() exactly.
            if (skip == u"no PostgreSQL binaries"_s)
                GTEST_SKIP() << skip.toStdString();
            FAIL() << skip.toStdString();
        }
        DatabaseFixture::SetUp();
        // The server outlives the single test, so leftovers go here: manufacturers above the seed
        // rows 1 to 3 are deleted and both authors get status 0 again.
        ASSERT_TRUE(pg->Admin(u"DELETE FROM Konstrukce; DELETE FROM Deleted;"
                              "DELETE FROM Vyrobci WHERE ID > 3; UPDATE Zdroje SET Status = 0 WHERE ID IN (7, 8);"_s))
            << pg->error.toStdString();
    }
    // A local database of the empty schema with the author's own row.
    std::unique_ptr<TLiteConnection> Local(const QString& name, int author)
    {
        auto db = std::make_unique<TLiteConnection>();
        db->Open(Path(name));
        db->ExecSQL(u"PRAGMA synchronous = OFF"_s);
        db->ExecText(QString::fromUtf8(DatabaseResource(u"KalorixDB.sql"_s)));
        // The triggers stay as the schema script sets them, as this database stands for one in
        // normal use.
        db->ExecSQL(u"INSERT INTO Zdroje (ID, Name, Status) VALUES (?, ?, 0)"_s, {author, u"Autor %1"_s.arg(author)});
        return db;
    }
    void Run(TServer& server, TLiteConnection& db, int author, const QString& password, bool publish = true)
    {
        // The connection is handed over by address and must live until the update ends. These
        // settings come before RunUpdate(), which does the work.
        server.SetLiteConnection(&db);
        server.SetPublicMyData(publish);
        server.SetUpdateAll(true);
        server.RunUpdate(pg->Settings(author), password);
    }

    // Static because the suite's set-up runs without a fixture object, and inline so that a header
    // may define them.
    static inline TestPostgres* pg = nullptr;
    static inline QString skip;
};

} // namespace kx::test
