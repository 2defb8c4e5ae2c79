/*
 * Runs a template through the generator, either its body from a file name or a complete report
 * from a document loaded here. Both ways go through Beh, which sets the busy flag and the print
 * mode, reports progress and undoes its changes at the end. Each run opens its own root section,
 * which lives until the generator returns.
 */
#include "workspace/report/Generovani.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "core/template/EditInterfaces.h"
#include "core/text/NumberFormat.h"
#include "model/base/ModelContext.h"
#include "report/Generator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString tGenerovani::ChybiSablona(const QString& templateFile)
{
    return Format(u"Šablona \"%s\" nenalezena!", {templateFile});
}

template <typename Body>
void tGenerovani::Beh(Body body)
{
    if (fHooks.status)
        fHooks.status(u"Tisk..."_s);
    QElapsedTimer timer;
    timer.start();
    // Values print as values, not as variable names.
    tModelContext& context = ModelContext(fData);
    const bool jmena = context.TiskJmenPromennych;
    context.TiskJmenPromennych = false;
    fBusy = true;
    // The guard also runs when the body throws, so neither the busy flag nor the print mode
    // outlasts a failed run.
    auto finally = qScopeGuard([&] {
        fBusy = false;
        context.TiskJmenPromennych = jmena;
        const qint64 ms = timer.elapsed();
        // 2750 ms gives 2 here, as the integer division drops the rest, while the cas hook gets
        // 2.75.
        if (fHooks.hint)
            fHooks.hint(Format(u"Zpracováno za %d s", {int(ms / 1000)}));
        if (fHooks.cas)
            fHooks.cas(Format(u"%n s", {double(ms) / 1000}));
        if (fHooks.status)
            fHooks.status(QString());
    });
    body();
}

bool tGenerovani::Telo(const QString& templateFile, RichDocument& out)
{
    bool ok = false;
    Beh([&] {
        const std::unique_ptr<tDataSection> root = fSource.OpenSection(QString(), nullptr);
        ok = fGen.GenerateFromFile(templateFile, out, root.get());
    });
    return ok;
}

void tGenerovani::Report(const QString& templateFile, RichDocument& page, int posun, const PageConfig* config)
{
    // What the editor happens to hold is never generated in place of a missing template.
    QFile f(templateFile);
    // The template is opened and loaded before Beh starts, so a failure here leaves the page and
    // the status text untouched.
    if (templateFile.isEmpty() || !f.open(QIODevice::ReadOnly))
        KX_THROW(Exception, ChybiSablona(templateFile));
    RichDocument tmpl;
    try {
        tmpl.load(f.readAll());
    } catch (const Exception& e) {
        KX_THROW(Exception, ChybiSablona(templateFile) + u"\r"_s + e.message());
    }
    // The report takes the style set the settings choose, as the template loaded for editing does.
    fSource.UpdateStyle(tmpl);
    Beh([&] {
        const std::unique_ptr<tDataSection> root = fSource.OpenSection(QString(), nullptr);
        fGen.DoGenerate(page, tmpl, root.get(), posun, config);
        fGen.SetPosun(posun);
    });
}

} // namespace kx
