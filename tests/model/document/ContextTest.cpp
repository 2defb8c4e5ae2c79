#include "core/ProtocolFixture.h"
#include "support/Examples.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "model/base/ModelContext.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The saved text of an example with its document version taken out, as an older document.
std::unique_ptr<tDataFile> WithoutVersion(const QString& folder)
{
    auto data = tDataFile::CreateFromFile(test::ExampleDocument(folder));
    data->DeleteValue(u"\\Desktop\\"_s, u"Verze"_s, true);
    return data;
}

QStringList Texts(const tDokument& doc)
{
    QStringList texts;
    for (const tDokument::tVysledek& v : doc.Vysledky())
        texts.append(v.text);
    return texts;
}

// The protocol of the document's first compartment as plain text.
QString Protocol(const tDokument& doc)
{
    test::ProtocolWindowStub window;
    tTisk prn{window};
    prn.BeginDoc();
    doc.Useky().rPol(0)->Print(prn);
    prn.EndDoc();
    return test::plainText(window.doc.document());
}

// Two documents open at once, each calculated on its own thread with its own print mode and
// conversion flag: neither sees the other's, and a third document calculated alone agrees.
TEST(DocumentContextTest, TwoDocumentsCalculateWithTheirOwnFlags)
{
    (void)StandardsTables::instance();
    auto dataA = WithoutVersion(u"kancelare"_s);
    ModelContext(*dataA).PrevodVerze = true;
    tDokument a(std::move(dataA));
    tDokument b(WithoutVersion(u"kancelare"_s));
    a.Context().TiskJmenPromennych = true;
    ASSERT_GT(a.Useky().Count(), 0);

    std::thread ta([&] { a.Prepocitej(); });
    std::thread tb([&] { b.Prepocitej(); });
    ta.join();
    tb.join();

    EXPECT_EQ(a.Useky().rPol(0)->GetVerze(), 0);
    EXPECT_EQ(b.Useky().rPol(0)->GetVerze(), 5);
    EXPECT_TRUE(Protocol(a).contains(u'‹'));
    EXPECT_FALSE(Protocol(b).contains(u'‹'));

    tDokument alone(WithoutVersion(u"kancelare"_s));
    alone.Prepocitej();
    EXPECT_EQ(Texts(alone), Texts(b));
    EXPECT_EQ(Protocol(alone), Protocol(b));
}

} // namespace
} // namespace kx
