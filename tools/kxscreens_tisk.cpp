// Pictures of the protocol of the example document: the editors' print lists in the protocol of
// all compartments, and the table of fire-safety levels alone.
#include "workspace/report/Protokol.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/VysledkyPage.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Scrolls the protocol so that the first paragraph holding the text is at the top.
void ScrollTo(QTextEdit& view, const QString& text)
{
    const QTextCursor found = view.document()->find(text);
    if (found.isNull())
        return;
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    view.setTextCursor(found);
    view.ensureCursorVisible();
    QApplication::processEvents();
}

} // namespace

bool SavePrintScreens(kx::T_MainVyp& doc, const std::function<bool(const QString&)>& save)
{
    kx::TVysledkyPage* page = doc.Vysledky();
    if (!page)
        return false;
    bool ok = true;
    page->PrintObjekt(true);
    ScrollTo(*page->View(), u"Počet užitných podlaží"_s);
    ok &= save(u"dokument-protokol-tiskove-seznamy"_s);
    ScrollTo(*page->View(), u"Únikové cesty:"_s);
    ok &= save(u"dokument-protokol-cesty"_s);
    ScrollTo(*page->View(), u"Tabulka 12 z"_s);
    ok &= save(u"dokument-protokol-tabulka-spb"_s);
    page->PrintUsek(kx::cTiskJenTabulkuOdolnosti);
    page->View()->verticalScrollBar()->setValue(0);
    ok &= save(u"dokument-protokol-jen-tabulka-odolnosti"_s);
    return ok;
}
