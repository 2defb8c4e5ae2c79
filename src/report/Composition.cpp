/*
 * Turns a report structure into a template document and reads the structure back from a saved one.
 * ComposeTemplate walks the printed chapters and writes their headings, contents and labels
 * through Appender, with the condition functions supplying the text that section labels carry.
 * SaveComposedTemplate sets up the intro page and styles first, because composing looks heading
 * styles up in the document, and stores the structure and its info as properties beside the body.
 * LoadStructFromTemplate takes the structure from those properties, not from the composed text.
 */
#include "report/Composition.h"

#include "core/app/Exceptions.h"
#include "core/app/SysInfo.h"
#include "core/datafile/FileHistory.h"
#include "core/template/EditInterfaces.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The attributes in the order their terms are joined, with their variable names.
struct ConditionTerm
{
    ChapterAttribute attribute;
    QString variable;
};

const std::array<ConditionTerm, caCount>& ConditionTerms()
{
    // The order here fixes the order of the "and" parts in a condition. It differs from the order
    // of ChapterAttribute, so a mask is looked up through the attribute field, not by position.
    static const std::array<ConditionTerm, caCount> terms{{{caTypStavby, u"TypVypoctu"_s},
                                                           {caTypObjektu, u"TypObjektuStavby"_s},
                                                           {caStupenDokumentace, u"StupenDokumentace"_s},
                                                           {caTypVystupu, u"RozsahVystupu"_s}}};
    return terms;
}

} // namespace

// Bit n of a mask admits the attribute value n. Masks of 5 for caTypStavby and 2 for caTypVystupu
// give "(((TypVypoctu=0) or (TypVypoctu=2)) and (RozsahVystupu=1))". When no mask is positive the
// result is empty, which callers take as no restriction.
QString ChapterCondition(const ChapterMasks& masks)
{
    QStringList parts;
    for (const ConditionTerm& t : ConditionTerms()) {
        const qint64 mask = masks[t.attribute];
        if (mask <= 0)
            continue;
        QStringList terms;
        // Bits 0 to 62 are all that a positive qint64 can hold; bit 63 is the sign, and a mask
        // with it set was already skipped as negative.
        for (int n = 0; n < 63; ++n)
            if (mask & (qint64(1) << n))
                terms.append(Format(u"(%s=%d)", {t.variable, n}));
        QString joined = terms.join(u" or "_s);
        // A blank appears only when several terms were joined, so a single term keeps just its own
        // parentheses.
        if (joined.contains(u' '))
            joined = u'(' + joined + u')';
        parts.append(joined);
    }
    QString condition = parts.join(u" and "_s);
    if (condition.contains(u' '))
        condition = u'(' + condition + u')';
    return condition;
}

QString ChapterSectionName(const QString& editName)
{
    // Czech rules whatever the machine's locale, so that a template reads the same everywhere.
    return u"SECTION_"_s + QLocale(QLocale::Czech, QLocale::CzechRepublic).toUpper(editName);
}

// An empty result means that the section is unconditional: the chapter prints even without text
// and no attribute limits it.
QString UserTextCondition(const StructChapter& c)
{
    QString condition = c.tisknoutPrazdne ? QString() : Format(u"(%s<>'')", {c.EditName()});
    const QString attributes = ChapterCondition(c.masks);
    // Both sides carry their own parentheses, so a chapter Text1 limited to value 2 of caTypStavby
    // gives "(Text1<>'')and (TypVypoctu=2)".
    if (!attributes.isEmpty())
        condition = condition.isEmpty() ? attributes : condition + u"and "_s + attributes;
    return condition;
}

namespace {

// Start and end labels share the section name, which pairs them. The start label's tag holds the
// section's definition, the end label's only cEnd.
RichLabel SectionLabel(const QString& sectionName, bool start, const QString& tag, const QString& hint, int styleNo)
{
    RichLabel l;
    l.name = sectionName;
    l.text = Format(start ? cStartSection[tsStatic] : cEndSection[tsStatic], {sectionName});
    l.tag = tag;
    l.hint = Format(start ? u"ZAČÁTEK\n\r%s" : u"KONEC\n\r%s", {hint});
    l.protect = true;
    l.styleNo = styleNo;
    return l;
}

} // namespace

RichLabel SectionStartLabel(const QString& sectionName, const QString& definition, const QString& hint, int styleNo)
{
    return SectionLabel(sectionName, true, definition, hint, styleNo);
}

RichLabel SectionEndLabel(const QString& sectionName, const QString& hint, int styleNo)
{
    return SectionLabel(sectionName, false, cEnd, hint, styleNo);
}

// The label shows the variable name, while its tag keeps the whole definition with the stream
// type. Unlike the section labels it is not protected.
RichLabel UserTextLabel(const QString& editName, int styleNo)
{
    tDefine def;
    def.SetName(editName);
    def.SetTypeValue(tvStream);
    RichLabel l;
    l.name = editName;
    l.text = def.VarName();
    l.tag = def.AsText();
    l.protect = false;
    l.styleNo = styleNo;
    return l;
}

std::optional<HeadingStyle> FindHeadingStyle(const RichStyleTable& styles, const QString& name)
{
    const int blank = int(name.indexOf(u' '));
    // Only the part after the first blank is compared, so "Heading 1" also finds "Nadpis 1". The
    // first paragraph style in table order wins.
    const QString tail = blank >= 0 ? name.mid(blank + 1) : name;
    // Every name ends with an empty text, so a name with nothing after its blank would match the
    // first style.
    if (tail.isEmpty())
        return std::nullopt;
    for (int p = 0; p < styles.paraCount(); ++p) {
        if (!styles.para(p).name.endsWith(tail, Qt::CaseInsensitive))
            continue;
        HeadingStyle h;
        h.para = p;
        // The text style of the same name belongs to it, else the first one ending alike.
        int same = -1, alike = -1;
        for (int t = 0; t < styles.textCount(); ++t) {
            if (same < 0 && styles.text(t).name.compare(styles.para(p).name, Qt::CaseInsensitive) == 0)
                same = t;
            if (alike < 0 && styles.text(t).name.endsWith(tail, Qt::CaseInsensitive))
                alike = t;
        }
        h.text = same >= 0 ? same : alike >= 0 ? alike : 0;
        return h;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

namespace {

QString DefinitionText(const QString& name, const QStringList& lines)
{
    tDefine def;
    def.SetName(name);
    for (const QString& line : lines) {
        // Splitting at the first '=' keeps those inside a condition: the value "(TypVypoctu=2)"
        // arrives whole.
        const int eq = int(line.indexOf(u'='));
        def.SetValue(line.left(eq), line.mid(eq + 1));
    }
    return def.AsText();
}

// Appends to the end of a document, each call a new paragraph (the empty first one is taken).
class Appender
{
public:
    explicit Appender(RichDocument& doc) : fDoc(doc), fCursor(doc.document())
    {
        fCursor.movePosition(QTextCursor::End);
        fFresh = doc.document()->isEmpty();
    }

    // Moves to the end of the document on each call, so content inserted since the last one stays
    // in front. The returned cursor is the shared member, to be used before the next call. For the
    // reused first paragraph only the paragraph style is set here.
    QTextCursor& NewParagraph(int para = 0, int text = 0)
    {
        fCursor.movePosition(QTextCursor::End);
        if (!fFresh)
            fCursor.insertBlock(fDoc.blockFormat(para), fDoc.charFormat(text));
        else
            fDoc.setParaStyle(fCursor, para);
        fFresh = false;
        return fCursor;
    }

    void Label(const RichLabel& label) { fDoc.insertLabel(NewParagraph(), label); }

    void Heading(const StructChapter& c, bool pageBreak)
    {
        const RichStyleTable& styles = fDoc.styles();
        // A chapter whose style is not in the document falls back to "Normal", then to a default
        // HeadingStyle, so a heading is written in any case.
        std::optional<HeadingStyle> h = FindHeadingStyle(styles, c.stylNadpisu);
        if (!h)
            h = FindHeadingStyle(styles, u"Normal"_s);
        const HeadingStyle style = h.value_or(HeadingStyle{});
        QTextCursor& cursor = NewParagraph(style.para, style.text);
        if (pageBreak)
            RichDocument::setPageBreakBefore(cursor, true);
        fDoc.insertText(cursor, c.nadpis, style.text);
    }

    // Rich text of a chapter in a new paragraph; its fonts become the document's except symbols.
    void Content(const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return;
        RichDocument part;
        part.load(bytes);
        if (fDoc.styles().textCount() > 0) {
            const QString font = fDoc.styles().text(0).fontFamily;
            RichStyleTable styles = part.styles();
            for (int i = 0; i < styles.textCount(); ++i) {
                RichTextStyle s = styles.text(i);
                if (s.fontFamily != font && s.fontFamily.compare(u"Symbol"_s, Qt::CaseInsensitive) != 0) {
                    s.fontFamily = font;
                    styles.setText(i, s);
                }
            }
            part.setStyles(styles);
        }
        // The fragment is taken after setStyles so that it carries the replaced fonts.
        QTextCursor all(part.document());
        all.select(QTextCursor::Document);
        const QByteArray fragment = part.saveFragment(all);
        fDoc.insertFragment(NewParagraph(), fragment);
    }

private:
    RichDocument& fDoc;
    QTextCursor fCursor;
    bool fFresh = true;
};

} // namespace

void ComposeTemplate(RichDocument& doc, const ReportStruct& structure, const SectionText& sections)
{
    doc.clearBody();
    // The undo history would otherwise record every insertion; it stays off after the return.
    doc.document()->setUndoRedoEnabled(false);
    doc.beginUpdate();
    // Ends the update in a destructor, so that it is also closed when loading a chapter's content
    // raises an exception.
    struct Resume
    {
        RichDocument& d;
        ~Resume() { d.endUpdate(); }
    } resume{doc};
    Appender out(doc);
    QList<const StructChapter*> rows;
    for (const StructChapter& c : structure.Rows())
        rows.append(&c);
    // Stable, so chapters with an equal idx keep their order in the structure.
    std::stable_sort(rows.begin(), rows.end(), [](auto a, auto b) { return a->idx < b->idx; });
    for (const StructChapter* row : rows) {
        const StructChapter& c = *row;
        if (!c.tisk)
            continue;
        const QString condition = ChapterCondition(c.masks);
        const QString name = c.EditName();
        const QString section = ChapterSectionName(name);
        // A user text always gets a section, since its text is known only in each calculation. The
        // heading stands inside it and disappears with an unmet condition; the page break goes
        // into the section's definition instead of the heading.
        if (c.typObsahu == ccEditacniPole) {
            const QString hint = u"Sekce pro "_s + name;
            QStringList lines{cTypeS + u"=0"_s, cNewPage + (c.newPage ? u"=1"_s : u"=0"_s)};
            if (const QString podminka = UserTextCondition(c); !podminka.isEmpty())
                lines.append(cPodm + u'=' + podminka);
            out.Label(SectionStartLabel(section, DefinitionText(section, lines), hint, 0));
            if (c.tiskNadpisu)
                out.Heading(c, false);
            out.Label(UserTextLabel(name, 0));
            out.Label(SectionEndLabel(section, hint, 0));
            continue;
        }
        const QString hint = u"Podmínka pro "_s + name;
        const QString definition =
            DefinitionText(section, {cTypeS + u"=0"_s, cPodm + u'=' + condition});
        // Chapters with fixed content need section labels only when their masks restrict them. The
        // end label below tests the same condition, so the two stay paired.
        if (!condition.isEmpty())
            out.Label(SectionStartLabel(section, definition, hint, 0));
        if (c.tiskNadpisu)
            out.Heading(c, c.newPage);
        if (c.typObsahu != ccNic) {
            // A chapter naming a predefined section takes that section's text instead of its own;
            // one that is not found gives empty bytes, for which Content adds no paragraph.
            // Without a section source the chapter's own text is used.
            QByteArray content = c.text;
            if (!c.definice.isEmpty() && sections)
                content = sections(c.definice).value_or(QByteArray());
            out.Content(content);
        }
        if (!condition.isEmpty())
            out.Label(SectionEndLabel(section, hint, 0));
    }
}

// Unlike ChapterEditName this has no fallback to the GUID and leaves blanks as they are; an empty
// result makes InsertChapterVariable do nothing.
QString ChapterVariableName(const StructChapter& c)
{
    return !c.oldEditor.isEmpty() ? c.oldEditor : c.editor;
}

void InsertChapterVariable(RichDocument& doc, QTextCursor& cursor, const StructChapter& c, int styleNo)
{
    const QString name = ChapterVariableName(c);
    if (name.isEmpty())
        return;
    const QString section = ChapterSectionName(name);
    const QString hint = u"Sekce pro "_s + name;
    QStringList lines{cTypeS + u"=0"_s, cNewPage + (c.newPage ? u"=1"_s : u"=0"_s)};
    // Only the test for an empty text is written here; the attribute masks that UserTextCondition
    // adds are left out.
    if (!c.tisknoutPrazdne)
        lines.append(cPodm + u'=' + Format(u"%s<>''", {name}));
    doc.insertLabel(cursor, SectionStartLabel(section, DefinitionText(section, lines), hint, styleNo));
    doc.insertLabel(cursor, UserTextLabel(name, styleNo));
    doc.insertLabel(cursor, SectionEndLabel(section, hint, styleNo));
}

// ---------------------------------------------------------------------------------------------

void SaveComposedTemplate(const QString& fileName, ReportStruct& structure, StructInfo& info,
                          const TemplateSources& sources, RichDocument* view)
{
    if (QFileInfo::exists(fileName))
        BackupFile(fileName, false);
    // Runs before both composing and ToValue, so the body and the stored structure come from the
    // same numbering.
    structure.Renumber(true);
    // A missing intro page is an error, while an empty one means starting from a blank document.
    // The check comes before doc.clear(), so a view keeps its content when it fails.
    if (!sources.introPage)
        throw Exception(u"Mezi texty není "_s + cUvod, __FILE__, __LINE__);
    RichDocument local;
    RichDocument& doc = view ? *view : local;
    doc.clear();
    if (!sources.introPage->isEmpty())
        doc.load(*sources.introPage);
    // Set after the intro page, whose loading would bring its own styles, and before
    // ComposeTemplate, which picks heading styles from the table.
    if (sources.introStyles)
        doc.setStyles(*sources.introStyles);
    ComposeTemplate(doc, structure, sources.sections);
    // Works on a copy: with version 7 in info the file gets 8, and info follows only once the file
    // is written. A failed write leaves it at 7.
    StructInfo next = info;
    ++next.version;
    next.lastEdit = QDateTime::currentDateTimeUtc();
    const TSysInfo sys;
    next.lastEditor = sys.NetUserName();
    next.lastComputer = sys.NetComputerName();
    doc.setTextProperty(u"ReportStruct"_s, structure.ToValue());
    doc.setTextProperty(u"ReportInfo"_s, next.ToValue());
    RichPageSetup& page = doc.pageSetup();
    // A4 portrait in millimetres, replacing whatever size the intro page had.
    page.paperWidth = 210;
    page.paperHeight = 297;
    WriteFileAtomic(fileName, doc.save());
    info = next;
}

bool LoadStructFromTemplate(const QString& fileName, ReportStruct& structure, StructInfo& info)
{
    if (!QFileInfo::exists(fileName))
        return false;
    RichDocument doc;
    doc.load(ReadFileBytes(fileName));
    const QString value = doc.property(u"ReportStruct"_s).toString();
    info = StructInfo::FromValue(doc.property(u"ReportInfo"_s).toString());
    if (value.isEmpty())
        return false;
    // Decoded into a separate object and moved over only on success. Exceptions from reading or
    // loading the file itself are not caught here and reach the caller.
    ReportStruct loaded;
    try {
        if (!loaded.FromValue(value))
            return false;
    } catch (const Exception&) {
        // A damaged structure leaves the one in use as it was.
        return false;
    }
    structure = std::move(loaded);
    return true;
}

} // namespace kx
