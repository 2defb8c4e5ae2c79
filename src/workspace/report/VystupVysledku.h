#pragma once

#include <QDateTime>
#include <QString>

namespace kx {

class RichDocument;
class T_IniMain;

// What the results editors of a calculation window give to the printer, to PDF and to RTF: a
// copy of the protocol with the page, header and footer of that output; the editor's own
// document stays as it is.

// The print margins in millimetres, settings "HorniOkraj", "DolniOkraj", "LevyOkraj" and
// "PravyOkraj" of section Program.
struct tOkrajeTisku
{
    double horni = 15, dolni = 20, levy = 15, pravy = 10;
    static tOkrajeTisku Read(const T_IniMain& ini);
};

// "Vypočteno programem Kalorix Office <date> v <time>".
QString HlavickaTisku(const QDateTime& now);
// "Požární zpráva ze souboru "<name without folder>"".
QString PrintTitle(const QString& fileName);
// The RTF file of a calculation for opening in an editor: in the report folder, else in the
// temporary folder, named after the calculation with ".RTF".
QString ReportName(const QString& reportDir, const QString& fileName);

// For the printer and PDF: the editor's paper with the margins of the settings, the header line
// right-aligned above the text and "str. <page> z <pages>" right-aligned below it.
void PripravTisk(RichDocument& out, const RichDocument& protokol, const tOkrajeTisku& okraje, const QDateTime& now);
// For RTF: A4 portrait with margins of 20, 20, 20 and 25 mm whatever the editor's page, the
// header line with the date and time of opening (the RTF's own fields) and "str. <page>"
// right-aligned.
void PripravRtf(RichDocument& out, const RichDocument& protokol);

} // namespace kx
