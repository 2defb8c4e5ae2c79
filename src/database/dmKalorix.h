#pragma once

#include "database/LiteQuery.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace kx {

class IDatabaseHost;
namespace vendral {
class tDataFile;
}

// A script the layer carries ("KalorixDB.sql", "UserDB.sql", "Kalorix.sql"); raises when missing.
QByteArray DatabaseResource(const QString& name);

// The state of a data set kept by SaveDataSet for RestoreDataSet; the caller owns it.
struct tDataBackup
{
    TBookmark BM;
    bool F = false;
    TRowFilter Filter;
    TLiteQuery* DS = nullptr;
};

// The data module of the construction database: one connection to the construction database
// with the user database attached as UserDB, the data sets over their tables, the schema
// migration and the services the rest of the program calls. Main thread only, except the
// statements the synchronisation worker runs on the shared connection.
class Tdm
{
public:
    // host: what the module asks of the program (the defaults answer without a window).
    explicit Tdm(std::shared_ptr<IDatabaseHost> host = nullptr);
    virtual ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // The module of the run (the last one created), or null.
    static Tdm* Instance() noexcept;

    IDatabaseHost& Host() const noexcept { return *fHost; }
    TLiteConnection& Connection() noexcept { return fConnection; }

    // Opening and state.
    void OpenDatabase(const QString& fileName, int authorId);
    void OpenDatabase(const QString& fileName, const QString& password = QString());
    // Builds "Kalorix.db" of the current schema in the file's folder (all missing levels made);
    // an existing "Kalorix.db" there is never overwritten. False when the folder cannot be made.
    bool CreateNewDatabase(const QString& fileName);
    bool Enabled() const noexcept { return fConnection.Connected(); }
    bool Editable() const noexcept { return !fUpdateRunning; }
    // Told when a synchronisation run starts and when it has ended with its rows read in, so
    // that an open window can follow (its grid, its commands).
    std::function<void()> OnUpdateRunning;
    void SetUpdateRunning(bool running)
    {
        fUpdateRunning = running;
        if (OnUpdateRunning)
            OnUpdateRunning();
    }
    void InEditOn() noexcept { ++fInEdit; }
    void InEditOff() noexcept { if (fInEdit > 0) --fInEdit; }
    bool InEdit() const noexcept { return fInEdit > 0; }
    void InRefreshOn(TLiteQuery* dataSet = nullptr);
    void InRefreshOff(TLiteQuery* dataSet = nullptr);
    bool InRefresh() const noexcept { return fInRefresh > 0; }
    std::function<void(const QString&)> InfoProc;
    void SetInfoProc(std::function<void(const QString&)> proc) { InfoProc = std::move(proc); }
    void Log(const QString& text);
    void RunRestartProgram();

    // SQL services. RunScript returns the number of statements that failed (each is in the log).
    int RunScript(const QString& sql, const QString& delimiter = QStringLiteral(";"), bool triggerOff = false);
    void ExecScript(const QString& fileName);
    std::unique_ptr<TLiteQuery> LiteQuery(const QString& sql, const QVariantList& params = {});
    int SelectAsInteger(const QString& sql, const QVariantList& params = {});
    int SelectAsInteger(std::unique_ptr<TLiteQuery> dataSet);
    bool TableExists(const QString& table);
    bool FieldExists(const QString& column, const QString& table);
    int AddColumns(const QString& table, const QStringList& columns);
    int SetView(const QString& view, const QString& select);
    int CreateTrigger(const QString& text);
    void TriggerOff();
    void TriggerOn();
    bool TriggerDisabled() const noexcept { return fTriggerDisabled; }
    void RefreshAll();
    void RefreshKonstrukce();
    void RefreshNastaveni();
    int ChybiPolozek();
    void UpravQuery(TLiteQuery& query, const QString& table);

    // Data-set services.
    tDataBackup SaveDataSet(TLiteQuery& dataSet, TRowFilter filter = {});
    void RestoreDataSet(const tDataBackup& backup);
    static bool EQ(const QStringList& a, const QStringList& b);
    static QString NewGUID();
    QString Podpis() const;
    int IDkonstrukce() const;
    void SaveViewToConfig(const QByteArray& layout, const QString& ident);
    bool LoadViewFromConfig(const QString& ident, QByteArray& layout);

    // Display strings of the construction of the data set's current row; the forms over a
    // getter serve rows of other tables (null for a field the row lacks).
    using tFieldValue = std::function<QVariant(const QString& field)>;
    static QString FullName(const tFieldValue& value);
    static QString Odolnost(const tFieldValue& value);
    static QString LittlePopis(const tFieldValue& value);
    static QString FullName(const TLiteQuery& q);
    static QString Odolnost(const TLiteQuery& q);
    static QString Vlastnosti(const TLiteQuery& q);
    static QString LittlePopis(const TLiteQuery& q);
    QString FullName() const { return FullName(LiteKonstrukce); }
    static QString Concat(const QStringList& items);

    // Blobs and stored texts.
    static QByteArray LoadStreamFromBlob(const QVariant& field);
    static QByteArray SaveStreamToBlob(const QByteArray& stream);
    QByteArray LoadPopis(int id);
    // Raises "Mezi texty není <name>" when the text is not stored.
    QByteArray LoadDbTextStream(const QString& name);
    QString LoadDbText(const QString& name);
    bool JeUvod();
    // The intro page as a file in the module's private temporary folder; its path.
    QString LoadUvod(const QString& templateFile);
    std::optional<QByteArray> LoadUvod();
    void SaveUvod(const QString& fileName);
    void InitUvod(const QString& templateFile);

    // Schema check and migration, run when a database is opened.
    bool InitDatabase();
    void ConvertToVersion(int version);
    int DbVersion = 9;

    // Data sets.
    TLiteQuery LiteKonstrukce, qrEditKonstrukce, LiteKratkePopisy, LitePopisy, LiteVyrobci, LitePodklady,
        LiteZdroje, LiteZakKon, LitePohledy, LiteFiltry, LiteConfig, LiteTexty, qrSystem;

    // Authors and access (Authors.cpp). SetZdroj makes the id the own author, rebuilds the access
    // list and keeps the own author row in step with the author settings; UpdateZdroj first
    // writes those settings into the own row. CheckZdroje(true) remembers the authors before an
    // update run, CheckZdroje(false) treats the ones it brought by `UserConfig`/`NewAuthor`.
    // RunRepair makes the user's published rows local again and asks for a full update (false
    // when nothing was changed).
    void SetZdroj(int id);
    void UpdateZdroj(int id);
    void InitAcessList();
    void CheckZdroje(bool saveList);
    bool RunRepair();

    int fZdroj = 0;
    QList<int> fAccessList;  // sorted: authors whose rows the user may change
    bool fJsemCert = false;  // the own author is certified
    QList<int> fZdroje;      // the authors before an update run
    QStringList fLog;
    bool NewFlag = false;

private:
    QList<TLiteQuery*> Queries();
    void SetUpQueries();
    void NewKonstrukce(TLiteQuery& q);
    void BeforePostKonstrukce(TLiteQuery& q);
    void CalcKonstrukce(TLiteQuery& q, bool full);
    void OpenSequence(const QString& fileName);
    void SettleOwnAuthor(int authorId);
    void KeepOwnAuthorRow(int id);
    void AdoptLocalAuthor(int id);
    void AttachUserDatabase(const QString& folder);
    bool FindText(const QString& name);
    QString TempFolder();
    // Migration helpers.
    std::unique_ptr<vendral::tDataFile> ReadMigrationScript();
    int FileVersion();
    void EnsureSystemTable(int version);
    void WriteVersion(int version);
    void RunBlocks(const vendral::tDataFile& script, const QString& section);
    void RunBlock(QString block);
    void PackBlob(const QString& table, const QString& field);
    void NegateOwnRows(int author);
    void CheckNullFields(const QString& table, const QStringList& columns);

    std::shared_ptr<IDatabaseHost> fHost;
    TLiteConnection fConnection;
    std::unique_ptr<vendral::tDataFile> fScript;
    std::unique_ptr<QTemporaryDir> fTempDir;
    QStringList fDuplicates;
    int fInEdit = 0;
    int fInRefresh = 0;
    bool fTriggerDisabled = false;
    bool fUpdateRunning = false;
    bool fStrict = false;  // inside a migration step: a failing statement ends the step
};

} // namespace kx
