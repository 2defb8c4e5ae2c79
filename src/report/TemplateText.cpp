/*
 * Converts a rich document to a line-based text and back. Reading walks the lines with one shared
 * index, collects styles and items, and puts both into the document after the last line; page
 * settings, properties and pictures go in as they are met. Writing turns the document's parts into
 * items and prints styles and pictures before the content that refers to them, because the reader
 * checks references as it goes. Both sides must agree on escapes, key names, style numbers and
 * table indents, so a change to one needs the matching change to the other.
 */
#include "report/TemplateText.h"

#include "core/template/EditInterfaces.h"
#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"
#include "core/richtext/RichDocument.h"
#include "report/Markers.h"
#include "report/ReportItems.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QTextDocument>

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// ---------------------------------------------------------------------------------------------
// Escapes

QString escaped(const QString& s, bool inQuotes)
{
    // Outside quotes a brace gains a backslash and a quote mark stays as it is; inside quotes it
    // is the other way round. The two characters {" become \{" in running text and {\" in a quoted
    // value.
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        switch (c.unicode()) {
        case u'\\': out += u"\\\\"_s; break;
        case u'\r': out += u"\\r"_s; break;
        case u'\n': out += u"\\n"_s; break;
        case u'\t': out += u"\\t"_s; break;
        case u'"':
            out += inQuotes ? u"\\\""_s : u"\""_s;
            break;
        case u'{':
        case u'}':
            if (!inQuotes)
                out += u'\\';
            out += c;
            break;
        default:
            if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c.unicode() == 0xFFFC
                || (c.unicode() >= 0xFDD0 && c.unicode() <= 0xFDEF))
                out += u"\\u%1"_s.arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    return out;
}

QString quoted(const QString& s)
{
    return u'"' + escaped(s, true) + u'"';
}

QString number(double v)
{
    // Fifteen significant digits hide binary noise: 0.1 is written as 0.1, where 17 digits would
    // show 0.10000000000000001. The decimal sign is a point in any locale, which is what toReal()
    // reads.
    return QString::number(v, 'g', 15);
}

QString colorText(const QColor& c)
{
    // Alpha is written when it is not 255, and then it comes first: opaque red is #ff0000,
    // half-transparent red #80ff0000. toColor() accepts both forms.
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// ---------------------------------------------------------------------------------------------
// Reading

class Reader
{
public:
    // The reader keeps a reference, so the document must outlive it. Lines may end with LF or CR
    // LF; the CR is dropped here, or it would become part of the last value on a line.
    Reader(const QString& text, RichDocument& doc) : fDoc(doc)
    {
        for (QString line : text.split(u'\n')) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            fLines.append(line);
        }
    }

    void read()
    {
        // Old properties and page settings are removed first, because property() and page() change
        // just what the text names and would otherwise leave a mixture of two documents.
        fDoc.clear();
        for (const QString& name : fDoc.propertyNames())
            fDoc.removeProperty(name);
        fDoc.pageSetup() = RichPageSetup{};
        enum { None, Styles, Page, Property, Picture, Content } mode = None;
        QString what;
        ItemList* content = nullptr;
        ItemList body, header, footer;
        for (fAt = 0; fAt < fLines.size();) {
            const QString line = fLines.at(fAt);
            const QString trimmed = line.trimmed();
            // A # starts a comment in front of any section's content, also between the cells of a
            // table. Paragraph text that begins with # is not affected, since its line starts with
            // p.
            if (trimmed.isEmpty() || trimmed.startsWith(u'#')) {
                ++fAt;
                continue;
            }
            // The untrimmed line is tested, so a section head must start in the first column. Its
            // first blank separates word and name: [picture logo 1] gives picture and logo 1.
            if (line.startsWith(u'[')) {
                if (!trimmed.endsWith(u']'))
                    error(u"Sekce se píše [název]"_s);
                const QString head = trimmed.mid(1, trimmed.size() - 2);
                const qsizetype blank = head.indexOf(u' ');
                const QString word = blank < 0 ? head : head.left(blank);
                what = blank < 0 ? QString() : head.mid(blank + 1).trimmed();
                content = nullptr;
                if (word == u"styles")
                    mode = Styles;
                else if (word == u"page")
                    mode = Page;
                else if (word == u"property" && !what.isEmpty())
                    mode = Property;
                else if (word == u"picture" && !what.isEmpty())
                    mode = Picture;
                else if (word == u"body" || word == u"header" || word == u"footer") {
                    mode = Content;
                    // A section that appears twice adds to the same list, so its paragraphs follow
                    // those already read.
                    content = word == u"body" ? &body : word == u"header" ? &header : &footer;
                } else
                    error(u"Neznámá sekce [%s]"_s.arg(head));
                ++fAt;
                continue;
            }
            switch (mode) {
            case Styles: style(trimmed); ++fAt; break;
            case Page: page(trimmed); ++fAt; break;
            case Property: property(what, trimmed); ++fAt; break;
            case Picture: picture(what, trimmed); ++fAt; break;
            case Content: {
                // contentLines() moves fAt itself, over as many lines as it can use. It returns
                // without moving at a stray cell line; without this check the loop would then run
                // forever.
                const qsizetype before = fAt;
                contentLines(0, *content);
                if (fAt == before)
                    error(u"Čekám odstavec (p) nebo tabulku (table)"_s);
                break;
            }
            case None: error(u"Řádek mimo sekci"_s);
            }
        }
        // Items refer to styles by number, so the styles go into the document before the items.
        // The parts are written after the whole text has been parsed, so a syntax error leaves no
        // half-written body.
        fDoc.setStyles(fStyles);
        writeItems(fDoc, fDoc.document(), body);
        writeItems(fDoc, fDoc.header(), header);
        writeItems(fDoc, fDoc.footer(), footer);
    }

private:
    [[noreturn]] void error(const QString& what) const
    {
        // fAt counts from 0, the message from 1. Callers raise the error before they move fAt on,
        // so the number is that of the line being read.
        KX_THROW(Exception, Format(u"Chyba v textu šablony na řádku %d: %s", {int(fAt + 1), what}));
    }

    // --- attribute lists: name, name=value, "quoted", name="quoted" ---------------------------

    struct Attr
    {
        // A word alone, bare or quoted, goes into key with hasValue false; style names arrive this
        // way. hasValue also tells text="" from a bare text, since value is empty in both.
        QString key;
        QString value;
        bool hasValue = false;
    };

    QString unescape(QStringView s, qsizetype& i, bool inQuotes) const
    {
        // s.at(i) is the backslash
        if (i + 1 >= s.size())
            error(u"Neukončená náhrada znaku"_s);
        const QChar c = s.at(++i);
        ++i;
        switch (c.unicode()) {
        case u'\\': return u"\\"_s;
        case u'"': return u"\""_s;
        case u'r': return u"\r"_s;
        case u'n': return u"\n"_s;
        case u't': return u"\t"_s;
        // This stands for a blank at the end of a line, where Writer::content() puts it.
        case u's': return u" "_s;
        case u'{': return u"{"_s;
        case u'}': return u"}"_s;
        case u'u': {
            bool ok = false;
            const uint code = s.mid(i, 4).toUInt(&ok, 16);
            if (!ok || s.mid(i, 4).size() != 4)
                error(u"Chybný znak \\u"_s);
            i += 4;
            return QString(QChar(char16_t(code)));
        }
        default:
            Q_UNUSED(inQuotes);
            error(u"Neznámá náhrada znaku \\%1"_s.arg(c));
        }
    }

    QString readQuoted(QStringView s, qsizetype& i) const
    {
        // Braces and blanks are ordinary characters between the quotes, so a quoted value can hold
        // them without ending the list around it. i is left after the closing quote.
        ++i; // opening quote
        QString out;
        while (i < s.size() && s.at(i) != u'"') {
            if (s.at(i) == u'\\')
                out += unescape(s, i, true);
            else
                out += s.at(i++);
        }
        if (i >= s.size())
            error(u"Neukončené uvozovky"_s);
        ++i;
        return out;
    }

    // Attributes up to a closing brace (or the end); i is left after the brace.
    QList<Attr> attrs(QStringView s, qsizetype& i, bool braced) const
    {
        // A pass of the loop either returns or takes at least one character, so the loop ends for
        // any input. The text name="a b" bold gives two entries: name with the value a b, and bold
        // without a value.
        QList<Attr> out;
        for (;;) {
            while (i < s.size() && s.at(i).isSpace())
                ++i;
            if (i >= s.size()) {
                if (braced)
                    error(u"Chybí }"_s);
                return out;
            }
            if (s.at(i) == u'}') {
                if (!braced)
                    error(u"Nečekaná }"_s);
                ++i;
                return out;
            }
            Attr a;
            if (s.at(i) == u'"') {
                a.key = readQuoted(s, i);
            } else {
                const qsizetype start = i;
                while (i < s.size() && !s.at(i).isSpace() && s.at(i) != u'}' && s.at(i) != u'=' && s.at(i) != u'"')
                    ++i;
                a.key = s.mid(start, i - start).toString();
                if (i < s.size() && s.at(i) == u'=') {
                    ++i;
                    a.hasValue = true;
                    if (i < s.size() && s.at(i) == u'"') {
                        a.value = readQuoted(s, i);
                    } else {
                        const qsizetype vs = i;
                        // A bare value runs to a blank or a closing brace, so it may hold commas,
                        // colons and further equals signs, as in widths=fixed:100,var.
                        while (i < s.size() && !s.at(i).isSpace() && s.at(i) != u'}')
                            ++i;
                        a.value = s.mid(vs, i - vs).toString();
                    }
                }
            }
            out.append(a);
        }
    }

    int toInt(const QString& v, int low, int high) const
    {
        bool ok = false;
        const int n = v.toInt(&ok);
        // Both limits are valid values: with 0 and 9 the text 9 passes and 10 fails. A number out
        // of range gives the same error as text that is no number.
        if (!ok || n < low || n > high)
            error(u"Chybné číslo \"%1\""_s.arg(v));
        return n;
    }

    double toReal(const QString& v) const
    {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d) || d < -100000 || d > 100000)
            error(u"Chybné číslo \"%1\""_s.arg(v));
        return d;
    }

    QColor toColor(const QString& v) const
    {
        const QColor c = QColor::fromString(v);
        if (!c.isValid())
            error(u"Chybná barva \"%1\""_s.arg(v));
        return c;
    }

    Qt::Alignment toAlign(const QString& v) const
    {
        if (v == u"left") return Qt::AlignLeft;
        if (v == u"right") return Qt::AlignRight;
        if (v == u"center") return Qt::AlignHCenter;
        if (v == u"justify") return Qt::AlignJustify;
        error(u"Chybné zarovnání \"%1\""_s.arg(v));
    }

    QTextLength toLength(const QString& v) const
    {
        if (v == u"var")
            return QTextLength();
        // pct:50 splits at 3 into pct and 50. Without a colon left() and mid() both give the whole
        // string: a word then fails in toReal(), and a bare number falls through to the last
        // error.
        const qsizetype colon = v.indexOf(u':');
        const QString kind = v.left(colon);
        const double value = toReal(v.mid(colon + 1));
        if (colon > 0 && kind == u"fixed")
            return QTextLength(QTextLength::FixedLength, value);
        if (colon > 0 && kind == u"pct")
            return QTextLength(QTextLength::PercentageLength, value);
        error(u"Chybná délka \"%1\""_s.arg(v));
    }

    // --- sections ----------------------------------------------------------------------------

    void style(const QString& line)
    {
        // The first three entries are fixed: kind, number and name. In text 0 "Plain" size=10 bold
        // they are text, 0 and Plain. What follows from the fourth on is optional, and a property
        // left out keeps the default of the style type, which is why Writer can omit defaults.
        qsizetype i = 0;
        const QList<Attr> a = attrs(line, i, false);
        if (a.size() < 3 || (a[0].key != u"text" && a[0].key != u"para"))
            error(u"Čekám \"text N název\" nebo \"para N název\""_s);
        const bool text = a[0].key == u"text";
        const int n = toInt(a[1].key, 0, 100000);
        // Content refers to a style by its place in the table, so the written number must equal
        // the count of styles read so far. Text and paragraph styles are counted apart, and both
        // start at 0.
        if (n != (text ? fStyles.textCount() : fStyles.paraCount()))
            error(u"Styly se číslují od 0 po jedné"_s);
        if (text) {
            RichTextStyle s;
            s.name = a[2].key;
            for (const Attr& x : a.mid(3)) {
                if (x.key == u"font") s.fontFamily = x.value;
                else if (x.key == u"size") {
                    s.pointSize = toReal(x.value);
                    // toReal() lets zero and negative numbers through, and neither can be a font
                    // size.
                    if (!(s.pointSize > 0 && s.pointSize <= 1000))
                        error(u"Chybná velikost písma"_s);
                } else if (x.key == u"bold") s.bold = true;
                else if (x.key == u"italic") s.italic = true;
                else if (x.key == u"underline") s.underline = true;
                else if (x.key == u"strike") s.strikeOut = true;
                else if (x.key == u"color") s.color = toColor(x.value);
                else if (x.key == u"bg") s.background = toColor(x.value);
                else if (x.key == u"offset") s.verticalOffset = toInt(x.value, -100, 100);
                else if (x.key == u"symbol") s.symbolCharset = true;
                else if (x.key == u"link") s.link = true;
                else if (x.key == u"hover") s.hoverColor = toColor(x.value);
                else if (x.key == u"hoverbg") s.hoverBackground = toColor(x.value);
                else if (x.key == u"derived") s.standard = false;
                else error(u"Neznámá vlastnost stylu \"%1\""_s.arg(x.key));
            }
            fStyles.addText(s);
        } else {
            RichParaStyle s;
            s.name = a[2].key;
            for (const Attr& x : a.mid(3)) {
                if (x.key == u"align") s.alignment = toAlign(x.value);
                else if (x.key == u"before") s.spaceBefore = toReal(x.value);
                else if (x.key == u"after") s.spaceAfter = toReal(x.value);
                else if (x.key == u"left") s.leftIndent = toReal(x.value);
                else if (x.key == u"right") s.rightIndent = toReal(x.value);
                else if (x.key == u"first") s.firstIndent = toReal(x.value);
                else if (x.key == u"outline") s.outlineLevel = toInt(x.value, 0, 9);
                else if (x.key == u"spacing") s.lineSpacing = toInt(x.value, 10, 1000);
                else if (x.key == u"list") s.list = x.value == u"numbers" ? RichParaStyle::NumberedList : RichParaStyle::BulletList;
                else if (x.key == u"tab") {
                    // The value 72:decimal:. gives position 72, kind decimal and a dot as leader.
                    // With 72:decimal the leader keeps its default.
                    const QStringList f = x.value.split(u':');
                    if (f.size() < 2 || f.size() > 3)
                        error(u"Tabulátor se píše pozice:druh[:vodicí znak]"_s);
                    RichTabStop t;
                    t.position = toReal(f[0]);
                    const QStringList kinds = {u"left"_s, u"right"_s, u"center"_s, u"decimal"_s};
                    if (!kinds.contains(f[1]))
                        error(u"Chybný druh tabulátoru \"%1\""_s.arg(f[1]));
                    // The index in the list becomes the enum value, so the order must match
                    // RichTabStop::Kind and the same list in Writer::write(). A kind inserted in
                    // one place alone would shift the others.
                    t.kind = RichTabStop::Kind(kinds.indexOf(f[1]));
                    if (f.size() == 3) {
                        if (f[2].size() != 1)
                            error(u"Vodicí znak je jeden znak"_s);
                        t.leader = f[2].at(0);
                    }
                    s.tabs.append(t);
                } else if (x.key == u"derived") s.standard = false;
                else error(u"Neznámá vlastnost odstavce \"%1\""_s.arg(x.key));
            }
            fStyles.addPara(s);
        }
    }

    void page(const QString& line)
    {
        qsizetype i = 0;
        // The reference changes the document at once. Settings not named keep the values that
        // read() put there, so they may be spread over several lines of the section.
        RichPageSetup& p = fDoc.pageSetup();
        for (const Attr& x : attrs(line, i, false)) {
            if (x.key == u"size") {
                // size=210x297 gives width 210 and height 297. The margins below follow the order
                // left, top, right, bottom.
                const QStringList f = x.value.split(u'x');
                if (f.size() != 2)
                    error(u"Velikost se píše šířkaxvýška"_s);
                p.paperWidth = toReal(f[0]);
                p.paperHeight = toReal(f[1]);
            } else if (x.key == u"margins") {
                const QStringList f = x.value.split(u',');
                if (f.size() != 4)
                    error(u"Okraje se píší levý,horní,pravý,dolní"_s);
                p.marginLeft = toReal(f[0]);
                p.marginTop = toReal(f[1]);
                p.marginRight = toReal(f[2]);
                p.marginBottom = toReal(f[3]);
            } else if (x.key == u"header") {
                p.headerDistance = toReal(x.value);
            } else if (x.key == u"footer") {
                p.footerDistance = toReal(x.value);
            } else if (x.key == u"landscape") {
                p.landscape = true;
            } else {
                error(u"Neznámá vlastnost stránky \"%1\""_s.arg(x.key));
            }
        }
    }

    QByteArray hexBytes(const QString& v) const
    {
        // fromHex() skips characters that are no hex digits, so damaged data would come out
        // shorter without an error; it is checked first. 4a6F gives the two bytes 4A and 6F.
        if (v.size() % 2 != 0)
            error(u"Chybná šestnáctková data"_s);
        for (QChar c : v)
            if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
                error(u"Chybná šestnáctková data"_s);
        return QByteArray::fromHex(v.toLatin1());
    }

    void property(const QString& name, const QString& line)
    {
        qsizetype i = 0;
        // A line holds one value, and a second line in the same section sets the property again.
        // The key decides the stored type, text or bytes, as Writer chooses the key by the type it
        // finds.
        const QList<Attr> a = attrs(line, i, false);
        if (a.size() != 1 || !a[0].hasValue)
            error(u"Vlastnost dokumentu se píše text=\"…\" nebo bytes=…"_s);
        if (a[0].key == u"text")
            fDoc.setTextProperty(name, a[0].value);
        else if (a[0].key == u"bytes")
            fDoc.setBytesProperty(name, hexBytes(a[0].value));
        else
            error(u"Vlastnost dokumentu se píše text=\"…\" nebo bytes=…"_s);
    }

    void picture(const QString& name, const QString& line)
    {
        qsizetype i = 0;
        const QList<Attr> a = attrs(line, i, false);
        if (a.size() != 1 || a[0].key != u"hex")
            error(u"Obrázek se píše hex=…"_s);
        // addPicture() returns the name under which the document knows the picture, which need not
        // be the name in the text. The map leads from the second to the first, so a {pic} can be
        // resolved if its picture's section came earlier.
        fPictures.insert(name, fDoc.addPicture(hexBytes(a[0].value)));
    }

    // --- content -----------------------------------------------------------------------------

    static int indentOf(const QString& line)
    {
        // Blanks alone count; a tab is not part of the indent.
        int n = 0;
        while (n < line.size() && line.at(n) == u' ')
            ++n;
        return n;
    }

    bool skipBlank()
    {
        // Leaves fAt at the next line with content, or returns false at the end of the text.
        // Calling it twice in a row does no harm, which the nested loops of contentLines() and
        // table() rely on.
        while (fAt < fLines.size()) {
            const QString t = fLines.at(fAt).trimmed();
            if (!t.isEmpty() && !t.startsWith(u'#'))
                return true;
            ++fAt;
        }
        return false;
    }

    // The content lines at this indent.
    void contentLines(int indent, ItemList& out)
    {
        // One call reads one level. A smaller indent or a section head ends it, and that line is
        // left for the caller; a deeper indent is an error. A table at 0 has its cells at 2 and
        // their content at 4, so a table nested there has cells at 6 and content at 8.
        while (skipBlank()) {
            const QString& line = fLines.at(fAt);
            const int ind = indentOf(line);
            if (ind < indent || (ind == 0 && line.startsWith(u'[')))
                return;
            if (ind > indent)
                error(u"Nečekané odsazení"_s);
            const QString t = line.mid(ind);
            if (t.startsWith(u"p ") || t == u"p" || t.startsWith(u"p:")) {
                // paragraph() does not move fAt, so its errors still name this line. table() moves
                // it over its own cells, so nothing is added after that call.
                paragraph(t, out);
                ++fAt;
            } else if (t.startsWith(u"table")) {
                table(t, indent, out);
            } else if (t.startsWith(u"cell")) {
                return; // the next cell of the table above
            } else {
                error(u"Čekám odstavec (p) nebo tabulku (table)"_s);
            }
        }
    }

    void checkText(int styleNo) const
    {
        // The test sees the styles read so far, so [styles] must come before content that uses
        // them.
        if (!fStyles.hasText(styleNo))
            error(u"Styl textu %1 není mezi styly"_s.arg(styleNo));
    }

    void paragraph(const QString& t, ItemList& out)
    {
        const qsizetype colon = t.indexOf(u':');
        if (colon < 0)
            error(u"Odstavec se píše \"p styl[/styl textu][ !]: text\""_s);
        // In "p 2/5 !: text" the colon is at 7 and the head is "2/5 !". The exclamation mark sets
        // the page break and is cut off; the rest gives paragraph style 2 and text style 5. A
        // number left out is 0, so "p: text" is valid too.
        QString head = t.mid(1, colon - 1).trimmed();
        bool pageBreak = false;
        if (head.endsWith(u'!')) {
            pageBreak = true;
            head.chop(1);
            head = head.trimmed();
        }
        int para = 0, style = 0;
        if (!head.isEmpty()) {
            const qsizetype slash = head.indexOf(u'/');
            para = toInt(slash < 0 ? head : head.left(slash), 0, 100000);
            if (slash >= 0)
                style = toInt(head.mid(slash + 1), 0, 100000);
        }
        if (!fStyles.hasPara(para))
            error(u"Styl odstavce %1 není mezi styly"_s.arg(para));
        checkText(style);
        // The first colon ends the head, so later ones are text. One blank after it is a separator
        // and is removed; further blanks belong to the text and survive, as Writer adds just that
        // one.
        QString text = t.mid(colon + 1);
        if (text.startsWith(u' '))
            text.remove(0, 1);
        // Items of earlier paragraphs may already be in the list, so the start of this one is
        // remembered.
        const std::size_t first = out.size();
        inlineItems(text, style, out);
        // Two cases need an empty item. A paragraph without content would otherwise vanish, and
        // out[first] would not exist. A {br} at the end has no following item to carry its break:
        // a{br} gives the text a and an empty text with lineBreak set.
        if (out.size() == first || fPendingBreak) {
            ReportItem empty = ReportItem::makeText(QString(), style);
            empty.lineBreak = fPendingBreak;
            out.push_back(empty);
        }
        fPendingBreak = false;
        // Fetched after the last push_back(), which might have moved the items. The paragraph
        // start is a new line by itself, so its first item carries no lineBreak, and
        // Writer::inlineItem() skips it there too.
        ReportItem& headItem = out[first];
        headItem.paraStart = true;
        headItem.lineBreak = false;
        headItem.paraNo = para;
        headItem.pageBreak = pageBreak;
    }

    void push(ItemList& out, ReportItem item)
    {
        // A {br} makes no item of its own; it waits in fPendingBreak and marks the next item
        // pushed, whatever its kind. Adding to the list directly would lose the break or pass it
        // to a later item.
        item.lineBreak = fPendingBreak;
        fPendingBreak = false;
        out.push_back(std::move(item));
    }

    void inlineItems(const QString& s, int style, ItemList& out)
    {
        // Plain characters and escapes gather in one run, which flush() puts out before a brace is
        // handled, so the items keep the order of the text. a\{b{3:c} gives a{b in the paragraph's
        // style and c in style 3. For an empty run flush() pushes nothing, and a waiting break
        // stays for the item after it.
        QString plain;
        auto flush = [&] {
            if (!plain.isEmpty())
                push(out, ReportItem::makeText(plain, style));
            plain.clear();
        };
        qsizetype i = 0;
        while (i < s.size()) {
            const QChar c = s.at(i);
            if (c == u'\\') {
                plain += unescape(s, i, false);
            } else if (c == u'}') {
                error(u"Nečekaná }"_s);
            } else if (c == u'{') {
                flush();
                ++i;
                token(s, i, style, out);
            } else {
                plain += c;
                ++i;
            }
        }
        flush();
    }

    const MarkerStyles& markerStyles()
    {
        // Built at the first marker and kept for the rest of the text, so a template without
        // markers does not need it.
        if (!fMarkers)
            fMarkers = MakeMarkerStyles(fStyles);
        return *fMarkers;
    }

    // A run, a line break, a picture, a label or a marker written by name.
    void token(const QString& s, qsizetype& i, int style, ItemList& out)
    {
        // {N:text}
        qsizetype k = i;
        // Digits alone do not decide; a colon must follow them. {12:abc} is the text abc in style
        // 12. In the other case i has not moved yet, and the braces are read again as an attribute
        // list.
        while (k < s.size() && s.at(k).isDigit())
            ++k;
        if (k > i && k < s.size() && s.at(k) == u':') {
            const int runStyle = toInt(s.mid(i, k - i), 0, 100000);
            checkText(runStyle);
            i = k + 1;
            QString text;
            // A run holds text and escapes but no nested braces, so a brace meant as text has to
            // be written with a backslash.
            while (i < s.size() && s.at(i) != u'}') {
                if (s.at(i) == u'{')
                    error(u"Nečekaná {"_s);
                if (s.at(i) == u'\\')
                    text += unescape(s, i, false);
                else
                    text += s.at(i++);
            }
            if (i >= s.size())
                error(u"Chybí }"_s);
            ++i;
            // An empty run is dropped here, while {t} further down pushes its item even when the
            // text is empty.
            if (!text.isEmpty())
                push(out, ReportItem::makeText(text, runStyle));
            return;
        }
        const QList<Attr> a = attrs(s, i, true);
        if (a.isEmpty())
            error(u"Prázdné {}"_s);
        const QString kind = a[0].key;
        QMap<QString, QString> opt; // @options and the label's properties
        QStringList lines;          // definition lines
        QString name;
        // For markers the first entry without a value is the name, entries with @ are options, and
        // the rest are lines of the definition. {var Total A=1 @hint=x} gives the name Total, the
        // line A=1 and the option hint. For label, pic and t the entries are properties and need
        // no @. An entry given without a value is stored as 1, so it can be tested with
        // contains().
        for (const Attr& x : a.mid(1)) {
            if (!x.hasValue && name.isEmpty() && kind != u"label" && kind != u"pic" && kind != u"t") {
                name = x.key;
            } else if (x.key.startsWith(u'@') || kind == u"label" || kind == u"pic" || kind == u"t" || kind == u"br") {
                opt.insert(x.key.startsWith(u'@') ? x.key.mid(1) : x.key, x.hasValue ? x.value : u"1"_s);
            } else {
                if (!x.hasValue)
                    error(u"Klíč definice \"%1\" nemá hodnotu"_s.arg(x.key));
                lines.append(x.key + u'=' + x.value);
            }
        }
        // Without a style of its own the item takes the text style of its paragraph.
        const int markerStyle = opt.contains(u"style"_s) ? toInt(opt.value(u"style"_s), 0, 100000) : style;
        if (kind == u"br") {
            // The first break needs an item before the second may wait: a{br}{br}b gives a, an
            // empty text with a break, and b with a break.
            if (fPendingBreak) // two breaks in a row: an empty line between them
                push(out, ReportItem::makeText(QString(), style));
            fPendingBreak = true;
            return;
        }
        if (kind == u"t") {
            const int runStyle = toInt(opt.value(u"style"_s, QString::number(style)), 0, 100000);
            checkText(runStyle);
            push(out, ReportItem::makeText(opt.value(u"text"_s), runStyle, opt.value(u"tag"_s)));
            return;
        }
        if (kind == u"pic") {
            ReportItem pic;
            pic.kind = ReportItem::Picture;
            // The name is looked up in the map filled by picture(), and the item gets the
            // document's name for it. A width or height left out is 0.
            if (!fPictures.contains(opt.value(u"name"_s)))
                error(u"Obrázek \"%1\" není mezi obrázky"_s.arg(opt.value(u"name"_s)));
            pic.name = fPictures.value(opt.value(u"name"_s));
            pic.size = QSizeF(toReal(opt.value(u"w"_s, u"0"_s)), toReal(opt.value(u"h"_s, u"0"_s)));
            pic.styleNo = markerStyle;
            checkText(pic.styleNo);
            push(out, pic);
            return;
        }
        if (kind == u"label") {
            // The label's fields are taken as written, with no definition behind them. This is the
            // form Writer produces, so a stored label comes back without being built again.
            RichLabel l;
            l.name = opt.value(u"name"_s);
            l.tag = opt.value(u"tag"_s);
            l.hint = opt.value(u"hint"_s);
            l.text = opt.value(u"text"_s);
            // The presence of the key counts, not its value.
            l.protect = opt.contains(u"protect"_s);
            l.styleNo = markerStyle;
            checkText(l.styleNo);
            push(out, ReportItem::makeLabel(l));
            return;
        }
        if (kind != u"var" && kind != u"sec" && kind != u"end" && kind != u"file" && kind != u"toc")
            error(u"Neznámá značka {%1}"_s.arg(kind));
        // A table of contents may go without a name and gets a fixed one; the other markers are
        // refused.
        if (name.isEmpty()) {
            if (kind != u"toc")
                error(u"Značka {%1} potřebuje jméno"_s.arg(kind));
            name = u"Obsah"_s;
        }
        const MarkerStyles& styles = markerStyles();
        checkText(markerStyle);
        // The remaining entries become the lines of a definition, from which the type and the
        // default hint below are drawn.
        tDefine def;
        def.SetName(name);
        def.Lines() = lines;
        RichLabel l;
        if (kind == u"sec" || kind == u"end") {
            const bool start = kind == u"sec";
            // The start of a section records its type and definition under its name, and the end
            // looks them up, so {sec} must come before its {end}. An end without a known start
            // gets tsFile and an empty definition. A later start with the same name replaces the
            // record.
            if (start)
                fSectionTypes.insert(name, def.TypeSection());
            const tTypeSection type = fSectionTypes.value(name, tsFile);
            const tDefine& d = start ? def : fSectionDefs[name];
            QString hint = opt.value(u"hint"_s);
            // Asks whether the option was given, not whether it is empty, so @hint="" really
            // leaves the hint blank. The default is built from d, which for an end marker is the
            // definition of its start; both ends therefore describe the same section.
            if (!opt.contains(u"hint"_s)) {
                const QString kx = d.Value(u"TypeKXs"_s);
                hint = Format(u"Sekce: %s\r\nPopis: %s\r\nTyp: %s%s\r\nPodmínka: %s",
                              {name, d.Popis(), d.Value(cTextS), kx.isEmpty() ? QString() : u" ("_s + kx + u')',
                               d.Podminka()});
            }
            if (start)
                fSectionDefs.insert(name, def);
            // The definition text passed on is the marker's own, even for an end marker, while the
            // type comes from its start.
            l = CreateSection(name, def.AsText(), hint, start, type, styles);
        } else {
            // The definition decides the type, except that a file or a table of contents replaces
            // it with its fixed type below.
            tTypeValue typ = def.TypeValue();
            QString hint = opt.value(u"hint"_s);
            if (kind == u"file") {
                typ = tvFile;
                if (!opt.contains(u"hint"_s))
                    hint = Format(u"Vložený soubor \"%s\"", {name});
            } else if (kind == u"toc") {
                typ = tvObsah;
                if (!opt.contains(u"hint"_s))
                    hint = u"Obsah protokolu"_s;
            } else if (!opt.contains(u"hint"_s)) {
                hint = Format(u"Jméno: %s\r\nTyp: %s", {name, def.Value(cTextV)});
                if (!def.Popis().isEmpty())
                    hint += u"\r\nPopis: "_s + def.Popis();
                if (!def.OutFormat().isEmpty())
                    hint += u"\r\nFormát: "_s + def.OutFormat();
            }
            l = CreateVar(name, def.AsText(), hint, typ, styles, markerStyle);
        }
        // Applied last, because the text set while the label was created would otherwise win over
        // the option.
        if (opt.contains(u"text"_s))
            l.text = opt.value(u"text"_s);
        push(out, ReportItem::makeLabel(l));
    }

    void table(const QString& t, int indent, ItemList& out)
    {
        // Reading starts after the five letters of the word table.
        qsizetype i = 5;
        const QList<Attr> a = attrs(t, i, false);
        int rows = 0, cols = 0;
        QTextTableFormat f;
        for (const Attr& x : a) {
            // A property left out stays unset in the format, so Qt's default holds;
            // Writer::table() compares with the same defaults when it decides what to print.
            if (x.key == u"rows") rows = toInt(x.value, 1, 10000);
            else if (x.key == u"cols") cols = toInt(x.value, 1, 10000);
            else if (x.key == u"name") f.setProperty(RichTableName, x.value);
            else if (x.key == u"border") f.setBorder(toReal(x.value));
            else if (x.key == u"bordercolor") f.setBorderBrush(toColor(x.value));
            else if (x.key == u"borderstyle") f.setBorderStyle(QTextFrameFormat::BorderStyle(toInt(x.value, 0, 10)));
            else if (x.key == u"collapse") f.setBorderCollapse(true);
            else if (x.key == u"spacing") f.setCellSpacing(toReal(x.value));
            else if (x.key == u"padding") f.setCellPadding(toReal(x.value));
            else if (x.key == u"margin") f.setMargin(toReal(x.value));
            else if (x.key == u"align") f.setAlignment(toAlign(x.value));
            else if (x.key == u"head") f.setHeaderRowCount(toInt(x.value, 0, 10000));
            else if (x.key == u"width") f.setWidth(toLength(x.value));
            else if (x.key == u"widths") {
                QList<QTextLength> widths;
                for (const QString& w : x.value.split(u','))
                    widths.append(toLength(w));
                f.setColumnWidthConstraints(widths);
            } else error(u"Neznámá vlastnost tabulky \"%1\""_s.arg(x.key));
        }
        // Both counts start at 0, so a missing rows or cols is caught here, before a table is made
        // from them.
        if (rows < 1 || cols < 1)
            error(u"Tabulka potřebuje rows= a cols="_s);
        // Each count may be 10000, but their product is limited too: 10000 rows with 10 columns
        // pass, with 11 they do not. This stops a short line from asking for a huge table.
        if (qint64(rows) * cols > 100000)
            error(u"Tabulka je příliš velká"_s);
        ItemTable table(rows, cols);
        table.format = f;
        // The table line is done, so errors from here on name the lines of the cells.
        ++fAt;
        while (skipBlank()) {
            const QString& line = fLines.at(fAt);
            const int ind = indentOf(line);
            // Cells stand exactly two blanks deeper than their table. Another line ends the table
            // and stays at fAt for the caller to judge.
            if (ind != indent + 2 || !line.mid(ind).startsWith(u"cell"))
                break;
            qsizetype ci = ind + 4;
            const QList<Attr> ca = attrs(line, ci, false);
            if (ca.isEmpty())
                error(u"Buňka se píše \"cell řádek,sloupec\""_s);
            const QStringList rc = ca[0].key.split(u',');
            if (rc.size() != 2)
                error(u"Buňka se píše \"cell řádek,sloupec\""_s);
            // Rows and columns count from 0, so with rows=3 the last row is 2.
            const int r = toInt(rc[0], 0, rows - 1), c = toInt(rc[1], 0, cols - 1);
            // A place covered by an earlier span has no cell of its own and cannot be filled. The
            // cell with the span must therefore be written first.
            if (!table.exists(r, c))
                error(u"Buňka %1,%2 je uvnitř jiné buňky"_s.arg(r).arg(c));
            int rs = 1, cs = 1;
            QColor bg;
            int valign = 0;
            for (const Attr& x : ca.mid(1)) {
                if (x.key == u"span") {
                    const QStringList f2 = x.value.split(u'x');
                    if (f2.size() != 2)
                        error(u"Spojení se píše řádkyxsloupce"_s);
                    // A span may reach the table's edge but not cross it: in a table of 4 rows a
                    // cell in row 2 can span at most 2.
                    rs = toInt(f2[0], 1, rows - r);
                    cs = toInt(f2[1], 1, cols - c);
                } else if (x.key == u"bg") bg = toColor(x.value);
                else if (x.key == u"valign") valign = toInt(x.value, 0, 6);
                else error(u"Neznámá vlastnost buňky \"%1\""_s.arg(x.key));
            }
            // canMerge() is asked before merge(), so a span that conflicts with the cells already
            // there becomes an error with a line number.
            if (rs > 1 || cs > 1) {
                if (!table.canMerge(r, c, rs, cs))
                    error(u"Buňky od %1,%2 nelze spojit"_s.arg(r).arg(c));
                table.merge(r, c, rs, cs);
            }
            // Past the cell's own line, so that contentLines() starts with its content.
            ++fAt;
            ItemCell& cell = table.cell(r, c);
            cell.background = bg;
            cell.vAlign = valign;
            ItemList content;
            // May call table() again for a nested table, with the indent four blanks deeper. The
            // list stays empty when the next line is already another cell.
            contentLines(indent + 4, content);
            table.cell(r, c).content = std::move(content);
        }
        // Added without push(), since a table stands between paragraphs and takes no line break;
        // paragraph() has cleared any waiting one.
        out.push_back(ReportItem::makeTable(std::move(table)));
    }

    RichDocument& fDoc;
    QStringList fLines;
    // Index of the current line. The methods share it, and it says both where parsing goes on and
    // which line an error names.
    qsizetype fAt = 0;
    RichStyleTable fStyles;
    std::optional<MarkerStyles> fMarkers;
    // From the name in the text to the name in the document.
    QHash<QString, QString> fPictures;
    // Filled by {sec} and read by {end}; the entries last for the whole text, so a section may end
    // in a later paragraph or part.
    QHash<QString, tTypeSection> fSectionTypes;
    QHash<QString, tDefine> fSectionDefs;
    // True between a {br} and the next item; paragraph() clears it, so a break does not reach the
    // next paragraph.
    bool fPendingBreak = false;
};

// ---------------------------------------------------------------------------------------------
// Writing

class Writer
{
public:
    // One writer serves one call of write(), because the output and the set of written pictures
    // grow in its fields. The document must outlive it.
    explicit Writer(const RichDocument& doc) : fDoc(doc) {}

    QString write()
    {
        const RichStyleTable& styles = fDoc.styles();
        fOut += u"[styles]\n"_s;
        // A default style to compare with, so that a colour equal to the default is left out and
        // the reader fills it in again.
        const RichTextStyle plain;
        for (int i = 0; i < styles.textCount(); ++i) {
            const RichTextStyle& s = styles.text(i);
            // The number is put in first and the strings together in one call, so a percent sign
            // with a digit inside a style name is not taken for a place to fill.
            QString line = u"text %1 %2 font=%3 size=%4"_s.arg(i).arg(quoted(s.name), quoted(s.fontFamily), number(s.pointSize));
            if (s.bold) line += u" bold"_s;
            if (s.italic) line += u" italic"_s;
            if (s.underline) line += u" underline"_s;
            if (s.strikeOut) line += u" strike"_s;
            if (s.color != plain.color) line += u" color="_s + colorText(s.color);
            if (s.background.isValid()) line += u" bg="_s + colorText(s.background);
            if (s.verticalOffset) line += u" offset=%1"_s.arg(s.verticalOffset);
            if (s.symbolCharset) line += u" symbol"_s;
            if (s.link) line += u" link"_s;
            if (s.hoverColor.isValid()) line += u" hover="_s + colorText(s.hoverColor);
            if (s.hoverBackground.isValid()) line += u" hoverbg="_s + colorText(s.hoverBackground);
            if (!s.standard) line += u" derived"_s;
            fOut += line + u'\n';
        }
        for (int i = 0; i < styles.paraCount(); ++i) {
            const RichParaStyle& s = styles.para(i);
            QString line = u"para %1 %2"_s.arg(i).arg(quoted(s.name));
            if (s.alignment != Qt::AlignLeft) line += u" align="_s + alignText(s.alignment);
            if (s.spaceBefore) line += u" before="_s + number(s.spaceBefore);
            if (s.spaceAfter) line += u" after="_s + number(s.spaceAfter);
            if (s.leftIndent) line += u" left="_s + number(s.leftIndent);
            if (s.rightIndent) line += u" right="_s + number(s.rightIndent);
            if (s.firstIndent) line += u" first="_s + number(s.firstIndent);
            if (s.outlineLevel) line += u" outline=%1"_s.arg(s.outlineLevel);
            if (s.lineSpacing != 100) line += u" spacing=%1"_s.arg(s.lineSpacing);
            if (s.list != RichParaStyle::NoList)
                line += s.list == RichParaStyle::NumberedList ? u" list=numbers"_s : u" list=bullets"_s;
            // The position in this list is the enum value, so the order must be the same as in
            // Reader::style().
            static const QStringList kinds = {u"left"_s, u"right"_s, u"center"_s, u"decimal"_s};
            for (const RichTabStop& t : s.tabs)
                line += u" tab=%1:%2%3"_s.arg(number(t.position), kinds.at(t.kind),
                                              t.leader.isNull() ? QString() : u':' + QString(t.leader));
            if (!s.standard) line += u" derived"_s;
            fOut += line + u'\n';
        }
        const RichPageSetup& p = fDoc.pageSetup();
        // The header's and footer's distances only where they are not the usual ones.
        const RichPageSetup usual;
        QString distances;
        if (p.headerDistance != usual.headerDistance)
            distances += u" header="_s + number(p.headerDistance);
        if (p.footerDistance != usual.footerDistance)
            distances += u" footer="_s + number(p.footerDistance);
        fOut += u"[page]\nsize=%1x%2 margins=%3,%4,%5,%6%7%8\n"_s.arg(number(p.paperWidth), number(p.paperHeight),
                                                                 number(p.marginLeft), number(p.marginTop),
                                                                 number(p.marginRight), number(p.marginBottom),
                                                                 distances, p.landscape ? u" landscape"_s : QString());
        for (const QString& name : fDoc.propertyNames()) {
            // The stored type selects the key; anything but a byte array is written as its text
            // form.
            const QVariant v = fDoc.property(name);
            fOut += u"[property %1]\n"_s.arg(name);
            if (v.typeId() == QMetaType::QByteArray)
                fOut += u"bytes="_s + QString::fromLatin1(v.toByteArray().toHex()) + u'\n';
            else
                fOut += u"text="_s + quoted(v.toString()) + u'\n';
        }
        // The three parts are read before anything of them is printed, because pictures used in
        // the header or footer must also stand before [body].
        const ItemList body = readItems(fDoc.document());
        const ItemList header = readItems(fDoc.header());
        const ItemList footer = readItems(fDoc.footer());
        for (const ItemList* part : {&body, &header, &footer})
            pictures(*part);
        part(u"body"_s, body);
        part(u"header"_s, header);
        part(u"footer"_s, footer);
        return fOut;
    }

private:
    static QString alignText(Qt::Alignment a)
    {
        // Single flags are tested, so vertical flags in the value do not matter, and a value
        // without a known horizontal flag counts as left.
        if (a & Qt::AlignRight) return u"right"_s;
        if (a & Qt::AlignHCenter) return u"center"_s;
        if (a & Qt::AlignJustify) return u"justify"_s;
        return u"left"_s;
    }

    static QString lengthText(const QTextLength& l)
    {
        switch (l.type()) {
        case QTextLength::FixedLength: return u"fixed:"_s + number(l.rawValue());
        case QTextLength::PercentageLength: return u"pct:"_s + number(l.rawValue());
        default: return u"var"_s;
        }
    }

    void pictures(const ItemList& items)
    {
        for (const ReportItem& item : items) {
            // The set lets a picture shown several times be written once, across all parts. Cells
            // are searched too, or a picture used just inside a table would be unknown to the
            // reader.
            if (item.kind == ReportItem::Picture && !fPictures.contains(item.name)) {
                fPictures.insert(item.name);
                fOut += u"[picture %1]\nhex=%2\n"_s.arg(item.name, QString::fromLatin1(fDoc.picture(item.name).toHex()));
            }
            if (const ItemTable* t = item.table())
                for (const ItemCell& cell : t->cells)
                    pictures(cell.content);
        }
    }

    void part(const QString& name, const ItemList& items)
    {
        // A header or footer that holds one plain empty paragraph is left out, since reading a
        // missing section gives no items either. The body is printed even when empty. A style or
        // page break on the empty paragraph is content and keeps the section.
        const bool empty = items.size() == 1 && items[0].kind == ReportItem::Text && items[0].text.isEmpty()
            && items[0].styleNo == 0 && items[0].paraNo == 0 && !items[0].pageBreak;
        if (name != u"body" && (items.empty() || empty))
            return;
        fOut += u'[' + name + u"]\n"_s;
        content(items, 0);
    }

    void content(const ItemList& items, int indent)
    {
        const QString pad(indent, u' ');
        std::size_t i = 0;
        while (i < items.size()) {
            const ReportItem& head = items[i];
            if (const ItemTable* t = head.table()) {
                table(*t, indent);
                ++i;
                continue;
            }
            // A paragraph reaches from its first item to the next one that starts a paragraph, or
            // to a table, which stands on lines of its own.
            std::size_t end = i + 1;
            while (end < items.size() && !items[end].paraStart && items[end].kind != ReportItem::Table)
                ++end;
            // The paragraph's plain style is that of its first run.
            int style = 0;
            // Runs in this style need no braces. With a in style 3, b in 7 and c in 3 the line is
            // "p 0/3: a{7:b}c". An empty text counts as well, so an empty paragraph keeps its
            // style, and one without text items gets 0.
            for (std::size_t k = i; k < end; ++k)
                if (items[k].kind == ReportItem::Text) {
                    style = items[k].styleNo;
                    break;
                }
            QString line = pad + u"p "_s + QString::number(head.paraNo);
            if (style != 0)
                line += u'/' + QString::number(style);
            if (head.pageBreak)
                line += u" !"_s;
            line += u':';
            QString text;
            for (std::size_t k = i; k < end; ++k)
                text += inlineItem(items[k], style, k == i);
            // A blank at the end of a line would be lost to editors.
            if (text.endsWith(u' '))
                text = text.left(text.size() - 1) + u"\\s"_s;
            // The blank put here is the one that Reader::paragraph() removes, so blanks at the
            // start of the text itself are kept.
            if (!text.isEmpty())
                line += u' ' + text;
            fOut += line + u'\n';
            i = end;
        }
    }

    QString inlineItem(const ReportItem& item, int style, bool first)
    {
        QString out;
        // The break goes before the item that carries it, as Reader::push() hands it to the item
        // after {br}.
        if (item.lineBreak && !first)
            out += u"{br}"_s;
        switch (item.kind) {
        case ReportItem::Text:
            // A tagged run needs the long form even in the paragraph's style, because plain text
            // has no place for the tag. An empty run in another style is left out, but a {br}
            // before it is already written.
            if (!item.tag.isEmpty())
                out += u"{t style=%1 tag=%2 text=%3}"_s.arg(item.styleNo).arg(quoted(item.tag), quoted(item.text));
            else if (item.styleNo == style)
                out += escaped(item.text, false);
            else if (!item.text.isEmpty())
                out += u"{%1:%2}"_s.arg(item.styleNo).arg(escaped(item.text, false));
            break;
        // Labels are written with all their fields and not as {var} or {sec}, so a marker written
        // by name comes back from a document in this longer form.
        case ReportItem::Label:
            out += u"{label name=%1 tag=%2 hint=%3 text=%4 style=%5%6}"_s.arg(quoted(item.name), quoted(item.tag),
                                                                            quoted(item.hint), quoted(item.text))
                       .arg(item.styleNo)
                       .arg(item.protect ? u" protect"_s : QString());
            break;
        case ReportItem::Picture:
            out += u"{pic name=%1 w=%2 h=%3 style=%4}"_s.arg(quoted(item.name), number(item.size.width()),
                                                              number(item.size.height()))
                       .arg(item.styleNo);
            break;
        case ReportItem::Table:
            break;
        }
        return out;
    }

    void table(const ItemTable& t, int indent)
    {
        const QString pad(indent, u' ');
        // An untouched format supplies the defaults. The name and the border colour are tested by
        // hasProperty() instead, so they are printed when set, whatever their value.
        const QTextTableFormat def;
        const QTextTableFormat& f = t.format;
        QString line = pad + u"table rows=%1 cols=%2"_s.arg(t.rows).arg(t.cols);
        if (f.hasProperty(RichTableName)) line += u" name="_s + quoted(f.property(RichTableName).toString());
        if (f.border() != def.border()) line += u" border="_s + number(f.border());
        if (f.hasProperty(QTextFormat::FrameBorderBrush)) line += u" bordercolor="_s + colorText(f.borderBrush().color());
        if (f.borderStyle() != def.borderStyle()) line += u" borderstyle=%1"_s.arg(int(f.borderStyle()));
        if (f.borderCollapse()) line += u" collapse"_s;
        if (f.cellSpacing() != def.cellSpacing()) line += u" spacing="_s + number(f.cellSpacing());
        if (f.cellPadding() != def.cellPadding()) line += u" padding="_s + number(f.cellPadding());
        if (f.margin() != def.margin()) line += u" margin="_s + number(f.margin());
        // The alignment is masked to its horizontal part, so a difference in vertical flags alone
        // prints nothing.
        if ((f.alignment() & Qt::AlignHorizontal_Mask) != (def.alignment() & Qt::AlignHorizontal_Mask))
            line += u" align="_s + alignText(f.alignment());
        if (f.headerRowCount()) line += u" head=%1"_s.arg(f.headerRowCount());
        if (f.width().type() != QTextLength::VariableLength) line += u" width="_s + lengthText(f.width());
        if (!f.columnWidthConstraints().isEmpty()) {
            QStringList widths;
            for (const QTextLength& l : f.columnWidthConstraints())
                widths.append(lengthText(l));
            line += u" widths="_s + widths.join(u',');
        }
        fOut += line + u'\n';
        for (int r = 0; r < t.rows; ++r)
            for (int c = 0; c < t.cols; ++c) {
                // Places covered by a span have no cell and are skipped; the reader would refuse
                // them.
                if (!t.exists(r, c))
                    continue;
                const ItemCell& cell = t.cell(r, c);
                // Two blanks more for the cell and four for its content are the indents that
                // Reader::table() demands.
                QString head = pad + u"  cell %1,%2"_s.arg(r).arg(c);
                if (cell.rowSpan > 1 || cell.colSpan > 1)
                    head += u" span=%1x%2"_s.arg(cell.rowSpan).arg(cell.colSpan);
                if (cell.background.isValid())
                    head += u" bg="_s + colorText(cell.background);
                if (cell.vAlign)
                    head += u" valign=%1"_s.arg(cell.vAlign);
                fOut += head + u'\n';
                content(cell.content, indent + 4);
            }
    }

    const RichDocument& fDoc;
    QString fOut;
    QSet<QString> fPictures;
};

} // namespace

void ReadTemplateText(const QString& text, RichDocument& doc)
{
    Reader reader(text, doc);
    // By the time an error shows up, page settings, properties or pictures may already be in the
    // document. Content and styles are reset, then the same exception goes on to the caller, who
    // does not get half a template.
    try {
        reader.read();
    } catch (...) {
        doc.clear();
        doc.setStyles(RichStyleTable{});
        throw;
    }
}

QString WriteTemplateText(const RichDocument& doc)
{
    Writer writer(doc);
    return writer.write();
}

} // namespace kx
