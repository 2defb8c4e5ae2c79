// Pictures of the generated documents of a calculation window: the overview of all calculations
// and the calculation of the current compartment, the complete report, at its start, further down
// at the tables of the buildings, and as pages at 100 %, at the page width, as whole pages and
// edited on its page.
#include "core/app/Exceptions.h"
#include "report/ui/PageView.h"
#include "report/ui/PreviewForm.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/VystupyStranky.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

bool SaveReportScreens(kx::T_MainVyp& doc, const std::function<bool(const QString&)>& save)
{
    bool ok = true;
    try {
        // The calculation of the current compartment alone.
        doc.ShowVypocet();
        QApplication::processEvents();
        ok &= save(u"dokument-vysledky-vypocet-useku"_s);
        doc.SHowAllVypocty();
        QApplication::processEvents();
        ok &= save(u"dokument-vysledky-vsechny"_s);
        doc.GenerujReportProObjekt(QString(), true);
        QApplication::processEvents();
        ok &= save(u"dokument-zprava-kompletni"_s);
        if (QScrollBar* bar = doc.Zprava()->View()->verticalScrollBar()) {
            bar->setValue(bar->maximum() / 2);
            QApplication::processEvents();
            ok &= save(u"dokument-zprava-kompletni-tabulky"_s);
        }
        // The report as pages, at each zoom.
        kx::T_PreviewForm* zprava = doc.Zprava();
        const std::pair<void (kx::T_PreviewForm::*)(), const char16_t*> zooms[] = {
            {&kx::T_PreviewForm::ZoomPercent, u"dokument-zprava-stranky-100"},
            {&kx::T_PreviewForm::ZoomPageWidth, u"dokument-zprava-stranky-sirka"},
            {&kx::T_PreviewForm::ZoomFullPage, u"dokument-zprava-stranky-cela"}};
        for (const auto& [zoom, name] : zooms) {
            (zprava->*zoom)();
            QApplication::processEvents();
            ok &= save(QString::fromUtf16(name));
        }
        // Edited on its page: the caret where the click put it.
        zprava->ZoomPercent();
        kx::TPageView* pages = zprava->PageView();
        const QPoint at = pages->PointOfPosition(zprava->Editor().document()->find(u"Řešení vychází"_s).selectionStart());
        pages->ensureVisible(at.x(), at.y(), 50, 200);
        QTest::mouseClick(pages->Pages(), Qt::LeftButton, {}, at);
        QTest::keyClicks(pages->Pages(), u"Doplneno "_s);
        QApplication::processEvents();
        ok &= save(u"dokument-zprava-stranky-upravy"_s);
        zprava->SetLayout(kx::T_PreviewForm::lyNormal);
    } catch (const kx::Exception& e) {
        std::fprintf(stderr, "report: %s\n", qPrintable(e.message()));
        return false;
    }
    return ok;
}
