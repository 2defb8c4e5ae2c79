/*
 * Sends a report to a printer, with or without the print dialog. PrintReport prepares a printer,
 * shows the dialog and passes the user's choices on to PrintOnPrinter, which can also be called
 * directly after PreparePrinter. There the pages are laid out for the given printer, the range and
 * copies become a list of page numbers, and the list is painted in order.
 */
#include "report/ui/PrintReport.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

int PrintOnPrinter(QPrinter& printer, const RichDocument& document, const PageOptions& options, int currentPage,
                   const PrintHint& hint, const PrintProgress& progress)
{
    const auto say = [&hint](const QString& text) {
        if (hint)
            hint(text);
    };
    printer.setFullPage(true);
    say(u"Připravuji tisk..."_s);
    PageEngine engine(document, printer, options);
    const int count = engine.pageCount();
    for (int p = 1; p <= count; ++p)
        say(u"Připravuji str. %1"_s.arg(p));
    say(u"Připraveno pro tisk."_s);
    int first = 1, last = count;
    switch (printer.printRange()) {
    case QPrinter::AllPages: break;
    case QPrinter::PageRange:
        // A page number of 0 means that it was not set. With 10 pages, a range of 0 to 20 becomes
        // 1 to 10.
        first = std::max(printer.fromPage(), 1);
        last = std::min(printer.toPage() > 0 ? printer.toPage() : count, count);
        break;
    case QPrinter::CurrentPage: first = last = currentPage; break;
    case QPrinter::Selection: return 0;
    }
    // Catches a current page that was not given: 0 makes first 0, and nothing is printed.
    if (first < 1 || last > count)
        return 0;
    const bool driverCopies = printer.supportsMultipleCopies();
    // A driver that makes copies itself gets each page once; otherwise 3 requested copies would
    // come out as 9.
    const QList<int> pages =
        PrintOrder(first, last, driverCopies ? 1 : printer.copyCount(), driverCopies || printer.collateCopies());
    if (pages.isEmpty())
        return 0;
    QPainter painter;
    if (!painter.begin(&printer))
        KX_THROW(Exception, u"Tisk na tiskárnu „%1“ nelze zahájit."_s.arg(printer.printerName()));
    say(u"Začínám tisk..."_s);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // begin() has already opened the first sheet, so a new one is needed only between pages.
        if (i > 0)
            printer.newPage();
        say(u"Tisknu str. %1"_s.arg(pages[i]));
        // The list counts pages from 1, the engine from 0.
        engine.paintPage(painter, pages[i] - 1);
        if (progress)
            progress(int(i) + 1, int(pages.size()));
    }
    painter.end();
    say(u"Vytištěno."_s);
    return int(pages.size());
}

void PreparePrinter(QPrinter& printer, const RichDocument& document, const QString& title)
{
    printer.setDocName(title);
    printer.setFullPage(true);
    printer.setPageLayout(PaperLayout(document.pageSetup()));
}

bool PrintReport(QWidget* parent, const RichDocument& document, const QString& title, const PageOptions& options,
                 int currentPage, const PrintHint& hint, const PrintProgress& progress)
{
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, document, title);
    // The dialog offers the pages as they come out on this printer.
    const int count = PageEngine(document, printer, options).pageCount();

    QPrintDialog dialog(&printer, parent);
    QAbstractPrintDialog::PrintDialogOptions offered = QAbstractPrintDialog::PrintPageRange
        | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize
        | QAbstractPrintDialog::PrintToFile;
    if (currentPage >= 1 && currentPage <= count)
        offered |= QAbstractPrintDialog::PrintCurrentPage;
    dialog.setOptions(offered);
    dialog.setMinMax(1, count);
    dialog.setFromTo(1, count);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    // The pages are laid out again here, since the dialog may have changed the printer or paper.
    // The result only tells that the dialog was accepted, not how many pages were sent.
    PrintOnPrinter(printer, document, options, currentPage, hint, progress);
    return true;
}

} // namespace kx
