#pragma once

#include "core/SettingsFixture.h"
#include "database/DatabaseHost.h"
#include "database/dmKalorix.h"

#include <QDir>
#include <QList>
#include <QStringList>

#include <memory>

namespace kx::test {

// A host that answers from a script and records what the module asked and told.
class RecordingHost : public IDatabaseHost
{
public:
    QList<int> answers;        // taken one by one; the default answer when empty
    QStringList picks;         // files the open dialog returns; cancelled when empty
    QStringList asked, told, errors;
    QStringList updates;  // the synchronisation runs asked for, in order
    int ends = 0, restarts = 0, connects = 0;
    QStringList restartArguments;

    int Ask(const QString& caption, const QString& text, TMsgDlgButtons buttons, TMsgDlgBtn def,
            TMsgDlgKind kind) override
    {
        asked.append(caption + QStringLiteral(": ") + text);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return IDatabaseHost::Ask(caption, text, buttons, def, kind);
    }
    void Tell(const QString& caption, const QString& text, TMsgDlgKind) override
    {
        told.append(caption + QStringLiteral(": ") + text);
    }
    QString PickDatabaseFile(const QString&, const QString&, const QString&, const QString&) override
    {
        return picks.isEmpty() ? QString() : picks.takeFirst();
    }
    void UnexpectedError(const QString& message) override { errors.append(message); }
    void EndProgram(bool restart, const QStringList& arguments) override
    {
        ++ends;
        if (restart) {
            ++restarts;
            restartArguments = arguments;
        }
    }
    void ConnectServer(bool) override { ++connects; }
    void WaitForEndUpdate(bool abort) override { updates.append(abort ? QStringLiteral("wait, abort") : QStringLiteral("wait")); }
    void RunUpdateDB(bool publicDB, bool quick) override
    {
        updates.append(QStringLiteral("update public=%1 quick=%2").arg(int(publicDB)).arg(int(quick)));
    }
};

// A private folder with its own settings store and a module over a recording host.
class DatabaseFixture : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        host = std::make_shared<RecordingHost>();
        dm = std::make_unique<Tdm>(host);
    }
    void TearDown() override
    {
        dm.reset();
        SettingsFixture::TearDown();
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // A fresh database of the current schema, opened.
    void OpenNew(const QString& folder = QStringLiteral("db"))
    {
        QDir().mkpath(Path(folder));
        ASSERT_TRUE(dm->CreateNewDatabase(Path(folder + QStringLiteral("/Kalorix.db"))));
        dm->OpenDatabase(Path(folder + QStringLiteral("/Kalorix.db")), 7);
    }

    std::shared_ptr<RecordingHost> host;
    std::unique_ptr<Tdm> dm;
};

} // namespace kx::test
