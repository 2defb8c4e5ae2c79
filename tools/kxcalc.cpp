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

    QString input;
    QString output;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"-h"_s || a == u"--help"_s) {
            out << Usage << Qt::endl;
            return exitOk;
        }
        if (a == u"-o"_s) {
            if (i + 1 >= args.size() || !output.isEmpty()) {
                err << u"Chybí nebo se opakuje jméno výstupního souboru za -o."_s << Qt::endl << Usage << Qt::endl;
                return exitUsage;
            }
            output = args[++i];
        } else if (a.startsWith(u'-') && a.size() > 1) {
            err << u"Neznámý přepínač „%1“."_s.arg(a) << Qt::endl << Usage << Qt::endl;
            return exitUsage;
        } else if (input.isEmpty()) {
            input = a;
        } else {
            err << u"Zadejte jen jeden vstupní soubor."_s << Qt::endl << Usage << Qt::endl;
            return exitUsage;
        }
    }
    if (input.isEmpty()) {
        err << Usage << Qt::endl;
        return exitUsage;
    }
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
