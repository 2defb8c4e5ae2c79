// Pictures of "Struktura PBŘ": the chapters of a complete report with a chapter's record, the
// structure the main template carries, and the template composed from them in maintainer mode.
#include "core/richtext/RichDocument.h"
#include "report/CarriedTemplates.h"
#include "report/ReportStruct.h"
#include "report/ui/ReportStructWindow.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Finds a built-in template by its exact file name, extension included. A name that is not there
// gives an empty array instead of an error.
QByteArray Carried(const QString& name)
{
    for (const kx::CarriedTemplate& t : kx::CarriedTemplates())
        if (t.fileName == name)
            return t.bytes;
    return {};
}

// A structure like the one of a complete report.
QByteArray StructureTemplate()
{
    // Add takes the parent's number, 0 for a top-level chapter, and returns the number of the new
    // one, through which Find reaches the record for further settings.
    kx::ReportStruct s;
    const int uvod = s.Add(0, u"Úvod"_s);
    s.Find(uvod)->typObsahu = kx::ccNic;
    const int popis = s.Add(uvod, u"Popis stavby"_s);
    s.Find(popis)->oldEditor = u"PopisStavby"_s;
    s.Add(uvod, u"Podklady"_s);
    const int objekty = s.Add(0, u"Stavební objekty"_s);
    s.Find(objekty)->typObsahu = kx::ccNic;
    const int konstrukce = s.Add(objekty, u"Stavební konstrukce"_s);
    s.Find(konstrukce)->oldEditor = u"PopisKonstrukce"_s;
    s.Find(konstrukce)->masks[kx::caTypStavby] = 2;
    s.Find(konstrukce)->masks[kx::caStupenDokumentace] = 3;
    const int zaver = s.Add(0, u"Závěr"_s);
    s.Find(zaver)->typObsahu = kx::ccVlastniText;
    s.Add(0, u"Přílohy"_s);
    // Numbering comes after the last Add, so that it covers the finished tree.
    s.Renumber(true);
    kx::RichDocument doc;
    // Starts from the built-in main template and replaces only its ReportStruct property, so the
    // result keeps that template's content but carries the structure built above.
    doc.load(Carried(u"Kalorix Office.kxt"_s));
    doc.setTextProperty(u"ReportStruct"_s, s.ToValue());
    return doc.save();
}

// Cuts the window's rectangle out of the screen instead of rendering the widget, so the title bar
// and frame are included. The window therefore has to be visible and uncovered, and the wait gives
// it time to be drawn.
bool Save(QWidget& w, const QDir& out, const QString& name)
{
    QTest::qWait(300);
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0, w.x(), w.y(), w.frameGeometry().width(),
                                                                         w.frameGeometry().height());
    const QString file = out.filePath(name + u".png"_s);
    const bool ok = picture.save(file);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "saved" : "cannot save", qPrintable(file));
    return ok;
}

} // namespace

// Fills a temporary folder with three template files and then opens a fresh window over it for
// each picture.
bool SaveStructureScreens(const QDir& out)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    // The closing slash is needed because file names are appended by plain concatenation.
    const QString folder = dir.path() + u"/"_s;
    for (const QString& name : {u"Kalorix Office.kxt"_s, u"_Main.kxt"_s}) {
        QFile f(folder + name);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(Carried(name));
    }
    {
        // Written in its own block so that the file is closed, and its content flushed, before a
        // window selects it by the same name without the extension.
        QFile f(folder + u"Moje PBŘ.kxt"_s);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(StructureTemplate());
    }
    bool ok = true;
    bool super = false;
    kx::ReportStructHost host;
    host.templateFolder = folder;
    // The flag is captured by reference, so changing it later changes the answer for windows
    // opened afterwards without touching the host.
    host.superUser = [&super] { return super; };
    host.introPage = [] { return std::optional<QByteArray>(Carried(u"Kalorix Office.kxi"_s)); };
    // The window over the structure, pictured after a step of its own.
    const auto picture = [&](const QString& name, const std::function<void(kx::TReportStruct&)>& step) {
        // Each picture gets its own window, so selections and modes do not carry over; the files
        // in the shared folder do.
        kx::TReportStruct w(host, {}, {});
        w.SelectTemplate(u"Moje PBŘ"_s);
        w.move(80, 60);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return false;
        // An exception from a step costs only that one picture: the result turns false and the
        // following pictures are still tried.
        try {
            step(w);
        } catch (...) {
            return false;
        }
        const bool saved = Save(w, out, name);
        w.close();
        return saved;
    };
    ok &= picture(u"struktura-pbr"_s, [](kx::TReportStruct& w) {
        w.Tree()->expandAll();
        w.FocusChapter(5);
    });
    // The structure the main template carries, read-only outside maintainer mode.
    ok &= picture(u"struktura-pbr-kalorix-office"_s, [](kx::TReportStruct& w) {
        w.SelectTemplate(u"Kalorix Office"_s);
        w.Tree()->expandAll();
    });
    // Switched on only now, because the two pictures above need the ordinary mode. The step that
    // saves the template comes last for the same reason: the earlier windows show the structure as
    // it was first written.
    super = true;
    ok &= picture(u"struktura-pbr-sablona"_s, [](kx::TReportStruct& w) {
        w.SaveTemplate(u"Moje PBŘ"_s);
        w.Pages()->setCurrentIndex(3);
    });
    return ok;
}
