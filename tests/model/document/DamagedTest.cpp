/*
 * Opens small damaged documents and pins down what the model makes of them: the findings in
 * Poskozeni(), the members that still become objects, the entries kept apart, and the lists that a
 * save would write. Copy puts a fixture, altered on request, into the case's temporary directory
 * and returns the path to open. Cases that try a save hand that path to SaveIsRefused, which
 * compares the file's bytes before and after. Where the written lists matter, Zapis() or Write()
 * runs first, because the expectations read them back from the document's Data().
 */
#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/text/TextFile.h"
#include "model/common/Cesta.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "support/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The findings quote these GUIDs, so they have to agree with the ones stored in the fixtures. kR9,
// kC9 and kE9 appear in lists but have no section of their own, which makes them the missing
// objects.
const QString kR1 = u"{00000000-0000-4000-8000-0000000000A1}"_s;
const QString kR2 = u"{00000000-0000-4000-8000-0000000000A2}"_s;
const QString kR3 = u"{00000000-0000-4000-8000-0000000000A3}"_s;
const QString kR4 = u"{00000000-0000-4000-8000-0000000000A4}"_s;
const QString kR5 = u"{00000000-0000-4000-8000-0000000000A5}"_s;
const QString kR9 = u"{00000000-0000-4000-8000-0000000000A9}"_s;
const QString kC1 = u"{00000000-0000-4000-8000-0000000000C1}"_s;
const QString kC9 = u"{00000000-0000-4000-8000-0000000000C9}"_s;
const QString kD1 = u"{00000000-0000-4000-8000-0000000000D1}"_s;
const QString kE1 = u"{00000000-0000-4000-8000-0000000000E1}"_s;
const QString kE2 = u"{00000000-0000-4000-8000-0000000000E2}"_s;
const QString kE9 = u"{00000000-0000-4000-8000-0000000000E9}"_s;

// Each case opens a copy of a damaged fixture, sees the findings, and finds the copy unchanged
// after a save was tried.
class DamagedTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }

    // Replaces each occurrence of from, not just the first, and an empty to deletes it. A from
    // that does not occur leaves the bytes as they are without failing the case. Copying the same
    // fixture again overwrites the earlier copy, since the path depends on the fixture name alone.
    QString Copy(const QString& fixture, const QByteArray& from = {}, const QByteArray& to = {})
    {
        // Read as raw bytes, so line ends and control characters reach the copy unchanged.
        QByteArray bytes = ReadFileBytes(kx::test::DataDir() + u"/model/damaged/"_s + fixture);
        if (!from.isEmpty())
            bytes.replace(from, to);
        const QString path = dir.filePath(fixture);
        QFile f(path);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        // The QFile closes when the function returns, so the bytes are written out before the
        // caller opens the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Saving is refused with the findings and the file stays as it was.
    static void SaveIsRefused(tDokument& doc, const QString& path)
    {
        // Has to be read before the save is tried, otherwise there is nothing to compare the file
        // with.
        const QByteArray before = ReadFileBytes(path);
        try {
            doc.SaveToFile(path);
            ADD_FAILURE() << "a damaged document was saved";
        } catch (const EFileError& e) {
            EXPECT_TRUE(e.message().startsWith(u"Dokument je poškozený, neukládá se"_s)) << e.message().toStdString();
            // front() needs at least one finding, so this helper is for documents that already
            // report damage.
            EXPECT_TRUE(e.message().contains(doc.Poskozeni().front()));
        }
        EXPECT_EQ(ReadFileBytes(path), before);
    }

    // The room list's entries as a save would write them.
    static QString SavedRooms(tDokument& doc)
    {
        doc.Zapis();
        return doc.Data().ReadString(u"\\Objekt\\"_s, u"Místnosti"_s, QString());
    }

    // The framework builds a new fixture object for each case, so copies never carry over from one
    // case to another. The directory is removed with the object.
    QTemporaryDir dir;
};

TEST_F(DamagedTest, AVersionThisProgramDoesNotKnowIsRefusedNamingTheVersion)
{
    struct Case
    {
        const char* stored;
        const char16_t* shown;
    };
    // 6 and -1 lie just outside the known range 0 to 5, and 99999999999 does not fit a 32-bit
    // integer. "5a", "0x5" and "$5" would pass as 5 under a lenient number parser, so they prove
    // that the stored text is judged strictly and shown as written.
    for (const Case& c : {Case{"6", u"6"}, Case{"-1", u"-1"}, Case{"99999999999", u"99999999999"},
                          Case{"5a", u"5a"}, Case{"0x5", u"0x5"}, Case{"$5", u"$5"}}) {
        SCOPED_TRACE(c.stored);
        const QString path = Copy(u"zaklad.kxc"_s, "Verze=5", QByteArray("Verze=") + c.stored);
        const QByteArray before = ReadFileBytes(path);
        try {
            tDokument::Open(path);
            ADD_FAILURE() << "opened";
        } catch (const EFileError& e) {
            // The whole message is compared. Passing both values to one arg() call fills the
            // places in a single pass, so a percent sign in the path could not be taken for a
            // placeholder.
            EXPECT_EQ(e.message(), u"Soubor „%1“: Dokument má verzi „%2“, kterou tento program nezná (zná verze 0 až 5); "
                                   u"nepočítá se ani neukládá. Bez okna ho nelze otevřít ani jen pro čtení."_s
                                       .arg(QDir::toNativeSeparators(path), QString::fromUtf16(c.shown)));
        }
        EXPECT_EQ(ReadFileBytes(path), before);
    }
    // A window reads such a document read-only: a negative version still reads the GUID sections.
    tDataFile negative(QStringList{u"[\\Desktop\\]"_s, u"Verze=-3"_s});
    // -3 is treated as the current version for reading, which selects the section layout but does
    // not make the document valid.
    EXPECT_EQ(VerzeDokumentu(negative), cVerzeDokumentu);
    // The constructor takes the data without the refusal that Open raises, so the room can be read
    // while Prepocitej() still throws.
    tDokument doc(tDataFile::CreateFromFile(Copy(u"zaklad.kxc"_s, "Verze=5", "Verze=-3")));
    ASSERT_EQ(doc.Mistnosti().Count(), 1);
    EXPECT_EQ(doc.Mistnosti().rPol(0)->Name, u"Kancelář"_s);
    EXPECT_THROW(doc.Prepocitej(), Exception);
    EXPECT_TRUE(doc.Poskozeny());
    // The sound fixture opens as it is.
    EXPECT_FALSE(tDokument::Open(Copy(u"zaklad.kxc"_s))->Poskozeny());
}

// A control character is found wherever it stands in a header, and nothing else passes for one.
TEST_F(DamagedTest, ControlCharactersAreFoundAnywhereInAHeader)
{
    // The reported characters are those below 0x20 and 0x7F; 0x20 and 0x7E are their printable
    // neighbours. 0x8010 and 0xFF1F have the low bytes 0x10 and 0x1F, so a check that cut the
    // character to eight bits would wrongly report them.
    const std::pair<char16_t, bool> cases[] = {
        {0x00, true},  {0x01, true},   {0x1F, true},   {0x7F, true},   {0x20, false},
        {0x7E, false}, {0x80, false},  {0xA0, false},  {0x8010, false}, {0xFF1F, false},
    };
    const QString base = u"\\Místnost\\abcdefghij\\"_s;
    for (const auto& [c, control] : cases)
        for (qsizetype at = 1; at < base.size() - 1; ++at) {
            // The name has 21 characters, so at runs from 1 to 19. The outer backslashes stay,
            // while the middle one at index 9 is replaced like any letter.
            QString name = base;
            name[at] = QChar(c);
            tDokument doc(std::make_unique<tDataFile>(
                QStringList{u"[\\Desktop\\]"_s, u"Verze=5"_s, u'[' + name + u']', u"x=1"_s}));
            // The findings are joined because a changed header may cause others too; here it
            // matters only whether this one is among them.
            const bool found = doc.Poskozeni().join(u'\n').contains(u"obsahuje řídicí znak"_s);
            EXPECT_EQ(found, control) << int(c) << " at " << at;
        }
}

TEST_F(DamagedTest, ListEntriesThatNameNoObjectAreReportedAndKeptWithoutPhantoms)
{
    const QString path = Copy(u"seznamy.kxc"_s);
    auto doc = tDokument::Open(path);
    const QString usek = u"\\Místnost\\"_s;
    // The order is part of the expectation: findings about section headers come first, then the
    // list entries in the order they are stored.
    EXPECT_EQ(doc->Poskozeni(),
              (QStringList{
                  u"Sekce „\\Místnost\\%1\\“ je v dokumentu vícekrát."_s.arg(kR1),
                  u"Záhlaví sekce „\\Místnost\\%1?\\“ obsahuje řídicí znak."_s.arg(kR3),
                  u"Seznam „Místnosti“ obsahuje prázdnou položku."_s,
                  u"Položka „Sklad“ seznamu „Místnosti“ není GUID žádného objektu."_s,
                  u"Položka „%1“ seznamu „Místnosti“: sekce „\\Místnost\\%1\\“ v dokumentu chybí."_s.arg(kR9),
                  u"Sekce „\\Místnost\\%1\\“ (položka seznamu „Místnosti“) nese GUID %2 jiného objektu."_s.arg(kR2, kR1),
                  u"Položka „%1“ seznamu „Místnosti“: sekce „\\Místnost\\%1\\“ v dokumentu chybí."_s.arg(kR3),
              }))
        << doc->Poskozeni().join(u'\n').toStdString();
    // Only the sound room became an object, the only member; the others are kept apart as their
    // entries, and nothing new appears.
    const tMistnosti& rooms = doc->Mistnosti();
    ASSERT_EQ(rooms.Count(), 1);
    EXPECT_EQ(rooms.rPol(0)->ReadGUID(), kR1);
    // Five entries are reported but four are kept, because the empty one has no text to preserve.
    EXPECT_EQ(rooms.Stray().Entries().size(), 4);
    // Counted before SavedRooms calls Zapis(), so that sections added by the write would show.
    const qsizetype sections = doc->Data().Count();
    // The member comes first and the kept entries follow in their stored order, with the empty
    // entry gone.
    EXPECT_EQ(SavedRooms(*doc), u"%1,Sklad,%2,%3,%4"_s.arg(kR1, kR9, kR2, kR3));
    int roomSections = 0;
    // Empty sections are skipped, as they hold nothing that could be lost or invented.
    for (qsizetype i = 0; i < doc->Data().Count(); ++i)
        roomSections += doc->Data().SectionName(i).startsWith(usek) && !doc->Data().Section(i).IsEmpty() ? 1 : 0;
    EXPECT_EQ(roomSections, 4) << "the claiming section, both duplicates and the control-character one";
    EXPECT_LE(doc->Data().Count(), sections + 1);
    SaveIsRefused(*doc, path);

    // A NUL is reported as any other control character.
    auto nul = tDokument::Open(Copy(u"seznamy.kxc"_s, "\x01", QByteArray("\0", 1)));
    // The replacement NUL is built with an explicit length of 1, since a plain C string would end
    // before it. The finding shows a question mark for either character.
    EXPECT_TRUE(nul->Poskozeni().contains(u"Záhlaví sekce „\\Místnost\\%1?\\“ obsahuje řídicí znak."_s.arg(kR3)))
        << nul->Poskozeni().join(u'\n').toStdString();
}

TEST_F(DamagedTest, ListsOwnedByObjectsKeepTheirDamagedEntriesApartFromTheMembers)
{
    // The variant list of a compartment, the route list of a variant and the segment list of a
    // route each name an object that is not there (and a segment's section claims another's
    // GUID): calculations and prints see the members only, and the save writes every list back as
    // it was read.
    const QString path = Copy(u"cesty.kxc"_s);
    auto doc = tDokument::Open(path);
    auto* usek = dynamic_cast<tUsek*>(doc->Useky().GetUsek(0));
    ASSERT_TRUE(usek);
    // The stored list has two entries, but the count covers members only. The same holds for the
    // routes and segments below.
    ASSERT_EQ(usek->VCesty().Count(), 1);
    tVarCesty* var = usek->VarCesty(0);
    ASSERT_TRUE(var);
    ASSERT_EQ(var->PocetPolozek(), 1);
    tCesta* cesta = var->Cesta(0);
    ASSERT_TRUE(cesta);
    ASSERT_EQ(cesta->PocetUseku(), 1);
    EXPECT_EQ(cesta->UsekCesty(0)->ReadGUID(), kE1);
    const QString b1 = u"{00000000-0000-4000-8000-0000000000B1}"_s;
    const QString varSec = u"\\Varianta cesty\\%1\\%2\\"_s.arg(b1, kC1);
    // Findings go from the outer object inwards: compartment, variant, route. Section names nest
    // the same way, each level adding its own GUID after those of its owners.
    EXPECT_EQ(doc->Poskozeni(),
              (QStringList{
                  u"Položka „%1“ seznamu „Cesty“: sekce „\\Varianta cesty\\%2\\%1\\“ v dokumentu chybí."_s.arg(kC9, b1),
                  u"Položka „Sklad“ seznamu „Cesty“ není GUID žádného objektu."_s,
                  u"Položka „%1“ seznamu „Cesty“: sekce „\\Úsek cesty\\%2\\%3\\%4\\%1\\“ v dokumentu chybí."_s.arg(
                      kE9, b1, kC1, kD1),
                  u"Sekce „\\Úsek cesty\\%1\\%2\\%3\\%4\\“ (položka seznamu „Cesty“) nese GUID %5 jiného objektu."_s.arg(
                      b1, kC1, kD1, kE2, kE1),
              }))
        << doc->Poskozeni().join(u'\n').toStdString();

    doc->Prepocitej();
    ASSERT_EQ(doc->Vysledky().size(), 1);
    doc->Zapis();
    // Each owner writes itself as well, so that Data() holds all three lists when they are read
    // back.
    usek->Write();
    var->Write();
    cesta->Write();
    tDataFile& d = doc->Data();
    // The entry without an object stood before the member and returns to that place. Appending
    // kept entries at the end would turn "C9,C1" into "C1,C9".
    EXPECT_EQ(d.ReadString(usek->Section(), u"Cesty"_s, QString()), kC9 + u',' + kC1);
    EXPECT_EQ(d.ReadString(varSec, u"Cesty"_s, QString()), u"Sklad,"_s + kD1);
    EXPECT_EQ(d.ReadString(cesta->Section(), u"Cesty"_s, QString()), kE1 + u',' + kE9 + u',' + kE2);
    // The section that claims another's GUID is kept whole as it was.
    const QString e2 = u"\\Úsek cesty\\%1\\%2\\%3\\%4\\"_s.arg(b1, kC1, kD1, kE2);
    // Compared line by line and in order, including the GUID that disagrees with the section name,
    // so nothing may be normalised on the way.
    EXPECT_EQ(d.FindSection(e2).Lines(), (QStringList{u"Name=Schodiště"_s, u"Name.type=3"_s, u"GUID="_s + kE1,
                                                      u"GUID.type=3"_s, u"DelkaCesty=8"_s, u"DelkaCesty.type=1"_s}));
    SaveIsRefused(*doc, path);
}

TEST_F(DamagedTest, ARoomOfTwoCompartmentsCountsInTheFirstOnly)
{
    const QString path = Copy(u"dva-useky.kxc"_s);
    auto doc = tDokument::Open(path);
    EXPECT_EQ(doc->Poskozeni(), QStringList{u"Místnost „Kancelář“ patří úseku „Úsek 1“ i úseku „Úsek 2“; počítá se jen v prvním."_s});
    auto* first = dynamic_cast<tUsek*>(doc->Useky().GetUsek(0));
    auto* second = dynamic_cast<tUsek*>(doc->Useky().GetUsek(1));
    ASSERT_TRUE(first && second);
    auto* room = dynamic_cast<tMistnost*>(doc->Mistnosti().rPol(0));
    ASSERT_TRUE(room);
    // The compartment listed first owns the room, and the room's back pointer and NazevUseku have
    // to agree with that.
    EXPECT_EQ(room->Usek(), first);
    ASSERT_EQ(second->PocMistnosti(), 1);
    // The second compartment keeps its own room as a member, while the shared one moves to
    // StrayRooms() and takes no part in its count.
    EXPECT_EQ(second->MojeMistnosti()[0].object, doc->Mistnosti().rPol(1));
    ASSERT_EQ(second->StrayRooms().Entries().size(), 1);
    EXPECT_EQ(second->StrayRooms().Entries()[0].text, kR1) << "the entry is kept as it is written";
    EXPECT_EQ(room->ReadStr(u"NazevUseku"_s), u"Úsek 1"_s);
    doc->Zapis();
    // Although the shared room is no member here, the second compartment still writes it, in its
    // old place before its own room.
    EXPECT_EQ(doc->Data().ReadString(second->Section(), u"Místnosti"_s, QString()), kR1 + u',' + kR2);
    SaveIsRefused(*doc, path);
}

TEST_F(DamagedTest, AnUnknownStandardCodeIsReportedAndNotCalculated)
{
    // A stored compartment without any code is no new one: it is not taken for ČSN 73 0802.
    const QString path = Copy(u"norma.kxc"_s, "Norma=7\r\nNorma.type=2\r\n", "");
    // Both the code and its type line are cut out, including their line ends, so the key is absent
    // rather than empty.
    EXPECT_EQ(tDokument::Open(path)->Poskozeni(), QStringList{u"Úsek „Sklad paliv“ nemá kód normy; nepočítá se."_s});
    // Restores the unaltered fixture at the same path, which is why the returned path is not
    // needed.
    Copy(u"norma.kxc"_s);
    auto doc = tDokument::Open(path);
    EXPECT_EQ(doc->Poskozeni(), QStringList{u"Úsek „Sklad paliv“ má neznámý kód normy „7“; nepočítá se."_s});
    doc->Prepocitej();
    // The compartment that is not calculated still gets a result, so results and compartments keep
    // the same indexes.
    ASSERT_EQ(doc->Vysledky().size(), 2);
    EXPECT_FALSE(doc->Vysledky()[0].ok);
    EXPECT_EQ(doc->Vysledky()[0].text, u"Neznámý kód normy; úsek se nepočítá."_s);
    EXPECT_FALSE(doc->Vysledky()[1].text.contains(u"Neznámý"_s));
    // Result lines start with "<", so finding none in the section shows that the calculation left
    // it alone.
    EXPECT_FALSE(doc->Data().FindSection(doc->Useky().GetUsek(0)->Section()).Lines().join(u'\n').contains(u'<'))
        << "no results were written for it";
    SaveIsRefused(*doc, path);
}

TEST_F(DamagedTest, ACutOffFileIsDamagedAndItsMissingRoomsMakeOneMessage)
{
    const QString path = Copy(u"useknuty.kxc"_s);
    auto doc = tDokument::Open(path);
    const QString missing = u"\"%1\", \"%2\", \"%3\""_s.arg(kR4, kR5, kR9);
    // Three missing rooms give one message that lists them all, not three messages.
    ASSERT_EQ(doc->Zpravy.size(), 1);
    EXPECT_EQ(doc->Zpravy[0], u"Pozor: Úsek: Úsek 1\r\rMístnosti %1 nenalezeny!"_s.arg(missing));
    // The cut-off section is named first, then the compartment whose rooms were lost with the rest
    // of the file.
    EXPECT_EQ(doc->Poskozeni(),
              (QStringList{u"Soubor „%1“ je useknutý: poslední sekce „\\Místnost\\%2\\“ nekončí."_s.arg(
                               QDir::toNativeSeparators(path), kR1),
                           u"Úsek „Úsek 1“ uvádí místnosti, které v dokumentu nejsou: %1."_s.arg(missing)}));
    SaveIsRefused(*doc, path);
}

} // namespace
} // namespace kx
