/*
 * Takes protocol text line by line, strips its control marks and passes it to a tToRichView
 * converter, which builds the rich-text body. A table runs as OpenHead, AddHeadLine, CloseHead,
 * one AddLine per row, then CloseTable; the table steps reach the converter as command lines. The
 * rest keeps one shared substitution table, read from a file or a built-in resource, which
 * CheckSubst applies to whole words. AddHeadLine applies it by itself, AddLine does not.
 */
#include "core/richtext/Tisk.h"

#include "core/app/AppIdentity.h"
#include "core/richtext/ProtocolWindow.h"
#include "core/richtext/ToRichView.h"
#include "core/text/Cp1250.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTime>

using namespace Qt::Literals::StringLiterals;

// Resources of a static library must be registered by hand.
static void initPrintResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside kx.
    Q_INIT_RESOURCE(tisk);
}

namespace kx {

tTisk::tTisk(IProtocolWindow& window)
    : fWindow(window), fToRVE(std::make_unique<tToRichView>(window.ProtocolEditor()))
{
}

// Empties the body first; the converter's own destructor then closes an update that BeginDoc left
// open.
tTisk::~tTisk()
{
    fToRVE->Clear();
}

void tTisk::BeginDoc()
{
    fToRVE->BeginDoc();
    tStart.start();
}

void tTisk::Clear()
{
    fToRVE->Clear();
    isInTable = false;
}

void tTisk::AddLine(QString s)
{
    if (s.contains(u"\\/\\/"_s))
        return;
    // The longer mark goes first because the shorter one below is its beginning; the other way
    // round its last slash would stay in the text.
    const qsizetype paragraph = s.indexOf(u"/\\/"_s);
    if (paragraph >= 0)
        s.remove(paragraph, 3);
    const qsizetype mark = s.indexOf(u"/\\"_s);
    if (mark >= 0)
        s.remove(mark, 2);
    s.replace(QChar(0x0088), u'^');
    fToRVE->AddLine(s);
}

void tTisk::AddStrings(const QStringList& s)
{
    for (const QString& line : s)
        AddLine(line);
}

void tTisk::writeCommand(const QString& text)
{
    for (const QString& line : FromLinesText(text))
        fToRVE->AddLine(line);
}

// For lineCount 2 and columns 3 left, 0, 1 right, the tab-separated parts after the command word
// are "2", "3,0", "1,2" and an empty one, which ends the column list in CreateTable. The alignment
// number serves there as a paragraph style number.
void tTisk::OpenHead(const QList<rTabs>& tabs, int lineCount)
{
    QString line = u"<CreateTable>\t"_s + IntToStr(lineCount) + u'\t';
    for (const rTabs& t : tabs)
        if (t.tab != 0)
            line += Format(u"%d,%d", {t.tab, int(t.tabA)}) + u'\t';
    writeCommand(line);
}

void tTisk::AddHeadLine(const QString& iLine)
{
    QString line = CheckSubst(iLine);
    // Style 2 is bold by default and ^B toggles, so a ^B left in the line would switch the bold
    // off.
    line.remove(u"^B"_s);
    AddLine(u"^2"_s + line);
}

void tTisk::CloseHead()
{
    writeCommand(u"<OpenTable>"_s);
    isInTable = true;
}

void tTisk::CloseTable()
{
    // CloseHead alone sets the flag, so a repeated call, or one without a finished head, writes
    // nothing.
    if (!isInTable)
        return;
    writeCommand(u"<EndTable>"_s);
    isInTable = false;
    AddLine(QString());
}

void tTisk::EndDoc()
{
    // Runs however the function is left, also by an exception from the converter. Without BeginDoc
    // the time is zero; whole days are cut off to fit a QTime.
    const auto hint = qScopeGuard([this] {
        const qint64 ms = tStart.isValid() ? tStart.elapsed() : 0;
        const QDateTime elapsed(QDate(1899, 12, 30), QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)));
        fWindow.ShowHint(Format(u"Výstup vytvořen za %s", {FormatDateTime(u"tt", elapsed)}));
    });
    fToRVE->EndDoc();
}

// ---------------------------------------------------------------------------------------------
// Print substitution

namespace {

// Digits separate words, so m is found in 5m but also in m2; an entry for m2 must come before one
// for m to meet its name intact.
bool isSeparator(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 32 || (u >= u'0' && u <= u'9'))
        return true;
    switch (u) {
    case u'(': case u')': case u',': case u'-': case u'.': case u'/': case u';': case u'<':
    case u'=': case u'>': case u'[': case u'\\': case u']': case u'^':
        return true;
    default:
        return false;
    }
}

QList<PrintSubst> builtInTable()
{
    initPrintResources();
    QFile f(u":/kx/print/SUBSTPRINT"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ParsePrintSubst(DecodeAnsiText(f.readAll()));
}

} // namespace

// Splits at the first equals sign: a=b=c gives the name a and the value b=c. A line without one
// gets an empty value, so CheckSubst deletes that word.
QList<PrintSubst> ParsePrintSubst(const QString& text)
{
    QList<PrintSubst> out;
    for (const QString& line : FromLinesText(text)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            out.append({line, QString()});
        else
            out.append({line.left(eq), line.mid(eq + 1)});
    }
    return out;
}

QList<PrintSubst>& SubstRozm()
{
    static QList<PrintSubst> table = [] {
        QList<PrintSubst> t;
        QFile f(PrintSubstFileName());
        if (f.exists() && f.open(QIODevice::ReadOnly))
            t = ParsePrintSubst(DecodeAnsiText(f.readAll()));
        else
            t = builtInTable();
        return t;
    }();
    return table;
}

QString PrintSubstFileName()
{
    const QFileInfo exe(AppExeName());
    return exe.absolutePath() + u'/' + exe.completeBaseName() + u".Print.subst.txt"_s;
}

bool InitPrintSubst(const QString& fileName)
{
    QFile f(fileName);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    SubstRozm() = ParsePrintSubst(DecodeAnsiText(f.readAll()));
    return true;
}

bool InitPrintSubst()
{
    return InitPrintSubst(PrintSubstFileName());
}

void LoadPrintSubst()
{
    SubstRozm() = builtInTable();
}

namespace {

// The replacement of each entry of the table: that of the first entry of its name. Every print
// object made and every printed line asks, so it is worked out once per table; a table replaced
// or changed since no longer shares its data with the copy kept here.
const QList<QString>& SubstValues(const QList<PrintSubst>& table)
{
    static QList<PrintSubst> of;
    static QList<QString> values;
    if (!of.isSharedWith(table) || values.size() != table.size()) {
        // Names are compared without case here: with kN=x before KN=y both entries yield x, though
        // CheckSubst looks for each spelling exactly.
        QHash<QString, QString> first;
        for (const PrintSubst& e : table) {
            const QString folded = e.name.toCaseFolded();
            if (!first.contains(folded))
                first.insert(folded, e.value);
        }
        values.clear();
        values.reserve(table.size());
        for (const PrintSubst& e : table)
            values.append(first.value(e.name.toCaseFolded()));
        of = table;
    }
    return values;
}

} // namespace

QString CheckSubst(const QString& aLine)
{
    const QList<PrintSubst>& table = SubstRozm();
    const QList<QString>& values = SubstValues(table);
    QString line = aLine;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const QString& n = table.at(i).name;
        if (n.isEmpty())
            continue;
        // Each entry sees what the earlier ones inserted, so a hand-edited table could make the
        // line grow without end; past the bound no further replacement is made.
        const QString& v = values.at(i);
        qsizetype z = 0;
        while (line.size() <= MaxSubstLine) {
            const qsizetype found = QStringView(line).mid(z, 4096).indexOf(n);
            if (found < 0)
                break;
            z += found;
            const qsizetype end = z + n.size();
            const bool wordStart = z == 0 || isSeparator(line.at(z - 1));
            const bool wordEnd = end == line.size() || isSeparator(line.at(end));
            if (wordStart && wordEnd) {
                line.replace(z, n.size(), v);
                // Stepping past the inserted value keeps an entry from matching inside its own
                // replacement: with m2 giving m^+2^#, the line "5 m2" is replaced at 2 and the
                // search goes on at 8.
                z += v.size();
            } else {
                z = end;
            }
        }
    }
    return line;
}

} // namespace kx
