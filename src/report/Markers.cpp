/*
 * Sorts template labels by their protect flag and tag, then derives the template's structure from
 * the order of the markers. GetSectionRange pairs markers by name, and the rest builds on it:
 * ownerOf uses it to leap over sections closed before a position, GetSection to cut out a
 * section's content. The lists descend into table cells, but pairing and owner search stay within
 * one ItemList, so a section inside a cell gets no owner from outside that cell. Nothing is
 * cached; each query walks the items again.
 */
#include "report/Markers.h"

#include "core/text/Encodings.h"
#include "core/text/NumberFormat.h"
#include "core/richtext/RichDocument.h"
#include "report/PageField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace kx {

const QString cFilePrefix = u"-FILE-»"_s;
const QString cObsahPrefix = u"-CONTEX-»"_s;
const QString cPageName = u"Page"_s;
const QString cPageCountName = u"PageCount"_s;

namespace {

constexpr tsOpakovani bits(std::initializer_list<tOpakovani> list)
{
    tsOpakovani s = 0;
    for (tOpakovani o : list)
        s = tsOpakovani(s | opakovaniBit(o));
    return s;
}

} // namespace

// Indexed by the numeric value of tOpakovani, so the rows must follow the order of that enum. Row
// 2 (toMistnost) allows toObsah and toOtvory, bits 7 and 8, which is 128 + 256 = 384. A zero row
// allows no nested entity.
const std::array<tsOpakovani, 12> defOpakovani = {
    0,
    bits({toMistnost, toUsek, toCesty, toOdstupy, toObsah, toOtvory, toPHP, toKonstrukce, toUzavery}),
    bits({toObsah, toOtvory}),
    bits({toMistnost, toCesty, toOdstupy, toOdvetravani, toObsah, toOtvory, toPHP, toKonstrukce, toUzavery}),
    0, 0, 0, 0, 0, 0, 0, 0,
};

tTypSumace tDefineKX::TypeSum() const
{
    const int v = AsInteger(u"TypeSum"_s, 0);
    // The range check comes before the cast, so the enum never holds an undeclared value: 6 gives
    // tsuOpak, while 7 or -1 falls back to tsuNeni.
    return v >= tsuNeni && v <= tsuOpak ? tTypSumace(v) : tsuNeni;
}

// ---------------------------------------------------------------------------------------------
// Tests

bool isSection(const RichLabel& l)
{
    return l.protect;
}

// An end marker also passes isSection, so code that wants start markers has to test both, as
// listSections and GetSection do.
bool isEndSection(const RichLabel& l)
{
    return l.protect && l.tag == cEnd;
}

bool isVar(const RichLabel& l)
{
    return !l.protect;
}

// The prefix must open the tag and is compared case-sensitively. Such a label passes isVar as
// well, so a caller that treats files differently has to ask this first.
bool isIncludeFile(const RichLabel& l)
{
    return !l.protect && l.tag.startsWith(cFilePrefix);
}

bool isObsah(const RichLabel& l)
{
    return !l.protect && l.tag.startsWith(cObsahPrefix);
}

bool isPageField(const RichLabel& l)
{
    return PageFieldOf(l) != PageFieldKind::None;
}

bool isSection(const ReportItem& i)
{
    return i.isLabel() && i.protect;
}

bool isEndSection(const ReportItem& i)
{
    return i.isLabel() && i.protect && i.tag == cEnd;
}

bool isVar(const ReportItem& i)
{
    return i.isLabel() && !i.protect;
}

bool isIncludeFile(const ReportItem& i)
{
    return isVar(i) && i.tag.startsWith(cFilePrefix);
}

bool isObsah(const ReportItem& i)
{
    return isVar(i) && i.tag.startsWith(cObsahPrefix);
}

bool isPageField(const ReportItem& i)
{
    return i.isLabel() && isPageField(i.label());
}

// Only the first separator counts, so "-FILE-»a»b" becomes "a»b"; a tag without one comes back
// unchanged.
QString NormalizeTag(const QString& tag)
{
    const qsizetype at = tag.indexOf(cSeparator);
    return at < 0 ? tag : tag.mid(at + 1);
}

QString CompleteDefinition(const QString& tag, const QString& itemName)
{
    return tDefine::GetDefine(itemName, tag);
}

QString DefinitionOf(const ReportItem& item)
{
    return CompleteDefinition(item.tag, item.name);
}

// ---------------------------------------------------------------------------------------------
// Marker styles and new markers

MarkerStyles MakeMarkerStyles(RichStyleTable& styles)
{
    // Text style 0 is the base, so markers keep the document's font; a table without it starts
    // from a default style. The lambda then overrides whatever would make a marker look like
    // ordinary text, a link or a symbol.
    const RichTextStyle base = styles.hasText(0) ? styles.text(0) : RichTextStyle{};
    auto style = [&](QColor color) {
        RichTextStyle s = base;
        s.name = u"Označení sekce"_s;
        s.bold = true;
        s.color = color;
        s.background = QColor();
        s.link = false;
        s.verticalOffset = 0;
        s.symbolCharset = false;
        return styles.findOrAddText(s);
    };
    MarkerStyles m;
    m.SStyles[tsStatic] = style(QColor(0, 0, 128));
    m.SStyles[tsRepeat] = style(QColor(128, 0, 0));
    m.SStyles[tsTable] = style(QColor(0, 128, 0));
    m.SStyles[tsText] = style(QColor(0, 0, 255));
    m.TextStyleFile = style(QColor(128, 0, 128));
    m.SStyles[tsFile] = m.TextStyleFile;
    m.TextStyleObsah = style(QColor(0, 128, 128));
    return m;
}

// The name goes on both markers because GetSectionRange pairs by it. The definition is stored on
// the start marker alone; the end marker's tag is cEnd, which is how isEndSection knows it.
RichLabel CreateSection(const QString& aName, const QString& aDef, const QString& aText, bool Zacatek,
                        tTypeSection type, const MarkerStyles& styles)
{
    RichLabel l;
    l.name = aName;
    l.protect = true;
    l.styleNo = styles.SStyles[type];
    l.tag = Zacatek ? aDef : cEnd;
    l.text = Format(Zacatek ? cStartSection[type] : cEndSection[type], {aName});
    l.hint = Format(Zacatek ? u"ZAČÁTEK\r\n%s" : u"KONEC\r\n%s", {aText});
    return l;
}

RichLabel CreateVar(const QString& aName, const QString& aDef, const QString& aText, tTypeValue Typ,
                    const MarkerStyles& styles, int caretStyle)
{
    RichLabel l;
    l.name = aName;
    l.protect = false;
    // The visible text comes from the definition before a prefix is added, so the prefix of a file
    // or contents marker shows in the tag but not in the text.
    l.text = tDefine(CompleteDefinition(aDef, aName)).VarName();
    if (Typ == tvFile) {
        l.tag = cFilePrefix + aDef;
        l.styleNo = styles.TextStyleFile;
        l.hint = aText + u"\rCtrl+Click - otevře soubor k úpravám"_s;
    } else if (Typ == tvObsah) {
        l.tag = cObsahPrefix + aDef;
        l.styleNo = styles.TextStyleObsah;
        l.hint = aText;
    } else {
        l.tag = aDef;
        l.styleNo = caretStyle;
        l.hint = aText;
    }
    return l;
}

// ---------------------------------------------------------------------------------------------
// Pairing, balance, owners

std::pair<int, int> GetSectionRange(const ItemList& items, int index)
{
    if (index < 0 || index >= int(items.size()) || !isSection(items[std::size_t(index)]))
        return {-1, -1};
    const ReportItem& marker = items[std::size_t(index)];
    const bool end = isEndSection(marker);
    const int step = end ? -1 : 1;
    int level = 0;
    // Walks forward from a start marker and backward from an end marker. Markers of the same kind
    // as the first add 1, the opposite kind takes 1 away, and zero is the partner. For A-start,
    // A-start, A-end, A-end from index 0 the level runs 1, 2, 1, 0 and gives {0, 3}. Other names
    // are ignored, so they cannot disturb the pairing.
    for (int i = index; i >= 0 && i < int(items.size()); i += step) {
        const ReportItem& item = items[std::size_t(i)];
        if (!isSection(item) || item.name != marker.name)
            continue;
        level += isEndSection(item) == end ? 1 : -1;
        if (level == 0)
            return end ? std::pair{i, index} : std::pair{index, i};
    }
    return {-1, -1};
}

// Keeps a count for each name. An end marker whose name has not been opened within the range fails
// at once, and a count left above zero fails at the end. Bounds outside the list are cut to it,
// and a range without markers is balanced.
bool CheckSelection(const ItemList& items, int first, int last)
{
    QHash<QString, int> open;
    for (int i = std::max(first, 0); i <= last && i < int(items.size()); ++i) {
        const ReportItem& item = items[std::size_t(i)];
        if (!isSection(item))
            continue;
        if (!isEndSection(item)) {
            ++open[item.name];
        } else {
            auto it = open.find(item.name);
            if (it == open.end())
                return false;
            --*it;
        }
    }
    for (int n : std::as_const(open))
        if (n != 0)
            return false;
    return true;
}

namespace {

// The owner's definition and the index of its start marker, or an empty text and -1.
std::pair<QString, int> ownerOf(const ItemList& items, int index, const SectionTypeOf& typeOf)
{
    if (index <= 0)
        return {QString(), -1};
    int depth = 1;
    // The search begins left of index, so a section marker standing at index is never its own
    // owner.
    for (int i = std::min(index, int(items.size())) - 1; i >= 0; --i) {
        const ReportItem& item = items[std::size_t(i)];
        if (!isSection(item))
            continue;
        if (isEndSection(item)) {
            // Jumping to the start of a closed section, which the loop then steps past, keeps
            // siblings from being taken for owners. An end marker without a partner is simply
            // passed over.
            const int start = GetSectionRange(items, i).first;
            if (start >= 0)
                i = start; // the closed section is skipped whole
            continue;
        }
        if (--depth == 0) {
            const QString def = DefinitionOf(item);
            // The callback decides the type when there is one; otherwise the definition's own type
            // is used.
            const tTypeSection type = typeOf ? typeOf(def) : tDefine(def).TypeSection();
            if (type == tsRepeat || type == tsTable)
                return {def, i};
            // Resetting the depth lets the search go on outward. With a repeat section opened at 0
            // and a static one at 1, a variable at 2 gets the repeat section and index 0.
            depth = 1; // static and text sections are transparent
        }
    }
    return {QString(), -1};
}

void listSections(const ItemList& items, tDefineList& list, const SectionTypeOf& typeOf)
{
    for (int i = 0; i < int(items.size()); ++i) {
        const ReportItem& item = items[std::size_t(i)];
        if (const ItemTable* t = item.table()) {
            for (const ItemCell& cell : t->cells)
                if (!cell.covered)
                    listSections(cell.content, list, typeOf);
            continue;
        }
        if (!isSection(item) || isEndSection(item))
            continue;
        tDefine def(DefinitionOf(item));
        // Checked before the owner is looked up, so a repeated name keeps the owner of its first
        // occurrence and costs no further search.
        if (list.IndexOf(def.Name()) >= 0)
            continue;
        const QString owner = ownerOf(items, i, typeOf).first;
        if (!owner.isEmpty())
            def.SetOwnerDef(owner);
        list.Add(def.AsText());
    }
}

void listVariables(const ItemList& items, tDefineList& list)
{
    // The isVar test below also lets through included files, the contents marker and page fields,
    // so these are listed beside the plain variables.
    for (const ReportItem& item : items) {
        if (const ItemTable* t = item.table()) {
            for (const ItemCell& cell : t->cells)
                if (!cell.covered)
                    listVariables(cell.content, list);
            continue;
        }
        if (!isVar(item))
            continue;
        const QString def = CompleteDefinition(item.tag, item.name);
        if (list.IndexOf(tDefine::GetName(def)) < 0)
            list.Add(def);
    }
}

} // namespace

QString GetOwnerString(const ItemList& items, int index, const SectionTypeOf& typeOf)
{
    return ownerOf(items, index, typeOf).first;
}

// Recurses from the owner's start marker, which lies left of index, so the walk must end. A static
// section between two owners leaves no line. When the remaining chain is just the same line again,
// it is dropped.
QString GetFullOwnerString(const ItemList& items, int index, const SectionTypeOf& typeOf)
{
    const auto [owner, at] = ownerOf(items, index, typeOf);
    if (owner.isEmpty())
        return QString();
    const QString line = StringToEscStr(owner, false);
    const QString rest = GetFullOwnerString(items, at, typeOf);
    if (!rest.isEmpty() && rest != line)
        return line + u"\r\n"_s + rest;
    return line;
}

bool GetSectionsList(const ItemList& items, tDefineList& list, const SectionTypeOf& typeOf)
{
    list.Clear();
    listSections(items, list, typeOf);
    return true;
}

bool GetVariablesList(const ItemList& items, tDefineList& list)
{
    list.Clear();
    listVariables(items, list);
    return true;
}

// Searches the top level of the document and does not enter table cells. The first start marker
// with the name decides: if it is not closed, the result is empty and no later section is tried.
QByteArray GetSection(const RichDocument& doc, const tDefine& define)
{
    const ItemList items = readItems(doc.document());
    for (int i = 0; i < int(items.size()); ++i) {
        const ReportItem& item = items[std::size_t(i)];
        if (!isSection(item) || isEndSection(item)
            || tDefine::GetName(item.tag).compare(define.Name(), Qt::CaseInsensitive) != 0)
            continue;
        const auto [start, end] = GetSectionRange(items, i);
        if (start < 0)
            return QByteArray();
        // Both markers are left out. The part takes over the document's styles and the pictures
        // the items use before the items are written, since the items refer to them.
        ItemList inner(items.begin() + start + 1, items.begin() + end);
        RichDocument part;
        part.setStyles(doc.styles());
        copyPictures(inner, doc, part);
        writeItems(part, part.document(), inner);
        QTextCursor all(part.document());
        all.select(QTextCursor::Document);
        return part.saveFragment(all);
    }
    return QByteArray();
}

// The fragment passes through a temporary document because the clipboard formats are made from a
// document. A section that is not found still replaces the clipboard, with empty content.
bool CopySection(const RichDocument& doc, const tDefine& define)
{
    const QByteArray fragment = GetSection(doc, define);
    RichDocument part;
    QTextCursor at(part.document());
    if (!fragment.isEmpty())
        part.insertFragment(at, fragment);
    QTextCursor all(part.document());
    all.select(QTextCursor::Document);
    auto* mime = new QMimeData;
    part.toMimeData(*mime, all);
    // The clipboard takes ownership of the mime data; without a clipboard it must be deleted here.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(mime);
    else
        delete mime;
    return false;
}

} // namespace kx
