#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace kx {

class IProtocolWindow;
class tToRichView;

enum TTabAlignment { tbaLeft, tbaCenter, tbaRight, tbaDecimal, tbaWordBar };
enum TTabLeader { tblNone, tblDotted, tblDashed, tblUnderlined, tblThick, tblDouble };

// One column of a protocol table: relative width (0 leaves the column out), alignment of its
// cells, leader (kept, not printed).
struct rTabs
{
    int tab = 0;
    TTabAlignment tabA = tbaLeft;
    TTabLeader tabL = tblNone;
};

// The protocol writer: the model and the calculations write the protocol of a document through
// it, line by line, in the protocol markup.
class tTisk
{
public:
    explicit tTisk(IProtocolWindow& window);
    ~tTisk();
    tTisk(const tTisk&) = delete;
    tTisk& operator=(const tTisk&) = delete;

    void BeginDoc();
    void Clear();
    void AddLine(QString s);
    void NewLine() { AddLine(QString()); }
    void AddStrings(const QStringList& s);
    void OpenHead(const QList<rTabs>& tabs, int lineCount);
    void AddHeadLine(const QString& iLine);
    void CloseHead();
    void CloseTable();
    // Raises what the converter raised, after the hint is set.
    void EndDoc();

    // Every text fits; line breaking is the document's business.
    int TabWidth(int) const noexcept { return 65535; }
    int TabLen(int) const noexcept { return 65535; }
    int TextWidth(const QString&) const noexcept { return 0; }
    static rTabs AsTab(int iTab, TTabAlignment itabA, TTabLeader iTabL) { return {iTab, itabA, iTabL}; }

    bool IsInTable() const noexcept { return isInTable; }
    tToRichView& Converter() const noexcept { return *fToRVE; }

    // The print-option bits of the document ("Tisky"); the writer does not read them.
    int Options = -1;

private:
    void writeCommand(const QString& text);

    IProtocolWindow& fWindow;
    std::unique_ptr<tToRichView> fToRVE;
    QElapsedTimer tStart;
    bool isInTable = false;
};

// The print substitution table: plain unit and symbol names and their marked-up forms.
struct PrintSubst
{
    QString name;
    QString value;
};
// The table (main thread only); loaded on first use: from the file beside the program, else
// from the built-in table.
QList<PrintSubst>& SubstRozm();
// The whole-word substitutions of the table applied to a line. Once the line is longer than
// MaxSubstLine characters no further replacement is made.
inline constexpr qsizetype MaxSubstLine = 65536;
QString CheckSubst(const QString& aLine);
// "<program without extension>.Print.subst.txt" beside the program.
QString PrintSubstFileName();
// Loads the table from the file when it exists; otherwise the table stays. True when loaded.
bool InitPrintSubst();
bool InitPrintSubst(const QString& fileName);
// Loads the built-in table.
void LoadPrintSubst();
// The entries of a table text ("name=replacement" lines).
QList<PrintSubst> ParsePrintSubst(const QString& text);

} // namespace kx
