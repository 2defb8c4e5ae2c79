#pragma once

#include "core/richtext/RichDocument.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextCursor>

class QTextTable;

namespace kx {

// Where the fonts of the protocol text styles 0-9 come from (the settings sections "Font %d").
// ReadFont gets the built-in font and colour and may replace them.
class ProtocolFontSource
{
public:
    virtual ~ProtocolFontSource() = default;
    virtual void ReadFont(int index, QFont& font, QColor& color) const = 0;
};

// The style table of the protocol editor: text styles 0-11 and paragraph styles 0-2.
RichStyleTable ProtocolStyleTable(const ProtocolFontSource* fonts = nullptr);

// Turns marked-up protocol lines into a rich-text document.
class tToRichView
{
public:
    // Kinds of text-style conversion.
    enum { cvBold = 1, cvItalic = 2, cvUnderline = 3, cvRaise = 9, cvLower = 10, cvRestore = 11 };
    enum { cvAlignment = 1 };

    explicit tToRichView(RichDocument& iRTF);
    ~tToRichView();

    void Clear();
    void BeginDoc();
    void EndDoc();
    void AddLine(const QString& iLine);
    void AddStrings(const QStringList& s);
    void SwitchBold();
    void SwitchItalic();
    void SwitchUnderline();
    void CreateTable(const QString& s);
    void OpenTable();
    void CloseTable();
    void TableClearRow(int row);
    int StyleConversion(int styleNo, int kind);
    int ParaStyleConversion(int paraNo, int kind);

    // State, for the writer and for tests.
    int TextStyle() const noexcept { return fTextStyle; }
    int FillTable() const noexcept { return fFillTable; }
    QTextTable* Table() const noexcept { return fTable; }
    RichDocument* Document() const noexcept { return fRVE; }

private:
    void convertLine(const QString& line);
    void writeRun(const QString& text, bool endParagraph);
    void applyCode(QChar code);
    void addLabel(const QString& placeholder, QTextCursor& at);
    void splitIntoCells(QString line);
    void setTextStyle(int styleNo);
    // The cursor of the paragraph being written, opened when needed; null in a cell that
    // does not exist.
    QTextCursor* paragraph();

    QPointer<RichDocument> fRVE;
    QList<int> fTabParaStyles;
    int fParaStyle = 0;
    int fTextStyle = 0;
    bool fIsBold = false;
    bool fIsItalic = false;
    bool fIsUnderline = false;
    Qt::Alignment fAlignment = Qt::AlignLeft;
    int fOldFont = 0;
    QTextTable* fTable = nullptr;
    int fCol = 0;
    int fRow = 0;
    int fFillTable = 0;

    // Outside tables: the end of the body, whether the next text opens a paragraph and whether
    // the body's last block is still unused (empty document, or the block after a table).
    QTextCursor fCursor;
    bool fNewParagraph = true;
    bool fFreeBlock = true;
    // In a cell: the cursor of the line's paragraph once it is opened.
    QTextCursor fCellCursor;
    bool fCellOpen = false;
    bool fUpdating = false; // between BeginDoc and EndDoc
};

} // namespace kx
