// Each ČSN 73 0802 route segment is calculated once per recalculation of its compartment: the route
// calculates its segments, the segment list does not. That the saved bytes stay the same is the
// golden copies' test (GoldenTest.cpp).
#include "support/Examples.h"

#include "model/base/ModelContext.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/csn0802/Cesta02.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The segments of the ČSN 73 0802 routes of every compartment that the route calculates.
int Segments02(const tDokument& doc)
{
    int n = 0;
    for (const tPolItem& item : doc.Useky().Items())
        if (auto* usek = dynamic_cast<tUsek*>(item.object))
            for (int v = 0; tVarCesty* var = usek->VarCesty(v); ++v)
                for (tCesta* c : var->Cesty())
                    if (auto* c02 = dynamic_cast<tCesta02*>(c); c02 && !c02->CastChranena())
                        n += c02->PocetUseku();
    return n;
}

TEST(RecalcOutputTest, EachSegmentIsCalculatedOncePerRecalculation)
{
    (void)StandardsTables::instance();
    const QStringList examples = QDir(test::ExamplesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_GE(examples.size(), 7);
    int segments = 0;
    for (const QString& example : examples) {
        SCOPED_TRACE(example.toStdString());
        auto doc = tDokument::Open(test::ExampleDocument(example));
        tModelContext& context = ModelContext(doc->Data());
        // Twice: the second recalculation starts from the first one's results, as in the window.
        for (int pass = 0; pass < 2; ++pass) {
            context.VypoctyUsekuCesty02 = 0;
            doc->Prepocitej();
            EXPECT_EQ(context.VypoctyUsekuCesty02, Segments02(*doc)) << "pass " << pass;
        }
        segments += Segments02(*doc);
    }
    EXPECT_GT(segments, 0) << "the examples hold ČSN 73 0802 route segments";
}

} // namespace
} // namespace kx
