// The complete fire-safety report of a document from the carried main template, headless over a
// calculated document of 10 and of 100 compartments (two routes of two segments each): the
// report's cost grows with the compartments, the larger one is measured beside the smaller.
#include "core/datafile/DataFile.h"
#include "core/richtext/RichDocument.h"
#include "model/base/Objekty.h"
#include "model/document/Dokument.h"
#include "report/CarriedTemplates.h"
#include "report/Generator.h"
#include "standards/StandardsTables.h"
#include "support/Dokument02.h"
#include "support/GuiApplication.h"
#include "workspace/report/Generovani.h"
#include "workspace/report/ReportSource.h"
#include "workspace/report/SouhrnBudov.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;
using namespace kx::bench;

namespace {

constexpr int RoomsPerUsek = 5;

// Made on first use and kept until the program exits, when the directory is removed with its
// files; the paths handed out below stay valid for the whole run.
QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Writes all the carried templates into the folder on the first call and remembers the path of the
// main one. The path stays empty if no carried template has that name.
const QString& Template()
{
    static const QString file = [] {
        QString name;
        for (const CarriedTemplate& t : CarriedTemplates()) {
            QFile f(Folder().filePath(t.fileName));
            if (f.open(QIODevice::WriteOnly))
                f.write(t.bytes);
            if (t.fileName == u"Kalorix Office.kxt"_s)
                name = f.fileName();
        }
        return name;
    }();
    return file;
}

QString WriteDocument(int useky)
{
    tDataFile d;
    d.WriteInteger(QString::fromUtf16(cDesktopSection), u"Verze"_s, 5);
    QStringList allRooms, list;
    for (int u = 0; u < useky; ++u) {
        QStringList rooms;
        for (int r = 0; r < RoomsPerUsek; ++r) {
            // Room numbers continue across compartments, so no GUID repeats: compartment 3 takes
            // rooms 15 to 19.
            rooms.append(Guid(5, u * RoomsPerUsek + r));
            Room(d, rooms.last(), u * RoomsPerUsek + r);
        }
        Usek(d, u, rooms);
        allRooms.append(rooms);
        // Has to be the same GUID that Usek writes into the compartment's own section, since the
        // document's list refers to compartments by it.
        list.append(Guid(1, u));
    }
    const QString objekt = QString::fromUtf16(cObjektSection);
    d.WriteString(objekt, u"Budovy"_s, wsCommaSep, u"Administrativní budova"_s);
    d.WriteString(objekt, u"Místnosti"_s, wsCommaSep, allRooms.join(u','));
    d.WriteString(objekt, u"Úseky"_s, wsCommaSep, list.join(u','));
    // The count in the name keeps the documents of 10 and of 100 compartments apart in the shared
    // folder.
    const QString file = Folder().filePath(u"objekt-%1.kxc"_s.arg(useky));
    d.SaveToFile(file);
    return file;
}

void BM_CompleteReport(benchmark::State& state)
{
    ensureApplication();
    (void)StandardsTables::instance();
    const int useky = int(state.range(0));
    const QString file = WriteDocument(useky);
    auto doc = tDokument::Open(file);
    // The calculation, the buildings' summary and the unpacking of the templates are done once
    // before the loop, leaving only the report's generation to be timed.
    doc->Prepocitej();
    tSouhrnBudov(*doc).ZapisData();
    const QString tmpl = Template();
    int pages = 0;
    for (auto _ : state) {
        tReportOptions options;
        // The code is padded to two digits: 2 gives ČSN 73 0802 and 45 gives ČSN 73 0845, while 0
        // gives an empty text.
        options.verzeNormy = [](int code) { return code ? u"ČSN 73 08%1"_s.arg(code, 2, 10, QChar(u'0')) : QString(); };
        CalcReportSource source(tReportData::Of(*doc, file), std::move(options));
        TemplateGenerator generator(&source);
        // The source and the generator refer to each other. The generator takes the source when
        // constructed, so the way back can be set only now, and it must be set before the report
        // runs.
        source.Hooks().generator = &generator;
        RichDocument out;
        tGenerovani(generator, source, doc->Data()).Report(tmpl, out, 0);
        // Counts the text blocks of the finished document, which is why it is reported as
        // paragraphs.
        pages = out.document()->blockCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["compartments"] = useky;
    state.counters["paragraphs"] = pages;
    state.SetComplexityN(useky);
}

} // namespace

// The time is fitted to a linear function of the compartment count, from 10 compartments (50
// rooms) and 100 (500 rooms).
BENCHMARK(BM_CompleteReport)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
