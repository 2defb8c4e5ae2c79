// Another user's construction database, opened and migrated: the input is either the bytes of a
// database file or the SQL that builds one (an older schema with whatever rows it holds). The
// opening migrates it, refuses it with an error or opens it; a migrated file opens the next time
// without another migration.
#include "support/Check.h"

#include "core/app/Exceptions.h"
#include "core/settings/IniMain.h"
#include "database/DatabaseHost.h"
#include "database/LiteAccess.h"
#include "database/dmKalorix.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using kx::fuzz::Check;

namespace {

// Answers every question with its default and never ends the program.
class TQuietHost : public kx::IDatabaseHost
{
public:
    void Tell(const QString&, const QString&, kx::TMsgDlgKind) override {}
    void EndProgram(bool restart, const QStringList&) override { restarts += restart ? 1 : 0; }
    void ConnectServer(bool) override {}
    void RunUpdateDB(bool, bool) override {}
    int restarts = 0;
};

QTemporaryDir& Folder()
{
    static QTemporaryDir* dir = [] {
        auto* d = new QTemporaryDir;
        // The module's settings and secrets stay in the folder and in memory.
        qputenv("HOME", QFile::encodeName(d->path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(d->filePath(u"config"_s)));
        kx::SetUserRegistryFile(d->filePath(u"registry"_s));
        kx::SetSecretStore(std::make_unique<kx::MemorySecretStore>());
        return d;
    }();
    return *dir;
}

// Runs the statements one by one; a failing one is skipped as an older program would have.
void Build(const QString& file, const QString& sql)
{
    kx::TLiteConnection db;
    db.Open(file);
    QString rest = sql;
    for (int n = 0; n < 2000 && !rest.trimmed().isEmpty(); ++n) {
        QString tail;
        try {
            kx::TLiteStatement st(db, rest);
            tail = st.Tail();
            if (st.IsEmpty())
                break;
            while (st.Step()) {
            }
        } catch (const kx::Exception&) {
            const qsizetype end = rest.indexOf(u';');
            tail = end < 0 ? QString() : rest.mid(end + 1);
        }
        if (tail.size() >= rest.size())
            break;
        rest = tail;
    }
}

// Opens the file as the program does; true when the opening migrated it (and asked for a restart).
bool Open(const QString& file, bool& opened)
{
    auto host = std::make_shared<TQuietHost>();
    kx::Tdm dm(host);
    opened = false;
    try {
        dm.OpenDatabase(file, 150);
        opened = dm.Enabled();
    } catch (const kx::EAbort&) {
    } catch (const kx::Exception&) {
    }
    return host->restarts > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const QString folder = Folder().filePath(u"db"_s);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString file = folder + u"/Kalorix.db"_s;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (bytes.startsWith(QByteArrayView("SQLite format 3\0", 16))) {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 0;
    } else {
        try {
            Build(file, QString::fromUtf8(bytes));
        } catch (const kx::Exception&) {
            return 0;
        }
    }
    kx::Free_Ini();
    bool opened = false;
    if (Open(file, opened)) {
        bool again = false;
        Check(!Open(file, again), "a migrated database is migrated again at its next opening");
    }
    kx::Free_Ini();
    return 0;
}
