#pragma once

#include "report/PageEngine.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace kx {

class RichDocument;

// Prints a report through the print dialog, which offers pages 1 to the page count, copies and
// collation, and with a current page (1-based) also that page alone. False when the dialog is
// cancelled. Raises kx::Exception when the page setup leaves no room or the printer cannot start.
// The progress of a print for the status line: "Připravuji tisk...", "Připravuji str. %d" for each
// page laid out, "Připraveno pro tisk.", "Začínám tisk...", "Tisknu str. %d" for each page sent
// and "Vytištěno.".
using PrintHint = std::function<void(const QString& text)>;
// Pages sent so far of all there are to send, after each page.
using PrintProgress = std::function<void(int sent, int total)>;

bool PrintReport(QWidget* parent, const RichDocument& document, const QString& title, const PageOptions& options = {},
                 int currentPage = 0, const PrintHint& hint = {}, const PrintProgress& progress = {});

// A printer for the report: its title, and the paper, orientation and margins of the report's
// own page setup.
void PreparePrinter(QPrinter& printer, const RichDocument& document, const QString& title);

// Prints on a printer set up by its dialog: its range (all pages, from-to or the current page),
// copies and collation; copies the printer does not make itself are sent as pages. Returns the
// number of pages sent.
int PrintOnPrinter(QPrinter& printer, const RichDocument& document, const PageOptions& options = {},
                   int currentPage = 0, const PrintHint& hint = {}, const PrintProgress& progress = {});

} // namespace kx
