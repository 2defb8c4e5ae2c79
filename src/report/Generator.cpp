/*
 * Fills a report template with data and writes the result into an output document. The template is
 * read into an item list; GeneratorRun walks it, replaces sections by their content, repeated for
 * the records of a nested data section where asked, and swaps variable markers for values.
 * Top-level output then gets heading numbers and may lose its empty paragraphs. DoGenerate copies
 * styles and page setup first, generates body, header and footer in turn, and sets the page
 * numbers of the contents last. The steps share the output's style table and the page offset; the
 * heading counters start again with each part.
 */
#include "report/Generator.h"

#include "core/app/Exceptions.h"
#include "core/text/Encodings.h"
#include "core/settings/IniFile.h"
#include "core/text/NumberFormat.h"
#include "core/richtext/RichDocument.h"
#include "report/Contents.h"
#include "report/FormattedText.h"
#include "report/GeneratorRun.h"
#include "report/Markers.h"
#include "report/PageField.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString cProgram = u"Program"_s;

// The template variables that stand for page fields: "Page" and "Str" the page, "PageCount"
// and "PocStr" the page count; the output has them as page fields, so they show its pages.
PageFieldKind pageFieldOfVariable(const QString& name)
{
    if (const PageFieldKind kind = PageFieldOf(name); kind != PageFieldKind::None)
        return kind;
    if (name.compare(u"Str"_s, Qt::CaseInsensitive) == 0)
        return PageFieldKind::Page;
    if (name.compare(u"PocStr"_s, Qt::CaseInsensitive) == 0)
        return PageFieldKind::PageCount;
    return PageFieldKind::None;
}

// Ends the generation, so code after a failed range check may rely on a valid start and end.
[[noreturn]] void notClosed(const QString& name)
{
    KX_THROW(Exception, Format(u"Sekce \"%s\" není uzavřena! Šablonu nelze zpracovat.", {name}));
}

// Stamps items with the chain of files and variables they were inserted through, down into table
// cells. ZpracujPromennou looks its own key up in that chain to stop an insertion that contains
// itself.
void setOrigin(ItemList& items, const QStringList& origin)
{
    for (ReportItem& item : items) {
        item.origin = origin;
        if (ItemTable* t = item.table())
            for (ItemCell& cell : t->cells)
                setOrigin(cell.content, origin);
    }
}

// A template is blank when every item is an empty run of text style 0.
bool isBlank(const ItemList& items)
{
    // An empty list counts as blank too.
    for (const ReportItem& item : items)
        if (item.kind != ReportItem::Text || !item.text.isEmpty() || item.styleNo != 0)
            return false;
    return true;
}

// Runs for a text value; its line breaks become new lines of the paragraph.
ItemList textItems(const QString& text, int styleNo, const QString& tag)
{
    // The pair \r\n comes first in the pattern, so it counts as one break and not two. An empty
    // text still splits into one empty line, so the result has at least one item and callers may
    // use its front.
    static const QRegularExpression breaks(u"\r\n|\r|\n"_s);
    ItemList out;
    const QStringList lines = text.split(breaks);
    for (qsizetype j = 0; j < lines.size(); ++j) {
        ReportItem item = ReportItem::makeText(lines.at(j), styleNo, tag);
        item.lineBreak = j > 0;
        out.push_back(std::move(item));
    }
    return out;
}

// Does nothing when the list is empty or the item continues a paragraph, so callers need not test
// for that.
void setPageBreak(ItemList& items, int index)
{
    if (index >= 0 && index < int(items.size()) && items[std::size_t(index)].paraStart)
        items[std::size_t(index)].pageBreak = true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Options

GeneratorOptions GeneratorOptions::FromSettings(const IniFile& ini)
{
    // Cislovat switches the heading numbers in NumberHeadings, Mazat the removal of empty
    // paragraphs at the end of a top-level Generate.
    GeneratorOptions o;
    o.Cislovat = ini.ReadBool(cProgram, u"Cislovat"_s, true);
    o.Mazat = ini.ReadBool(cProgram, u"Mazat"_s, false);
    o.Spojovat = ini.ReadBool(cProgram, u"Spojovat"_s, true);
    return o;
}

PageConfig PageConfig::Load(const IniFile& ini, const QString& section)
{
    // A header or footer that stays empty here makes DoGenerate use the template's own.
    PageConfig c;
    ini.ReadBinaryStream(section, u"HeaderConfig"_s, c.HeaderConfig);
    ini.ReadBinaryStream(section, u"FooterConfig"_s, c.FooterConfig);
    c.ContentConfig = ini.ReadString(section, u"ContentConfig"_s, QString());
    return c;
}

// A null source is accepted: DoGenerate then returns at once, and the other entry points raise an
// exception only when they meet a repeated or table section.
TemplateGenerator::TemplateGenerator(IDataSource* source, GeneratorOptions options)
    : fSource(source), fOptions(std::move(options))
{
}

// ---------------------------------------------------------------------------------------------
// One level

void GeneratorRun::Generate(const ItemList& RVin, ItemList& RVout, bool aNewPageBefore, int Level, tDataSection* DS)
{
    // RVout stays as it was when there is nothing to generate.
    if (isBlank(RVin) || !DS)
        return;
    if (Level == 0)
        fCisla.fill(0); // every part of a document counts its headings from the start
    // A data section that is already open is used at its current record: one pass, and it is
    // neither moved nor closed here.
    if (DS->active()) {
        RVout = RVin;
        RunGenerate(RVout, 0, Level, DS);
    } else {
        DS->Open();
        // The guard closes the data section also when an exception leaves the loop. RVout then
        // keeps what was generated so far, which DoGenerate and GenerateFromStream write out.
        auto close = qScopeGuard([DS] { DS->Close(); });
        int I = 0;
        // The first pass runs even when the data section is at its end from the start.
        do {
            if (DS->TypeS() == tsTable || DS->print()) {
                if (I == 0) {
                    RVout = RVin;
                } else {
                    ItemList copy = RVin;
                    // Only copies after earlier output get their break here; RunGenerate sets the
                    // one before the first copy, once the nested output is complete.
                    if (aNewPageBefore)
                        setPageBreak(copy, 0);
                    RVout.insert(RVout.begin() + I, std::make_move_iterator(copy.begin()),
                                 std::make_move_iterator(copy.end()));
                }
                RunGenerate(RVout, I, Level, DS);
                if (DS->TypeS() == tsTable)
                    break; // its rows repeat inside the table
            }
            // Taken from the size after the walk, because RunGenerate can make the copy longer or
            // shorter than the template.
            I = int(RVout.size());
            DS->Next();
        } while (!DS->eof());
    }
    if (Level == 0) {
        // Numbers are given once the records of all levels are in place, so they follow the final
        // order. Removal comes second, so a heading that consisted of hyphens alone, and is now
        // empty, goes as well.
        NumberHeadings(RVout);
        if (fGen.fOptions.Mazat)
            TemplateGenerator::VymazPrazdneradky(RVout);
    }
}

// Walks the list from index to its end and edits it in place. After each replacement i points to
// the first item still to be handled: the start of new content that holds unprocessed markers, or
// the item behind content that is finished.
void GeneratorRun::RunGenerate(ItemList& items, int index, int Level, tDataSection* DS)
{
    int i = index;
    while (i < int(items.size())) {
        ReportItem& item = items[std::size_t(i)];
        if (isSection(item)) {
            // A copy, because replaceItems changes the list that item refers into, and the name is
            // needed afterwards.
            const QString name = item.name;
            const QString def = DefinitionOf(item);
            const tDefine define(def);
            const tTypeSection type = define.TypeSection();
            if (type != tsText && DS->PrintSection(def)) {
                if (type == tsStatic) {
                    // Only this section's own markers go; later sections of the name stay.
                    const auto [start, end] = GetSectionRange(items, i);
                    if (start < 0)
                        notClosed(name);
                    // The end marker goes first, so that start stays valid. With markers at 2 and
                    // 5, removing 2 first would move the end marker to 4.
                    replaceItems(items, end, 1);
                    replaceItems(items, start, 1);
                    // The content is walked next with the same data section, so its variables and
                    // inner sections are still replaced.
                    i = start;
                    if (define.NewPageBefore())
                        setPageBreak(items, i);
                } else if (type == tsRepeat || type == tsTable) {
                    const auto [start, end] = GetSectionRange(items, i);
                    if (start < 0 || start != i)
                        notClosed(name);
                    if (!fGen.fSource)
                        KX_THROW(Exception, u"Generování potřebuje zdroj dat."_s);
                    // The content is copied without its two markers, since it serves as the
                    // template for each record while the outer list stays unchanged.
                    const ItemList content(items.begin() + start + 1, items.begin() + end);
                    ItemList generated;
                    {
                        // The nested data section lives only in this block and is released before
                        // the outer list is changed. It is opened with DS as its parent, the
                        // section whose record is current.
                        std::unique_ptr<tDataSection> section = fGen.fSource->OpenSection(def, DS);
                        if (!section)
                            KX_THROW(Exception, Format(u"Chyba při načtení opakování \"%s\"", {name}));
                        Generate(content, generated, define.NewPageBefore(), Level + 1, section.get());
                    }
                    if (define.NewPageBefore())
                        setPageBreak(generated, 0);
                    const int n = int(generated.size());
                    replaceItems(items, start, end - start + 1, std::move(generated));
                    // The nested Generate has already handled these items, so the walk goes on
                    // behind them. With markers at 2 and 5 and six generated items, it continues
                    // at 8.
                    i = start + n;
                    if (i < int(items.size()) && isEndSection(items[std::size_t(i)])
                        && items[std::size_t(i)].name == name)
                        replaceItems(items, i, 1);
                } else {
                    ++i; // a section without a type keeps its markers
                }
            } else {
                // A text section, or a condition that fails: the section goes whole.
                const auto [start, end] = GetSectionRange(items, i);
                if (start < 0)
                    notClosed(name);
                replaceItems(items, start, end - start + 1);
                // What followed the section now stands at start. Markers inside the removed part
                // are not evaluated.
                i = start;
            }
        } else if (isVar(item)) {
            i = ZpracujPromennou(items, i, Level, DS);
        } else if (ItemTable* t = item.table()) {
            // Cell contents are not in this list, so the table is filled separately with the same
            // data section.
            FillTable(*t, Level, DS);
            ++i;
        } else {
            ++i;
        }
    }
}

void GeneratorRun::formatItem(ReportItem& item, tDataSection* DS)
{
    tItemRef ref{item.text, item.styleNo, &fOut.styles()};
    DS->FormatItem(ref);
    item.text = ref.text;
    // The new style number is taken over only when the output's table has it.
    if (fOut.styles().hasText(ref.styleNo))
        item.styleNo = ref.styleNo;
}

// Turns stored bytes into items that fit the output. Until remapStyles has run, their style
// numbers refer to the temporary document's table, and pictures must be copied while that document
// still exists. Errors while loading go to the caller, which reports them with the file or
// variable name.
ItemList GeneratorRun::itemsOfNative(const QByteArray& bytes)
{
    RichDocument scratch;
    // A stored text may be a whole document or a fragment.
    if (bytes.size() > 8 && bytes.startsWith("KXRICH") && bytes.at(8) == 1) {
        QTextCursor at(scratch.document());
        scratch.insertFragment(at, bytes);
    } else {
        scratch.load(bytes);
    }
    ItemList items = readItems(scratch.document());
    copyPictures(items, scratch, fOut);
    remapStyles(items, scratch.styles(), fOut.styles());
    return items;
}

// Replaces one marker and returns where the walk goes on: the same index when inserted items have
// to be walked or the marker is gone, otherwise the index behind the finished text.
int GeneratorRun::ZpracujPromennou(ItemList& items, int index, int Level, tDataSection* DS)
{
    Q_UNUSED(Level);
    // A copy, because the list item is overwritten or removed before the last use of its fields.
    const ReportItem marker = items[std::size_t(index)];
    const QString N = marker.name;
    const QString t = NormalizeTag(marker.tag);

    if (isIncludeFile(marker)) {
        const QString def = CompleteDefinition(t, N);
        const QString file = fGen.fSource ? fGen.fSource->GetIncludeFileName(def) : QString();
        const QFileInfo info(file);
        if (!file.isEmpty() && info.isFile()) {
            // The canonical path makes different spellings of one file give the same key. If A
            // inserts B and B inserts A, the items from B carry both keys, and the marker for A in
            // them raises the exception.
            const QString key = u"file:"_s + info.canonicalFilePath();
            if (marker.origin.contains(key))
                KX_THROW(Exception, Format(u"Vložený soubor \"%s\" vkládá sám sebe.", {file}));
            ItemList included;
            try {
                QFile f(file);
                if (!f.open(QIODevice::ReadOnly))
                    KX_THROW(EFileError, f.errorString());
                included = itemsOfNative(f.readAll());
            } catch (const Exception&) {
                KX_THROW(Exception, Format(u"Chyba při načtení souboru \"%s\"", {file}));
            }
            setOrigin(included, marker.origin + QStringList{key});
            replaceItems(items, index, 1, std::move(included));
            return index; // its markers are generated in the same walk
        }
        // Without an existing file the marker stays and shows the name that the source returned,
        // which may be empty.
        items[std::size_t(index)].text = file;
        return index + 1;
    }

    // Page fields stay labels that show the output's page and page count.
    if (const PageFieldKind kind = pageFieldOfVariable(N); kind != PageFieldKind::None) {
        ReportItem& field = items[std::size_t(index)];
        field.name = kind == PageFieldKind::Page ? cPageName : cPageCountName;
        field.text = PageFieldText(field.label(), 1, 1, fGen.fPosun);
        return index + 1;
    }

    const tVarRecord v = DS->GetVariable(N, t);
    const QString varName = v.NameVar.isEmpty() ? N : v.NameVar;
    switch (v.TypVal) {
    case tvStream: {
        // The key has the name in lower case, so markers that differ only in case count as the
        // same variable.
        const QString key = u"var:"_s + N.toLower();
        if (marker.origin.contains(key))
            KX_THROW(Exception, Format(u"Proměnná \"%s\" vkládá sama sebe.", {varName}));
        ItemList inserted;
        try {
            // Binary content has priority; the string form is decoded only when there is none. If
            // both are empty, the marker is simply removed.
            const QByteArray bytes = !v.asStream.isEmpty() ? v.asStream : StringToStream(v.asString);
            if (!bytes.isEmpty())
                inserted = itemsOfNative(bytes);
        } catch (const Exception&) {
            KX_THROW(Exception, Format(u"Chyba při načtení streamu proměnné \"%s\"", {varName}));
        }
        setOrigin(inserted, marker.origin + QStringList{key});
        replaceItems(items, index, 1, std::move(inserted));
        return index;
    }
    case tvFormText: {
        ItemList built;
        if (!v.asString.isEmpty()) {
            static const QRegularExpression breaks(u"\r\n|\r|\n"_s);
            const QStringList lines = v.asString.split(breaks);
            // Passed by reference through the calls below, so bold switched on in one line stays
            // on in the next until a code switches it off.
            int style = marker.styleNo;
            // The first line stands where the marker stood; the others are new lines of it.
            for (qsizetype j = 0; j < lines.size(); ++j)
                ParseString(built, fOut.styles(), lines.at(j), j > 0, -1, style);
            // Only the first run goes through the formatting of the data section; built has one,
            // as ParseString adds at least one item per line.
            if (v.FormatEx)
                formatItem(built.front(), DS);
        }
        replaceItems(items, index, 1, std::move(built));
        return index;
    }
    default:
        if (v.ToText) {
            ItemList texts = textItems(v.asString, marker.styleNo, marker.tag);
            if (v.FormatEx)
                formatItem(texts.front(), DS);
            const int n = int(texts.size());
            replaceItems(items, index, 1, std::move(texts));
            // Skips the new runs, as plain text holds no markers to process.
            return index + n;
        }
        // An empty value prints as nothing: a label without text would show as a box. The
        // contents marker stays: the table of contents is built there.
        if (v.asString.isEmpty() && !marker.tag.startsWith(cObsahPrefix)) {
            replaceItems(items, index, 1, {});
            return index;
        }
        // Here the marker stays a label and only its text changes.
        items[std::size_t(index)].text = v.asString;
        if (v.FormatEx)
            formatItem(items[std::size_t(index)], DS);
        return index + 1;
    }
}

// Puts outline numbers before the headings of levels 1 to 3. A counter stands at the index of its
// level. Headings of levels 1, 2, 2, 1, 3 get "1.", "1.1.", "1.2.", "2." and "2.1.1."; a level 2
// after that gets "2.2.".
void GeneratorRun::NumberHeadings(ItemList& items)
{
    const RichStyleTable& styles = fOut.styles();
    int para = 0;
    int i = 0;
    while (i < int(items.size())) {
        ReportItem& head = items[std::size_t(i)];
        if (head.paraStart)
            para = head.paraNo;
        // A paragraph style that is not in the table counts as level 0, so the paragraph is no
        // heading.
        const int level = head.kind != ReportItem::Table && styles.hasPara(para) ? styles.para(para).outlineLevel : 0;
        if (level < 1 || level > 3 || !head.paraStart) {
            ++i;
            continue;
        }
        if (head.kind == ReportItem::Text || head.kind == ReportItem::Label) {
            const QString text = head.text;
            if (text.trimmed().isEmpty()) {
                // A blank line in a heading style is no heading: no number, counters stay.
            } else if (text.trimmed().startsWith(u'-')) {
                // No number; only hyphens at the very start go.
                qsizetype k = 0;
                // This happens with numbering switched off too: "-Intro" becomes "Intro". With a
                // blank before the hyphen nothing is cut, but the heading still gets no number.
                while (k < text.size() && text.at(k) == u'-')
                    ++k;
                head.text = text.mid(k);
            } else if (fGen.fOptions.Cislovat) {
                // Deeper counters return to zero, so subheadings count afresh under each new
                // heading.
                for (int l = level + 1; l < int(fCisla.size()); ++l)
                    fCisla[std::size_t(l)] = 0;
                ++fCisla[std::size_t(level)];
                // Levels that were skipped count as 1. Without this the loop below would stop at
                // the first zero and lose the heading's own number.
                for (int l = 1; l < level; ++l)
                    if (fCisla[std::size_t(l)] == 0)
                        fCisla[std::size_t(l)] = 1;
                QString number;
                for (int l = 1; l < int(fCisla.size()) && fCisla[std::size_t(l)] != 0; ++l)
                    number += Format(u"%d.", {fCisla[std::size_t(l)]});
                head.text = number + u' ' + text;
            }
        }
        // The rest of the heading's paragraph belongs to it.
        ++i;
        while (i < int(items.size()) && !items[std::size_t(i)].paraStart)
            ++i;
    }
}

// ---------------------------------------------------------------------------------------------
// Entry points

void TemplateGenerator::Generate(const ItemList& RVin, ItemList& RVout, RichDocument& out, bool aNewPageBefore,
                                 int Level, tDataSection* DS)
{
    // Each call has its own run, and therefore its own counters. Style numbers in RVin must be
    // those of out's table, because new styles are derived there; the caller still has to write
    // RVout into a document.
    GeneratorRun run(*this, out);
    run.Generate(RVin, RVout, aNewPageBefore, Level, DS);
}

void TemplateGenerator::DoGenerate(RichDocument& rv, const RichDocument& tmpl, tDataSection* DS, int iPosun,
                                   const PageConfig* config)
{
    if (!fSource || !DS)
        return;
    QElapsedTimer timer;
    timer.start();
    // Runs on every exit from here on, exceptions included. The seconds are cut, not rounded: 1999
    // ms shows as 1.
    auto finish = qScopeGuard([&] {
        if (fOptions.hint)
            fOptions.hint(Format(u"Zpracováno za %d s", {int(timer.elapsed() / 1000)}));
    });
    // Set before any part is generated, because page fields read it during the walk.
    fPosun = iPosun;
    rv.clear();
    // The output takes the template's style table before any item is read, so the style numbers of
    // template items hold without remapping.
    rv.setStyles(tmpl.styles());
    rv.pageSetup() = tmpl.pageSetup();
    for (const QString& name : rv.propertyNames())
        rv.removeProperty(name);
    for (const QString& name : tmpl.propertyNames()) {
        const QVariant value = tmpl.property(name);
        // Bytes and text go through separate setters, so binary properties are not turned into
        // strings.
        if (value.typeId() == QMetaType::QByteArray)
            rv.setBytesProperty(name, value.toByteArray());
        else
            rv.setTextProperty(name, value.toString());
    }
    // Without a config the definition set earlier remains in force.
    if (config)
        fContentDef = config->ContentConfig;

    auto part = [&](const QTextDocument* source, const RichDocument& owner) {
        ItemList items = readItems(source);
        copyPictures(items, owner, rv);
        // Only a stored header or footer has a style table of its own; its numbers are translated
        // to the output's table.
        if (&owner != &tmpl)
            remapStyles(items, owner.styles(), rv.styles());
        return items;
    };
    // A stored header or footer replaces the template's own.
    RichDocument storedHeader, storedFooter;
    const QTextDocument* header = tmpl.header();
    const QTextDocument* footer = tmpl.footer();
    const RichDocument* headerOwner = &tmpl;
    const RichDocument* footerOwner = &tmpl;
    // Document and owner must change together, as the owner supplies the styles and pictures of
    // the items. The stored documents are declared outside this block because both pointers are
    // used further down.
    if (config && !config->HeaderConfig.isEmpty()) {
        storedHeader.load(config->HeaderConfig);
        header = storedHeader.document();
        headerOwner = &storedHeader;
    }
    if (config && !config->FooterConfig.isEmpty()) {
        storedFooter.load(config->FooterConfig);
        footer = storedFooter.document();
        footerOwner = &storedFooter;
    }

    GeneratorRun run(*this, rv);
    // The table of contents is built on the body's items, so the body is written once; its page
    // numbers are those of the finished pages, set once header and footer stand.
    int contents = -1;
    auto generatePart = [&](const ItemList& in, QTextDocument* target, bool body) {
        ItemList out;
        try {
            run.Generate(in, out, false, 0, DS);
        } catch (...) {
            writeItems(rv, target, out); // the part generated so far stays
            throw;
        }
        // The test for the body comes first, so header and footer do not overwrite the position
        // found there. No table of contents is built for them.
        if (body && (contents = NajdiObsah(out)) >= 0)
            BuildContents(out, rv.styles(), contents, fContentDef);
        writeItems(rv, target, out);
    };
    const ItemList body = part(tmpl.document(), tmpl);
    const ItemList headerItems = part(header, *headerOwner);
    const ItemList footerItems = part(footer, *footerOwner);
    generatePart(body, rv.document(), true);
    generatePart(headerItems, rv.header(), false);
    generatePart(footerItems, rv.footer(), false);
    if (contents >= 0)
        RefreshContents(rv, fOptions.pageLocator ? fOptions.pageLocator : DefaultPageLocator(rv), fPosun);
    if (config)
        fContentDef = config->ContentConfig;
}

// Generates the body only, without header, footer or table of contents. False means that the
// stream did not load, and RVout is then untouched, as it is cleared only after loading. An
// exception during generation is passed on after the finished items are written.
bool TemplateGenerator::GenerateFromStream(const QByteArray& stream, RichDocument& RVout, tDataSection* DS)
{
    RichDocument tmpl;
    try {
        tmpl.load(stream);
    } catch (const Exception&) {
        return false;
    }
    const ItemList in = readItems(tmpl.document());
    RVout.clear();
    RVout.setStyles(tmpl.styles());
    ItemList items = in;
    copyPictures(items, tmpl, RVout);
    ItemList out;
    GeneratorRun run(*this, RVout);
    try {
        run.Generate(items, out, false, 0, DS);
    } catch (...) {
        writeItems(RVout, RVout.document(), out);
        throw;
    }
    writeItems(RVout, RVout.document(), out);
    return true;
}

// False stands both for a file that does not open and for content that is no readable template.
bool TemplateGenerator::GenerateFromFile(const QString& FileName, RichDocument& RVout, tDataSection* DS)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return GenerateFromStream(f.readAll(), RVout, DS);
}

// Answers the names for date, time and page fields, whatever their case. For another name the
// record comes back with only its name set. The date and time come from fOptions.now when that is
// given, else from the system clock.
tVarRecord TemplateGenerator::GetVariable(const QString& aName, const QString& aDefine) const
{
    tVarRecord r;
    r.NameVar = aName;
    const QString format = tDefine(CompleteDefinition(aDefine, aName)).OutFormat();
    auto is = [&](std::initializer_list<const char16_t*> names) {
        for (const char16_t* n : names)
            if (aName.compare(QStringView(n), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    const QDateTime now = fOptions.now ? fOptions.now() : QDateTime::currentDateTime();
    if (is({u"Datum", u"Date"})) {
        r.TypVal = tvString;
        r.ToText = true;
        r.asString = FormatDateTime(format.isEmpty() ? u"d.m.yyyy"_s : format, now);
    } else if (is({u"Time", u"Cas", u"Čas"})) {
        r.TypVal = tvString;
        r.ToText = true;
        r.asString = FormatDateTime(format.isEmpty() ? u"h:nn"_s : format, now);
    } else if (const PageFieldKind kind = pageFieldOfVariable(aName); kind != PageFieldKind::None) {
        // Page and page count are the output's: the marker stays a page field.
        r.TypVal = tvString;
        r.ToText = false;
        RichLabel field;
        field.name = kind == PageFieldKind::Page ? cPageName : cPageCountName;
        field.tag = aDefine;
        field.protect = false;
        r.asString = PageFieldText(field, 1, 1, fPosun);
    }
    return r;
}

void TemplateGenerator::VymazPrazdneradky(ItemList& items)
{
    int i = 0;
    while (i < int(items.size())) {
        const ReportItem& item = items[std::size_t(i)];
        // A label counts as empty by its name, not by its text.
        const bool empty = item.paraStart
            && ((item.kind == ReportItem::Text && item.text.isEmpty()) || (item.kind == ReportItem::Label && item.name.isEmpty()));
        if (!empty) {
            ++i;
            continue;
        }
        // Read before the removal, which invalidates the reference item.
        const bool pageBreak = item.pageBreak;
        replaceItems(items, i, 1);
        // A page break of the removed paragraph goes to the next one.
        if (pageBreak && i < int(items.size()) && items[std::size_t(i)].paraStart)
            items[std::size_t(i)].pageBreak = true;
    }
}

void TemplateGenerator::VymazPrazdneradky(RichDocument& rv)
{
    // The body is read, thinned out and written back as a whole; header and footer are not
    // touched.
    ItemList items = readItems(rv.document());
    VymazPrazdneradky(items);
    writeItems(rv, rv.document(), items);
}

} // namespace kx
