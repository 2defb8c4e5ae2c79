// The template editor's page setup with the header's and footer's distances, its print with the
// progress in the status line, the hidden language choice and the application's hint pause.
#include "EditorWindowFixture.h"
#include "report/PdfText.h"
#include "support/ui/ModalDriver.h"

#include "core/richtext/RichDocument.h"
#include "core/ui/Translator.h"
#include "report/PageEngine.h"
#include "report/ui/Editor.h"
#include "report/ui/RichPreview.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QProgressBar>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

class EditorSetupTest : public EditorWindowTest
{
protected:
    // Runs the page setup from the ribbon, hands the dialog to `act` and returns what it showed.
    QMap<QString, double> PageSetup(const std::function<void(QDialog*)>& act)
    {
        QMap<QString, double> shown;
        ModalDriver driver([&](QDialog* d) {
            for (auto* s : d->findChildren<QDoubleSpinBox*>())
                shown.insert(s->objectName(), s->value());
            act(d);
        });
        Trigger(u"acVzhledStranky"_s);
        EXPECT_TRUE(driver.Seen());
        return shown;
    }
    QTemporaryDir dir;
};

// The first page is the page editor's own, with the header and footer 10 mm from the edge; a new
// document takes 1,5 cm; what the dialog sets is saved with the template and moves the header.
TEST_F(EditorSetupTest, HeaderAndFooterDistancesOfTheFirstAndOfANewDocument)
{
    const auto first = PageSetup([](QDialog* d) { d->reject(); });
    EXPECT_EQ(first.value(u"seLevy"_s), 35);
    EXPECT_EQ(first.value(u"sePravy"_s), 15);
    EXPECT_EQ(first.value(u"seHorni"_s), 25);
    EXPECT_EQ(first.value(u"seDolni"_s), 25);
    EXPECT_EQ(first.value(u"seZahlavi"_s), 10);
    EXPECT_EQ(first.value(u"seZapati"_s), 10);

    Trigger(u"acNovy"_s);
    const auto fresh = PageSetup([](QDialog* d) {
        d->findChild<QDoubleSpinBox*>(u"seZahlavi"_s)->setValue(30);
        d->accept();
    });
    EXPECT_EQ(fresh.value(u"seLevy"_s), 15);
    EXPECT_EQ(fresh.value(u"seDolni"_s), 20);
    EXPECT_EQ(fresh.value(u"seZahlavi"_s), 15);
    EXPECT_EQ(fresh.value(u"seZapati"_s), 15);
    RichDocument* doc = editor->ActiveDocument();
    EXPECT_EQ(doc->pageSetup().headerDistance, 30);
    EXPECT_EQ(doc->pageSetup().footerDistance, 15);
    EXPECT_TRUE(doc->document()->isModified());

    // The body starts below a header placed 30 mm down, taller than the top margin now.
    QTextCursor h(doc->header());
    doc->insertText(h, u"Požárně bezpečnostní řešení"_s, 0);
    QPdfWriter pdf(dir.filePath(u"a.pdf"_s));
    pdf.setPageLayout(PaperLayout(doc->pageSetup()));
    const double mm = pdf.logicalDpiY() / 25.4;
    EXPECT_GT(PageEngine(*doc, pdf).bodyRect().top(), 31 * mm);

    const QByteArray saved = doc->save();
    RichDocument back;
    back.load(saved);
    EXPECT_EQ(back.pageSetup(), doc->pageSetup());
    // The distances of the page engine keep the format older programs read.
    EXPECT_EQ(RichDocument().save().mid(6, 2), QByteArray("\0\2", 2));
    EXPECT_EQ(saved.mid(6, 2), QByteArray("\0\4", 2));

    // They travel with the page configuration of the settings too.
    editor->SavePageConfig(u"Uvod"_s);
    RichDocument target;
    editor->LoadPageConfig(u"Uvod"_s, &target, true);
    EXPECT_EQ(target.pageSetup().headerDistance, 30);
}

// "Tisk...": the status line follows the print from its preparation to the last page sent.
TEST_F(EditorSetupTest, PrintShowsItsProgressInTheStatusLine)
{
    for (int i = 0; i < 80; ++i)
        Type(u"Řádek požární zprávy\n"_s);
    QStringList hints;
    QObject::connect(editor->StatusBar(), &QStatusBar::messageChanged, editor.get(), [&hints](const QString& t) {
        if (!t.isEmpty())
            hints << t;
    });
    auto* bar = editor->findChild<QProgressBar*>(u"ProgressBar"_s);
    ASSERT_TRUE(bar);
    QList<int> progress;
    QObject::connect(bar, &QProgressBar::valueChanged, editor.get(), [&progress, bar](int v) {
        if (bar->isVisible())
            progress << v;
    });
    const QString pdf = dir.filePath(u"tisk.pdf"_s);
    ModalDriver driver([&](QDialog* d) {
        auto* printers = d->findChild<QComboBox*>(u"printers"_s);
        auto* target = d->findChild<QLineEdit*>(u"filename"_s);
        ASSERT_TRUE(qobject_cast<QPrintDialog*>(d) && printers && target);
        printers->setCurrentIndex(printers->count() - 1);
        target->setText(pdf);
        d->accept();
    });
    Trigger(u"acTisk"_s);
    ASSERT_TRUE(driver.Seen());
    const int pages = PdfPageCount(pdf);
    ASSERT_GE(pages, 2);
    const QStringList expected = PrintHints(pages);
    EXPECT_EQ(hints, expected);
    // The bar goes up with the pages sent and leaves at the end.
    ASSERT_EQ(progress.size(), pages);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.constLast(), 100);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(PdfPageTexts(pdf).constFirst().contains(u"Řádek požární zprávy"_s));
}

// "Zobrazení před tiskem...": the pages of the document as printed, under its name.
TEST_F(EditorSetupTest, PrintPreviewShowsThePagesOfTheDocument)
{
    Type(u"První strana"_s);
    Trigger(u"acZalomeniStranky"_s);
    Type(u"Druhá strana"_s);
    int pages = 0;
    QString title;
    ModalDriver driver([&](QDialog* d) {
        auto* preview = qobject_cast<TRichPreviewForm*>(d);
        ASSERT_TRUE(preview);
        pages = preview->PageCount();
        title = preview->Title();
        d->reject();
    });
    Trigger(u"acNahledTisku"_s);
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(title, u"Nový soubor.rvf"_s);
}

// The language choice is hidden; it gives the Czech texts or the program's translation, whose
// texts are applied again.
TEST_F(EditorSetupTest, TheHiddenLanguageChoiceAppliesTheTextsAgain)
{
    QAction* jazyk = editor->Action(u"acJazyk"_s);
    ASSERT_TRUE(jazyk);
    EXPECT_FALSE(jazyk->isVisible());
    for (QToolBar* bar : editor->findChildren<QToolBar*>())
        if (QWidget* w = bar->widgetForAction(jazyk)) {
            EXPECT_FALSE(w->isVisible());
        }

    TMainTranslator translator;
    translator.Edit = false;
    translator.AssignLanguage({u"[LANGOPTIONS]"_s, u"language=English"_s, u"[T_Editor]"_s,
                               u"Actn.acNovy=caption=New,\"hint=Makes a new document\""_s});
    QAction* novy = editor->Action(u"acNovy"_s);
    const auto choose = [this](const QString& language) {
        QStringList offered;
        ModalDriver driver([&](QDialog* d) {
            auto* input = qobject_cast<QInputDialog*>(d);
            ASSERT_TRUE(input);
            offered = input->comboBoxItems();
            input->setTextValue(language);
            d->accept();
        });
        Trigger(u"acJazyk"_s);
        EXPECT_TRUE(driver.Seen());
        return offered;
    };
    EXPECT_EQ(choose(u"English"_s), (QStringList{u"Čeština"_s, u"English"_s}));
    EXPECT_EQ(novy->text(), u"New"_s);
    EXPECT_EQ(novy->statusTip(), u"Makes a new document"_s);
    choose(u"Čeština"_s);
    EXPECT_EQ(novy->text(), u"Nový"_s);
    EXPECT_EQ(novy->statusTip(), u"Založí nový dokument"_s);
}

// Minimised, the window keeps the width it had: stored so and given back on restoring.
TEST_F(EditorSetupTest, MinimisingKeepsTheWindowsWidth)
{
    const int width = editor->width();
    editor->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    editor->resize(width / 3, editor->height());
    editor->StoreState();
    T_Editor stored;
    EXPECT_EQ(stored.width(), width);
    editor->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_EQ(editor->width(), width);
}

// A style that waits longer before its hints.
class SlowHints final : public QProxyStyle
{
public:
    SlowHints() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        return hint == SH_ToolTip_WakeUpDelay ? 1500 : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

TEST_F(EditorSetupTest, TheEditorSetsTheApplicationsHintPause)
{
    const QString before = QApplication::style()->name();
    QApplication::setStyle(new SlowHints);
    ASSERT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1500);
    {
        T_Editor another;
        EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 700);
    }
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 700);
    QApplication::setStyle(QStyleFactory::create(before.isEmpty() ? u"Fusion"_s : before));
}

} // namespace
} // namespace kx::test
