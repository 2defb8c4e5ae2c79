// Pictures of the protocol preview: the report page with its toolbar, its export list open, a
// saved protocol read back onto the page, and the preview as its own window "Náhled".
#include "kxscreens_widget.h"

#include "core/app/Exceptions.h"
#include "report/ui/PreviewForm.h"
#include "workspace/ui/MainVyp.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

bool SaveNahledScreens(kx::T_MainVyp& doc, const QDir& out, const std::function<bool(const QString&)>& save)
{
    bool ok = true;
    kx::T_PreviewForm* preview = doc.Zprava();
    try {
        doc.GenerujReportProObjekt(QString(), true);
        QApplication::processEvents();
        ok &= save(u"nahled-zprava"_s);

        preview->FormatList()->showPopup();
        QTest::qWait(200);
        ok &= save(u"nahled-formaty"_s);
        preview->FormatList()->hidePopup();

        // The protocol goes to a folder of its own, not to the user's report folder.
        QTemporaryDir dir;
        const int format = preview->Format();
        preview->SetFormat(0);
        const QString protocol = dir.filePath(u"protokol.kxp"_s);
        if (preview->SaveAndRum(protocol, kx::T_PreviewForm::rtNone) && doc.ReadProtocol(protocol)) {
            QApplication::processEvents();
            ok &= save(u"nahled-protokol"_s);
        } else {
            ok = false;
        }
        preview->SetFormat(format);

        QWidget* page = preview->View()->parentWidget()->parentWidget();
        preview->DockTo(nullptr);
        preview->resize(900, 600);
        ok &= kxscreens::SaveWidget(*preview, out, u"nahled-okno"_s, false);
        preview->DockTo(page);
    } catch (const kx::Exception& e) {
        std::fprintf(stderr, "preview: %s\n", qPrintable(e.message()));
        return false;
    }
    return ok;
}
