/*
 * Starts the main window on prepared settings and checks what reaches the settings file, what the
 * start deletes and which number formats it refuses. Values are written through _Ini() before
 * Start(), and main.reset() removes the window so that the next Start() reads them anew. The
 * update file name and the number formats outlive the window, so scope guards put them back for
 * later tests.
 */
#include "shell/ui/MainWindowFixture.h"

#include "core/app/AppIdentity.h"
#include "core/settings/IniMain.h"
#include "platform/Registry.h"
#include "shell/ui/Nastaveni.h"
#include "standards/Values.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class SettingsKeptTest : public test::MainWindowFixture
{
protected:
    // A value as the settings file on disk holds it now.
    std::optional<RegistryValue> OnDisk(const QString& name) const
    {
        // A Registry opened anew sees just what the file holds; a value still waiting in the
        // program's own object would be missing here.
        Registry fromFile(registryFile);
        return fromFile.value(u"Software\\Kestrom Software\\Kalorix 2025\\Program"_s, name);
    }
};

TEST_F(SettingsKeptTest, TheSettingsDialogsOkWritesTheSettingsFileAtOnce)
{
    Start();
    const QString jinam = dir.filePath(u"jinam/"_s);
    // The driver has to exist before the action is triggered, because the modal dialog runs inside
    // trigger().
    test::ModalDriver driver([&](QDialog* d) {
        auto* dlg = qobject_cast<T_Nastaveni*>(d);
        ASSERT_TRUE(dlg);
        dlg->edTimer->SetInteger(3);
        dlg->edWorkDir->SetText(jinam);
        dlg->findChild<QPushButton*>(u"OKBtn"_s)->click();
    });
    main->Action(u"acNastaveni"_s)->trigger();
    ASSERT_TRUE(driver.Seen());
    // No event loop ran since, and the program has not ended: the file holds them already.
    EXPECT_EQ(OnDisk(u"AutoSave"_s), std::optional<RegistryValue>(std::int32_t(3)));
    EXPECT_EQ(OnDisk(u"WorkDir"_s), std::optional<RegistryValue>(jinam));
    EXPECT_EQ(main->AutoSave(), 3);
}

TEST_F(SettingsKeptTest, LastUpdateDeletesOnlyTheUpdatersOwnDownload)
{
    const QString downloads = dir.filePath(u"stazene/"_s);
    QDir().mkpath(downloads);
    const QString before = AppUpdateFileName();
    SetAppUpdateFileName(downloads + u"Kalorix.update.zip"_s);
    const auto restore = qScopeGuard([&] { SetAppUpdateFileName(before); });
    auto put = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    const QString users = dir.filePath(u"diplomka.kxc"_s), installer = downloads + u"KalorixSetup.sh"_s;
    put(users);
    put(installer);
    put(installer + u".sig"_s);
    QDir().mkpath(downloads + u"podslozka"_s);
    put(downloads + u"podslozka/dalsi.kxc"_s);
    QFile::link(users, downloads + u"odkaz.kxc"_s);
    // These names must delete nothing: a file outside the folder, the same file through "..", one
    // in a subfolder, a link, a bare name and the folder itself. The setting is emptied all the
    // same, so the next start does not meet the name again.
    for (const QString& named : {users, downloads + u"../diplomka.kxc"_s, downloads + u"podslozka/dalsi.kxc"_s,
                                 downloads + u"odkaz.kxc"_s, u"diplomka.kxc"_s, downloads}) {
        SCOPED_TRACE(named.toStdString());
        _Ini().WriteString(u"Program"_s, u"LastUpdate"_s, named);
        Start();
        main.reset();
        EXPECT_TRUE(QFileInfo::exists(users));
        EXPECT_TRUE(QFileInfo::exists(downloads + u"podslozka/dalsi.kxc"_s));
        EXPECT_TRUE(QFileInfo(downloads).isDir());
        EXPECT_TRUE(_Ini().ReadString(u"Program"_s, u"LastUpdate"_s, u"?"_s).isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(installer));
    // A file lying directly in the download folder is the case that does delete, and the ".sig"
    // beside it goes too.
    _Ini().WriteString(u"Program"_s, u"LastUpdate"_s, installer);
    Start();
    EXPECT_FALSE(QFileInfo::exists(installer));
    EXPECT_FALSE(QFileInfo::exists(installer + u".sig"_s));
}

TEST_F(SettingsKeptTest, ANumberFormatThatGivesNoNumberIsRefusedWhenRead)
{
    const auto restore = qScopeGuard([] {
        SetFormatUprav(u"%n"_s);
        SetFormatOdstupu(u"%n"_s);
    });
    // "%s" and "%d" expect another type than a floating-point number, "abc" and the empty text
    // have no place for one, and "%n %n" has two. Both formats fall back to "%n".
    for (const QString& bad : {u"%s"_s, u"%d"_s, u"abc"_s, u"%n %n"_s, u""_s}) {
        SCOPED_TRACE(bad.toStdString());
        _Ini().WriteString(u"Program"_s, u"Format"_s, bad);
        _Ini().WriteString(u"Program"_s, u"FormatOdstupu"_s, bad);
        Start();
        EXPECT_EQ(FormatUprav(), u"%n"_s);
        EXPECT_EQ(FormatOdstupu(), u"%n"_s);
        EXPECT_NO_THROW(Uprav(12.345));
        main.reset();
    }
    _Ini().WriteString(u"Program"_s, u"Format"_s, u"%.1f"_s);
    Start();
    EXPECT_EQ(FormatUprav(), u"%.1f"_s);
    // An accepted format also changes the value: with one decimal, 12.34 becomes 12.3.
    EXPECT_DOUBLE_EQ(Uprav(12.34), 12.3);
}

} // namespace
