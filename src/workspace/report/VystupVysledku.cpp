/*
 * Turns an editor's protocol into the document handed to the printer, PDF or RTF. PripravTisk and
 * PripravRtf follow the same path: copy the protocol, adjust the page of the copy, then write one
 * line into its header and one into its footer. The copy has to come first, since the later steps
 * work on what it loaded. The printed header holds a fixed date and time, while the RTF header
 * holds fields.
 */
#include "workspace/report/VystupVysledku.h"

#include "core/richtext/RichDocument.h"
#include "core/richtext/ToRichView.h"
#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"
#include "report/RtfWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The text style of the results editor's set that header and footer lines are printed in.
constexpr int cStylHlavicky = 3;

// The copy goes through the saved form, so out has content of its own and later changes to it
// leave protokol alone.
void Kopie(RichDocument& out, const RichDocument& protokol)
{
    out.load(protokol.save());
}

// One right-aligned line at the start of a header or footer; page fields where the text has
// "{Page}" and "{PageCount}".
void Radek(RichDocument& doc, QTextDocument* part, const QString& text)
{
    // A header or footer that came along with the copied protocol would otherwise stay beside the
    // new line.
    part->clear();
    RichParaStyle vpravo;
    vpravo.name = u"Vpravo"_s;
    vpravo.alignment = Qt::AlignRight;
    // Style numbers belong to this document's own set, so they are looked up, or added, for each
    // output.
    const int para = doc.styles().findOrAddPara(vpravo);
    // In the protocol's small type whatever set the document has: style 3 of a template's set
    // (the all-calculations view) may be a heading.
    const int styl = doc.styles().findOrAddText(ProtocolStyleTable().text(cStylHlavicky));
    QTextCursor c(part);
    doc.setParaStyle(c, para);
    qsizetype from = 0;
    while (from < text.size()) {
        // In "str. {Page} z {PageCount}" the first pass finds open 5 and close 10, inserts "str.
        // ", takes the name "Page" and goes on from 11.
        const qsizetype open = text.indexOf(u'{', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open);
        // Without a complete pair of braces the rest is plain text, a lone brace included.
        if (close < 0) {
            doc.insertText(c, text.mid(from), styl);
            break;
        }
        // No empty run is inserted when a field starts right at from.
        if (open > from)
            doc.insertText(c, text.mid(from, open - from), styl);
        const QString name = text.mid(open + 1, close - open - 1);
        doc.insertLabel(c, RichLabel{name, QString(), QString(), u"‹%1›"_s.arg(name), false, styl});
        from = close + 1;
    }
}

} // namespace

// The fallbacks repeat the initial values of the struct, so the two sets have to change together.
tOkrajeTisku tOkrajeTisku::Read(const T_IniMain& ini)
{
    const QString p = u"Program"_s;
    tOkrajeTisku o;
    o.horni = ini.ReadInteger(p, u"HorniOkraj"_s, 15);
    o.dolni = ini.ReadInteger(p, u"DolniOkraj"_s, 20);
    o.levy = ini.ReadInteger(p, u"LevyOkraj"_s, 15);
    o.pravy = ini.ReadInteger(p, u"PravyOkraj"_s, 10);
    return o;
}

// Date and time come from the same now, so the line cannot mix two moments around midnight.
QString HlavickaTisku(const QDateTime& now)
{
    return Format(u"Vypočteno programem Kalorix Office %s v %s",
                  {FormatDateTime(u"ddddd", now), FormatDateTime(u"tt", now)});
}

QString PrintTitle(const QString& fileName)
{
    return Format(u"Požární zpráva ze souboru \"%s\"", {QFileInfo(fileName).fileName()});
}

QString ReportName(const QString& reportDir, const QString& fileName)
{
    QString dir = reportDir.isEmpty() ? QDir::tempPath().left(256) : reportDir;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    // Only the last suffix is dropped: "dum.v2.kxc" gives "dum.v2.RTF".
    return dir + QFileInfo(fileName).completeBaseName() + u".RTF"_s;
}

void PripravTisk(RichDocument& out, const RichDocument& protokol, const tOkrajeTisku& okraje, const QDateTime& now)
{
    Kopie(out, protokol);
    // Only the margins are replaced; paper size and orientation stay as copied.
    RichPageSetup& page = out.pageSetup();
    page.marginTop = okraje.horni;
    page.marginBottom = okraje.dolni;
    page.marginLeft = okraje.levy;
    page.marginRight = okraje.pravy;
    Radek(out, out.header(), HlavickaTisku(now));
    Radek(out, out.footer(), u"str. {Page} z {PageCount}"_s);
}

void PripravRtf(RichDocument& out, const RichDocument& protokol)
{
    Kopie(out, protokol);
    RichPageSetup& page = out.pageSetup();
    page.paperWidth = 210;
    page.paperHeight = 297;
    page.landscape = false;
    page.marginLeft = page.marginRight = page.marginTop = 20;
    page.marginBottom = 25;
    // arg fills in the names but keeps the braces around them, which is how Radek recognises them
    // as fields.
    Radek(out, out.header(), u"Vypočteno programem Kalorix Office {%1}  v {%2}"_s.arg(cRtfDatum, cRtfCas));
    Radek(out, out.footer(), u"str. {Page}"_s);
}

} // namespace kx
