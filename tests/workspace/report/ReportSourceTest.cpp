// The calculation's report data source: its sections over an example document, their records,
// variables and conditions, and a protocol generated through the real generator.
#include "report/ReportTestUtil.h"
#include "support/Examples.h"
#include "support/QtPrint.h"
#include "workspace/KonstrukceFixture.h"
#include "workspace/TextStoreFixture.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/richtext/RichDocument.h"
#include "core/text/Encodings.h"
#include "core/text/StringList.h"
#include "model/base/PrintObj.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "report/Generator.h"
#include "report/Markers.h"
#include "standards/StandardsTables.h"
#include "workspace/KonstrukceTables.h"
#include "workspace/report/ReportSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// A section definition: name, type and building entity.
QString Sekce(const QString& name, tTypeSection type, int entity, const QString& more = {})
{
    // A definition is the name, a tab, then Key=value lines each ended by CRLF. The entity number
    // may carry more in its second byte: the insert test passes toUsek | (tyoVstup << 8).
    QString lines = u"TypeS=%1\r\nTypeKX=%2\r\n"_s.arg(int(type)).arg(entity);
    // The extra text is appended as it stands, so it needs its own key, such as PodmR= or
    // Podminka=. Only the last CRLF is added here; several keys must bring the line breaks between
    // them.
    if (!more.isEmpty())
        lines += more + u"\r\n"_s;
    return name + u'\t' + lines;
}

// Holds one document and the report source built over it. Otevri loads an example and calls Zdroj,
// which builds the source; Otevrena then opens sections on it, and Hodnota and Zaznamy read them.
// The source gets plain pointers to the generator and to the construction tables, so it is
// declared after them and destroyed before them. The hooks write into errors and asked, which the
// tests compare.
class ReportSourceTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The reference is thrown away because only the
    // call itself matters here.
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }

    // With calculate left at true the document is recalculated before the source is built. The
    // tests that read results such as SPB or pvyp need this; the ones that pass false compare only
    // stored values, lists or template handling.
    void Otevri(const char* folder, bool calculate = true)
    {
        fFile = test::ExampleDocument(QString::fromUtf8(folder));
        doc = tDokument::Open(fFile);
        if (calculate)
            doc->Prepocitej();
        Zdroj();
    }
    // Builds a new source from whatever doc, fFile and tabulky hold now. A test that sets up one
    // of these by itself must call it afterwards, and before it opens any section, since sections
    // come from the source that is current at that moment.
    void Zdroj()
    {
        tReportOptions options;
        options.typProgramu = u"2025"_s;
        options.verzeProgramu = u"verze 1"_s;
        // Code 0 stands for the closing line of the list and every other code shows its own
        // number, so a NORMY answer tells which codes were asked for: codes 2 and 0 give "Norma 2"
        // and "Další normy".
        options.verzeNormy = [](int code) { return code == 0 ? u"Další normy"_s : u"Norma %1"_s.arg(code); };
        // A fixed clock lets Datum and Cas be compared with literal text.
        options.now = [] { return QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)); };
        tReportHooks hooks;
        // Messages are collected instead of shown, as "caption: text". A test can therefore check
        // both that an error was reported and how many times.
        hooks.showError = [this](const QString& text, const QString& caption) { errors.append(caption + u": "_s + text); };
        // Each requested name is recorded, so a test can prove which lookups reached the database
        // hook and that the others did not.
        hooks.dbText = [this](const QString& name) { asked.append(name); return u"00"_s; };
        hooks.generator = &generator;
        tReportData data = tReportData::Of(*doc, fFile);
        // Only a test that has created the construction tables overrides this member; otherwise it
        // stays as tReportData::Of left it.
        if (tabulky)
            data.tabulky = tabulky.get();
        source = std::make_unique<CalcReportSource>(std::move(data), std::move(options), std::move(hooks));
    }

    // The section comes back opened and standing on its first record, so callers read values or
    // call Next at once. The caller owns it, while the owner is passed as a plain pointer; in the
    // tests the enclosing section is declared first and so goes away last.
    std::unique_ptr<tDataSection> Otevrena(const QString& def, tDataSection* owner)
    {
        auto s = source->OpenSection(def, owner);
        s->Open();
        return s;
    }
    // Returns the text form only. Where the kind of the answer matters, the tests call GetVariable
    // and look at TypVal. The third argument holds definition lines such as TypeV and FormV, which
    // choose the conversion and the format.
    static QString Hodnota(tDataSection& s, const QString& name, const QString& def = {})
    {
        return s.GetVariable(name, def).asString;
    }
    // Starts again from the first record whatever the position was, and leaves the section at its
    // end. Call First or Next deliberately before reading a single record afterwards.
    static QStringList Zaznamy(tDataSection& s, const QString& name = u"Name"_s)
    {
        QStringList out;
        for (s.First(); !s.eof(); s.Next())
            out.append(Hodnota(s, name));
        return out;
    }
    // The index is zero-based in document order, and at() requires it to be in range. The cast is
    // unchecked and relies on this list holding compartments.
    tUsek& Usek(int i) const { return *static_cast<tUsek*>(doc->Useky().Items().at(i).object); }

    QString fFile;
    std::unique_ptr<tDokument> doc;
    // The tables are constructed over this object, so it has to be created before them and, being
    // declared earlier, is destroyed after them.
    std::unique_ptr<test::Owner> owner;
    // Null in every test but the one for construction rows; Zdroj tests for that.
    std::unique_ptr<tKonstrukceTables> tabulky;
    TemplateGenerator generator;
    std::unique_ptr<CalcReportSource> source;
    QStringList errors;
    QStringList asked;
};

// The root differs from other sections: it has no records and is at its end at once, yet print()
// is true, so its contents are still printed. Before Open both the count and any variable raise.
TEST_F(ReportSourceTest, RootSectionHasNoRecordsAndPrints)
{
    Otevri("kancelare", false);
    auto root = source->OpenRoot();
    EXPECT_THROW(root->RecCount(), Exception);
    EXPECT_THROW(root->GetVariable(u"Name"_s, QString()), Exception);
    root->Open();
    EXPECT_EQ(root->RecCount(), 0);
    EXPECT_TRUE(root->eof());
    EXPECT_TRUE(root->print());
    EXPECT_EQ(root->TypeS(), tsFile);
    // Stepping back raises even on an open root.
    EXPECT_THROW(root->Prev(), Exception);
    EXPECT_FALSE(root->TableLocked());
    // Locks are counted. After two locks the first unlock still leaves the table locked, and only
    // the second one frees it.
    root->LockTable();
    root->LockTable();
    root->UnlockTable();
    EXPECT_TRUE(root->TableLocked());
    root->UnlockTable();
    EXPECT_FALSE(root->TableLocked());
}

// Four nested sections, from the root down to a room, are asked for names held at different
// levels. Each case shows either where the search goes on to or where it stops.
TEST_F(ReportSourceTest, LookUpOrderThroughTheEnclosingSections)
{
    Otevri("kancelare");
    tDataFile& data = doc->Data();
    const QString objekt = QString::fromUtf16(cObjektSection);
    // These values are written after the source was built, and the root still answers them below,
    // so the source reads the live document and not a copy made at construction.
    data.WriteString(objekt, u"Zakazka"_s, wsString, u"Z-17"_s);
    data.WriteBool(objekt, u"Hu"_s, true);
    data.WriteFloat(objekt, u"H"_s, 9.6);

    auto root = Otevrena(QString(), nullptr);
    auto budovy = Otevrena(Sekce(u"Budovy"_s, tsRepeat, toBudova), root.get());
    auto useky = Otevrena(Sekce(u"Useky"_s, tsRepeat, toUsek), budovy.get());
    auto mistnosti = Otevrena(Sekce(u"Mistnosti"_s, tsRepeat, toMistnost), useky.get());
    // Two steps from the first record lead to the third room. That is index 2 in the compartment's
    // list, RecNo 3 and RecNoFull 1.1.3.
    mistnosti->Next();
    mistnosti->Next();
    const QString usek = Usek(0).Name;
    const QString budova = doc->Budovy().front()->Name;
    const QString room = Usek(0).MojeMistnosti().at(2).object->Name;

    // Names match without regard to case: "zakazka" finds the key written as "Zakazka". Each pair
    // of leading dots climbs one section, so from a room "..Name" is the compartment and
    // "....Name" the building. Numbers come out with a decimal comma, 9.6 as "9,6", and an unknown
    // name gives empty text.
    const struct
    {
        tDataSection* section;
        const char16_t* name;
        QString expected;
    } cases[] = {
        // The root: the building object's names, then the keys of "\Objekt\".
        {root.get(), u"SEZNAMUSEKU_RADEK", u"N4.01 – kanceláře a N4.02 – archiv"_s},
        {root.get(), u"zakazka", u"Z-17"_s},
        {root.get(), u"H", u"9,6"_s},
        {root.get(), u"UzPodl", u"-"_s},
        {root.get(), u"Soubor", u"kancelare"_s},
        {root.get(), u"Program", u"Kalorix Office 2025 verze 1"_s},
        // A building does not pass its names on to the root; system variables still answer.
        {budovy.get(), u"Name", budova},
        {budovy.get(), u"SEZNAMUSEKU", QString()},
        {budovy.get(), u"Datum", u"9.3.2026"_s},
        {budovy.get(), u"Zakazka", u"Z-17"_s},
        // A compartment: its own values, its readers, then "\Objekt\".
        {useky.get(), u"Name", usek},
        {useky.get(), u"NORMATXT", u"ČSN 73 0802"_s},
        {useky.get(), u"SPB", u"II"_s},
        {useky.get(), u"..Name", budova},
        {useky.get(), u"Zakazka", u"Z-17"_s},
        {useky.get(), u"RecNoFull", u"1.1"_s},
        // A room: the work compartment answers what the room lacks.
        {mistnosti.get(), u"Name", room},
        {mistnosti.get(), u"..Name", usek},
        {mistnosti.get(), u"....Name", budova},
        {mistnosti.get(), u"RecNo", u"3"_s},
        {mistnosti.get(), u"RecNoFull", u"1.1.3"_s},
        {mistnosti.get(), u"NORMATXT", u"ČSN 73 0802"_s},
        {mistnosti.get(), u"SEZNAMMISTNOSTI_RADEK_BEZ_A", u"401 kancelář, 402 kancelář, 403 kancelář, "
                                                           u"404 zasedací místnost, 405 kuchyňka, 406 chodba, 407 WC"_s},
        {mistnosti.get(), u"PlochaM", u"24"_s},
        {mistnosti.get(), u".Neznamy", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hodnota(*c.section, QString::fromUtf16(c.name)), c.expected) << QString::fromUtf16(c.name).toStdString();

    // Stored texts of the database come through the hook as streams.
    const tVarRecord uvod = useky->GetVariable(u"{UVOD}"_s, QString());
    EXPECT_EQ(uvod.TypVal, tvStream);
    // Exactly one entry: none of the ordinary names in the cases above reached the database hook.
    EXPECT_EQ(asked, QStringList{u"{UVOD}"_s});
    // An output format applies to the stored number.
    EXPECT_EQ(Hodnota(*useky, u"pvyp"_s, u"TypeV=1\r\nFormV=%0.1n"_s), u"17,6"_s);
    // An unknown name without a TypeV line is answered with tvNone and does not raise.
    EXPECT_EQ(useky->GetVariable(u"Neznamy"_s, QString()).TypVal, tvNone);
}

// The readers are called directly here, with no section open. ObjectReader answers for the whole
// document, while UsekReader answers for the compartment that workUsek points to, which must
// therefore be set first.
TEST_F(ReportSourceTest, ObjectReaderListsAndJoins)
{
    Otevri("kancelare", false);
    const struct
    {
        const char16_t* name;
        QString expected;
    } cases[] = {
        {u"SEZNAMUSEKU", u"N4.01 – kanceláře\r\nN4.02 – archiv"_s},
        {u"ROZDELENIUSEKU", u"Požární úsek \"N4.01 – kanceláře\" obsahuje místnosti \"401 kancelář\", \"402 kancelář\", "
                            u"\"403 kancelář\", \"404 zasedací místnost\", \"405 kuchyňka\", \"406 chodba\" a \"407 WC\".\r\n"
                            u"Požární úsek \"N4.02 – archiv\" obsahuje místnosti \"408 archiv\" a \"409 spisovna\"."_s},
        // The document's own compartments (both ČSN 73 0802), not the protocol shown last.
        {u"NORMY", u"Norma 2\r\nDalší normy"_s},
        {u"NADPODL", u"-"_s},
        {u"CAS", u"14:05:07"_s},
    };
    // Neither compartment has code 34, so a reader working from this list would add a "Norma 34"
    // line to NORMY. The two compartments share code 2, which appears once in the answer.
    source->Options().normyProTisk = {34, 2, 2};
    for (const auto& c : cases)
        EXPECT_EQ(source->ObjectReader(QString::fromUtf16(c.name)), c.expected) << QString::fromUtf16(c.name).toStdString();

    // One item alone; two joined by " a ".
    source->workUsek = &Usek(1);
    EXPECT_EQ(source->UsekReader(u"SEZNAMMISTNOSTI_RADEK"_s), u"408 archiv a 409 spisovna"_s);
    // Taking out the second room leaves one. The next answer is then the bare name with no joining
    // " a ", which also shows that the list is read afresh on each call.
    Usek(1).ReleaseMistnost(*Usek(1).MojeMistnosti().at(1).object);
    EXPECT_EQ(source->UsekReader(u"SEZNAMMISTNOSTI_RADEK"_s), u"408 archiv"_s);
    // The standard texts of a compartment's code.
    const struct
    {
        int code;
        const char16_t* text;
    } normy[] = {{2, u"ČSN 73 0802"}, {4, u"ČSN 73 0804"}, {342, u"ČSN 73 0834 + 73 0802"}, {344, u"ČSN 73 0834 + 73 0804"}};
    for (const auto& n : normy) {
        // The code is set without recalculating, so the text has to follow from the present value
        // of Norma. The name is asked in lower case and answers like NORMATXT.
        Usek(1).Norma = n.code;
        EXPECT_EQ(source->UsekReader(u"normatxt"_s), QString::fromUtf16(n.text));
    }
}

// A print object bound to an edit, as the editors make them.
class EditControl : public IPrintControl
{
public:
    tPrintCtrl PrintKind() const override { return pcEdit; }
    QString ItemCaption(int) const override { return QString(); }
};

// A stored value has its own text and type, and the template may ask for another type. The
// conversion may affect only the returned text: every case compares the document's bytes and the
// stored type before and after the read.
TEST_F(ReportSourceTest, TypedVariablesConvertStoredValuesForDisplayOnly)
{
    Otevri("kancelare", false);
    EditControl edit;
    tPrintObjects print;
    AddPrintObject(print, u"Hodnota"_s, u"Hodnota"_s, u"h"_s, QString(), 6, &edit, tProNormy{2});
    tUsek& u = Usek(0);
    // The compartment keeps a plain pointer to a local list. It is cleared at the end of the test
    // because the document belongs to the fixture and outlives this function body.
    u.PrintObjects = &print;

    auto root = Otevrena(QString(), nullptr);
    auto useky = Otevrena(Sekce(u"Useky"_s, tsRepeat, toUsek), root.get());
    // TypeV=2 rounds to a whole number: 2,7 gives 3 and 12,5 gives 13. TypeV=1 without a format
    // shows two decimals, so 5 gives 5,00. A FormV replaces the default look, as %3.3d turns the
    // rounded 3 into 003. With an empty definition the stored text is returned unchanged.
    const struct
    {
        const char16_t* stored;
        tDataType type;
        const char16_t* define;
        const char16_t* expected;
    } cases[] = {
        {u"2,7", dtFloat, u"TypeV=2", u"3"},
        {u"2,7", dtFloat, u"TypeV=2\r\nFormV=%3.3d", u"003"},
        {u"5", dtInteger, u"TypeV=1", u"5,00"},
        {u"12,5", dtString, u"TypeV=1\r\nFormV=%0.1n", u"12,5"},
        {u"12,5", dtString, u"TypeV=2", u"13"},
        {u"2,7", dtFloat, u"TypeV=1", u"2,70"},
        {u"7", dtInteger, u"TypeV=2", u"7"},
        {u"2,7", dtFloat, u"", u"2,7"},
    };
    for (const auto& c : cases) {
        tDataFile& data = doc->Data();
        // The previous case's value is removed first, because the raw lines are then added anew
        // and must not stand beside older ones of the same name.
        data.DeleteValue(u.Section(), u"Hodnota"_s, true);
        data.FindSection(u.Section()).Add(u"Hodnota="_s + QString::fromUtf16(c.stored));
        // Writing the type line by hand lets text and type be combined freely, for example 12,5
        // stored as a string.
        data.FindSection(u.Section()).Add(u"Hodnota.type="_s + IntToStr(int(c.type)));
        // Taken after the raw lines are in place, so any later difference can come only from
        // reading the variable.
        const QByteArray before = data.SaveToBytes();
        EXPECT_EQ(Hodnota(*useky, u"Hodnota"_s, QString::fromUtf16(c.define)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.define).toStdString();
        EXPECT_EQ(data.SaveToBytes(), before) << "the document was rewritten";
        EXPECT_EQ(u.DataType(u"Hodnota"_s), int(c.type));
    }
    u.PrintObjects = nullptr;
}

// Covers which buildings become records and when one is printed. The data is changed before
// tDokument is built over it, so this test bypasses Otevri and has to set fFile and call Zdroj
// itself.
TEST_F(ReportSourceTest, BuildingSectionsOfOneAndOfSeveralObjects)
{
    auto data = tDataFile::CreateFromFile(test::ExampleDocument(u"kancelare"_s));
    const QString objekt = QString::fromUtf16(cObjektSection);
    const QString g1 = u"{11111111-1111-1111-1111-111111111111}"_s;
    const QString g2 = u"{22222222-2222-2222-2222-222222222222}"_s;
    const QString g3 = u"{33333333-3333-3333-3333-333333333333}"_s;
    // The first building is listed twice.
    data->WriteString(objekt, u"Budovy"_s, wsCommaSep, g1 + u',' + g2 + u',' + g3 + u',' + g1);
    for (const auto& [g, name] : {std::pair{g1, u"A"_s}, std::pair{g2, u"B"_s}, std::pair{g3, u"C"_s}}) {
        data->WriteString(u"\\Budova\\"_s + g + u'\\', u"Name"_s, wsString, name);
        data->WriteString(u"\\Budova\\"_s + g + u'\\', u"GUID"_s, wsString, g);
    }
    // Only C starts out marked as a neighbour.
    data->WriteBool(u"\\Budova\\"_s + g3 + u'\\', u"SousedniObjekt"_s, true);
    doc = std::make_unique<tDokument>(std::move(data));
    // One compartment goes to each of A and B, so that the nested sections below can show that
    // compartments are divided by building.
    Usek(0).WriteStr(u"Budova"_s, g1);
    Usek(1).WriteStr(u"Budova"_s, g2);
    fFile = test::ExampleDocument(u"kancelare"_s);
    Zdroj();

    // One object: a single record whatever the list holds.
    auto root = Otevrena(QString(), nullptr);
    auto budovy = Otevrena(Sekce(u"Budovy"_s, tsRepeat, toBudova), root.get());
    EXPECT_EQ(budovy->RecCount(), 1);
    EXPECT_EQ(Zaznamy(*budovy), QStringList{u"A"_s});

    // Several objects: each building not marked as a neighbour, once.
    doc->Data().WriteInteger(objekt, u"TypVypoctu"_s, 1);
    // The section is opened again after the calculation type changes. The list A, B, C, A now
    // yields two records: C is a neighbour and the second A repeats the first.
    budovy = Otevrena(Sekce(u"Budovy"_s, tsRepeat, toBudova), root.get());
    EXPECT_EQ(budovy->RecCount(), 2);
    QStringList visited;
    for (budovy->First(); !budovy->eof(); budovy->Next()) {
        visited.append(Hodnota(*budovy, u"Name"_s));
        // Opened anew for each building, under the building's current record, so it holds only
        // that building's compartments.
        auto useky = Otevrena(Sekce(u"Useky"_s, tsRepeat, toUsek), budovy.get());
        visited.append(Zaznamy(*useky));
    }
    EXPECT_EQ(visited, (QStringList{u"A"_s, Usek(0).Name, u"B"_s, Usek(1).Name}));

    // A building without compartments is not printed, whatever its condition.
    Usek(1).WriteStr(u"Budova"_s, g1);
    budovy = Otevrena(Sekce(u"Budovy"_s, tsRepeat, toBudova, u"PodmR=1 = 1"_s), root.get());
    budovy->Next();
    // B is still a record after losing its only compartment; it is print() that turns false, even
    // though the condition 1 = 1 holds. A now has both compartments and prints.
    EXPECT_EQ(Hodnota(*budovy, u"Name"_s), u"B"_s);
    EXPECT_FALSE(budovy->print());
    budovy->First();
    EXPECT_TRUE(budovy->print());

    // Every building a neighbour: the message, and a silent abort.
    doc->Budovy().at(0)->WriteBool(u"SousedniObjekt"_s, true);
    // With C marked from the start, no building is left to print.
    doc->Budovy().at(1)->WriteBool(u"SousedniObjekt"_s, true);
    EXPECT_THROW(source->OpenSection(Sekce(u"Budovy"_s, tsRepeat, toBudova), root.get()), EAbort);
    // The hook has already reported the problem once, and EAbort then ends the work without a
    // second message.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(u"Chyba: Nenalezen žádný objekt k tisku!"_s));
}

// Shows which records a section takes from its enclosing one: compartments, rooms, escape route
// rows and separation distances, and what happens when there is nothing to take.
TEST_F(ReportSourceTest, CompartmentRoomAndRowSections)
{
    Otevri("kancelare");
    auto root = Otevrena(QString(), nullptr);

    // One compartment only: every other record number is the end.
    source->OnlyUsek = 1;
    // OnlyUsek is a zero-based index into the document's compartments, so 1 selects Usek(1) and
    // the section starts directly on it.
    auto jeden = Otevrena(Sekce(u"Useky"_s, tsRepeat, toUsek), root.get());
    EXPECT_EQ(jeden->RecNo(), 1);
    EXPECT_FALSE(jeden->eof());
    EXPECT_EQ(Zaznamy(*jeden), QStringList{Usek(1).Name});
    // The value -1 lifts the restriction; the next compartment section again has two records.
    source->OnlyUsek = -1;

    auto useky = Otevrena(Sekce(u"Useky"_s, tsRepeat, toUsek), root.get());
    EXPECT_EQ(useky->RecCount(), 2);
    // Rooms of the compartment inside a compartment, of the building inside a building.
    useky->Next();
    auto mistnosti = Otevrena(Sekce(u"M"_s, tsRepeat, toMistnost), useky.get());
    EXPECT_EQ(Zaznamy(*mistnosti), (QStringList{u"408 archiv"_s, u"409 spisovna"_s}));
    auto budovy = Otevrena(Sekce(u"B"_s, tsRepeat, toBudova), root.get());
    // All rooms of the building: seven of the first compartment and two of the second.
    EXPECT_EQ(Otevrena(Sekce(u"M"_s, tsRepeat, toMistnost), budovy.get())->RecCount(), 9);
    // A static section between them does not count as the enclosing one.
    auto staticka = Otevrena(Sekce(u"S"_s, tsStatic, toObjekt), useky.get());
    // The rooms are those of the compartment around the static section. The compartment section
    // still stands on its second record, hence two rooms and not seven.
    EXPECT_EQ(Otevrena(Sekce(u"M"_s, tsRepeat, toMistnost), staticka.get())->RecCount(), 2);

    // Route rows: the first segment row of a route breaks the merging, the sum row is silver.
    useky->First();
    auto cesty = Otevrena(Sekce(u"C"_s, tsTable, toCesty), useky.get());
    // Each row becomes a letter and its length: B where merging is broken, S for a row with a
    // background, s for the rest. The first route reads B:18,0 s:21,0 S:39,0, and 18,0 + 21,0 =
    // 39,0 is its sum row; the second adds 22,5 and 21,0 to 43,5.
    QStringList shape;
    for (cesty->First(); !cesty->eof(); cesty->Next()) {
        tTableCellRef cell;
        cesty->FormatCell(cell);
        shape.append(cesty->BreakMergeRaw() ? u"B"_s : cell.background.isValid() ? u"S"_s : u"s"_s);
        const QString delka = Hodnota(*cesty, u"DelkaCesty"_s, u"TypeV=1\r\nTypeSum=1\r\nFormV=%0.1n"_s);
        shape.last() += u':' + delka;
    }
    EXPECT_EQ(shape.join(u' '), u"B:18,0 s:21,0 S:39,0 B:22,5 s:21,0 S:43,5"_s);
    EXPECT_EQ(Otevrena(Sekce(u"O"_s, tsRepeat, toOdstupy), useky.get())->RecCount(), 1);

    // A nested room section of a compartment without rooms is left out; an unknown entity raises.
    Usek(1).ReleaseMistnost(*Usek(1).MojeMistnosti().at(1).object);
    // Index 1 has just been released, so releasing index 0 empties the compartment.
    Usek(1).ReleaseMistnost(*Usek(1).MojeMistnosti().at(0).object);
    useky->Next();
    EXPECT_FALSE(useky->PrintSection(Sekce(u"M"_s, tsRepeat, toMistnost)));
    // A static section needs no rooms; its own condition decides, and it is evaluated in the
    // section that would enclose it.
    EXPECT_TRUE(useky->PrintSection(Sekce(u"S"_s, tsStatic, toObjekt, u"Podminka=Pocet = 2"_s)));
    EXPECT_THROW(source->OpenSection(Sekce(u"X"_s, tsRepeat, 12), useky.get()), Exception);
    // Counts the sections still alive: root, jeden, useky, mistnosti, budovy, staticka and cesty.
    // The temporary ones have already been subtracted, and the one that raised while opening left
    // nothing behind.
    EXPECT_EQ(source->OpenSections(), 7);
}

// PodmR is evaluated for the record the section stands on, so the same section may print one
// record and skip the next.
TEST_F(ReportSourceTest, ConditionsSeeTheRecordAndTheEnclosingOnes)
{
    Otevri("kancelare");
    auto root = Otevrena(QString(), nullptr);
    auto useky = Otevrena(Sekce(u"U"_s, tsRepeat, toUsek), root.get());
    // The columns are the expected results for the first and second compartment. They differ in
    // SPB, II against V, and in pvyp, about 17.6 against 117.6, so pvyp < 100 holds only for the
    // first. An empty condition prints everything.
    const struct
    {
        const char16_t* condition;
        bool first, second;
    } cases[] = {
        {u"", true, true},
        {u"SPB = 'II'", true, false},
        {u"Pocet > 1", true, true},
        {u"pvyp < 100", true, false},
        {u"OkVypocet", true, true},
        {u"Neznamy > 1", false, false},
    };
    for (const auto& c : cases) {
        const QString def = Sekce(u"U"_s, tsRepeat, toUsek, u"PodmR="_s + QString::fromUtf16(c.condition));
        auto s = Otevrena(def, root.get());
        EXPECT_EQ(s->print(), c.first) << QString::fromUtf16(c.condition).toStdString();
        s->Next();
        EXPECT_EQ(s->print(), c.second) << QString::fromUtf16(c.condition).toStdString();
    }
    // Only the condition with the unknown name reports, once for each of the two records. It
    // counts as false, so the record is left out and the run goes on.
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.value(0).startsWith(u"Chyba v podmínce: Sekce: U\r\nPodmínka: Neznamy > 1"_s));

    // A room's condition on a value only its compartment holds.
    auto mistnosti = Otevrena(Sekce(u"M"_s, tsRepeat, toMistnost, u"PodmR=SPB = 'II'"_s), useky.get());
    // The enclosing compartment section was never moved, so it stands on the first compartment,
    // whose SPB is II.
    EXPECT_TRUE(mistnosti->print());
}

// Rows belong to a compartment by comparing the PU field with its GUID. The GUIDs here contain
// quotes, brackets and words such as "or", so the right rows come out only if the value is
// compared as plain data.
TEST_F(ReportSourceTest, ConstructionRowsAreChosenByTheirFieldsInCode)
{
    // GUIDs that would break a filter text: quotes, brackets and filter words.
    Otevri("kancelare", false);
    owner = std::make_unique<test::Owner>();
    tabulky = std::make_unique<tKonstrukceTables>(*owner);
    const QString zly = u"{A') or (PU<>'x}"_s;
    Usek(0).SetGUID(zly);
    Usek(1).SetGUID(u"{B'' or ''=''}"_s);
    MemTable& t = tabulky->tbKonstrukce;
    const int pu = t.fieldIndex(u"PU");
    const int nazev = t.fieldIndex(u"Nazev");
    const int tabId = t.fieldIndex(u"TabID");
    ASSERT_GE(pu, 0);
    ASSERT_GE(nazev, 0);
    ASSERT_GE(tabId, 0);
    // The row is made as wide as the table and filled by field index; fields that are not named
    // stay invalid variants.
    auto add = [&](const QString& guid, const QString& name, const QString& tab) {
        QList<QVariant> row(t.fieldCount());
        row[pu] = guid;
        row[nazev] = name;
        row[tabId] = tab;
        t.appendRaw(row);
    };
    add(zly, u"stěna 1"_s, u"02.1.1"_s);
    add(u"{B'' or ''=''}"_s, u"strop"_s, u"02.2.1"_s);
    add(cVzor, u"vzor"_s, u"02.1.1"_s);
    // The same GUID in lower case still belongs to the first compartment, so the comparison
    // ignores case.
    add(zly.toLower(), u"stěna 2"_s, u"02.1.1"_s);
    // Otevri built its source before the tables existed, so a new one is needed to pass them on.
    Zdroj();

    auto root = Otevrena(QString(), nullptr);
    auto useky = Otevrena(Sekce(u"U"_s, tsRepeat, toUsek), root.get());
    auto radky = Otevrena(Sekce(u"K"_s, tsTable, toKonstrukce), useky.get());
    EXPECT_EQ(Zaznamy(*radky, u"Nazev"_s), (QStringList{u"stěna 1"_s, u"stěna 2"_s}));
    // Rows of one table code leave one line, with the name of the later row.
    const QStringList tables = Hodnota(*radky, u"TabItems"_s).split(u"\r\n"_s);
    EXPECT_EQ(tables.size(), 1);
    useky->Next();
    EXPECT_EQ(Zaznamy(*Otevrena(Sekce(u"K"_s, tsTable, toKonstrukce), useky.get()), u"Nazev"_s),
              QStringList{u"strop"_s});
    // At the top: every row except the patterns. Typed answers are given even without a field.
    auto vse = Otevrena(Sekce(u"K"_s, tsTable, toKonstrukce, u"PodmR=Nazev <> 'strop'"_s), root.get());
    // A failed condition does not remove the record: strop is still visited and gets a minus,
    // while the other two get a plus. Sorting keeps the check independent of row order.
    QStringList printed;
    for (vse->First(); !vse->eof(); vse->Next())
        printed.append(Hodnota(*vse, u"Nazev"_s) + (vse->print() ? u"+"_s : u"-"_s));
    printed.sort();
    EXPECT_EQ(printed, (QStringList{u"strop-"_s, u"stěna 1+"_s, u"stěna 2+"_s}));
    vse->First();
    // The table has no such field, but TypeV=1 asks for a number, so the answer is a real zero
    // shown as 0,00 and not tvNone.
    const tVarRecord chybi = vse->GetVariable(u"Neni"_s, u"TypeV=1"_s);
    EXPECT_EQ(chybi.TypVal, tvFloat);
    EXPECT_EQ(chybi.asFloat, 0.0);
    EXPECT_EQ(chybi.asString, u"0,00"_s);
    // All four added rows are still visible, pattern included, so choosing rows for the sections
    // did not filter the shared table.
    EXPECT_EQ(t.recordCount(), 4) << "the window's table keeps its view";
}

// Openings are stored as text in a room, and the section turns every item into a record. The
// document must be the same after reading them and after listing the offered names.
TEST_F(ReportSourceTest, OpeningsOfTheRoomsAndTheOfferedNames)
{
    Otevri("kancelare");
    tPol& archiv = *Usek(1).MojeMistnosti().at(0).object;
    // Each item is one opening with its parts split by backslashes. In okno\1,5\1,2\2\1,25\0 the
    // first part is returned as Nazev, the second as Plocha 1,5 and the fourth as Pocet 2.
    archiv.WriteStr(u"Otvory"_s, ToCommaText({u"okno\\1,5\\1,2\\2\\1,25\\0"_s, u"dveře\\1,8\\2\\1\\0,9\\0"_s}), true);
    const QByteArray before = doc->Data().SaveToBytes();

    auto root = Otevrena(QString(), nullptr);
    auto useky = Otevrena(Sekce(u"U"_s, tsRepeat, toUsek), root.get());
    useky->Next();
    auto otvory = Otevrena(Sekce(u"O"_s, tsRepeat, toOtvory), useky.get());
    QStringList rows;
    // No call to First is needed, because Otevrena leaves the section on its first record. Name
    // answers with the room and Nazev with the opening itself.
    for (; !otvory->eof(); otvory->Next())
        rows.append(Hodnota(*otvory, u"Name"_s) + u": "_s + Hodnota(*otvory, u"Nazev"_s) + u' '
                    + Hodnota(*otvory, u"Plocha"_s, u"FormV=%0.1n"_s) + u" m² × "_s + Hodnota(*otvory, u"Pocet"_s));
    EXPECT_EQ(rows, (QStringList{u"408 archiv: okno 1,5 m² × 2"_s, u"408 archiv: dveře 1,8 m² × 1"_s}));
    // Names an opening does not know come from the enclosing compartment.
    EXPECT_EQ(Hodnota(*otvory, u"SPB"_s), u"V"_s);

    // The names the variable dialog offers: sorted, result keys without brackets, no GUID, then
    // the five system names.
    const QStringList names = useky->GetVariableList().split(u"\r\n"_s);
    EXPECT_TRUE(names.contains(u"PVyp"_s));
    EXPECT_TRUE(names.contains(u"Tn"_s));
    EXPECT_TRUE(names.contains(u"SPB"_s));
    EXPECT_FALSE(names.contains(u"GUID"_s));
    EXPECT_FALSE(names.contains(u"<pvyp>"_s));
    EXPECT_EQ(names.mid(names.size() - 5), (QStringList{u"-----"_s, u"Datum"_s, u"Cas"_s, u"Strana"_s, u"PocStran"_s}));
    EXPECT_EQ(otvory->GetVariableList().split(u"\r\n"_s).first(), u"Nazev"_s);
    EXPECT_EQ(doc->Data().SaveToBytes(), before);
}

// Covers the work with templates that needs no generated output: resolving file names, marking a
// changed template, and the definitions and hints that come back from the dialogs.
TEST_F(ReportSourceTest, TemplatesIncludedFilesAndDefinitions)
{
    Otevri("kancelare", false);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir templates(dir.path());
    // Empty files are enough, since the source only has to find them by name.
    for (const char16_t* name : {u"Hlavní.kxt", u"Vložený.kxt"}) {
        QFile f(templates.filePath(QString::fromUtf16(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    source->Options().templateDir = dir.path();
    source->Options().currentTemplate = u"Hlavní"_s;

    // An empty name means the current template. A bare name is completed only if the file exists
    // among the templates; otherwise it is returned as given. A name with a path stays untouched,
    // even when a template of that name exists.
    const struct
    {
        const char16_t* file;
        QString expected;
    } names[] = {
        {u"", templates.filePath(u"Hlavní.kxt"_s)},
        {u"Vložený.kxt", templates.filePath(u"Vložený.kxt"_s)},
        {u"Jiný.kxt", u"Jiný.kxt"_s},
        {u"/jinde/Vložený.kxt", u"/jinde/Vložený.kxt"_s},
    };
    for (const auto& n : names)
        EXPECT_EQ(source->TemplateName(QString::fromUtf16(n.file)), n.expected);
    source->Options().currentTemplate.clear();
    // With no current template only the extension remains, without the folder.
    EXPECT_EQ(source->TemplateName(), u".kxt"_s);

    // An included file whose stored path is gone is found by its name among the templates.
    EXPECT_EQ(source->GetIncludeFileName(u"Vložený.kxt\tFile=/neni/Vložený.kxt\r\n"_s), templates.filePath(u"Vložený.kxt"_s));
    // When the file is not found in either place, the message itself is returned in place of a
    // path, so callers cannot take every answer for an existing file.
    EXPECT_EQ(source->GetIncludeFileName(u"Chybí.kxt\tFile=/neni/Chybí.kxt\r\n"_s), u"Vložený soubor \"Chybí.kxt\" nenalezen!"_s);

    // Saving the current template (its name without case) marks it; another file does not.
    source->Options().currentTemplate = u"Hlavní"_s;
    source->SaveTemplate(u"/jinde/Jiný.kxt"_s);
    EXPECT_FALSE(source->ChTemplate);
    // Only the file name is compared, without case; the folder differs from the template folder
    // and still counts as the current template.
    source->SaveTemplate(u"/jinde/HLAVNÍ.kxt"_s);
    EXPECT_TRUE(source->ChTemplate);

    // Dialogs: cancelled changes nothing; a confirmed section replaces its entry of that name.
    QString define = u"A\tx=1\r\n"_s, hint = u"h"_s;
    // No section dialog is hooked up yet, which has the same result as a cancelled one: false, and
    // the definition stays as it was.
    EXPECT_FALSE(source->EditSection(define, hint, QString()));
    EXPECT_EQ(define, u"A\tx=1\r\n"_s);
    int runs = 0;
    // The counter makes every confirmed definition different. After two additions under the name
    // Useky the list holds one entry, and the hint with "Úseky 2" comes from the second run.
    source->Hooks().editSection = [&runs](QString& def, const QString&) {
        def = u"Useky\tTypeS=1\r\nTypeKX=3\r\nPopis=Úseky %1\r\nTextS=opakovaná\r\nTypeKXs=úseky\r\nPodminka=Pocet > 0\r\n"_s.arg(++runs);
        return true;
    };
    EXPECT_TRUE(source->AddSection(define, hint, QString()));
    EXPECT_TRUE(source->AddSection(define, hint, QString()));
    EXPECT_EQ(source->SList.Count(), 1);
    EXPECT_EQ(hint, u"Sekce: Useky\r\nPopis: Úseky 2\r\nTyp: opakovaná (úseky)\r\nPodmínka: Pocet > 0"_s);
    source->Hooks().editVariable = [](QString& def, const QString&) {
        def = u"Plocha\tTextV=Hodnota\r\n"_s;
        return true;
    };
    EXPECT_TRUE(source->AddVariable(define, hint, QString()));
    // The hint has no lines for the description and format, because this definition lacks those
    // keys; the next check supplies both and gets four lines.
    EXPECT_EQ(hint, u"Jméno: Plocha\r\nTyp: Hodnota"_s);
    EXPECT_EQ(CalcReportSource::VariableHint(tDefine(u"P\tTextV=Hodnota\r\nPopis=plocha\r\nFormV=%0.1n\r\n"_s)),
              u"Jméno: P\r\nTyp: Hodnota\r\nPopis: plocha\r\nFormát: %0.1n"_s);

    // Inserting a room or compartment-input section gives an empty document, others nothing.
    RichDocument editor;
    EXPECT_FALSE(source->GetInsertStream(Sekce(u"M"_s, tsRepeat, toMistnost), editor).isEmpty());
    EXPECT_FALSE(source->GetInsertStream(Sekce(u"U"_s, tsRepeat, toUsek | (tyoVstup << 8)), editor).isEmpty());
    EXPECT_TRUE(source->GetInsertStream(Sekce(u"U"_s, tsRepeat, toUsek), editor).isEmpty());
}

// One template nests every section kind used here inside compartments and buildings, and runs over
// six differing documents. It checks that generating completes without messages, names every
// compartment, leaves the document's bytes alone and releases its sections.
TEST_F(ReportSourceTest, EveryExampleGeneratesOverEverySectionKindWithoutWritingTheDocument)
{
    RichDocument tmpl;
    test::readBody(tmpl, uR"(p 0: {sec B TypeS=1 TypeKX=1}Objekt {var Name}
p 0: {sec U TypeS=1 TypeKX=3}Úsek {var RecNoFull} {var Name} {var NORMATXT} {var SPB}
p 0: {sec M TypeS=1 TypeKX=2}Místnost {var Name} {var PlochaM TypeV=1}{end M}
p 0: {sec C TypeS=1 TypeKX=4}Cesta {var Jmeno} {var DelkaCesty TypeV=1 TypeSum=1}{end C}
p 0: {sec O TypeS=1 TypeKX=5}Odstup {var Jmeno}{end O}
p 0: {sec V TypeS=1 TypeKX=6}Větrání {var Name}{end V}
p 0: {sec P TypeS=1 TypeKX=9}PHP {var Name} {var Pocet}{end P}
p 0: {sec X TypeS=1 TypeKX=7}Obsah {var Name}{end X}
p 0: {sec Y TypeS=1 TypeKX=8}Otvor {var Name}{end Y}
p 0: {end U}
p 0: {end B}
)"_s);
    for (const char* folder : {"kancelare", "bytovy-dum", "skola", "dilna", "sklad", "garaze"}) {
        SCOPED_TRACE(folder);
        Otevri(folder);
        const QByteArray before = doc->Data().SaveToBytes();
        RichDocument out;
        auto root = source->OpenRoot();
        // Each pass has a new source from Otevri, so the generator must be pointed to it again
        // before it runs.
        generator.SetDataSource(source.get());
        generator.DoGenerate(out, tmpl, root.get(), 0);
        // The root is a section too; it has to be released before the count of open sections can
        // be zero.
        root.reset();
        const QString text = out.document()->toPlainText();
        for (const tPolItem& item : doc->Useky().Items())
            EXPECT_TRUE(text.contains(u"Úsek "_s) && text.contains(item.object->Name)) << item.object->Name.toStdString();
        EXPECT_FALSE(text.contains(u'‹')) << text.toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(doc->Data().SaveToBytes(), before);
        EXPECT_EQ(source->OpenSections(), 0);
    }
}

// Runs a whole protocol and compares finished sentences, so lookup, numbering, formats, conditions
// and table rows are checked together.
TEST_F(ReportSourceTest, ProtocolOfAnExampleThroughTheGenerator)
{
    Otevri("kancelare");
    const QByteArray before = doc->Data().SaveToBytes();
    RichDocument tmpl;
    // The rooms carry a condition on each record, PlochaM >= 24, which room 404 meets with 24,5.
    // Vyssi is a static section with a condition on the whole, so its sentence appears only for
    // the compartment with SPB V. The Cesty table repeats its row for each route row, sum rows
    // included.
    test::readBody(tmpl, uR"(p 0: Protokol {var Soubor}: {var SEZNAMUSEKU_RADEK}.
p 0: {sec Budovy TypeS=1 TypeKX=1}
p 1: Objekt {var Name}
p 0: {sec Useky TypeS=1 TypeKX=3}
p 2: Úsek {var RecNoFull} {var Name} ({var NORMATXT}): pv = {var pvyp TypeV=1 FormV="%0.2n"} kg/m², SPB {var SPB}
p 0: {sec Vyssi TypeS=0 Podminka="SPB = 'V'"}Úsek {var Name} je ve V. SPB.{end Vyssi}
p 0: {sec Mistnosti TypeS=1 TypeKX=2 PodmR="PlochaM >= 24"}
p 0: Místnost {var RecNoFull} {var Name} v úseku {var ..Name}, S = {var PlochaM TypeV=1 FormV="%0.1n"} m²
p 0: {end Mistnosti}
p 0: {sec Cesty TypeS=2 TypeKX=4}
table rows=1 cols=2
  cell 0,0
    p 0: {var Jmeno}
  cell 0,1
    p 0: {var DelkaCesty TypeV=1 TypeSum=1 FormV="%0.1n"}
p 0: {end Cesty}
p 0: {end Useky}
p 0: {end Budovy}
)"_s);
    RichDocument out;
    auto root = source->OpenRoot();
    generator.SetDataSource(source.get());
    generator.DoGenerate(out, tmpl, root.get(), 0);
    root.reset();
    EXPECT_EQ(source->OpenSections(), 0);
    const QString text = out.document()->toPlainText();

    // The text is searched for fragments rather than compared whole, so layout may change freely.
    // The entry 39,0 is the sum row of the first route, 18,0 + 21,0.
    for (const QString& expected : {
             u"Protokol kancelare: N4.01 – kanceláře a N4.02 – archiv."_s,
             u"Objekt Administrativní budova Lipová"_s,
             u"Úsek 1.1 N4.01 – kanceláře (ČSN 73 0802): pv = 17,56 kg/m², SPB II"_s,
             u"Místnost 1.1.4 404 zasedací místnost v úseku N4.01 – kanceláře, S = 24,5 m²"_s,
             u"chodba k S1"_s,
             u"39,0"_s,
             u"Úsek 1.2 N4.02 – archiv (ČSN 73 0802): pv = 117,55 kg/m², SPB V"_s,
             u"Úsek N4.02 – archiv je ve V. SPB."_s,
         })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"401 kancelář"_s)) << "a record whose condition fails is left out";
    EXPECT_FALSE(text.contains(u"kanceláře je ve V. SPB"_s)) << "a section whose condition fails is left out";
    EXPECT_FALSE(text.contains(u'‹')) << text.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(doc->Data().SaveToBytes(), before) << "generating wrote into the document";
    // The compartments were visited in document order, so the pointer stays on the last one even
    // though every section has been released.
    EXPECT_EQ(source->workUsek, &Usek(1)) << "the work objects keep their last values";
}

// Stored texts come from the database by their whole name, quotes and all.
class ReportSourceDbTest : public test::TextStoreFixture
{
};

TEST_F(ReportSourceDbTest, StoredTextsAreLookedUpByTheirName)
{
    auto doc = tDokument::Open(test::ExampleDocument(u"kancelare"_s));
    // The quotes and the word "or" are part of the name. If the name were pasted into a filter
    // text they would change its meaning and might select another row.
    const QString name = u"{Úvod' or ''='}"_s;
    const QByteArray text = test::Fragment(u"Uložený text"_s);
    store->Store(name, name, text);
    // A second stored text makes a wrong match visible, because it would return different content.
    store->Store(u"{Úvod}"_s, u"{Úvod}"_s, test::Fragment(u"Jiný"_s));
    tReportHooks hooks;
    // This uses the real database hook over the fixture's data module, in place of the recording
    // one used by the tests above.
    hooks.dbText = DbTextHook(*dm);
    CalcReportSource source(tReportData::Of(*doc, QString()), {}, std::move(hooks));
    auto root = source.OpenRoot();
    root->Open();
    const tVarRecord r = root->GetVariable(name, QString());
    EXPECT_EQ(r.TypVal, tvStream);
    // The stream travels inside the variable's string; decoding it must give back exactly the
    // bytes that were stored.
    EXPECT_EQ(StringToStream(r.asString), text);
    // No text has this name. It must raise instead of returning one of the two stored texts, which
    // a filter that read the quotes as its own syntax could do.
    EXPECT_THROW(root->GetVariable(u"{Úvod' or 'x'='x}"_s, QString()), Exception);
}

} // namespace
} // namespace kx
