/*
 * Runs the save and open commands of the main window with the file dialogs replaced by
 * PickSaveFile and PickOpenFile, and compares the name a document ends up with against what is on
 * disk. One test saves under a bare name and then opens the result under two typed spellings, the
 * other opens a name with no file behind it.
 */
#include "shell/ui/MainWindowFixture.h"

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class FileNamesTest : public test::MainWindowFixture
{};

TEST_F(FileNamesTest, ANameSavedWithoutItsExtensionGetsItAndTheOpenDialogFindsIt)
{
    Start();
    main->CreateMDIChild(dir.filePath(u"Nový soubor.kxc"_s));
    ASSERT_TRUE(Active());
    Active()->GetMenuItem(344)->trigger();
    main->PickSaveFile = [&](const QString&) { return dir.filePath(u"vila"_s); };
    // Save of a document never saved asks for its name.
    Trigger(u"acUlozit");
    EXPECT_TRUE(QFileInfo(dir.filePath(u"vila.kxc"_s)).isFile());
    // The extension has to be part of the name written, not added by a rename or a second save
    // that leaves the bare file behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"vila"_s)));
    ASSERT_TRUE(Active());
    EXPECT_EQ(Active()->FileName(), dir.filePath(u"vila.kxc"_s));
    {
        test::Reply no(u"No"_s);
        Trigger(u"acZavrit");
    }
    ASSERT_TRUE(main->CalcWindows().isEmpty());

    // "vila" typed into the open dialog comes with its default extension in upper case.
    for (const QString& typed : {u"vila.KXC"_s, u"vila"_s}) {
        SCOPED_TRACE(typed.toStdString());
        main->PickOpenFile = [&](const QString&) { return dir.filePath(typed); };
        // Collects the texts of message boxes while the document opens, so a complaint about the
        // typed name fails the next check.
        test::AcceptAll nothing;
        Trigger(u"acOtevrit");
        EXPECT_TRUE(nothing.Texts.isEmpty()) << nothing.All().toStdString();
        ASSERT_EQ(main->CalcWindows().size(), 1);
        EXPECT_EQ(Active()->FileName(), dir.filePath(u"vila.kxc"_s));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"vila.KXC"_s)));
        Trigger(u"acZavrit");
    }
}

TEST_F(FileNamesTest, OpeningANameThatDoesNotExistSaysSoAndMakesNothing)
{
    Start();
    main->PickOpenFile = [&](const QString&) { return dir.filePath(u"chata.KXC"_s); };
    test::Reply ok(u"OK"_s);
    Trigger(u"acOtevrit");
    EXPECT_TRUE(ok.driver.Seen());
    EXPECT_TRUE(ok.text.contains(u"neexistuje"_s)) << ok.text.toStdString();
    EXPECT_TRUE(ok.text.contains(u"chata.KXC"_s)) << ok.text.toStdString();
    EXPECT_TRUE(main->CalcWindows().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"chata.KXC"_s)));
}

} // namespace
