// The import dialog with a real exporter process (a small script standing in for the older
// version's exporter, which is not available) that leaves the fixture's tables.
#include "core/SettingsFixture.h"
#include "support/Paths.h"

#include "core/settings/IniMain.h"
#include "model/ui/ImportDialog.h"
#include "support/ui/ModalDriver.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Path of a file or folder among the import fixtures.
QString Data(const QString& name)
{
    return QDir((kx::test::DataDir() + QStringLiteral("/model/import"))).filePath(name);
}

// Gives each test a source and a target folder below the base fixture's directory, and helpers to
// fake the exporter and to answer message boxes.
class ImportDialogTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the paths below are built on its directory.
        SettingsFixture::SetUp();
        source = dir.filePath(u"stara/"_s);
        target = dir.filePath(u"vypocty/"_s);
        // Only the source is created. The target stays absent, so a test can tell whether an
        // import made it.
        QDir().mkpath(source);
    }
    // Writes an executable shell script and returns its path. The file is closed before use, so
    // the text is flushed and the system does not refuse to run a file still open for writing.
    QString Exporter(const QByteArray& body)
    {
        const QString file = dir.filePath(u"exporter"_s);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }
    void Prepare(T_Import& dialog, const QString& exporter)
    {
        dialog.ExporterFileName = exporter;
        dialog.ImplicFileName = Data(u"Implic.Def"_s);
        dialog.MapFileName = Data(u"Convert.txt"_s);
        dialog.Zdroj->setText(source);
        dialog.Cil->setText(target);
    }
    // Runs Start, closing the message it shows; returns that message's text.
    QString StartAndAnswer(T_Import& dialog, QString& result)
    {
        QString shown;
        // Start does not return while its message box is open, so the driver must exist before the
        // call. If no box appears, the returned text stays empty.
        test::ModalDriver driver([&shown](QDialog* box) {
            for (const QLabel* label : box->findChildren<QLabel*>())
                shown += label->text();
            box->reject();
        });
        result = dialog.Start();
        return shown;
    }

    QString source;
    QString target;
};

TEST_F(ImportDialogTest, StartNeedsTheDatabaseOfTheChosenStandard)
{
    T_Import dialog;
    Prepare(dialog, Exporter("exit 0\n"));
    EXPECT_FALSE(dialog.StartButton->isEnabled());
    // An empty file will do, since the button depends on the file being there. It is the database
    // of 04 while another standard is still selected, so Start stays disabled until button 1 is
    // checked.
    QFile(source + u"Kalorix04.mdb"_s).open(QIODevice::WriteOnly);
    dialog.Zdroj->setText(source);
    EXPECT_FALSE(dialog.StartButton->isEnabled());
    dialog.Normy->button(1)->setChecked(true);
    EXPECT_TRUE(dialog.StartButton->isEnabled());
    EXPECT_EQ(dialog.Norma(), u"04"_s);
    dialog.Normy->button(3)->setChecked(true);
    EXPECT_FALSE(dialog.StartButton->isEnabled());
}

TEST_F(ImportDialogTest, ExportedTablesBecomeDocumentsAndTheFoldersAreKept)
{
    QFile(source + u"Kalorix02.mdb"_s).open(QIODevice::WriteOnly);
    const QByteArray copy = "test \"$1\" = '" + (source + u"Kalorix02.mdb"_s).toUtf8() + "' || exit 3\n"
                            "cp '" + Data(u"tables"_s).toUtf8() + "'/* \"$2\"\n";
    QString result;
    {
        // The inner block destroys the dialog before the files, settings and temporary folders are
        // looked at.
        T_Import dialog;
        Prepare(dialog, Exporter(copy));
        ASSERT_TRUE(dialog.StartButton->isEnabled());
        EXPECT_EQ(StartAndAnswer(dialog, result), u"2 výpočtů importováno"_s);
    }
    EXPECT_EQ(result, u"2 výpočtů importováno"_s);
    EXPECT_TRUE(QFile::exists(target + u"Sklad.KXC"_s));
    EXPECT_TRUE(QFile::exists(target + u"Dům A 2  sever.KXC"_s));
    EXPECT_EQ(_Ini().ReadString(u"Import"_s, u"Zdroj"_s, {}), source);
    EXPECT_EQ(_Ini().ReadString(u"Import"_s, u"Cíl"_s, {}), target);
    // The exported tables' folder went with the run.
    EXPECT_TRUE(QDir::temp().entryList({u"Import Kalorix ČSN 70 30802-*"_s}, QDir::Dirs).isEmpty());
}

TEST_F(ImportDialogTest, FailingExporterReturnsSilently)
{
    QFile(source + u"Kalorix02.mdb"_s).open(QIODevice::WriteOnly);
    T_Import dialog;
    // The exporter starts but ends with code 2: no box, an empty result and no target folder.
    Prepare(dialog, Exporter("exit 2\n"));
    QString result;
    EXPECT_TRUE(StartAndAnswer(dialog, result).isEmpty());
    EXPECT_TRUE(result.isEmpty());
    EXPECT_FALSE(QDir(target).exists());
}

TEST_F(ImportDialogTest, MissingExporterIsReported)
{
    QFile(source + u"Kalorix02.mdb"_s).open(QIODevice::WriteOnly);
    T_Import dialog;
    // This path was never created, so the process cannot start at all; unlike a non-zero exit
    // code, that is shown to the user, with the file named.
    Prepare(dialog, dir.filePath(u"zadny"_s));
    QString result;
    const QString shown = StartAndAnswer(dialog, result);
    EXPECT_TRUE(shown.contains(u"zadny"_s)) << shown.toStdString();
}

} // namespace
} // namespace kx
