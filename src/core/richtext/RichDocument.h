#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QTextFormat>
#include <QVariant>

#include <optional>

class QMimeData;
class QTextCursor;
class QTextDocument;
class QTextCharFormat;
class QTextBlockFormat;

namespace kx {

// Our own rich-text layer over QTextDocument. Every run of text and every label carries the
// number of its text style, every paragraph the number of its paragraph style; the look is
// derived from the document's style table, which is what the native format stores.

// Format properties of the layer inside QTextFormat.
enum RichProperty : int {
    RichStyleNo = QTextFormat::UserProperty + 0x4B00, // text style of a run or label (int)
    RichParaStyleNo,                                  // paragraph style of a block (int)
    RichLabelName,
    RichLabelTag,
    RichLabelHint,
    RichLabelProtect,
    RichLabelText,
    RichTableName,
    RichPictureName,
    RichItemTag,                                      // tag of a run (text); a link's target
    RichParaList,                                     // list of a block's paragraph style (int)
};

// Object type of labels (object-replacement characters drawn by the label handler).
inline constexpr int RichLabelObject = QTextFormat::UserObject + 0x4B;

struct RichTextStyle
{
    QString name;
    QString fontFamily = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = QColor(0, 0, 0);
    QColor background;        // invalid: none
    int verticalOffset = 0;   // per cent of the font height; positive raises
    bool symbolCharset = false; // letters stand for Greek ones, as in a symbol font
    bool link = false;        // hypertext: a run's tag is its target
    QColor hoverColor;        // colours of a link under the mouse (invalid: unchanged)
    QColor hoverBackground;
    bool standard = true;     // false for styles derived while a document is written

    // Equal in every property but the standard flag.
    bool operator==(const RichTextStyle& other) const;
    void applyTo(QTextCharFormat& format) const;
    static RichTextStyle fromCharFormat(const QTextCharFormat& format);
};

struct RichTabStop
{
    enum Kind : quint8 { Left, Right, Center, Decimal };
    // From the left edge of the text, whatever the paragraph's indents, as RTF has it.
    double position = 0;
    Kind kind = Left;
    QChar leader; // null: none (kept, not drawn)
    bool operator==(const RichTabStop& other) const = default;
};

struct RichParaStyle
{
    QString name;
    Qt::Alignment alignment = Qt::AlignLeft;
    double spaceBefore = 0;
    double spaceAfter = 0;
    double leftIndent = 0;
    double rightIndent = 0;
    double firstIndent = 0;
    QList<RichTabStop> tabs;
    int outlineLevel = 0;     // 1 to 9 for headings, 0 for body text
    int lineSpacing = 100;    // per cent of single spacing
    // Paragraphs of a list style in a row form one list, with its marker before each.
    enum ListKind : quint8 { NoList, BulletList, NumberedList };
    int list = NoList;
    bool standard = true;

    bool operator==(const RichParaStyle& other) const;
    void applyTo(QTextBlockFormat& format) const;
    static RichParaStyle fromBlockFormat(const QTextBlockFormat& format);
};

// The numbered style table of one document.
class RichStyleTable
{
public:
    int textCount() const noexcept { return int(fText.size()); }
    int paraCount() const noexcept { return int(fPara.size()); }
    const RichTextStyle& text(int index) const { return fText.at(index); }
    const RichParaStyle& para(int index) const { return fPara.at(index); }
    bool hasText(int index) const noexcept { return index >= 0 && index < textCount(); }
    bool hasPara(int index) const noexcept { return index >= 0 && index < paraCount(); }

    int addText(const RichTextStyle& style);
    int addPara(const RichParaStyle& style);
    // Replaces a style in place (the text in it takes the new look when the table is set).
    void setText(int index, const RichTextStyle& style) { fText[index] = style; }
    void setPara(int index, const RichParaStyle& style) { fPara[index] = style; }
    int findText(const RichTextStyle& style) const; // -1 when none
    int findPara(const RichParaStyle& style) const;
    // The equal style, else the style appended as a non-standard one.
    int findOrAddText(RichTextStyle style);
    int findOrAddPara(RichParaStyle style);
    void clear();

    bool operator==(const RichStyleTable& other) const = default;

private:
    QList<RichTextStyle> fText;
    QList<RichParaStyle> fPara;
};

struct RichPageSetup
{
    double paperWidth = 210; // millimetres
    double paperHeight = 297;
    bool landscape = false;
    double marginLeft = 20;
    double marginTop = 20;
    double marginRight = 20;
    double marginBottom = 20;
    double headerDistance = 10; // from the top edge of the paper to the header
    double footerDistance = 10; // from the bottom edge to the footer
    bool operator==(const RichPageSetup& other) const = default;
};

// A marker of a template or protocol: an inline, non-editable object with its properties.
struct RichLabel
{
    QString name;
    QString tag;
    QString hint;
    QString text;
    bool protect = true;
    int styleNo = 0;
    bool operator==(const RichLabel& other) const = default;
};

class RichDocument : public QObject
{
    Q_OBJECT
public:
    // MIME type of our rich text on the clipboard.
    static const QString MimeType;
    // The newest version of the native format this program writes and reads.
    static constexpr quint16 FormatVersion = 4;

    explicit RichDocument(QObject* parent = nullptr);
    ~RichDocument() override;

    QTextDocument* document() const noexcept { return fBody; }
    QTextDocument* header() const noexcept { return fHeader; }
    QTextDocument* footer() const noexcept { return fFooter; }

    RichStyleTable& styles() noexcept { return fStyles; }
    const RichStyleTable& styles() const noexcept { return fStyles; }
    // Replaces the table and restyles everything written in it.
    void setStyles(const RichStyleTable& styles);

    RichPageSetup& pageSetup() noexcept { return fPage; }
    const RichPageSetup& pageSetup() const noexcept { return fPage; }

    // Document properties: a text or a byte value under a name.
    void setTextProperty(const QString& name, const QString& value);
    void setBytesProperty(const QString& name, const QByteArray& value);
    void removeProperty(const QString& name);
    QVariant property(const QString& name) const; // QString, QByteArray or invalid
    QStringList propertyNames() const { return fProperties.keys(); }

    // Pictures are kept as their encoded bytes (PNG, JPEG...) under a name.
    QString addPicture(const QByteArray& encoded);
    QByteArray picture(const QString& name) const { return fPictures.value(name); }

    // Empties body, header and footer; styles, page setup, properties and pictures stay.
    void clear();
    // Empties the body only.
    void clearBody();

    // Bulk writing: the documents are laid out once when the outermost update ends, not after
    // every change.
    void beginUpdate();
    void endUpdate();

    // Writing at a cursor of one of the three documents.
    // A text may hold line breaks (QChar::LineSeparator); a tag marks the run (a link's target).
    void insertText(QTextCursor& cursor, const QString& text, int styleNo, const QString& tag = QString()) const;
    void insertLabel(QTextCursor& cursor, const RichLabel& label) const;
    void insertPicture(QTextCursor& cursor, const QString& name, QSizeF size, int styleNo = 0) const;
    // Sets the paragraph style of the cursor's block; a page break before it stays.
    void setParaStyle(QTextCursor& cursor, int paraNo) const;
    static bool pageBreakBefore(const QTextBlockFormat& format);
    // Paragraphs of a list style in a row of one frame become one list; others leave theirs.
    static void syncLists(QTextDocument* document);
    static void setPageBreakBefore(QTextCursor& cursor, bool on);
    QTextCharFormat charFormat(int styleNo, const QString& tag = QString()) const;
    QTextBlockFormat blockFormat(int paraNo) const;

    static bool isLabel(const QTextFormat& format);
    static RichLabel labelFrom(const QTextFormat& format);
    // Every label of the body in document order.
    QList<RichLabel> labels() const;
    // Installs the label handler on a document (also on clones made for printing).
    static void registerHandlers(QTextDocument* document);

    // The native format: the whole document...
    QByteArray save() const;
    void load(const QByteArray& bytes); // raises kx::Exception, leaves the document unchanged then
    // ...and a fragment: the selection of a cursor of the body, inserted at a cursor of the body.
    QByteArray saveFragment(const QTextCursor& selection) const;
    void insertFragment(QTextCursor& cursor, const QByteArray& bytes);

    void toMimeData(QMimeData& mime, const QTextCursor& selection) const;
    static bool canInsertMimeData(const QMimeData& mime);
    void insertFromMimeData(QTextCursor& cursor, const QMimeData& mime);

private:
    // A document that is never shown: no layout at all (checking data before it is taken over).
    struct Unlaid {};
    explicit RichDocument(Unlaid);

    void restyle(QTextDocument* doc);
    void clearDocument(QTextDocument* doc);

    QTextDocument* fBody;
    QTextDocument* fHeader;
    QTextDocument* fFooter;
    RichStyleTable fStyles;
    RichPageSetup fPage;
    QMap<QString, QVariant> fProperties;
    QMap<QString, QByteArray> fPictures;
    QList<QTextCursor> fUpdates; // one per open update

    friend class RichFormatReader;
    friend class RichFormatWriter;
};

} // namespace kx
