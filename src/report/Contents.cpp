/*
 * Puts a table of contents into a rich text document and keeps its page numbers current.
 * GenerujObsah turns the body into an item list, BuildContents tags the headings and inserts rows
 * with "?" as page numbers, and once the items are written back RefreshContents replaces the
 * placeholders. A row and its heading are joined by an entry number, counted from 0 and carried in
 * their tags, so a later refresh needs no rebuild. The look and depth of the table come from
 * tObsah, which stores them as INI text coded in hex.
 */
#include "report/Contents.h"

#include "core/app/Exceptions.h"
#include "core/text/Encodings.h"
#include "core/text/NumberFormat.h"
#include "report/Markers.h"
#include "report/PageEngine.h"
#include "report/ReportItems.h"

#include <QBuffer>
#include <QHash>
#include <QMap>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The %d must stay at the end of these tags: the code cuts the last two characters to get the
// prefix it searches for, and reads the entry number from what follows that prefix.
const QString cTagOdkaz = u"-/\\/-Odkaz z obsahu %d"_s;
const QString cTagObsahText = u"-/\\/-ObsahText=%d"_s;
const QString cTagObsahCislo = u"-/\\/-ObsahCislo=%d"_s;
// Also the beginning of the ObsahText and ObsahCislo tags, so a search for it finds all three
// items of a row, but not the link tag of a heading.
const QString cTagObsah = u"-/\\/-Obsah"_s;

namespace EditorObsahu {

namespace {

// BuildContents sizes its style arrays and loop with a literal 9, so the two must change together.
constexpr int StyleCount = 9;
constexpr double IndentStep = 20; // layout units, 96 dpi
constexpr double TabPosition = 520;

[[noreturn]] void damaged()
{
    KX_THROW(Exception, u"Definice obsahu je poškozená."_s);
}

// A small INI text: sections of name=value lines, names without regard to case.
class IniText
{
public:
    // The folded key serves the lookup, while the spelling given here is kept for output. A
    // repeated key replaces the earlier value.
    void set(const QString& section, const QString& key, const QString& value)
    {
        Section& s = fSections[section.toLower()];
        s.name = section;
        s.values.insert(key.toLower(), {key, value});
    }
    // The default stands in for a missing section or key; a key that is present with nothing after
    // "=" yields an empty string.
    QString get(const QString& section, const QString& key, const QString& def = QString()) const
    {
        auto s = fSections.constFind(section.toLower());
        if (s == fSections.cend())
            return def;
        auto v = s->values.constFind(key.toLower());
        return v == s->values.cend() ? def : v->second;
    }
    int getInt(const QString& section, const QString& key, int def) const
    {
        bool ok = false;
        const int v = get(section, key).toInt(&ok);
        return ok ? v : def;
    }
    // Text that is no number, a non-finite value or one outside the open range -100000 to 100000
    // falls back to the default.
    double getReal(const QString& section, const QString& key, double def) const
    {
        bool ok = false;
        const double v = get(section, key).toDouble(&ok);
        return ok && std::isfinite(v) && v > -100000 && v < 100000 ? v : def;
    }
    // Writes the sections in the order of the order() calls. A section that was set but not named
    // there is left out of the text.
    QString text() const
    {
        QString out;
        for (const QString& order : fOrder)
            if (auto s = fSections.constFind(order); s != fSections.cend()) {
                out += u'[' + s->name + u"]\r\n"_s;
                for (const auto& [key, value] : s->ordered())
                    out += key + u'=' + value + u"\r\n"_s;
            }
        return out;
    }
    void order(const QString& section) { fOrder.append(section.toLower()); }
    static IniText parse(const QString& text)
    {
        IniText ini;
        QString section;
        for (const QString& raw : text.split(u'\n')) {
            // Trimming also removes the "\r" that text() writes before each "\n".
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                section = line.mid(1, line.size() - 2);
                continue;
            }
            // The first "=" divides the line, so a value may contain more of them. Lines without a
            // name before "=" are skipped.
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0)
                ini.set(section, line.left(eq), line.mid(eq + 1));
        }
        return ini;
    }

private:
    struct Section
    {
        QString name;
        // Keyed by the folded name, which makes the output alphabetical whatever the order of the
        // set() calls.
        QMap<QString, std::pair<QString, QString>> values;
        QList<std::pair<QString, QString>> ordered() const
        {
            QList<std::pair<QString, QString>> out;
            for (const auto& v : values)
                out.append(v);
            return out;
        }
    };
    QHash<QString, Section> fSections;
    QStringList fOrder;
};

// An invalid color becomes empty text, which colorOf turns back into an invalid color. The alpha
// channel is not kept.
QString colorText(const QColor& c)
{
    return c.isValid() ? c.name(QColor::HexRgb) : QString();
}

QColor colorOf(const QString& text)
{
    const QColor c = QColor::fromString(text);
    return c.isValid() ? c : QColor();
}

void writeStyles(IniText& ini, const RichStyleTable& styles)
{
    const QString S = u"Styles"_s;
    ini.order(S);
    ini.set(S, u"TextCount"_s, QString::number(styles.textCount()));
    ini.set(S, u"ParaCount"_s, QString::number(styles.paraCount()));
    for (int i = 0; i < styles.textCount(); ++i) {
        const RichTextStyle& t = styles.text(i);
        const QString p = u"Text%1."_s.arg(i);
        ini.set(S, p + u"Name"_s, t.name);
        ini.set(S, p + u"FontName"_s, t.fontFamily);
        ini.set(S, p + u"Size"_s, QString::number(t.pointSize, 'g', 15));
        // One bit for each attribute: bold 1, italic 2, underline 4, strike-out 8. Bold with
        // underline is stored as 5, and readStyles tests the same bits.
        ini.set(S, p + u"Style"_s, QString::number(int(t.bold) | int(t.italic) << 1 | int(t.underline) << 2 | int(t.strikeOut) << 3));
        ini.set(S, p + u"Color"_s, colorText(t.color));
        ini.set(S, p + u"BackColor"_s, colorText(t.background));
    }
    for (int i = 0; i < styles.paraCount(); ++i) {
        const RichParaStyle& s = styles.para(i);
        const QString p = u"Para%1."_s.arg(i);
        ini.set(S, p + u"Name"_s, s.name);
        ini.set(S, p + u"Alignment"_s, QString::number(s.alignment.toInt()));
        ini.set(S, p + u"SpaceBefore"_s, QString::number(s.spaceBefore, 'g', 15));
        ini.set(S, p + u"SpaceAfter"_s, QString::number(s.spaceAfter, 'g', 15));
        ini.set(S, p + u"LeftIndent"_s, QString::number(s.leftIndent, 'g', 15));
        ini.set(S, p + u"RightIndent"_s, QString::number(s.rightIndent, 'g', 15));
        ini.set(S, p + u"FirstIndent"_s, QString::number(s.firstIndent, 'g', 15));
        ini.set(S, p + u"LineSpacing"_s, QString::number(s.lineSpacing));
        QStringList tabs;
        // Each stop is position:kind:leader, with the leader as its character code, and stops are
        // joined by ";". The default leader "·" is written as 183.
        for (const RichTabStop& t : s.tabs)
            tabs.append(u"%1:%2:%3"_s.arg(QString::number(t.position, 'g', 15)).arg(int(t.kind)).arg(int(t.leader.unicode())));
        ini.set(S, p + u"Tabs"_s, tabs.join(u';'));
    }
}

// Tolerant reader: a bad or missing value gets a fallback instead of an error. The result may hold
// fewer than nine styles; the tObsah constructor adds the rest.
RichStyleTable readStyles(const IniText& ini)
{
    const QString S = u"Styles"_s;
    const RichStyleTable defaults = tObsah::DefaultStyles();
    RichStyleTable styles;
    // The limit keeps i within the nine default styles that the loops below start from.
    const int tn = std::clamp(ini.getInt(S, u"TextCount"_s, 0), 0, StyleCount);
    const int pn = std::clamp(ini.getInt(S, u"ParaCount"_s, 0), 0, StyleCount);
    for (int i = 0; i < tn; ++i) {
        const QString p = u"Text%1."_s.arg(i);
        RichTextStyle t = defaults.text(i);
        t.name = ini.get(S, p + u"Name"_s, t.name);
        t.fontFamily = ini.get(S, p + u"FontName"_s, t.fontFamily);
        const double size = ini.getReal(S, p + u"Size"_s, t.pointSize);
        t.pointSize = size > 0 && size <= 1000 ? size : t.pointSize;
        const int style = ini.getInt(S, p + u"Style"_s, 0);
        t.bold = style & 1;
        t.italic = style & 2;
        t.underline = style & 4;
        t.strikeOut = style & 8;
        t.color = colorOf(ini.get(S, p + u"Color"_s));
        // Text needs a color, so a missing one becomes black, whereas an invalid background is
        // left as it is.
        if (!t.color.isValid())
            t.color = QColor(0, 0, 0);
        t.background = colorOf(ini.get(S, p + u"BackColor"_s));
        styles.addText(t);
    }
    for (int i = 0; i < pn; ++i) {
        const QString p = u"Para%1."_s.arg(i);
        RichParaStyle s = defaults.para(i);
        s.name = ini.get(S, p + u"Name"_s, s.name);
        // The mask drops vertical flags; if no horizontal flag is left, the paragraph is aligned
        // left.
        const int align = ini.getInt(S, p + u"Alignment"_s, int(Qt::AlignLeft)) & Qt::AlignHorizontal_Mask;
        s.alignment = Qt::Alignment(align ? align : int(Qt::AlignLeft));
        // Missing spacing and indents become 0 here, not the values of the default style: level 3
        // without a LeftIndent starts at 0 rather than 40.
        s.spaceBefore = ini.getReal(S, p + u"SpaceBefore"_s, 0);
        s.spaceAfter = ini.getReal(S, p + u"SpaceAfter"_s, 0);
        s.leftIndent = ini.getReal(S, p + u"LeftIndent"_s, 0);
        s.rightIndent = ini.getReal(S, p + u"RightIndent"_s, 0);
        s.firstIndent = ini.getReal(S, p + u"FirstIndent"_s, 0);
        s.lineSpacing = std::clamp(ini.getInt(S, p + u"LineSpacing"_s, 100), 10, 1000);
        // The default stop is removed first, so the paragraph has just the stops listed in the
        // definition, or none if there is no list.
        s.tabs.clear();
        for (const QString& tab : ini.get(S, p + u"Tabs"_s).split(u';', Qt::SkipEmptyParts)) {
            const QStringList f = tab.split(u':');
            if (f.size() != 3)
                continue;
            bool ok1 = false, ok2 = false, ok3 = false;
            const double pos = f[0].toDouble(&ok1);
            const int kind = f[1].toInt(&ok2);
            const int leader = f[2].toInt(&ok3);
            // The ranges are checked before the casts to the enum and to a 16-bit character. A
            // stop that fails is dropped and the others are kept.
            if (ok1 && ok2 && ok3 && std::isfinite(pos) && pos > -100000 && pos < 100000 && kind >= 0
                && kind <= RichTabStop::Decimal && leader >= 0 && leader <= 0xFFFF)
                s.tabs.append({pos, RichTabStop::Kind(kind), QChar(char16_t(leader))});
        }
        styles.addPara(s);
    }
    return styles;
}

} // namespace

// Level n is indented by (n - 1) * 20, so level 3 starts at 40. The right tab stop with its dotted
// leader sets the page numbers flush at 520.
RichStyleTable tObsah::DefaultStyles()
{
    RichStyleTable styles;
    for (int n = 1; n <= StyleCount; ++n) {
        RichTextStyle t;
        t.name = Format(u"Obsah %d", {n});
        styles.addText(t);
        RichParaStyle p;
        p.name = t.name;
        p.leftIndent = (n - 1) * IndentStep;
        p.tabs = {{TabPosition, RichTabStop::Right, QChar(u'·')}};
        styles.addPara(p);
    }
    return styles;
}

// Empty text means the default look. Text on which HexToString throws is reported as a damaged
// definition, but decoded text with missing keys is accepted and filled with defaults.
tObsah::tObsah(const QString& text, const RichStyleTable* document)
{
    if (text.isEmpty()) {
        fStyles = DefaultStyles();
    } else {
        QString iniText;
        try {
            iniText = HexToString(text);
        } catch (const Exception&) {
            damaged();
        }
        const IniText ini = IniText::parse(iniText);
        // A definition without a level covers two heading levels.
        fLevel = std::clamp(ini.getInt(u"obsah"_s, u"Level"_s, 2), 1, StyleCount);
        // Definitions older than version 1 were written by another engine: default look.
        fStyles = ini.getInt(u"obsah"_s, u"verze"_s, 0) == 1 ? readStyles(ini) : DefaultStyles();
        fUnits = 4;
    }
    const RichStyleTable defaults = DefaultStyles();
    // Filled up to nine text and nine paragraph styles, because BuildContents reads indexes 0 to 8
    // without checking the counts.
    RichStyleTable full;
    for (int i = 0; i < StyleCount; ++i) {
        full.addText(i < fStyles.textCount() ? fStyles.text(i) : defaults.text(i));
        full.addPara(i < fStyles.paraCount() ? fStyles.para(i) : defaults.para(i));
    }
    fStyles = full;
    // The table takes the font family of the document's first text style; size, color and the
    // other attributes stay as defined.
    if (document && document->hasText(0))
        for (int i = 0; i < fStyles.textCount() && i < 10; ++i) {
            RichTextStyle t = fStyles.text(i);
            t.fontFamily = document->text(0).fontFamily;
            fStyles.setText(i, t);
        }
}

// Values out of range move to the nearest end: 0 becomes 1 and 12 becomes 9.
void tObsah::SetLevel(int level)
{
    fLevel = std::clamp(level, 1, StyleCount);
}

QString tObsah::ToString() const
{
    IniText ini;
    ini.order(u"obsah"_s);
    ini.set(u"obsah"_s, u"Level"_s, QString::number(fLevel));
    // The constructor reads the stored styles back only when this is 1; with another value it
    // takes the default look.
    ini.set(u"obsah"_s, u"verze"_s, u"1"_s);
    ini.set(u"obsah"_s, u"units"_s, QString::number(fUnits));
    writeStyles(ini, fStyles);
    return StringToHex(ini.text());
}

} // namespace EditorObsahu

// ---------------------------------------------------------------------------------------------
// Building the table

int NajdiObsah(const ItemList& items)
{
    for (int i = 0; i < int(items.size()); ++i)
        if (isObsah(items[std::size_t(i)]))
            return i;
    // BuildContents accepts -1 too: it then reads no marker and inserts the table at the start.
    return -1;
}

int NajdiObsah(const RichDocument& rv)
{
    // The index counts items as readItems delivers them, not text positions, and holds while the
    // document stays unchanged.
    return NajdiObsah(readItems(rv.document()));
}

// Works on the item list and style table alone and changes both in place; the caller writes them
// to the document according to the returned flags.
ContentsBuild BuildContents(ItemList& items, RichStyleTable& styles, int Kde, const QString& contentDef)
{
    ContentsBuild result;
    QString defText = contentDef;
    // A definition passed by the caller comes first. Without one, the label at Kde supplies it
    // from its tag, and if there is no such label the empty text selects the defaults.
    if (defText.isEmpty() && Kde >= 0 && Kde < int(items.size()) && items[std::size_t(Kde)].isLabel()) {
        const ReportItem& marker = items[std::size_t(Kde)];
        defText = tDefine(CompleteDefinition(NormalizeTag(marker.tag), marker.name)).ObsahDef();
    }
    const EditorObsahu::tObsah obsah(defText, &styles);
    const int levels = obsah.Level();

    int textNo[9], paraNo[9];
    for (int n = 0; n < 9; ++n) {
        // Text styles are reused or added through findOrAddText, while paragraph styles are
        // matched by the name "Obsah n". A changed definition thus overwrites the existing
        // paragraph style, and paragraphs that use it follow.
        textNo[n] = styles.findOrAddText(obsah.Styles().text(n));
        RichParaStyle para = obsah.Styles().para(n);
        para.name = Format(u"Obsah %d", {n + 1});
        paraNo[n] = -1;
        for (int k = 0; k < styles.paraCount() && paraNo[n] < 0; ++k)
            if (styles.para(k).name == para.name)
                paraNo[n] = k;
        if (paraNo[n] >= 0) {
            // The document's own flag is taken over before the comparison, so it neither gets lost
            // nor counts as a change.
            para.standard = styles.para(paraNo[n]).standard;
            // Marks changes to existing paragraph styles only. Added ones don't count, since no
            // text uses them yet.
            result.stylesChanged = result.stylesChanged || !(styles.para(paraNo[n]) == para);
            styles.setPara(paraNo[n], para);
        } else {
            para.standard = false;
            paraNo[n] = styles.addPara(para);
        }
    }

    // This test comes after the style update, so new looks reach a standing table as well, with
    // built left false.
    if (std::any_of(items.begin(), items.end(),
                    [](const ReportItem& i) { return i.kind == ReportItem::Text && i.tag.contains(cTagObsah); }))
        return result; // a table stands already: its numbers are refreshed only
    result.built = true;
    const QString odkaz = cTagOdkaz.left(cTagOdkaz.size() - 2);
    // Links of an earlier table are removed, because their numbers would clash with the new ones
    // and RefreshContents keeps the first heading it meets for a number.
    for (ReportItem& item : items)
        if (item.kind == ReportItem::Text && item.tag.contains(odkaz))
            item.tag.clear();
    struct Entry
    {
        QString text;
        int level;
    };
    QList<Entry> entries;
    int para = 0;
    for (int i = 0; i < int(items.size());) {
        if (items[std::size_t(i)].paraStart)
            para = items[std::size_t(i)].paraNo;
        // The level belongs to the paragraph's style, taken from the item that starts the
        // paragraph. An unknown style counts as level 0, which is no heading.
        const int level = styles.hasPara(para) ? styles.para(para).outlineLevel : 0;
        if (!items[std::size_t(i)].paraStart || items[std::size_t(i)].kind == ReportItem::Table || level < 1
            || level > levels) {
            ++i;
            continue;
        }
        QString text;
        int target = -1;
        int j = i;
        // Joins the items up to the next paragraph start into one heading. A line break inside
        // becomes a space, so words on both sides don't run together, and the first non-empty text
        // item is chosen to carry the link tag.
        do {
            const ReportItem& item = items[std::size_t(j)];
            if (j > i && item.lineBreak)
                text += u' ';
            text += itemText(item);
            if (target < 0 && item.kind == ReportItem::Text && !item.text.isEmpty())
                target = j;
            ++j;
        } while (j < int(items.size()) && !items[std::size_t(j)].paraStart);
        text = text.simplified();
        // A blank heading gets no number, so it never shares one with the next heading.
        if (!text.isEmpty() && target >= 0) {
            // The size before the append is the entry's number: the first heading gets 0, and its
            // row below gets the same number.
            items[std::size_t(target)].tag = Format(cTagOdkaz, {int(entries.size())});
            entries.append({text, level});
        }
        i = j;
    }
    ItemList table;
    for (int n = 0; n < entries.size(); ++n) {
        // Level 2 gives index 1, so the row uses the styles of "Obsah 2". A row is three items:
        // the heading text that starts the paragraph, a tab, and "?" tagged for RefreshContents.
        const int l = entries[n].level - 1;
        ReportItem text = ReportItem::makeText(entries[n].text, textNo[l], Format(cTagObsahText, {n}));
        text.paraStart = true;
        text.paraNo = paraNo[l];
        table.push_back(std::move(text));
        table.push_back(ReportItem::makeText(u"\t"_s, textNo[l], cTagObsah));
        table.push_back(ReportItem::makeText(u"?"_s, textNo[l], Format(cTagObsahCislo, {n})));
    }
    // A negative Kde puts the table at the start, one past the end appends it.
    const int at = std::clamp(Kde, 0, int(items.size()));
    if (at < int(items.size()) && !items[std::size_t(at)].paraStart) {
        // The marker stays after the table, in a paragraph of its own.
        int p = 0;
        // The marker gets the style of the paragraph it stood in, found by walking back to that
        // paragraph's start. Without a start of its own it would continue the last row of the
        // table.
        for (int k = at; k >= 0; --k)
            if (items[std::size_t(k)].paraStart) {
                p = items[std::size_t(k)].paraNo;
                break;
            }
        items[std::size_t(at)].paraStart = true;
        items[std::size_t(at)].paraNo = p;
    }
    items.insert(items.begin() + at, std::make_move_iterator(table.begin()), std::make_move_iterator(table.end()));
    return result;
}

void GenerujObsah(RichDocument& rv, int Kde, const QString& contentDef, int posun, const PageLocator& locator)
{
    ItemList items = readItems(rv.document());
    RichStyleTable styles = rv.styles();
    const ContentsBuild build = BuildContents(items, styles, Kde, contentDef);
    if (build.built) {
        // Added styles need no restyling: the body is written anew.
        rv.styles() = styles;
        writeItems(rv, rv.document(), items);
    } else if (build.stylesChanged) {
        // An existing style changed while the body stays, so the styles go through setStyles
        // instead of a plain assignment.
        rv.setStyles(styles);
    } else {
        rv.styles() = styles;
    }
    // The default locator is created after the body is written, so its pages already include the
    // space taken by the table.
    RefreshContents(rv, locator ? locator : DefaultPageLocator(rv), posun);
}

// Collects headings and number fields first, then asks for the pages, and edits last. It can be
// called again at any time after a build, because the tags stay in the text.
void RefreshContents(RichDocument& rv, const PageLocator& locator, int posun)
{
    QTextDocument* doc = rv.document();
    const QString odkaz = cTagOdkaz.left(cTagOdkaz.size() - 2);
    const QString cislo = cTagObsahCislo.left(cTagObsahCislo.size() - 2);
    QHash<int, QTextBlock> targets;
    struct Number
    {
        int position, length, entry;
        QTextCharFormat format;
    };
    QList<Number> numbers;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString tag = f.charFormat().stringProperty(RichItemTag);
            bool ok = false;
            if (tag.startsWith(odkaz)) {
                const int n = QStringView(tag).mid(odkaz.size()).toInt(&ok);
                // If several fragments carry the same number, the first one in the document
                // decides the page.
                if (ok && !targets.contains(n))
                    targets.insert(n, b);
            } else if (tag.startsWith(cislo)) {
                const int n = QStringView(tag).mid(cislo.size()).toInt(&ok);
                if (ok)
                    numbers.append({f.position(), f.length(), n, f.charFormat()});
            }
        }
    // All pages are worked out before the first edit, while the blocks are still as the locator
    // knows them. A heading on page 3 with posun 2 shows 5; a row whose heading is gone shows "?".
    QStringList texts;
    for (const Number& n : std::as_const(numbers))
        texts.append(targets.contains(n.entry) ? IntToStr(locator(targets.value(n.entry)) + posun) : u"?"_s);
    QTextCursor c(doc);
    c.beginEditBlock();
    // From the last field to the first: replacing "?" with "12" moves the text behind it, and the
    // positions still to be used lie before it.
    for (qsizetype k = numbers.size() - 1; k >= 0; --k) {
        const Number& n = numbers.at(k);
        c.setPosition(n.position);
        c.setPosition(n.position + n.length, QTextCursor::KeepAnchor);
        // The old format carries the tag, so the next refresh finds this number again.
        c.insertText(texts.at(k), n.format);
    }
    c.endEditBlock();
}

// The returned function holds one engine built from the document as it is now. After edits that
// move text, a new locator is needed.
PageLocator DefaultPageLocator(const RichDocument& rv)
{
    // The pages as the page engine lays them out for printing and PDF.
    try {
        // The PDF device needs something to write to; a buffer in memory avoids creating a file.
        auto buffer = std::make_shared<QBuffer>();
        buffer->open(QIODevice::WriteOnly);
        auto pdf = std::make_shared<QPdfWriter>(buffer.get());
        pdf->setPageLayout(PaperLayout(rv.pageSetup()));
        auto engine = std::make_shared<PageEngine>(rv, *pdf);
        // The capture keeps the engine together with the writer and buffer it depends on, so they
        // live as long as the locator does.
        return [engine, pdf, buffer](const QTextBlock& block) { return engine->pageOfBlock(block); };
    } catch (const Exception&) {
        // Margins that leave no room for text: every heading is on the first page.
        return [](const QTextBlock&) { return 1; };
    }
}

} // namespace kx
