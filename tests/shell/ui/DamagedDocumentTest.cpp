/*
 * Damages copies of an example document and checks how the main window treats them. Each damaged
 * copy must open read-only with a message naming the damage, and neither saving, auto-saving nor
 * closing may change its bytes. The second test takes the remaining way, saving under another
 * name, which gives a writable document and leaves the damaged file alone.
 */
#include "shell/ui/MainWindowFixture.h"

#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class DamagedDocumentTest : public test::MainWindowFixture
{};

// One kind of damage: the label for the failure trace, the function that rewrites the file in
// place, and a piece of text expected both in the opening message and in the refusal to save.
struct tPoskozeni
{
    const char* form;
    std::function<void(const QString& file)> damage;
    const char16_t* named; // what the message names
};

// The file is closed when f goes out of scope, so the bytes are on disk before the caller opens
// the document.
void WriteBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST_F(DamagedDocumentTest, ADamagedDocumentOpensReadOnlyWithItsDamageNamedAndItsSaveLeavesItsFile)
{
    const tPoskozeni forms[] = {
        {"cut in half",
         [](const QString& file) {
             const QByteArray whole = Bytes(file);
             // Keeps the first half, rounded down: of 1001 bytes 500 remain.
             WriteBytes(file, whole.left(whole.size() / 2));
         },
         u"useknutý"},
        {"foreign bytes",
         [](const QString& file) {
             QByteArray pdf("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n");
             pdf.append(QByteArray(2000, '\x9c'));
             WriteBytes(file, pdf);
         },
         u"není výpočtový soubor"},
        {"a listed room without its section",
         [](const QString& file) {
             auto data = tDataFile::CreateFromFile(file);
             const QStringList rooms = FromCommaText(data->ReadCommaString(u"\\Objekt\\"_s, u"Místnosti"_s, QString()));
             ASSERT_FALSE(rooms.isEmpty());
             // The room stays in the list of rooms while its section goes, so the file still
             // parses but refers to something it lacks.
             data->DeleteSection(u"\\Místnost\\"_s + rooms.first() + u"\\"_s);
             data->SaveToFile(file);
         },
         u"v dokumentu chybí"},
    };
    Start();
    for (const tPoskozeni& f : forms) {
        SCOPED_TRACE(f.form);
        const QString file = Copy(u"skola"_s, u"poskozena"_s);
        f.damage(file);
        // Taken after the damage: the later checks compare with the damaged bytes, not with the
        // example.
        const QByteArray before = Bytes(file);
        QString message;
        {
            test::AcceptAll ok;
            main->OpenHandedOver({file});
            Pump();
            message = ok.All();
        }
        EXPECT_TRUE(message.contains(QString::fromUtf16(f.named))) << message.toStdString();
        T_MainVyp* w = Active();
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->ReadOnlyReason().isEmpty());

        // Ctrl+S says why it does not save, and the file stays as it was.
        w->GetMenuItem(344)->trigger();
        // Marks the document as changed, so that the save and the closing both have unsaved work
        // to deal with.
        w->SetZmenaFlag();
        QString refused;
        {
            test::AcceptAll ok;
            // The save command of Ctrl+S.
            Trigger(u"acUlozit");
            refused = ok.All();
        }
        EXPECT_TRUE(refused.contains(QString::fromUtf16(f.named))) << refused.toStdString();
        EXPECT_EQ(Bytes(file), before);
        // Neither does the auto-save write over anything of it.
        main->RunAutoSave();
        EXPECT_EQ(Bytes(file), before);

        {
            // Closing asks about the unsaved work; No lets the window close without writing.
            test::Reply no(u"No"_s);
            Trigger(u"acZavrit");
        }
        // With no window left, Active() in the next round can only be the next document.
        EXPECT_TRUE(main->CalcWindows().isEmpty());
        EXPECT_EQ(Bytes(file), before);
    }
}

TEST_F(DamagedDocumentTest, SaveAsIsTheOneWayADamagedDocumentIsWritten)
{
    Start();
    const QString file = Copy(u"skola"_s, u"poskozena"_s);
    const QByteArray whole = Bytes(file);
    WriteBytes(file, whole.left(whole.size() / 2));
    {
        test::AcceptAll ok;
        main->OpenHandedOver({file});
        Pump();
    }
    T_MainVyp* w = Active();
    ASSERT_TRUE(w);
    const QString other = dir.filePath(u"zachranena.kxc"_s);
    // Answers in place of the file dialog with the new name.
    main->PickSaveFile = [&](const QString&) { return other; };
    Trigger(u"acUlozitJako");
    EXPECT_EQ(w->FileName(), other);
    EXPECT_TRUE(w->ReadOnlyReason().isEmpty());
    // Reading the new file back shows that it holds a list of compartments and is a document
    // again.
    EXPECT_FALSE(tDataFile::CreateFromFile(other)->ReadCommaString(u"\\Objekt\\"_s, u"Úseky"_s, {}).isEmpty());
    EXPECT_EQ(Bytes(file), whole.left(whole.size() / 2));
}

} // namespace
