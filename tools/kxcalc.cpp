// kxcalc: calculates every compartment and room of a calculation document without windows, through
// the same model the program uses, and saves the document with its results.
//
//   kxcalc [-o out.kxc] in.kxc
//
// A file that the save replaces (the input without -o) first gets its history copy in "__historie"
// beside it, as the program's save makes one; without the copy nothing is overwritten.
//
// Exit codes: 0 the document was calculated and saved (compartments in error included), 1 wrong
// arguments, 2 the document could not be read or saved, 3 the calculation failed outside the
// objects' own error handling (nothing is saved).
#include "model/document/Dokument.h"

#include "core/app/Exceptions.h"
#include "core/datafile/FileHistory.h"
#include "standards/StandardsTables.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

enum ExitCode { exitOk = 0, exitUsage = 1, exitFile = 2, exitCalc = 3 };

const QString Usage = u"Použití: kxcalc [-o výstup.kxc] vstup.kxc\n"
                      u"Spočte všechny požární úseky a místnosti výpočtového souboru a uloží ho "
                      u"s výsledky (bez -o do vstupního souboru). Přepisovaný soubor dostane nejdřív "
                      u"historickou kopii ve složce „%1“ vedle sebe."_s.arg(QString::fromUtf16(HistoryFolderName));

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption outputOption(u"o"_s, QString(), u"výstup.kxc"_s);
    parser.addOption(help);
    parser.addOption(outputOption);
    parser.addPositionalArgument(u"vstup.kxc"_s, QString());
    auto usageError = [&err](const QString& message) {
        if (!message.isEmpty())
            err << message << Qt::endl;
        err << Usage << Qt::endl;
        return exitUsage;
    };
    const QString missingOutput = u"Chybí nebo se opakuje jméno výstupního souboru za -o."_s;
    if (!parser.parse(app.arguments())) {
        if (!parser.unknownOptionNames().isEmpty())
            return usageError(u"Neznámý přepínač „-%1“."_s.arg(parser.unknownOptionNames().constFirst()));
        return usageError(missingOutput);
    }
    if (parser.isSet(help)) {
        out << Usage << Qt::endl;
        return exitOk;
    }
    if (parser.values(outputOption).size() > 1)
        return usageError(missingOutput);
    const QStringList inputs = parser.positionalArguments();
    if (inputs.size() > 1)
        return usageError(u"Zadejte jen jeden vstupní soubor."_s);
    if (inputs.isEmpty())
        return usageError(QString());
    const QString input = inputs.front();
    QString output = parser.value(outputOption);
    if (output.isEmpty())
        output = input;

    std::unique_ptr<tDokument> doc;
    try {
        (void)StandardsTables::instance();
        doc = tDokument::Open(input);
    } catch (const Exception& e) {
        err << e.message() << Qt::endl;
        return exitFile;
    } catch (const EAbort&) {
        err << u"Soubor „%1“ nelze načíst."_s.arg(QDir::toNativeSeparators(input)) << Qt::endl;
        return exitFile;
    }

    int chyb = 0;
    try {
        doc->Prepocitej();
    } catch (const Exception& e) {
        // Faults outside the objects' own error handling (a key that is no number, ...).
        err << u"Výpočet selhal: %1"_s.arg(e.message()) << Qt::endl;
        return exitCalc;
    }
    const QList<tDokument::tVysledek>& vysledky = doc->Vysledky();
    for (const tDokument::tVysledek& v : vysledky) {
        if (!v.ok)
            ++chyb;
        // One line a compartment: the lines of its result text joined.
        QStringList parts;
        for (const QString& line : QString(v.text).replace(u'\r', u'\n').split(u'\n'))
            if (!line.trimmed().isEmpty())
                parts.append(line.trimmed());
        out << v.name << (v.ok ? u": "_s : u": NEVYHOVUJE: "_s) << parts.join(u"; "_s) << Qt::endl;
    }
    for (const QString& z : doc->Zpravy)
        err << QString(z).replace(u"\r\r"_s, u" "_s).replace(u'\r', u' ') << Qt::endl;
    // A damaged document is reported and never written back (not even its history copy is made).
    if (doc->Poskozeny()) {
        err << u"Dokument je poškozený, neukládá se:"_s << Qt::endl;
        for (const QString& p : doc->Poskozeni())
            err << p << Qt::endl;
        return exitFile;
    }

    if (QFileInfo::exists(output) && !BackupFile(output, false)) {
        err << u"Historickou kopii souboru „%1“ nelze vytvořit, soubor se nepřepisuje."_s.arg(
                   QDir::toNativeSeparators(output))
            << Qt::endl;
        return exitFile;
    }
    try {
        doc->SaveToFile(output);
    } catch (const Exception& e) {
        err << e.message() << Qt::endl;
        return exitFile;
    }
    out << u"Spočteno úseků: %1, nevyhovuje nebo s chybou: %2. Uloženo do „%3“."_s.arg(vysledky.size())
               .arg(chyb)
               .arg(QDir::toNativeSeparators(output))
        << Qt::endl;
    return exitOk;
}
