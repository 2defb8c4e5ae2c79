// The variable dialog over the calculation's own data source: inside a table of rooms it offers the
// rooms' variables of an example document, and the source composes the confirmed variable's hint.
#include "support/Examples.h"
#include "support/ui/ModalDriver.h"

#include "core/text/Encodings.h"
#include "model/document/Dokument.h"
#include "report/ui/VariableDialog.h"
#include "standards/StandardsTables.h"
#include "workspace/report/ReportSource.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Runs the whole path of AddVariable: the source calls the hook, the hook opens the dialog, the
// driver fills it in, and define and hint come back filled.
TEST(TemplateDialogsSourceTest, VariableInATableOfRoomsOffersTheRoomsVariables)
{
    (void)StandardsTables::instance();
    const QString file = test::ExampleDocument(u"kancelare"_s);
    auto doc = tDokument::Open(file);
    ASSERT_TRUE(doc);
    CalcReportSource source(tReportData::Of(*doc, file), tReportOptions{});
    // Connects the source to the real dialog without a parent window. The lambda holds source by
    // reference, so it must not outlive it.
    source.Hooks().editVariable = [&source](QString& define, const QString& owner) {
        return EditVariable(define, &source, owner, nullptr);
    };
    // Three definitions, each escaped on its own and joined by plain line breaks, which keeps the
    // breaks between them apart from those inside.
    const QString chain = StringToEscStr(u"M\tTypeS=2\r\nTypeKX=2\r\n"_s, false) + u"\r\n"_s
        + StringToEscStr(u"U\tTypeS=1\r\nTypeKX=3\r\n"_s, false) + u"\r\n"_s
        + StringToEscStr(u"B\tTypeS=1\r\nTypeKX=1\r\n"_s, false);

    // Filled inside the handler, since the dialog's widgets are only reliably there while it is
    // open.
    QStringList offered;
    bool tab = false, merge = false;
    test::ModalDriver driver([&](QDialog* d) {
        auto* dlg = static_cast<T_VariableEditor*>(d);
        for (int i = 0; i < dlg->edNameEx->count(); ++i)
            offered.append(dlg->edNameEx->itemText(i));
        tab = dlg->isTab();
        merge = dlg->edMergeC->isEnabled();
        dlg->edNameEx->setCurrentText(u"PlochaM"_s);
        // The second entry of the type list is the one the hint reports as "číslo".
        dlg->edType->setCurrentIndex(1);
        dlg->btOK->click();
    });
    QString define, hint;
    ASSERT_TRUE(source.AddVariable(define, hint, chain));
    EXPECT_TRUE(driver.Seen());
    EXPECT_TRUE(offered.contains(u"PlochaM"_s)) << offered.join(u' ').toStdString();
    EXPECT_TRUE(offered.contains(u"Name"_s));
    EXPECT_TRUE(tab);
    EXPECT_TRUE(merge);
    EXPECT_EQ(tDefine(define).Name(), u"PlochaM"_s);
    EXPECT_EQ(hint, u"Jméno: PlochaM\r\nTyp: číslo"_s);
    // Whatever sections were opened for the chain must be closed again when the call returns.
    EXPECT_EQ(source.OpenSections(), 0);
}

} // namespace
} // namespace kx
