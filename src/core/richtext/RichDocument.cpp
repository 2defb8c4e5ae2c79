/*
 * Keeps a body, a header and a footer as Qt text documents whose text carries style numbers beside
 * its look. The numbers index one style table: charFormat and blockFormat turn them into Qt
 * formats when content is inserted, and restyle does it again when the table changes. The writer
 * stores numbers and content, and the reader rebuilds the documents through the same insertion
 * methods. Labels and pictures are single characters with their data in the format. Qt lists are
 * derived from paragraph formats by syncLists, which has to run after paragraph styles change.
 */
#include "core/richtext/RichDocument.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The bytes under this type are a fragment from saveFragment; insertFromMimeData prefers them to
// plain text.
const QString RichDocument::MimeType = u"application/x-kalorix-richtext"_s;

// ---------------------------------------------------------------------------------------------
// Styles

bool RichTextStyle::operator==(const RichTextStyle& o) const
{
    // The standard flag takes no part, so findText matches a style whatever its flag. The name
    // does: two styles that look the same under different names stay separate.
    return name == o.name && fontFamily == o.fontFamily && pointSize == o.pointSize && bold == o.bold
        && italic == o.italic && underline == o.underline && strikeOut == o.strikeOut && color == o.color
        && background == o.background && verticalOffset == o.verticalOffset
        && symbolCharset == o.symbolCharset && link == o.link && hoverColor == o.hoverColor
        && hoverBackground == o.hoverBackground;
}

// Sets or clears each property it handles, so a format that carried another style before keeps no
// background, offset or link of it.
void RichTextStyle::applyTo(QTextCharFormat& f) const
{
    // The letters of a symbol-charset style are stored as the Greek letters they show, so a
    // font with Greek letters draws them; symbol fonts here have no Unicode Greek.
    f.setFontFamilies(symbolCharset ? QStringList{u"Times New Roman"_s, u"serif"_s} : QStringList{fontFamily});
    f.setFontPointSize(pointSize);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    f.setFontStrikeOut(strikeOut);
    f.setForeground(color);
    if (background.isValid())
        f.setBackground(background);
    else
        f.clearBackground();
    // A zero offset is left unset rather than stored as 0, because restyle tests for the presence
    // of the property.
    if (verticalOffset != 0)
        f.setBaselineOffset(verticalOffset);
    else
        f.clearProperty(QTextFormat::TextBaselineOffset);
    // Only the link flag comes from the style. The target belongs to the single piece of text, and
    // charFormat sets it from the tag.
    if (link) {
        f.setAnchor(true);
    } else {
        f.clearProperty(QTextFormat::IsAnchor);
        f.clearProperty(QTextFormat::AnchorHref);
    }
}

// Makes a style from a format that has no style number, for the writer. What the format leaves
// unset keeps the default of RichTextStyle, and so do the name, the hover colours and the symbol
// charset, which are not read from it.
RichTextStyle RichTextStyle::fromCharFormat(const QTextCharFormat& f)
{
    RichTextStyle s;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty())
        s.fontFamily = families.first();
    if (f.fontPointSize() > 0)
        s.pointSize = f.fontPointSize();
    // Weights below Bold count as normal, so DemiBold (600) does not become bold.
    s.bold = f.fontWeight() >= QFont::Bold;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.strikeOut = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        s.color = f.foreground().color();
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        s.background = f.background().color();
    // Styles hold whole offsets, so 2.6 becomes 3.
    s.verticalOffset = qRound(f.baselineOffset());
    s.link = f.isAnchor();
    s.standard = false;
    return s;
}

bool RichParaStyle::operator==(const RichParaStyle& o) const
{
    // As with text styles, the standard flag is not compared but the name is.
    return name == o.name && alignment == o.alignment && spaceBefore == o.spaceBefore
        && spaceAfter == o.spaceAfter && leftIndent == o.leftIndent && rightIndent == o.rightIndent
        && firstIndent == o.firstIndent && tabs == o.tabs && outlineLevel == o.outlineLevel
        && lineSpacing == o.lineSpacing && list == o.list;
}

// Fills in the paragraph look only. A list is merely noted as a property here; syncLists makes the
// real QTextList from it.
void RichParaStyle::applyTo(QTextBlockFormat& f) const
{
    f.setAlignment(alignment);
    f.setTopMargin(spaceBefore);
    f.setBottomMargin(spaceAfter);
    f.setLeftMargin(leftIndent);
    f.setRightMargin(rightIndent);
    f.setTextIndent(firstIndent);
    // Qt measures a tab stop from where the line starts, which for a first line is after both
    // indents; the stops of paragraphs indented differently still line up.
    const double lineStart = leftIndent + firstIndent;
    QList<QTextOption::Tab> qtabs;
    for (const RichTabStop& t : tabs) {
        QTextOption::TabType type = QTextOption::LeftTab;
        switch (t.kind) {
        case RichTabStop::Left: type = QTextOption::LeftTab; break;
        case RichTabStop::Right: type = QTextOption::RightTab; break;
        case RichTabStop::Center: type = QTextOption::CenterTab; break;
        case RichTabStop::Decimal: type = QTextOption::DelimiterTab; break;
        }
        // With a left indent of 20 and a first indent of -10 the line starts at 10, so a stop at
        // 100 is handed to Qt as 90. Decimal stops align on a comma. A Qt tab has no place for the
        // leader, so it is not passed on.
        qtabs.append(QTextOption::Tab(t.position - lineStart, type, t.kind == RichTabStop::Decimal ? QChar(u',') : QChar()));
    }
    f.setTabPositions(qtabs);
    f.setHeadingLevel(outlineLevel);
    // 100 percent is written as single height; fromBlockFormat keeps its default spacing for any
    // type but proportional.
    if (lineSpacing != 100)
        f.setLineHeight(lineSpacing, QTextBlockFormat::ProportionalHeight);
    else
        f.setLineHeight(0, QTextBlockFormat::SingleHeight);
    if (list != NoList)
        f.setProperty(RichParaList, list);
    else
        f.clearProperty(RichParaList);
}

// The reverse of applyTo, for paragraphs without a style number. The indents are read before the
// tabs because the tab positions need them.
RichParaStyle RichParaStyle::fromBlockFormat(const QTextBlockFormat& f)
{
    RichParaStyle s;
    s.alignment = f.alignment() & Qt::AlignHorizontal_Mask;
    s.spaceBefore = f.topMargin();
    s.spaceAfter = f.bottomMargin();
    s.leftIndent = f.leftMargin();
    s.rightIndent = f.rightMargin();
    s.firstIndent = f.textIndent();
    for (const QTextOption::Tab& t : f.tabPositions()) {
        RichTabStop r;
        // Undoes the shift of applyTo: 90 with a left indent of 20 and a first indent of -10
        // becomes 100 again.
        r.position = t.position + s.leftIndent + s.firstIndent;
        switch (t.type) {
        case QTextOption::LeftTab: r.kind = RichTabStop::Left; break;
        case QTextOption::RightTab: r.kind = RichTabStop::Right; break;
        case QTextOption::CenterTab: r.kind = RichTabStop::Center; break;
        case QTextOption::DelimiterTab: r.kind = RichTabStop::Decimal; break;
        }
        s.tabs.append(r);
    }
    // The limits here and for the spacing and list kind below are those that readStyles accepts,
    // so a style taken from any format can be read back after saving.
    s.outlineLevel = qBound(0, f.headingLevel(), 9);
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() > 0)
        s.lineSpacing = qBound(10, qRound(f.lineHeight()), 1000);
    s.list = qBound(0, f.intProperty(RichParaList), int(NumberedList));
    s.standard = false;
    return s;
}

// The returned index is the style number that formats store. Styles are added at the end only, so
// numbers handed out earlier stay right. Equal styles are not looked for; findOrAddText does that.
int RichStyleTable::addText(const RichTextStyle& style)
{
    fText.append(style);
    return int(fText.size()) - 1;
}

int RichStyleTable::addPara(const RichParaStyle& style)
{
    fPara.append(style);
    return int(fPara.size()) - 1;
}

// The first equal style wins; -1 when there is none.
int RichStyleTable::findText(const RichTextStyle& style) const
{
    return int(fText.indexOf(style));
}

int RichStyleTable::findPara(const RichParaStyle& style) const
{
    return int(fPara.indexOf(style));
}

// Takes the style by value because an added copy loses its standard flag. When an equal style
// exists, its number is returned and its own flag stays as it is.
int RichStyleTable::findOrAddText(RichTextStyle style)
{
    const int i = findText(style);
    if (i >= 0)
        return i;
    style.standard = false;
    return addText(style);
}

// Works as findOrAddText does, for paragraph styles.
int RichStyleTable::findOrAddPara(RichParaStyle style)
{
    const int i = findPara(style);
    if (i >= 0)
        return i;
    style.standard = false;
    return addPara(style);
}

// Numbers stored in existing text then point to nothing until styles are added again; charFormat
// and blockFormat cope with such numbers by giving no look.
void RichStyleTable::clear()
{
    fText.clear();
    fPara.clear();
}

// ---------------------------------------------------------------------------------------------
// Labels

namespace {

// Letters of a symbol-charset font as the Greek letters they show.
QString symbolToUnicode(const QString& text)
{
    // Both tables are indexed by the distance from the letter A or a, so they need exactly 26
    // entries in the order of the Latin alphabet. C has index 2 and gives Χ; j has index 9 and
    // gives ϕ.
    static const char16_t upper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    static const char16_t lower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    QString out = text;
    for (QChar& c : out) {
        // Characters other than the unaccented Latin letters, such as digits and signs, stay as
        // they are.
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(upper[u - u'A']);
        else if (u >= u'a' && u <= u'z')
            c = QChar(lower[u - u'a']);
    }
    return out;
}

// Labels are drawn at the size the document was laid out with, whatever the painter's device.
class RichLabelHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    // The width has 4 units more than the text, 2 for each side, which drawObject leaves free
    // again when it draws. The font is measured on the layout's device when it has one, so the
    // label fits the text around it.
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QFont font = layoutFont(doc, format.toCharFormat());
        const QPaintDevice* pd = doc->documentLayout()->paintDevice();
        const QFontMetricsF fm = pd ? QFontMetricsF(font, pd) : QFontMetricsF(font);
        return QSizeF(fm.horizontalAdvance(format.property(RichLabelText).toString()) + 4, fm.height());
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QTextCharFormat cf = format.toCharFormat();
        QFont font = layoutFont(doc, cf);
        // The rectangle comes from the layout, but the painter scales points by its own device. A
        // 10 point font laid out at 96 dpi and painted at 600 dpi is set to 1.6 points, and both
        // make 13.3 device units. Fonts given in pixels have no point size and are left alone.
        if (font.pointSizeF() > 0 && painter->device())
            font.setPointSizeF(font.pointSizeF() * layoutDpi(doc) / painter->device()->logicalDpiY());
        // The painter belongs to the layout, which goes on drawing with it, so the pen, brush and
        // font are put back at the end.
        painter->save();
        painter->fillRect(rect, QColor(0xE6, 0xEE, 0xF8));
        painter->setPen(QColor(0x90, 0xA8, 0xC8));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(0, 0, -0.5, -0.5));
        painter->setFont(font);
        painter->setPen(cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color() : QColor(0, 0, 0));
        painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          format.property(RichLabelText).toString());
        painter->restore();
    }

private:
    static QFont layoutFont(QTextDocument* doc, const QTextCharFormat& cf)
    {
        QFont font = cf.font();
        // Attributes that the label's format does not set come from the document's default font,
        // as for ordinary text.
        return font.resolve(doc->defaultFont());
    }

    static qreal layoutDpi(QTextDocument* doc)
    {
        // Without a paint device the layout is taken to use the resolution of the primary screen,
        // and 96 dpi when there is no screen.
        if (const QPaintDevice* pd = doc->documentLayout()->paintDevice())
            return pd->logicalDpiY();
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->logicalDotsPerInchY() : 96.0;
    }
};

// The handler is never deleted, as the layouts registered with it keep a pointer to it.
RichLabelHandler* labelHandler()
{
    // One handler for every document of the program; it has no state.
    static RichLabelHandler* handler = new RichLabelHandler();
    return handler;
}

} // namespace

// Needed for each document that lays out or draws labels. Asking for documentLayout() creates the
// layout if there is none yet, which is why the Unlaid constructor does not call this.
void RichDocument::registerHandlers(QTextDocument* document)
{
    document->documentLayout()->registerHandler(RichLabelObject, labelHandler());
}

// The three documents are children of this object and are deleted with it. Undo is off, so
// building and restyling record no history.
RichDocument::RichDocument(QObject* parent)
    : QObject(parent), fBody(new QTextDocument(this)), fHeader(new QTextDocument(this)),
      fFooter(new QTextDocument(this))
{
    for (QTextDocument* d : {fBody, fHeader, fFooter}) {
        d->setUndoRedoEnabled(false);
        // Page margins are the page setup's; no extra margin inside.
        d->setDocumentMargin(0);
        registerHandlers(d);
    }
}

// For a document that is filled but not shown, such as the trial copy in load: no layout is
// created, so insertions cost no layout work.
RichDocument::RichDocument(Unlaid)
    : fBody(new QTextDocument(this)), fHeader(new QTextDocument(this)), fFooter(new QTextDocument(this))
{
    for (QTextDocument* d : {fBody, fHeader, fFooter})
        d->setUndoRedoEnabled(false);
}

RichDocument::~RichDocument() = default;

// The type of the stored variant matters: the writer marks a QByteArray as bytes and anything else
// as text.
void RichDocument::setTextProperty(const QString& name, const QString& value)
{
    fProperties.insert(name, QVariant(value));
}

// Stored as a QByteArray, by which the writer recognises it and keeps it free of text conversion.
void RichDocument::setBytesProperty(const QString& name, const QByteArray& value)
{
    fProperties.insert(name, QVariant(value));
}

void RichDocument::removeProperty(const QString& name)
{
    fProperties.remove(name);
}

// An unknown name gives an invalid variant, which converts to an empty text or empty bytes.
QVariant RichDocument::property(const QString& name) const
{
    return fProperties.value(name);
}

// Returns the name to pass to insertPicture. The encoded bytes are kept for saving, while the
// decoded image goes to all three documents, since each looks up its own resources.
QString RichDocument::addPicture(const QByteArray& encoded)
{
    // Named by content, so the pictures of pasted fragments never clash with ours.
    const QString name =
        u"kxpic:"_s + QString::fromLatin1(QCryptographicHash::hash(encoded, QCryptographicHash::Sha1).toHex());
    fPictures.insert(name, encoded);
    const QImage image = QImage::fromData(encoded);
    for (QTextDocument* d : {fBody, fHeader, fFooter})
        d->addResource(QTextDocument::ImageResource, QUrl(name), image);
    return name;
}

void RichDocument::clearDocument(QTextDocument* doc)
{
    doc->clear();
    // Clearing drops the document's resources; the pictures stay ours.
    for (auto it = fPictures.cbegin(); it != fPictures.cend(); ++it)
        doc->addResource(QTextDocument::ImageResource, QUrl(it.key()), QImage::fromData(it.value()));
}

// Removes the content only; styles, properties, page setup and pictures remain.
void RichDocument::clear()
{
    for (QTextDocument* d : {fBody, fHeader, fFooter})
        clearDocument(d);
}

void RichDocument::clearBody()
{
    clearDocument(fBody);
}

// Calls may nest, and each needs its own endUpdate. The cursor is kept because the edit block has
// to be ended later, and the edit block covers the body alone.
void RichDocument::beginUpdate()
{
    // Layout waits for the end of an edit block of the document.
    QTextCursor c(fBody);
    c.beginEditBlock();
    fUpdates.append(c);
}

void RichDocument::endUpdate()
{
    // A call without a matching beginUpdate does nothing.
    if (fUpdates.isEmpty())
        return;
    QTextCursor c = fUpdates.takeLast();
    // Lists are put in order only at the outermost end, when the paragraph styles are final, and
    // before the edit block closes, so that one layout covers both.
    if (fUpdates.isEmpty())
        for (QTextDocument* d : {fBody, fHeader, fFooter})
            syncLists(d);
    c.endEditBlock();
}

// The number is stored even when the table has no such style. The text then has no look of its
// own, and setStyles can give it one later. The tag is kept for any text, but becomes a link
// target only when the style is a link.
QTextCharFormat RichDocument::charFormat(int styleNo, const QString& tag) const
{
    QTextCharFormat f;
    if (fStyles.hasText(styleNo))
        fStyles.text(styleNo).applyTo(f);
    f.setProperty(RichStyleNo, styleNo);
    if (!tag.isEmpty()) {
        f.setProperty(RichItemTag, tag);
        if (f.isAnchor())
            f.setAnchorHref(tag);
    }
    return f;
}

// Gives a fresh format without page break or list membership; callers that change an existing
// paragraph carry those over themselves.
QTextBlockFormat RichDocument::blockFormat(int paraNo) const
{
    QTextBlockFormat f;
    if (fStyles.hasPara(paraNo))
        fStyles.para(paraNo).applyTo(f);
    f.setProperty(RichParaStyleNo, paraNo);
    return f;
}

// Letters of a symbol style are converted on the way in, so the document holds Greek letters and
// needs no special treatment when it is drawn or saved.
void RichDocument::insertText(QTextCursor& cursor, const QString& text, int styleNo, const QString& tag) const
{
    if (text.isEmpty())
        return;
    const bool symbol = fStyles.hasText(styleNo) && fStyles.text(styleNo).symbolCharset;
    cursor.insertText(symbol ? symbolToUnicode(text) : text, charFormat(styleNo, tag));
}

// The whole label is one replacement character with its data in the format, from which labelFrom
// reads it back. The object type makes Qt call the registered handler for its size and drawing.
void RichDocument::insertLabel(QTextCursor& cursor, const RichLabel& label) const
{
    QTextCharFormat f = charFormat(label.styleNo);
    f.setObjectType(RichLabelObject);
    // Centred on the line, so the label's text sits on the text's baseline.
    f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    f.setProperty(RichLabelName, label.name);
    f.setProperty(RichLabelTag, label.tag);
    f.setProperty(RichLabelHint, label.hint);
    f.setProperty(RichLabelText, label.text);
    f.setProperty(RichLabelProtect, label.protect);
    f.setToolTip(label.hint);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), f);
}

// The name should be one that addPicture returned, since drawing finds the image and saving finds
// the bytes by it.
void RichDocument::insertPicture(QTextCursor& cursor, const QString& name, QSizeF size, int styleNo) const
{
    QTextImageFormat f;
    QTextCharFormat base = charFormat(styleNo);
    // Merged before the name and size are set, so the style gives only the text attributes of the
    // picture's place.
    f.merge(base);
    f.setName(name);
    f.setWidth(size.width());
    f.setHeight(size.height());
    f.setProperty(RichPictureName, name);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), f);
}

// setBlockFormat replaces the format as a whole, so the page break and the list membership are
// copied over first. Lists may no longer fit the new style afterwards, so syncLists has to follow,
// as endUpdate does.
void RichDocument::setParaStyle(QTextCursor& cursor, int paraNo) const
{
    QTextBlockFormat f = blockFormat(paraNo);
    if (pageBreakBefore(cursor.blockFormat()))
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // The paragraph stays in its list until the lists are made again (syncLists).
    if (const QTextList* l = cursor.block().textList())
        f.setObjectIndex(l->objectIndex());
    cursor.setBlockFormat(f);
}

// Makes the Qt lists agree with the list kind noted in each paragraph's format. Numbered,
// numbered, plain, numbered gives two lists, counted 1, 2 and then 1 again. Walking from the start
// matters, since a paragraph joins the list that the one before it has already been given.
void RichDocument::syncLists(QTextDocument* document)
{
    // A list carries its kind in the same property as the paragraphs; no list gives 0, which is
    // treated as no list.
    const auto kindOf = [](const QTextList* l) { return l ? l->format().intProperty(RichParaList) : 0; };
    const auto frameOf = [document](const QTextBlock& b) { return document->frameAt(b.position()); };
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        const int kind = b.blockFormat().intProperty(RichParaList);
        QTextList* now = b.textList();
        if (kind == RichParaStyle::NoList) {
            if (now)
                now->remove(b);
            continue;
        }
        // The list of the paragraph just before it in the same frame, when of the same kind.
        const QTextBlock prev = b.previous();
        // The frames are compared so that a paragraph inside a table does not continue a list from
        // outside it.
        QTextList* join = prev.isValid() && kindOf(prev.textList()) == kind && frameOf(prev) == frameOf(b)
                              ? prev.textList()
                              : nullptr;
        // Without one it starts a list of its own.
        if (join ? now == join : (now && kindOf(now) == kind && now->item(0) == b))
            continue;
        if (now)
            now->remove(b);
        if (join) {
            join->add(b);
        } else {
            QTextListFormat lf;
            lf.setStyle(kind == RichParaStyle::NumberedList ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
            // Indentation comes from the paragraph style alone, so the list adds none.
            lf.setIndent(0);
            lf.setProperty(RichParaList, kind);
            QTextCursor(b).createList(lf);
        }
    }
}

bool RichDocument::pageBreakBefore(const QTextBlockFormat& format)
{
    // The policy is a set of flags, so the bit is tested rather than the whole value compared.
    return format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

void RichDocument::setPageBreakBefore(QTextCursor& cursor, bool on)
{
    // The change is made on a copy of the current format, so the style number, look and list of
    // the paragraph survive setBlockFormat.
    QTextBlockFormat f = cursor.blockFormat();
    if (on)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    else
        f.clearProperty(QTextFormat::PageBreakPolicy);
    cursor.setBlockFormat(f);
}

bool RichDocument::isLabel(const QTextFormat& format)
{
    return format.objectType() == RichLabelObject;
}

RichLabel RichDocument::labelFrom(const QTextFormat& f)
{
    // A property that is missing gives an empty text, false or style 0.
    RichLabel l;
    l.name = f.property(RichLabelName).toString();
    l.tag = f.property(RichLabelTag).toString();
    l.hint = f.property(RichLabelHint).toString();
    l.text = f.property(RichLabelText).toString();
    l.protect = f.property(RichLabelProtect).toBool();
    l.styleNo = f.intProperty(RichStyleNo);
    return l;
}

// Lists the labels of the body in reading order, those in tables included; the header and footer
// are not searched.
QList<RichLabel> RichDocument::labels() const
{
    QList<RichLabel> out;
    for (QTextBlock b = fBody->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Qt joins neighbouring characters of equal format into one fragment, so two identical
            // labels side by side are a fragment of length 2 and must give two entries.
            if (isLabel(fr.charFormat()))
                for (int i = 0; i < fr.length(); ++i)
                    out.append(labelFrom(fr.charFormat()));
        }
    return out;
}

// Text keeps its style numbers, so a number means whatever the new table holds at that place. A
// table with another order changes the look accordingly.
void RichDocument::setStyles(const RichStyleTable& styles)
{
    fStyles = styles;
    for (QTextDocument* d : {fBody, fHeader, fFooter})
        restyle(d);
}

// Gives the text the current look of its style numbers. Paragraphs and fragments without a number
// keep their formats.
void RichDocument::restyle(QTextDocument* doc)
{
    QTextCursor c(doc);
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        if (bf.hasProperty(RichParaStyleNo)) {
            c.setPosition(b.position());
            QTextBlockFormat look = blockFormat(bf.intProperty(RichParaStyleNo));
            if (pageBreakBefore(bf))
                look.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            // This replaces the whole format. The page break was carried over above, while the
            // list membership is lost and made again by syncLists at the end.
            c.setBlockFormat(look);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            QTextCharFormat f = fr.charFormat();
            if (!f.hasProperty(RichStyleNo))
                continue;
            QTextCharFormat look = charFormat(f.intProperty(RichStyleNo));
            // Merging keeps the label data and the tag, but it cannot remove anything. What the
            // new style leaves unset has to be cleared by hand below, or text that loses a yellow
            // background would stay yellow.
            f.merge(look);
            if (!look.hasProperty(QTextFormat::BackgroundBrush))
                f.clearBackground();
            if (!look.hasProperty(QTextFormat::TextBaselineOffset))
                f.clearProperty(QTextFormat::TextBaselineOffset);
            if (!look.isAnchor()) {
                f.clearProperty(QTextFormat::IsAnchor);
                f.clearProperty(QTextFormat::AnchorHref);
            } else if (f.hasProperty(RichItemTag)) {
                // The look was made without a tag, so the link target is taken from the tag that
                // the text still carries.
                f.setAnchorHref(f.stringProperty(RichItemTag));
            }
            c.setPosition(fr.position());
            c.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(f);
        }
    }
    syncLists(doc);
}

// ---------------------------------------------------------------------------------------------
// Native format (docs/richtext-format.md)

namespace {

// These values and the numbers below are part of saved data; changing one makes existing texts
// unreadable or misread.
constexpr char Signature[6] = {'K', 'X', 'R', 'I', 'C', 'H'};
constexpr quint8 KindDocument = 0;
constexpr quint8 KindFragment = 1;
constexpr quint8 ElemBlock = 1;
constexpr quint8 ElemTable = 2;
constexpr quint8 ItemText = 1;
constexpr quint8 ItemLabel = 2;
constexpr quint8 ItemPicture = 3;
constexpr quint8 ItemLineBreak = 4;
// A bit in the flag byte of a paragraph; the reader refuses bits it does not know.
constexpr quint8 ParaPageBreak = 0x01;
constexpr quint8 PropText = 1;
constexpr quint8 PropBytes = 2;
constexpr quint32 EndMark = 0x454E4421; // "END!"
// Bounds the recursion between readElements and readTable, so damaged data cannot exhaust the
// stack.
constexpr int MaxNesting = 32;
constexpr int MaxTableSide = 10000;

void writeColor(QDataStream& out, const QColor& c)
{
    // An invalid colour is written as false and 0, so a colour takes 5 bytes either way and the
    // reader needs no branch.
    out << bool(c.isValid()) << quint32(c.isValid() ? c.rgba() : 0);
}

void writeLength(QDataStream& out, const QTextLength& l)
{
    // One byte of type and 8 of value; the reader's count(9) for column widths relies on this
    // size.
    out << quint8(l.type()) << double(l.rawValue());
}

} // namespace

// Turns a document or a fragment into bytes. It works on its own copy of the style table, so
// styles added for unnumbered text end up in the output while the document itself stays unchanged.
class RichFormatWriter
{
public:
    RichFormatWriter(const RichDocument& doc) : fDoc(doc), fStyles(doc.fStyles) {}

    // Content first (it may add styles for runs written without one), then the whole.
    QByteArray write(quint8 kind, const QTextFrame* bodyFrame)
    {
        // Styles and pictures come before the content in the stream, but are complete only once
        // the content has been written. Hence the separate buffer, which is appended at the end.
        QByteArray content;
        {
            QDataStream out(&content, QIODevice::WriteOnly);
            // The stream version is fixed here, for the second stream and in the reader, so
            // numbers and texts are encoded alike whichever Qt runs the program.
            out.setVersion(QDataStream::Qt_6_4);
            writeFrame(out, bodyFrame, 0);
            if (kind == KindDocument) {
                writeFrame(out, fDoc.fHeader->rootFrame(), 0);
                writeFrame(out, fDoc.fFooter->rootFrame(), 0);
            }
        }
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out.writeRawData(Signature, sizeof Signature);
        // Version 2 while no paragraph style makes a list and version 3 while the header and
        // footer keep their usual distance: older programs read it.
        bool lists = false;
        for (int i = 0; i < fStyles.paraCount(); ++i)
            lists = lists || fStyles.para(i).list != RichParaStyle::NoList;
        const RichPageSetup usual;
        const bool distances = kind == KindDocument
            && (fDoc.fPage.headerDistance != usual.headerDistance || fDoc.fPage.footerDistance != usual.footerDistance);
        // Chosen before writeStyles, which looks at it. Unusual distances give 4 even without
        // lists, and the list kinds are then written too, since they belong to versions from 3 up.
        fVersion = distances ? 4 : lists ? 3 : 2;
        out << fVersion << kind;
        writeStyles(out);
        if (kind == KindDocument) {
            out << quint32(fDoc.fProperties.size());
            for (auto it = fDoc.fProperties.cbegin(); it != fDoc.fProperties.cend(); ++it) {
                out << it.key();
                if (it.value().typeId() == QMetaType::QByteArray)
                    out << PropBytes << it.value().toByteArray();
                else
                    out << PropText << it.value().toString();
            }
            const RichPageSetup& p = fDoc.fPage;
            out << p.paperWidth << p.paperHeight << p.landscape << p.marginLeft << p.marginTop
                << p.marginRight << p.marginBottom;
            if (fVersion >= 4)
                out << p.headerDistance << p.footerDistance;
        }
        // Only the pictures the content uses travel with a fragment.
        QList<QString> pictures = kind == KindDocument ? fDoc.fPictures.keys() : fUsedPictures.values();
        // A set has no fixed order; sorting gives the same bytes for the same content.
        std::sort(pictures.begin(), pictures.end());
        out << quint32(pictures.size());
        for (const QString& name : pictures)
            out << name << fDoc.fPictures.value(name);
        // Appended without a length, because the reader goes straight on from the pictures to the
        // elements.
        out.writeRawData(content.constData(), int(content.size()));
        out << EndMark;
        return bytes;
    }

private:
    void writeStyles(QDataStream& out)
    {
        // The order and types of the fields are the format, and readStyles must follow them
        // exactly. The position of a style in this list is the number that the content uses.
        out << quint32(fStyles.textCount());
        for (int i = 0; i < fStyles.textCount(); ++i) {
            const RichTextStyle& s = fStyles.text(i);
            out << s.name << s.fontFamily << s.pointSize << s.bold << s.italic << s.underline
                << s.strikeOut;
            writeColor(out, s.color);
            writeColor(out, s.background);
            out << qint32(s.verticalOffset) << s.symbolCharset << s.link;
            writeColor(out, s.hoverColor);
            writeColor(out, s.hoverBackground);
            out << s.standard;
        }
        out << quint32(fStyles.paraCount());
        for (int i = 0; i < fStyles.paraCount(); ++i) {
            const RichParaStyle& s = fStyles.para(i);
            out << s.name << quint32(s.alignment.toInt()) << s.spaceBefore << s.spaceAfter
                << s.leftIndent << s.rightIndent << s.firstIndent << quint32(s.tabs.size());
            for (const RichTabStop& t : s.tabs)
                out << t.position << quint8(t.kind) << quint16(t.leader.unicode());
            out << quint8(s.outlineLevel) << quint16(s.lineSpacing);
            // The reader expects this byte under the same condition; written for version 2 it
            // would shift everything behind it.
            if (fVersion >= 3)
                out << quint8(s.list);
            out << s.standard;
        }
    }

    // Finds the number to store for a piece of text. A number valid in the table is used as it is;
    // otherwise a style is made from the look and added. With 12 styles in the table, the first
    // unknown look becomes number 12 and later text of the same look shares it.
    int styleOf(const QTextCharFormat& f)
    {
        if (f.hasProperty(RichStyleNo) && fStyles.hasText(f.intProperty(RichStyleNo)))
            return f.intProperty(RichStyleNo);
        // Unformatted text is normal text.
        if (f.properties().isEmpty() && fStyles.hasText(0))
            return 0;
        return fStyles.findOrAddText(RichTextStyle::fromCharFormat(f));
    }

    // The same choice as styleOf, for paragraphs.
    int paraOf(const QTextBlockFormat& f)
    {
        if (f.hasProperty(RichParaStyleNo) && fStyles.hasPara(f.intProperty(RichParaStyleNo)))
            return f.intProperty(RichParaStyleNo);
        if (f.properties().isEmpty() && fStyles.hasPara(0))
            return 0;
        return fStyles.findOrAddPara(RichParaStyle::fromBlockFormat(f));
    }

    // Writes the paragraphs and tables of a frame or a table cell in their order. Frames that are
    // not tables are neither counted nor written.
    template<typename It>
    void writeElements(QDataStream& out, It begin, int depth)
    {
        // Elements are counted first, so collect them.
        QList<QTextBlock> blocks;
        QList<QTextTable*> tables;
        QList<quint8> kinds;
        for (It it = begin; !it.atEnd(); ++it) {
            if (QTextFrame* f = it.currentFrame()) {
                if (auto* t = qobject_cast<QTextTable*>(f)) {
                    kinds.append(ElemTable);
                    tables.append(t);
                }
            } else if (it.currentBlock().isValid()) {
                kinds.append(ElemBlock);
                blocks.append(it.currentBlock());
            }
        }
        out << quint32(kinds.size());
        // The kinds keep the common order, while these two indexes step through the paragraphs and
        // the tables separately.
        int bi = 0, ti = 0;
        for (quint8 k : kinds) {
            out << k;
            if (k == ElemBlock)
                writeBlock(out, blocks.at(bi++));
            else
                writeTable(out, tables.at(ti++), depth + 1);
        }
    }

    void writeFrame(QDataStream& out, const QTextFrame* frame, int depth)
    {
        writeElements(out, frame->begin(), depth);
    }

    // Cuts a paragraph into items before writing, because their number comes first in the stream.
    void writeBlock(QDataStream& out, const QTextBlock& block)
    {
        struct Item
        {
            quint8 kind;
            QTextCharFormat format;
            QString text;
        };
        QList<Item> items;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            // A fragment can hold several equal labels or pictures; each character becomes an item
            // of its own.
            if (f.isImageFormat() || RichDocument::isLabel(f)) {
                for (int i = 0; i < fr.length(); ++i)
                    items.append({quint8(f.isImageFormat() ? ItemPicture : ItemLabel), f, QString()});
            } else {
                // Line breaks inside the paragraph are items of their own.
                const QStringList lines = fr.text().split(QChar::LineSeparator);
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    if (i > 0)
                        items.append({ItemLineBreak, f, QString()});
                    // Empty pieces are left out, since the reader refuses an empty text. "a", a
                    // line break and "b" give three items, while a break at the start of the line
                    // gives the break and the rest.
                    if (!lines.at(i).isEmpty())
                        items.append({ItemText, f, lines.at(i)});
                }
            }
        }
        const QTextBlockFormat bf = block.blockFormat();
        // A paragraph starts with its style number, its flags and the number of items, in the
        // order readElements and readItems expect.
        out << qint32(paraOf(bf)) << quint8(RichDocument::pageBreakBefore(bf) ? ParaPageBreak : 0)
            << quint32(items.size());
        for (const Item& item : items) {
            out << item.kind << qint32(styleOf(item.format));
            if (item.kind == ItemText) {
                out << item.text << item.format.stringProperty(RichItemTag);
            } else if (item.kind == ItemLineBreak) {
            } else if (item.kind == ItemLabel) {
                const RichLabel l = RichDocument::labelFrom(item.format);
                out << l.name << l.tag << l.hint << l.text << l.protect;
            } else {
                const QTextImageFormat img = item.format.toImageFormat();
                // Collects the names for write, which adds only these pictures to a fragment.
                fUsedPictures.insert(img.name());
                out << img.name() << double(img.width()) << double(img.height());
            }
        }
    }

    void writeTable(QDataStream& out, QTextTable* t, int depth)
    {
        const QTextTableFormat f = t->format();
        out << f.property(RichTableName).toString() << qint32(t->rows()) << qint32(t->columns());
        // Whether a border brush was set is stored apart from its colour, which is written in
        // either case to keep the layout fixed.
        out << double(f.border()) << bool(f.hasProperty(QTextFormat::FrameBorderBrush));
        writeColor(out, f.borderBrush().color());
        out << quint8(f.borderStyle()) << f.borderCollapse() << double(f.cellSpacing())
            << double(f.cellPadding()) << double(f.margin()) << quint32(f.alignment().toInt())
            << qint32(f.headerRowCount());
        writeLength(out, f.width());
        const QList<QTextLength> widths = f.columnWidthConstraints();
        out << quint32(widths.size());
        for (const QTextLength& w : widths)
            writeLength(out, w);
        QList<QTextTableCell> cells;
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                // A merged cell is returned for every position it covers, but its row and column
                // are those of its top left corner, so it is kept once. A table of 2 by 2 with its
                // upper row merged gives 3 cells.
                if (cell.row() == r && cell.column() == c)
                    cells.append(cell);
            }
        out << quint32(cells.size());
        for (const QTextTableCell& cell : cells) {
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            out << qint32(cell.row()) << qint32(cell.column()) << qint32(cell.rowSpan())
                << qint32(cell.columnSpan());
            const bool hasBackground = cf.hasProperty(QTextFormat::BackgroundBrush)
                && cf.background().style() != Qt::NoBrush;
            // A cell without a background writes an invalid colour, which the reader takes as
            // none.
            writeColor(out, hasBackground ? cf.background().color() : QColor());
            out << quint8(cf.verticalAlignment());
            // The content of a cell has the same form as that of a frame, so tables inside cells
            // are written by the same code.
            writeElements(out, cell.begin(), depth);
        }
    }

    const RichDocument& fDoc;
    RichStyleTable fStyles;
    QSet<QString> fUsedPictures;
    quint16 fVersion = RichDocument::FormatVersion;
};

// Reads what RichFormatWriter wrote and throws on anything that does not fit. The calls have an
// order: readHeader, then readStyles, then the caller fills textMap and paraMap, and readRest
// comes last. The bytes are held by reference and must outlive the reader.
class RichFormatReader
{
public:
    explicit RichFormatReader(const QByteArray& bytes) : fBytes(bytes), fIn(bytes)
    {
        fIn.setVersion(QDataStream::Qt_6_4);
    }

    [[noreturn]] static void damaged()
    {
        KX_THROW(Exception, u"Formátovaný text je poškozený a nelze ho přečíst."_s);
    }

    // Header; returns the kind.
    quint8 readHeader()
    {
        char sig[sizeof Signature];
        // Data with another signature get their own message, as they are more likely something
        // else than a damaged text.
        if (fIn.readRawData(sig, sizeof sig) != int(sizeof sig) || memcmp(sig, Signature, sizeof sig) != 0)
            KX_THROW(Exception, u"Data nejsou formátovaný text tohoto programu."_s);
        const quint16 version = u16();
        fVersion = version;
        // Later formats are refused instead of guessed at. Earlier ones are read, with the fields
        // they lack left at their defaults.
        if (version > RichDocument::FormatVersion)
            KX_THROW(Exception, Format(u"Formátovaný text je uložen v novější verzi formátu (%d), než jakou "
                                       u"umí tento program (%d). Nainstalujte novější verzi programu.",
                                       {int(version), int(RichDocument::FormatVersion)}));
        if (version == 0)
            damaged();
        const quint8 kind = u8();
        if (kind != KindDocument && kind != KindFragment)
            damaged();
        return kind;
    }

    void readStyles(RichStyleTable& styles)
    {
        // The 20 is a lower bound: the fixed fields of a text style alone take 36 bytes in version
        // 1.
        const quint32 tn = count(20);
        for (quint32 i = 0; i < tn; ++i) {
            RichTextStyle s;
            s.name = str();
            s.fontFamily = str();
            s.pointSize = dbl();
            if (!(s.pointSize > 0 && s.pointSize <= 1000))
                damaged();
            s.bold = flag();
            s.italic = flag();
            s.underline = flag();
            s.strikeOut = flag();
            s.color = color();
            s.background = color();
            s.verticalOffset = i32();
            if (s.verticalOffset < -100 || s.verticalOffset > 100)
                damaged();
            s.symbolCharset = flag();
            // Version 1 has no links or hover colours; the defaults of RichTextStyle stand in.
            if (fVersion >= 2) {
                s.link = flag();
                s.hoverColor = color();
                s.hoverBackground = color();
            }
            s.standard = flag();
            styles.addText(s);
        }
        const quint32 pn = count(20);
        for (quint32 i = 0; i < pn; ++i) {
            RichParaStyle s;
            s.name = str();
            // Only the horizontal part is kept, so stray bits cannot reach Qt.
            s.alignment = Qt::Alignment(int(u32() & Qt::AlignHorizontal_Mask));
            s.spaceBefore = length();
            s.spaceAfter = length();
            s.leftIndent = length();
            s.rightIndent = length();
            s.firstIndent = length();
            // A tab stop takes exactly 11 bytes: 8 for the position, 1 for the kind and 2 for the
            // leader.
            const quint32 nt = count(11);
            for (quint32 k = 0; k < nt; ++k) {
                RichTabStop t;
                t.position = length();
                const quint8 kind = u8();
                if (kind > RichTabStop::Decimal)
                    damaged();
                t.kind = RichTabStop::Kind(kind);
                t.leader = QChar(u16());
                s.tabs.append(t);
            }
            if (fVersion >= 2) {
                s.outlineLevel = u8();
                s.lineSpacing = u16();
                if (s.outlineLevel > 9 || s.lineSpacing < 10 || s.lineSpacing > 1000)
                    damaged();
            }
            if (fVersion >= 3) {
                s.list = u8();
                if (s.list > RichParaStyle::NumberedList)
                    damaged();
            }
            s.standard = flag();
            styles.addPara(s);
        }
    }

    // Fills doc with everything behind the styles, in the order of write. The style table of doc
    // must be set already, since the formats are made from it, and its pictures are added before
    // the content that refers to them.
    void readRest(RichDocument& doc, quint8 kind)
    {
        if (kind == KindDocument) {
            // A property takes at least 9 bytes: an empty name (4), the kind (1) and an empty
            // value (4).
            const quint32 n = count(9);
            for (quint32 i = 0; i < n; ++i) {
                const QString name = str();
                const quint8 k = u8();
                if (k == PropText)
                    doc.fProperties.insert(name, QVariant(str()));
                else if (k == PropBytes)
                    doc.fProperties.insert(name, QVariant(bytes()));
                else
                    damaged();
            }
            RichPageSetup& p = doc.fPage;
            p.paperWidth = length();
            p.paperHeight = length();
            p.landscape = flag();
            p.marginLeft = length();
            p.marginTop = length();
            p.marginRight = length();
            p.marginBottom = length();
            if (fVersion >= 4) {
                p.headerDistance = length();
                p.footerDistance = length();
            }
        }
        const quint32 n = count(8);
        for (quint32 i = 0; i < n; ++i) {
            const QString name = str();
            const QByteArray data = bytes();
            // Kept in the reader as well, so that a picture item is checked against the pictures
            // of this stream and not against those doc may have had.
            fPictures.insert(name, data);
        }
        for (auto it = fPictures.cbegin(); it != fPictures.cend(); ++it) {
            doc.fPictures.insert(it.key(), it.value());
            const QImage image = QImage::fromData(it.value());
            for (QTextDocument* d : {doc.fBody, doc.fHeader, doc.fFooter})
                d->addResource(QTextDocument::ImageResource, QUrl(it.key()), image);
        }
        readFrame(doc, doc.fBody, 0);
        if (kind == KindDocument) {
            readFrame(doc, doc.fHeader, 0);
            readFrame(doc, doc.fFooter, 0);
        }
        // The end mark shows that the reading stayed in step with the data; bytes behind it are
        // refused too.
        if (u32() != EndMark || !fIn.atEnd())
            damaged();
    }

    // Style numbers of the stream become these of the target (fragments).
    QList<int> textMap;
    QList<int> paraMap;

private:
    // QDataStream does not throw but records a read past the end in its status, so each basic read
    // below calls this before its value is used.
    void check()
    {
        if (fIn.status() != QDataStream::Ok)
            damaged();
    }
    quint8 u8() { quint8 v = 0; fIn >> v; check(); return v; }
    quint16 u16() { quint16 v = 0; fIn >> v; check(); return v; }
    quint32 u32() { quint32 v = 0; fIn >> v; check(); return v; }
    qint32 i32() { qint32 v = 0; fIn >> v; check(); return v; }
    bool flag()
    {
        // Only 0 and 1 are accepted, which also catches a reading that has slipped out of step.
        const quint8 v = u8();
        if (v > 1)
            damaged();
        return v == 1;
    }
    double dbl() { double v = 0; fIn >> v; check(); if (!std::isfinite(v)) damaged(); return v; }
    // For positions, margins and sizes. The range test would let a NaN through, so it relies on
    // dbl having refused one.
    double length()
    {
        const double v = dbl();
        if (v < -100000 || v > 100000)
            damaged();
        return v;
    }
    QString str() { QString v; fIn >> v; check(); return v; }
    QByteArray bytes() { QByteArray v; fIn >> v; check(); return v; }
    QColor color()
    {
        // Both parts are read before the choice, since an invalid colour has its number in the
        // stream too.
        const bool valid = flag();
        const quint32 rgba = u32();
        return valid ? QColor::fromRgba(rgba) : QColor();
    }
    QTextLength textLength()
    {
        const quint8 type = u8();
        const double v = length();
        if (type > QTextLength::PercentageLength)
            damaged();
        return QTextLength(QTextLength::Type(type), v);
    }
    qint64 remaining() const { return fBytes.size() - fIn.device()->pos(); }
    // A count of items each at least minBytes long.
    quint32 count(int minBytes)
    {
        const quint32 n = u32();
        // A damaged count is caught before any loop or allocation uses it: 1000 items of at least
        // 9 bytes need 9000 bytes left. The product is made in 64 bits, as a large 32-bit count
        // times minBytes would overflow.
        if (qint64(n) * minBytes > remaining())
            damaged();
        return n;
    }
    // Turns a number of the stream into one of the target table. When style 3 of a fragment equals
    // style 7 of the target, 3 gives 7. The maps must be filled before the content is read.
    int textStyle()
    {
        const qint32 s = i32();
        if (s < 0 || s >= textMap.size())
            damaged();
        return textMap.at(s);
    }
    int paraStyle()
    {
        const qint32 s = i32();
        if (s < 0 || s >= paraMap.size())
            damaged();
        return paraMap.at(s);
    }

    void readFrame(RichDocument& doc, QTextDocument* target, int depth)
    {
        QTextCursor c(target);
        readElements(doc, c, depth);
    }

    // Reads the elements of a frame or cell into it; the cursor stands in its first block.
    void readElements(RichDocument& doc, QTextCursor& c, int depth)
    {
        const quint32 n = count(1);
        // Stays 0 until the first element, so that one is treated like an element after a table:
        // it uses the paragraph that is already there.
        quint8 previous = 0;
        for (quint32 i = 0; i < n; ++i) {
            const quint8 kind = u8();
            if (kind == ElemBlock) {
                const int para = paraStyle();
                const quint8 flags = fVersion >= 2 ? u8() : 0;
                if (flags & ~ParaPageBreak)
                    damaged();
                QTextBlockFormat bf = doc.blockFormat(para);
                if (flags & ParaPageBreak)
                    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                // A new paragraph is needed only after another one. At the start of a frame or
                // cell, and after a table, Qt already has an empty paragraph, and inserting one
                // would leave an extra blank line.
                if (previous == ElemBlock)
                    c.insertBlock(bf, QTextCharFormat());
                else
                    c.setBlockFormat(bf);
                readItems(doc, c);
            } else if (kind == ElemTable) {
                // A table must follow a paragraph, as it does in a Qt document, where one stands
                // before and after every table. Tables may lie up to 32 deep in each other.
                if (previous != ElemBlock || depth >= MaxNesting)
                    damaged();
                readTable(doc, c, depth + 1);
            } else {
                damaged();
            }
            previous = kind;
        }
    }

    void readItems(RichDocument& doc, QTextCursor& c)
    {
        // The shortest item is a line break, with 1 byte of kind and 4 of style number.
        const quint32 n = count(5);
        for (quint32 i = 0; i < n; ++i) {
            const quint8 kind = u8();
            const int style = textStyle();
            if (kind == ItemText) {
                const QString text = str();
                // Characters that would start a paragraph or stand for an object are refused, as
                // they would upset the structure of the document. Line breaks have their own item
                // kind.
                for (QChar ch : text)
                    if (ch == QChar::ParagraphSeparator || ch == u'\n' || ch == u'\r'
                        || ch == QChar::ObjectReplacementCharacter || ch.unicode() == 0xFDD0
                        || ch.unicode() == 0xFDD1 || ch == QChar::LineSeparator)
                        damaged();
                if (text.isEmpty())
                    damaged();
                const QString tag = fVersion >= 2 ? str() : QString();
                // Inserted directly and not through insertText: letters of symbol styles were
                // converted before they were saved.
                c.insertText(text, doc.charFormat(style, tag));
            } else if (kind == ItemLineBreak && fVersion >= 2) {
                c.insertText(QString(QChar::LineSeparator), doc.charFormat(style));
            } else if (kind == ItemLabel) {
                RichLabel l;
                l.name = str();
                l.tag = str();
                l.hint = str();
                l.text = str();
                l.protect = flag();
                l.styleNo = style;
                doc.insertLabel(c, l);
            } else if (kind == ItemPicture) {
                const QString name = str();
                const double w = length();
                const double h = length();
                // A picture that the stream does not carry would have neither an image to draw nor
                // bytes to save.
                if (!fPictures.contains(name))
                    damaged();
                doc.insertPicture(c, name, QSizeF(w, h), style);
            } else {
                damaged();
            }
        }
    }

    // Inserts the table at the cursor, fills its cells and leaves the cursor in the paragraph
    // behind it.
    void readTable(RichDocument& doc, QTextCursor& c, int depth)
    {
        const QString name = str();
        const qint32 rows = i32();
        const qint32 cols = i32();
        // A damaged size has to be caught before insertTable below, which creates all the cells at
        // once.
        if (rows < 1 || cols < 1 || rows > MaxTableSide || cols > MaxTableSide
            || qint64(rows) * cols > remaining())
            damaged();
        QTextTableFormat f;
        f.setBorder(length());
        const bool hasBrush = flag();
        // Read even without a brush, because the writer stores the colour in both cases.
        const QColor brush = color();
        if (hasBrush)
            f.setBorderBrush(brush);
        const quint8 borderStyle = u8();
        if (borderStyle > QTextFrameFormat::BorderStyle_Outset)
            damaged();
        f.setBorderStyle(QTextFrameFormat::BorderStyle(borderStyle));
        f.setBorderCollapse(flag());
        f.setCellSpacing(length());
        f.setCellPadding(length());
        f.setMargin(length());
        f.setAlignment(Qt::Alignment(int(u32() & Qt::AlignHorizontal_Mask)));
        const qint32 headerRows = i32();
        if (headerRows < 0 || headerRows > rows)
            damaged();
        f.setHeaderRowCount(headerRows);
        f.setWidth(textLength());
        const quint32 nw = count(9);
        QList<QTextLength> widths;
        for (quint32 i = 0; i < nw; ++i)
            widths.append(textLength());
        f.setColumnWidthConstraints(widths);
        if (!name.isEmpty())
            f.setProperty(RichTableName, name);
        QTextTable* t = c.insertTable(rows, cols, f);
        // A cell takes more than 30 bytes: 16 for its place and spans, 5 for the colour, 1 for the
        // alignment, 4 for the number of elements, and its first paragraph.
        const quint32 nc = count(30);
        if (nc > quint32(rows) * quint32(cols))
            damaged();
        for (quint32 i = 0; i < nc; ++i) {
            // Declarators are evaluated from left to right, so the four reads keep the order of
            // the stream.
            const qint32 r = i32(), col = i32(), rs = i32(), cs = i32();
            // The spans are compared with the room that is left, so nothing can overflow: in a
            // table of 5 rows, a cell in row 3 may span at most 2.
            if (r < 0 || col < 0 || r >= rows || col >= cols || rs < 1 || cs < 1 || rs > rows - r
                || cs > cols - col)
                damaged();
            if (rs > 1 || cs > 1)
                t->mergeCells(r, col, rs, cs);
            QTextTableCell cell = t->cellAt(r, col);
            // Detects overlapping cells. After a cell at row 0, column 0 that spans two columns,
            // one claiming row 0, column 1 finds the merged cell there instead of its own and is
            // refused.
            if (cell.row() != r || cell.column() != col || cell.rowSpan() != rs || cell.columnSpan() != cs)
                damaged();
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            const QColor bg = color();
            if (bg.isValid())
                cf.setBackground(bg);
            const quint8 va = u8();
            if (va > QTextCharFormat::AlignBaseline)
                damaged();
            cf.setVerticalAlignment(QTextCharFormat::VerticalAlignment(va));
            cell.setFormat(cf);
            // The cell gets a cursor of its own, so c stays where it was while the content is
            // read.
            QTextCursor cc = cell.firstCursorPosition();
            readElements(doc, cc, depth);
        }
        // The position after the table's last one lies in the paragraph that follows it, which
        // readElements takes for its next element.
        c.setPosition(t->lastPosition() + 1);
    }

    const QByteArray& fBytes;
    QDataStream fIn;
    quint16 fVersion = 0;
    QMap<QString, QByteArray> fPictures;
};

namespace {

// Edit blocks over the three parts of a document while it is built: one layout at the end.
class EditBlocks
{
public:
    // Declare it after the document it works on, so that it is destroyed first and its cursors
    // still have their documents.
    explicit EditBlocks(RichDocument& doc)
        : fCursors{QTextCursor(doc.document()), QTextCursor(doc.header()), QTextCursor(doc.footer())}
    {
        for (QTextCursor& c : fCursors)
            c.beginEditBlock();
    }
    // Runs when reading throws as well, so no edit block stays open. The lists are made inside the
    // block to be part of the same layout.
    ~EditBlocks()
    {
        for (QTextCursor& c : fCursors) {
            RichDocument::syncLists(c.document());
            c.endEditBlock();
        }
    }
    // A copy would end the same edit blocks a second time.
    EditBlocks(const EditBlocks&) = delete;
    EditBlocks& operator=(const EditBlocks&) = delete;

private:
    QTextCursor fCursors[3];
};

} // namespace

QByteArray RichDocument::save() const
{
    RichFormatWriter w(*this);
    return w.write(KindDocument, fBody->rootFrame());
}

void RichDocument::load(const QByteArray& bytes)
{
    // Read into a scratch document first: on damage this one stays as it was. The second
    // reading of the same bytes cannot fail.
    for (RichDocument* target : {static_cast<RichDocument*>(nullptr), this}) {
        // The first pass reads into this one; in the second it stays empty and the target is this
        // document.
        RichDocument scratch{Unlaid{}};
        RichDocument& doc = target ? *target : scratch;
        RichFormatReader r(bytes);
        const quint8 kind = r.readHeader();
        // A fragment has no properties or page setup and is not accepted as a document.
        if (kind != KindDocument)
            RichFormatReader::damaged();
        RichStyleTable styles;
        r.readStyles(styles);
        // The stream's table replaces the old one whole, so each number maps to itself.
        for (int i = 0; i < styles.textCount(); ++i)
            r.textMap.append(i);
        for (int i = 0; i < styles.paraCount(); ++i)
            r.paraMap.append(i);
        // Before clear(), which would otherwise decode the old pictures and put them back into the
        // documents.
        doc.fPictures.clear();
        doc.clear();
        // Set before readRest, which makes all formats from these styles.
        doc.fStyles = styles;
        doc.fProperties.clear();
        EditBlocks blocks(doc);
        r.readRest(doc, kind);
    }
}

// Copies the selection into a temporary document and writes that one. It takes over the style
// table, so the style numbers in the copied text stay valid, and the pictures, of which the writer
// stores the used ones.
QByteArray RichDocument::saveFragment(const QTextCursor& selection) const
{
    RichDocument part;
    part.fStyles = fStyles;
    part.fPictures = fPictures;
    QTextCursor c(part.fBody);
    for (auto it = fPictures.cbegin(); it != fPictures.cend(); ++it)
        part.fBody->addResource(QTextDocument::ImageResource, QUrl(it.key()), QImage::fromData(it.value()));
    c.insertFragment(selection.selection());
    // The copy keeps the paragraph style of its first paragraph.
    c.movePosition(QTextCursor::Start);
    // Otherwise a selection that starts inside a paragraph could lose that paragraph's style
    // number and indents.
    c.setBlockFormat(selection.document()->findBlock(selection.selectionStart()).blockFormat());
    RichFormatWriter w(part);
    return w.write(KindFragment, part.fBody->rootFrame());
}

// Reads into a temporary document first and changes this one only when the reading has succeeded,
// so damaged bytes throw and leave it as it was.
void RichDocument::insertFragment(QTextCursor& cursor, const QByteArray& bytes)
{
    RichDocument part;
    RichFormatReader r(bytes);
    const quint8 kind = r.readHeader();
    if (kind != KindFragment)
        RichFormatReader::damaged();
    RichStyleTable incoming;
    r.readStyles(incoming);
    // The fragment's styles join the target's table; equal ones are shared.
    RichStyleTable merged = fStyles;
    // With 10 styles in the target, an incoming style equal to number 4 maps to 4, and the first
    // unknown one is added and maps to 10.
    for (int i = 0; i < incoming.textCount(); ++i)
        r.textMap.append(merged.findOrAddText(incoming.text(i)));
    for (int i = 0; i < incoming.paraCount(); ++i)
        r.paraMap.append(merged.findOrAddPara(incoming.para(i)));
    part.fStyles = merged;
    {
        // The block closes the edit blocks and makes the lists before the content of part is
        // copied below.
        EditBlocks blocks(part);
        r.readRest(part, kind);
    }

    // No restyling is needed: existing styles kept their numbers, and new ones stand behind them.
    fStyles = merged;
    for (auto it = part.fPictures.cbegin(); it != part.fPictures.cend(); ++it) {
        // Names made by addPicture come from the content, so an equal name means the same picture.
        if (fPictures.contains(it.key()))
            continue;
        fPictures.insert(it.key(), it.value());
        const QImage image = QImage::fromData(it.value());
        for (QTextDocument* d : {fBody, fHeader, fFooter})
            d->addResource(QTextDocument::ImageResource, QUrl(it.key()), image);
    }
    cursor.insertFragment(QTextDocumentFragment(part.fBody));
    // Pasted list paragraphs may now stand next to lists of the target, which they join or split.
    syncLists(cursor.document());
}

// Offers the selection twice: as a fragment for this program, and as plain text for others.
void RichDocument::toMimeData(QMimeData& mime, const QTextCursor& selection) const
{
    mime.setData(MimeType, saveFragment(selection));
    QString text = selection.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    // Labels and pictures are single replacement characters in the text and have no plain form, so
    // they are dropped.
    text.remove(QChar::ObjectReplacementCharacter);
    mime.setText(text);
}

bool RichDocument::canInsertMimeData(const QMimeData& mime)
{
    return mime.hasFormat(MimeType) || mime.hasText();
}

void RichDocument::insertFromMimeData(QTextCursor& cursor, const QMimeData& mime)
{
    // The fragment is preferred because it keeps styles, labels and pictures; damaged fragment
    // data throw instead of falling back to the text. Plain text is inserted in style 0.
    if (mime.hasFormat(MimeType))
        insertFragment(cursor, mime.data(MimeType));
    else if (mime.hasText())
        insertText(cursor, mime.text(), 0);
}

} // namespace kx

#include "RichDocument.moc"
