// The tables the older version's exporter leaves in a folder ("Objekty.Txt", "Useky.Txt", ...),
// and the user's column map "Convert.txt", imported into calculation documents. The input holds
// the files one after another, each after a line "== <file name>". Nothing crashes, and every
// document the import says it wrote is there and reads back as a calculation document.
#include "support/Check.h"
#include "support/GuiApplication.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "model/document/Import.h"
#include "standards/StandardsTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>

namespace {

using kx::fuzz::Check;

// Writes the files of the input into the folder; the names are only those the import reads.
void WriteTables(const QByteArray& input, const QString& folder)
{
    static const QSet<QString> names{
        QStringLiteral("Objekty.Txt"), QStringLiteral("Useky.Txt"),   QStringLiteral("Mist.Txt"),
        QStringLiteral("Otvory.Txt"),  QStringLiteral("Odstupy.Txt"), QStringLiteral("Cesty.Txt"),
        QStringLiteral("Bydleni.Txt"), QStringLiteral("Pomoc.Txt"),   QStringLiteral("Vyhr.Txt"),
        QStringLiteral("Convert.txt"), QStringLiteral("Implic.Def")};
    QString name;
    QByteArray body;
    auto flush = [&] {
        if (!names.contains(name))
            return;
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(body);
    };
    for (const QByteArray& line : input.split('\n')) {
        if (line.startsWith("== ")) {
            flush();
            name = QString::fromUtf8(line.mid(3)).trimmed();
            body.clear();
            continue;
        }
        body += line + '\n';
    }
    flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    kx::fuzz::ensureGuiApplication();
    (void)kx::StandardsTables::instance();
    QTemporaryDir dir;
    Check(dir.isValid(), "no temporary folder");
    const QString source = dir.filePath(QStringLiteral("tables")), target = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(source);
    WriteTables(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), source);
    try {
        kx::tImport import(QDir(source).filePath(QStringLiteral("Implic.Def")), QStringLiteral(".KXC"),
                           QStringLiteral("04"), target, source, QDir(source).filePath(QStringLiteral("Convert.txt")));
        import.HistoryDir = dir.filePath(QStringLiteral("historie"));
        import.Execute({});
        for (const QString& written : import.Written()) {
            Check(QFileInfo(written).isFile(), "an imported document is missing");
            Check(QFileInfo(written).absolutePath() == QFileInfo(target).absoluteFilePath(),
                  "an imported document went outside the target folder");
            Check(kx::tDataFile::CreateFromFile(written)->Count() > 0, "an imported document holds nothing");
        }
    } catch (const kx::Exception&) {
    } catch (const kx::EAbort&) {
    }
    return 0;
}
