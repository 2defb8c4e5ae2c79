#include "model/base/Klice.h"
#include "model/base/Klic.h"
#include "model/common/Usek.h"
#include "support/Paths.h"

#include "core/datafile/DataFile.h"
#include "support/Examples.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

tRodinaKlicu RodinaNormy(int norma)
{
    switch (norma) {
    case nCSN730802:
    case nCSN730833:
    case nCSN730835:
    case nCSN730834_02:
        return tRodinaKlicu::Csn0802;
    case nCSN730804:
    case nCSN730842:
    case nCSN730845:
    case nCSN730834_04:
        return tRodinaKlicu::Csn0804;
    default:
        return tRodinaKlicu::Spolecne;
    }
}

// A section's path: "\Úsek cesty\{U}\{V}\{C}\" gives the kind and the GUIDs of its owners.
QStringList Path(const QString& section)
{
    QStringList parts = section.split(u'\\', Qt::SkipEmptyParts);
    return parts;
}

// Every stored line of the document read through the schema: the key it names must be the schema's,
// of the common kinds or of the family of its object (a room's or compartment's own standard, the
// owning compartment's for routes and distances; a section of no known family may hold any
// family's keys), and its type line must agree. Gives the faults, one a line.
QStringList Faults(const tDataFile& data)
{
    QHash<QString, int> norma; // a compartment's or room's GUID, folded -> its standard
    for (qsizetype i = 0; i < data.Count(); ++i) {
        const QStringList path = Path(data.SectionName(i));
        QStringView stored;
        if (path.size() >= 2 && data.Section(i).Find(u"Norma"_s, stored))
            norma.insert(path[1].toCaseFolded(), tDataFile::StoredInteger(stored, 0));
    }
    QStringList faults;
    for (qsizetype i = 0; i < data.Count(); ++i) {
        const QStringList path = Path(data.SectionName(i));
        const std::optional<tRodinaKlicu> rodina = [&]() -> std::optional<tRodinaKlicu> {
            if (path.size() < 2)
                return tRodinaKlicu::Spolecne;
            const auto it = norma.constFind(path[1].toCaseFolded());
            const tRodinaKlicu r = it == norma.constEnd() ? tRodinaKlicu::Spolecne : RodinaNormy(*it);
            return r == tRodinaKlicu::Spolecne ? std::nullopt : std::optional(r);
        }();
        const DataSection& section = data.Section(i);
        for (qsizetype j = 0; j < section.Count(); ++j) {
            const QString name = section.Names(j);
            const QStringView key = KlicRadku(name);
            if (key.isEmpty())
                continue;
            const tKlic* k = rodina ? NajdiKlic(key, *rodina)
                                    : [&] {
                                          const tKlic* f = NajdiKlic(key, tRodinaKlicu::Csn0802);
                                          return f ? f : NajdiKlic(key, tRodinaKlicu::Csn0804);
                                      }();
            const QString where = data.SectionName(i) + u' ' + name;
            if (!k) {
                // once for the key, not for each of its lines
                const QString fault = data.SectionName(i) + u' ' + key.toString() + u": unknown key"_s;
                if (!faults.contains(fault))
                    faults.append(fault);
                continue;
            }
            if (name.size() == key.size() + 5 && name.endsWith(u".type"_s)) {
                const int type = tDataFile::StoredInteger(section.ValueFromIndex(j), -1);
                if (!k->TypSouhlasi(type))
                    faults.append(where + u": type "_s + QString::number(type) + u", the schema says "_s
                                  + QString::number(k->Typ));
            }
        }
    }
    return faults;
}

QStringList Documents()
{
    QStringList files;
    for (const QString& root : {test::ExamplesDir(), kx::test::DataDir()}) {
        QDirIterator it(root, {u"*.kxc"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
    }
    files.sort();
    return files;
}

} // namespace

// Every key of every example and fixture document is a key of the schema, with the schema's type.
// Not documents of this program's keys: the data file's own format samples (made-up sections) and
// the import's outputs (their keys are what the user's conversion table names). One fixture is a
// document of a newer program with a key this one does not know: that key, and only it, is caught.
TEST(KliceTest, EveryKeyOfTheExamplesAndFixturesIsInTheSchema)
{
    const QDir data(kx::test::DataDir());
    const QStringList notDocuments{data.absoluteFilePath(u"datafile"_s) + u'/',
                                   data.absoluteFilePath(u"model/import"_s) + u'/'};
    const QStringList files = Documents();
    int read = 0;
    for (const QString& file : files) {
        if (std::any_of(notDocuments.begin(), notDocuments.end(), [&](const QString& d) { return file.startsWith(d); }))
            continue;
        SCOPED_TRACE(file.toStdString());
        const std::unique_ptr<tDataFile> data = tDataFile::CreateFromFile(file);
        const QStringList faults = Faults(*data);
        if (file.endsWith(u"workspace/version6.kxc"_s))
            EXPECT_EQ(faults.join(u'\n').toStdString(), "\\Objekt\\ NovyKlic: unknown key");
        else
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        ++read;
    }
    EXPECT_GE(read, 20) << "the examples and fixtures were found";
}

// The family decides: a key of the other family, a misspelt key and a wrong type are faults; the
// lines derived from a key and the results are read as their key.
TEST(KliceTest, AKeyOutsideTheFamilyOrOfAnotherTypeIsCaught)
{
    const std::unique_ptr<tDataFile> data = tDataFile::CreateFromString(
        u"[\\Místnost\\{A}\\]\r\nNorma=2\r\nNorma.type=2\r\nKp1M=1\r\nPlochaMM=3\r\nSo=2\r\nSo.type=4\r\n"
        "VyskaM=3\r\nvyskam.type=1\r\n<Pv>=12\r\n*Tau*=3\r\nHint PNM=x\r\nPNM.text=y\r\n"
        "[\\Místnost\\{B}\\]\r\nNorma=4\r\nNorma.type=2\r\nKp1M=1\r\nKp1M.type=1\r\n"_s);
    EXPECT_EQ(Faults(*data).join(u'\n').toStdString(), "\\Místnost\\{A}\\ Kp1M: unknown key\n"
                                                       "\\Místnost\\{A}\\ PlochaMM: unknown key\n"
                                                       "\\Místnost\\{A}\\ So.type: type 4, the schema says 1");
}

// The constants are the schema's: a key's name, its type and its default, found without case.
TEST(KliceTest, TheConstantsAreTheSchemasKeys)
{
    EXPECT_EQ(klic::PlochaM.Name(), u"PlochaM"_s);
    EXPECT_EQ(klic::PlochaM.Typ, dtFloat);
    EXPECT_EQ(klic::PlochaM.ImplicFloat(), 0.0);
    EXPECT_EQ(klic::Zastupce.Name(), u"Zástupce"_s);
    EXPECT_EQ(NajdiKlic(u"plocham", tRodinaKlicu::Csn0804), &klic::PlochaM);
    EXPECT_EQ(NajdiKlic(u"Kp1M", tRodinaKlicu::Csn0804), &klic04::Kp1M);
    EXPECT_EQ(NajdiKlic(u"Kp1M", tRodinaKlicu::Spolecne), nullptr);
    // Member lists are comma lists, which the object lists store as plain text too.
    EXPECT_TRUE(klic::Mistnosti.TypSouhlasi(dtString));
    EXPECT_TRUE(klic::Mistnosti.TypSouhlasi(dtCommaString));
    EXPECT_FALSE(klic::PlochaM.TypSouhlasi(dtString));
    for (const char16_t* line : {u"PNM.type", u"PNM.text", u"Hint PNM", u"PNM.Rows", u"PNM"})
        EXPECT_EQ(KlicRadku(line), u"PNM") << QString::fromUtf16(line).toStdString();
    for (const char16_t* result : {u"<Pv>", u"*Tau*", u"*34 K1"})
        EXPECT_TRUE(KlicRadku(result).isEmpty());
}

// Every constant carries the hashes of its name and of its type line, so that a read through it
// finds the lines a read through its text finds.
TEST(KliceTest, TheConstantsCarryTheHashesOfTheirLines)
{
    for (tRodinaKlicu rodina : {tRodinaKlicu::Spolecne, tRodinaKlicu::Csn0802, tRodinaKlicu::Csn0804}) {
        for (const tKlic* k : KliceRodiny(rodina)) {
            const QString name = k->Name();
            ASSERT_EQ(k->Hash, FoldedKeyHash()(name)) << name.toStdString();
            ASSERT_EQ(k->TypHash, FoldedKeyHash()(name.toUpper() + u".TYPE"_s)) << name.toStdString();
        }
    }
    DataSection s(QStringList{u"x=1"_s, u"zástupce=1"_s, u"ZÁSTUPCE.type=4"_s});
    QStringView stored;
    ASSERT_TRUE(s.Find(klic::Zastupce, stored));
    EXPECT_EQ(stored, u"1");
    ASSERT_TRUE(s.FindType(klic::Zastupce, stored));
    EXPECT_EQ(stored, u"4");
    EXPECT_FALSE(s.Find(klic::PlochaM, stored));
}

// An integer key's default reads as Qt reads its text: every default of the schema and the forms
// a default could take.
TEST(KliceTest, IntegerDefaultsReadAsTheirText)
{
    auto qtRead = [](QStringView text) {
        bool ok = false;
        const int v = text.toInt(&ok);
        return ok ? v : 0;
    };
    for (tRodinaKlicu rodina : {tRodinaKlicu::Spolecne, tRodinaKlicu::Csn0802, tRodinaKlicu::Csn0804})
        for (const tKlic* k : KliceRodiny(rodina))
            ASSERT_EQ(k->ImplicInteger(), qtRead(k->Implic)) << k->Name().toStdString();
    for (const char16_t* text : {u"", u"-", u"+", u"0", u"-0", u"+7", u"-12", u"007", u" 5", u"5 ", u"1,5", u"x",
                                 u"123456789", u"-999999999", u"2147483647", u"-2147483648", u"9999999999"}) {
        const tKlic k{u"X", dtInteger, dtNone, text};
        EXPECT_EQ(k.ImplicInteger(), qtRead(text)) << QString::fromUtf16(text).toStdString();
    }
}
