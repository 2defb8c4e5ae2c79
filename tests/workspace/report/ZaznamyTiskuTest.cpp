// Which buildings and table rows the report sections run over.
#include "support/Examples.h"

#include "core/datafile/DataFile.h"
#include "model/base/Objekty.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "workspace/KonstrukceTables.h"
#include "workspace/report/ZaznamyTisku.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Names come out in list order, so the comparison checks which buildings are selected and also
// their sequence.
QStringList Jmena(const QList<tPol*>& budovy)
{
    QStringList out;
    for (tPol* b : budovy)
        out.append(b->Name);
    return out;
}

// TypVypoctu 0 yields the first building alone, even when it is marked SousedniObjekt. With 1 each
// unmarked building is yielded, so marking A of A, B, C leaves B, C, and marking all three leaves
// an empty list.
TEST(ZaznamyTisku, BuildingsArePrintedOnceAndNeighboursNot)
{
    (void)StandardsTables::instance();
    const struct
    {
        int typVypoctu;
        QStringList sousedni;
        QStringList vysledek;
    } cases[]{
        {0, {}, {u"A"_s}},
        {0, {u"A"_s}, {u"A"_s}}, // one object: the first building whatever it is marked
        {1, {}, {u"A"_s, u"B"_s, u"C"_s}},
        {1, {u"A"_s}, {u"B"_s, u"C"_s}},
        {1, {u"A"_s, u"C"_s}, {u"B"_s}},
        {1, {u"A"_s, u"B"_s, u"C"_s}, {}},
    };
    for (const auto& c : cases) {
        // Each case reads the example afresh, so no flag or key from the case before can leak in.
        auto data = tDataFile::CreateFromFile(test::ExampleDocument(u"kancelare"_s));
        // Both keys are written before the data is moved into the document; after the move only
        // doc may be used.
        data->WriteString(u"\\Objekt\\"_s, u"Budovy"_s, wsCommaSep, u"A,B,C"_s);
        data->WriteInteger(u"\\Objekt\\"_s, u"TypVypoctu"_s, c.typVypoctu);
        tDokument doc(std::move(data));
        // The flag is written for every building, false as well as true, so a value stored in the
        // example cannot decide the outcome.
        for (tPol* b : doc.Budovy())
            b->WriteBool(u"SousedniObjekt"_s, c.sousedni.contains(b->Name));
        EXPECT_EQ(Jmena(BudovyKTisku(doc)), c.vysledek) << c.typVypoctu << " " << c.sousedni.join(u',').toStdString();
    }
}

// A row is compared by PU for useku and by Objekt for objektu, ignoring case at least for PU, as
// the upper-cased zly shows. Rows whose PU is cVzor are refused under each kind of selection, even
// when the selection asks for cVzor itself.
TEST(ZaznamyTisku, TableRowsAreSelectedByTheirFields)
{
    // GUIDs that would break out of a filter text select only their own rows.
    const QString zly = u"{1') or (PU<>'x}"_s;
    const QString jiny = u"{2\" and Objekt like '%'}"_s;
    const struct
    {
        tVyberRadku vyber;
        QString PU, Objekt;
        bool vybran;
    } cases[]{
        {{tVyberRadku::useku, zly}, zly, {}, true},
        {{tVyberRadku::useku, zly}, jiny, {}, false},
        {{tVyberRadku::useku, zly}, u"{1}"_s, {}, false},
        {{tVyberRadku::useku, zly}, zly.toUpper(), {}, true},
        {{tVyberRadku::useku, cVzor}, cVzor, {}, false},
        {{tVyberRadku::objektu, jiny}, zly, jiny, true},
        {{tVyberRadku::objektu, jiny}, zly, zly, false},
        {{tVyberRadku::objektu, jiny}, cVzor, jiny, false},
        {{tVyberRadku::vsechny, {}}, zly, {}, true},
        {{tVyberRadku::vsechny, {}}, cVzor, {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.vyber.Vybran(c.PU, c.Objekt), c.vybran)
            << int(c.vyber.kde) << " " << c.PU.toStdString() << " " << c.Objekt.toStdString();
}

} // namespace
} // namespace kx
