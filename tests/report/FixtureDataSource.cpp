/*
 * Serves the generator's tests with data read from a small indented text. DataParser turns the
 * text into a tree of FixtureRecord under the source's root, and each FixtureSection is a cursor
 * over one list of records in that tree. A section is opened from the current record of its owner,
 * and lookups walk the owner chain outwards, so an owner must outlive the sections opened from it
 * and the source must outlive them all. Open has to come before moving or reading variables, since
 * those calls check it.
 */
#include "FixtureDataSource.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"
#include "core/richtext/RichDocument.h"
#include "report/ConditionEvaluator.h"
#include "report/Markers.h"
#include "report/TemplateText.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {

namespace {

// Reads the whole file as UTF-8 and throws if it cannot be opened, so a missing fixture file stops
// the test instead of giving empty text.
QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        KX_THROW(Exception, u"Soubor nelze otevřít: "_s + path);
    return QString::fromUtf8(f.readAll());
}

QString unquote(const QString& v)
{
    if (!(v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')))
        return v;
    QString out;
    for (qsizetype i = 1; i + 1 < v.size(); ++i) {
        QChar c = v.at(i);
        // The bound keeps the closing quote from being taken as the escaped character: in "a\" the
        // backslash is the last character inside the quotes and is kept as it is.
        if (c == u'\\' && i + 2 < v.size()) {
            c = v.at(++i);
            if (c == u'r') c = u'\r';
            else if (c == u'n') c = u'\n';
            else if (c == u't') c = u'\t';
        }
        out += c;
    }
    return out;
}

// A recursive reader with one position, fAt, shared by all levels. Each call of body takes the
// lines of exactly its own indentation and leaves shallower ones to its caller.
class DataParser
{
public:
    explicit DataParser(const QString& text) : fLines(text.split(u'\n')) {}

    void parse(FixtureRecord& root) { body(0, root); }

private:
    static int indentOf(const QString& l)
    {
        int n = 0;
        while (n < l.size() && l.at(n) == u' ')
            ++n;
        return n;
    }
    bool skip()
    {
        // Blank lines and comments are passed over whatever their indentation, so they never end a
        // block. The result is false at the end of the text, and callers test it before they touch
        // fLines[fAt].
        while (fAt < fLines.size() && (fLines[fAt].trimmed().isEmpty() || fLines[fAt].trimmed().startsWith(u'#')))
            ++fAt;
        return fAt < fLines.size();
    }
    [[noreturn]] void error() const
    {
        KX_THROW(Exception, u"data.txt, řádek %1: %2"_s.arg(fAt + 1).arg(fLines.value(fAt)));
    }

    // For a section at indentation 0 the word record stands at 2 and the record's content at 4,
    // which is why the recursion adds 4.
    void body(int indent, FixtureRecord& rec)
    {
        while (skip() && indentOf(fLines[fAt]) == indent) {
            const QString line = fLines[fAt].trimmed();
            if (line.startsWith(u"var ")) {
                // The first equals sign divides the line, so the value itself may contain more of
                // them.
                const qsizetype eq = line.indexOf(u'=');
                if (eq < 0)
                    error();
                QString name = line.mid(4, eq - 4).trimmed();
                FixtureValue v{u"string"_s, unquote(line.mid(eq + 1).trimmed())};
                // Only the part before the equals sign is searched: Plocha:float gives the name
                // Plocha and the type float, while a colon in the value means nothing.
                if (const qsizetype colon = name.indexOf(u':'); colon >= 0) {
                    v.type = name.mid(colon + 1);
                    name = name.left(colon);
                }
                rec.vars.insert(name.toLower(), v);
                ++fAt;
            } else if (line.startsWith(u"flag ")) {
                rec.flags.append(line.mid(5).trimmed());
                ++fAt;
            } else if (line.startsWith(u"section ")) {
                // The list is put into the record before it is filled; the shared pointer makes
                // the records added below visible there too. A second section of the same name in
                // one record replaces the first.
                auto records = std::make_shared<std::vector<FixtureRecord>>();
                rec.sections.insert(line.mid(8).trimmed().toLower(), records);
                ++fAt;
                while (skip() && indentOf(fLines[fAt]) == indent + 2 && fLines[fAt].trimmed() == u"record") {
                    ++fAt;
                    records->emplace_back();
                    // The reference to the new record stays valid during the recursion, because
                    // nested calls add only to lists of their own.
                    body(indent + 4, records->back());
                }
            } else {
                error();
            }
        }
        // A deeper line left over here belongs to no block, such as one under a var, or a line
        // other than record directly inside a section.
        if (skip() && indentOf(fLines[fAt]) > indent)
            error();
    }

    QStringList fLines;
    qsizetype fAt = 0;
};

// The root section has no owner and no list of records. It counts as empty, so eof is true at
// once, yet its current record is always the root of the source.
class FixtureSection : public tDataSection
{
public:
    FixtureSection(FixtureDataSource& source, const QString& def, FixtureSection* owner,
                   std::shared_ptr<std::vector<FixtureRecord>> records)
        : fSource(source), fDef(def), fOwner(owner), fRecords(std::move(records))
    {
        // Counts the lifetime of the object, not Open and Close, so a test can see whether every
        // section was released.
        ++fSource.opened;
    }
    ~FixtureSection() override { --fSource.opened; }

    void Open() override
    {
        fOpen = true;
        fRecNo = 0;
    }
    void First() override { check(); fRecNo = 0; }
    void Next() override
    {
        check();
        // Stops at count(), one past the last record, which is the position eof reports; further
        // calls stay there.
        if (fRecNo < count())
            ++fRecNo;
    }
    void Last() override { check(); fRecNo = count() - 1; }
    void Prev() override
    {
        check();
        // From the position after the end a step back lands on the last record: with 3 records it
        // goes from 3 to 2.
        if (fRecNo == 0)
            KX_THROW(Exception, u"Před první záznam nelze couvat"_s);
        --fRecNo;
    }
    bool eof() const override { return fRecNo >= count(); }
    bool bof() const override { return fRecNo == 0; }
    bool active() const override { return fOpen; }
    // Tests the condition for a record; PrintSection tests the one that decides on a whole
    // section.
    bool print() override { return condition(fDef.PodminkaRec(), fDef.Name()); }
    void Close() override { fOpen = false; }
    int RecCount() const override { return count(); }
    int RecNo() const override { return fRecNo; }
    tDataSection* Owner() const override { return fOwner; }
    QString Name() const override { return fDef.Name(); }
    const tDefine& Define() const override { return fDef; }
    tTypeSection TypeS() const override { return fDef.TypeSection(); }
    bool TableLocked() const override { return fLock > 0; }
    void LockTable() override { ++fLock; }
    void UnlockTable() override { --fLock; }

    // Answers in a fixed order: the record number, a sum at the end, the records from this section
    // outwards, the root, and last the generator.
    tVarRecord GetVariable(const QString& aName, const QString& aDefine) override
    {
        check();
        const tDefine def(tDefine::GetDefine(aName, aDefine));
        tVarRecord r;
        r.NameVar = aName;
        // The number counts from 1 and comes before the data, so a variable of that name in a
        // record is not consulted. The root has no record number and goes on to the ordinary
        // lookup.
        if (aName.compare(u"RecNo"_s, Qt::CaseInsensitive) == 0 && fOwner) {
            r.TypVal = tvString;
            r.ToText = true;
            r.asString = IntToStr(fRecNo + 1);
            return r;
        }
        // A sum ("TypeSum" 1) asked after the records: the total of the printed records.
        if (tDefineKX(def.AsText()).TypeSum() == tsuSuma && fOwner && eof()) {
            double sum = 0;
            for (int k = 0; k < count(); ++k) {
                const FixtureRecord& rec = fRecords->at(std::size_t(k));
                // Reads the list directly, so the section keeps its position at the end. A record
                // without the value, or with an empty one, adds nothing.
                if (auto it = rec.vars.constFind(aName.toLower()); it != rec.vars.cend() && !it->text.isEmpty())
                    sum += StrToFloat(it->text);
            }
            r.TypVal = tvString;
            r.ToText = true;
            r.asString = Format(def.OutFormat().isEmpty() ? u"%n"_s : def.OutFormat(), {sum});
            return r;
        }
        // The nearest record with a non-empty value wins. An empty value makes answer return false
        // before it changes r, and the search goes on to the owner; a section past its end has no
        // current record and is skipped.
        for (const FixtureSection* s = this; s; s = s->fOwner)
            if (const FixtureRecord* rec = s->current())
                if (auto it = rec->vars.constFind(aName.toLower()); it != rec->vars.cend() && answer(*it, def, r))
                    return r;
        if (auto it = fSource.root.vars.constFind(aName.toLower()); it != fSource.root.vars.cend() && answer(*it, def, r))
            return r;
        // Without a generator the caller gets a result with only its name filled in.
        return fSource.generator ? fSource.generator->GetVariable(aName, aDefine) : r;
    }

    bool PrintSection(const QString& aDefine) override
    {
        const tDefine def(aDefine);
        // A repeated section or a table needs at least one record under the current record; its
        // condition is not even evaluated otherwise. Other types depend on the condition alone.
        if ((def.TypeSection() == tsRepeat || def.TypeSection() == tsTable)) {
            const FixtureRecord* rec = current();
            const auto records = rec ? rec->sections.value(def.Name().toLower()) : nullptr;
            if (!records || records->empty())
                return false;
        }
        return condition(def.Podminka(), def.Name());
    }

    bool BreakMergeRaw() override { return has(u"breakmerge"_s); }
    void FormatCell(tTableCellRef& cell) override
    {
        if (has(u"silver"_s))
            cell.background = QColor(192, 192, 192);
    }
    void FormatItem(tItemRef& item) override
    {
        if (has(u"upper"_s))
            item.text = item.text.toUpper();
    }
    QString GetVariableList() override { return QString(); }

    // The record values stand on; the root's own values for the root.
    const FixtureRecord* current() const
    {
        if (!fOwner)
            return &fSource.root;
        return fRecNo >= 0 && fRecNo < count() ? &fRecords->at(std::size_t(fRecNo)) : nullptr;
    }

private:
    int count() const { return fRecords ? int(fRecords->size()) : 0; }
    void check() const
    {
        if (!fOpen)
            KX_THROW(Exception, u"Data nejsou otevřena"_s);
    }
    bool has(const QString& flag) const
    {
        const FixtureRecord* rec = current();
        return rec && rec->flags.contains(flag);
    }

    // Fills r from a stored value and tells whether it counts as an answer. A float is parsed and
    // written with the definition's format or else %n, an int likewise with %d; other text is
    // formatted only when the definition gives a format.
    bool answer(const FixtureValue& v, const tDefine& def, tVarRecord& r) const
    {
        const QString format = def.OutFormat();
        // Handled before the empty check because the text is a file name in the source's folder;
        // the file is built into a document and handed over in saved form.
        if (v.type == u"stream") {
            RichDocument doc;
            ReadTemplateText(readFile(fSource.folder.filePath(v.text)), doc);
            r.TypVal = tvStream;
            r.asStream = doc.save();
            return true;
        }
        if (v.text.isEmpty())
            return false; // an empty value leaves the variable unanswered
        r.TypVal = v.type == u"formtext" ? tvFormText : tvString;
        // Only a label is not to become plain text in the output.
        r.ToText = v.type != u"label";
        r.FormatEx = def.FormatEx();
        if (v.type == u"float")
            r.asString = Format(format.isEmpty() ? u"%n"_s : format, {StrToFloat(v.text)});
        else if (v.type == u"int")
            r.asString = Format(format.isEmpty() ? u"%d"_s : format, {StrToInt(v.text)});
        else
            r.asString = format.isEmpty() ? v.text : Format(format, {v.text});
        return true;
    }

    // A blank condition is true. Any Exception, also one from converting a stored number, is noted
    // in errors with the section's name and counts as false.
    bool condition(const QString& text, const QString& name)
    {
        if (text.trimmed().isEmpty())
            return true;
        try {
            ConditionEvaluator e;
            // Defined before the record values, and what is defined is skipped below, so it is the
            // count of this section that stands.
            e.Define(u"Pocet"_s, ConditionValue::integer(count()));
            auto define = [&](const FixtureRecord& rec) {
                for (auto it = rec.vars.cbegin(); it != rec.vars.cend(); ++it) {
                    // Records are visited from the inside outwards, so the first definition is the
                    // nearest one. Unlike in answer, an empty string is defined as well and hides
                    // an outer value of the same name.
                    if (e.IsDefined(it.key()))
                        continue;
                    const FixtureValue& v = it.value();
                    if (v.type == u"int")
                        e.Define(it.key(), ConditionValue::integer(StrToInt(v.text)));
                    else if (v.type == u"float")
                        e.Define(it.key(), ConditionValue::extended(StrToFloat(v.text)));
                    else if (v.type == u"bool")
                        e.Define(it.key(), ConditionValue::boolean(v.text == u"1" || v.text.compare(u"true"_s, Qt::CaseInsensitive) == 0));
                    else
                        e.Define(it.key(), ConditionValue::string(v.text));
                }
            };
            for (const FixtureSection* s = this; s; s = s->fOwner)
                if (const FixtureRecord* rec = s->current())
                    define(*rec);
            define(fSource.root);
            return e.EvaluateBool(text);
        } catch (const Exception& ex) {
            fSource.errors.append(Format(u"Sekce: %s\r\nPodmínka: %s\r\nChyba: %s", {name, text, ex.message()}));
            return false;
        }
    }

    FixtureDataSource& fSource;
    tDefine fDef;
    FixtureSection* fOwner;
    std::shared_ptr<std::vector<FixtureRecord>> fRecords;
    bool fOpen = false;
    // Stands before the first record until Open sets it to 0, so current() gives none.
    int fRecNo = -1;
    int fLock = 0;
};

} // namespace

// Included files and stream values start from the same folder. A mistake in the data throws out of
// the constructor.
FixtureDataSource::FixtureDataSource(const QString& data, const QDir& dir, TemplateGenerator* gen)
    : includeDir(dir), generator(gen), folder(dir)
{
    DataParser(data).parse(root);
}

FixtureDataSource::FixtureDataSource(TemplateGenerator* gen) : generator(gen) {}

std::unique_ptr<tDataSection> FixtureDataSource::Root()
{
    return std::make_unique<FixtureSection>(*this, QString(), nullptr, nullptr);
}

// Returns either a path or a Czech message that names the missing file, both as plain text; it
// does not throw.
QString FixtureDataSource::GetIncludeFileName(const QString& aDefine)
{
    const tDefine def(aDefine);
    const QString file = includeDir.filePath(def.FullFileName());
    if (!def.FullFileName().isEmpty() && QFileInfo(file).isFile())
        return file;
    return Format(u"Vložený soubor \"%s\" nenalezen!", {def.Name()});
}

std::unique_ptr<tDataSection> FixtureDataSource::OpenSection(const QString& aDefine, tDataSection* owner)
{
    // The cast is unchecked, so the owner must be a section made by this source.
    auto* parent = static_cast<FixtureSection*>(owner);
    const tDefine def(aDefine);
    std::shared_ptr<std::vector<FixtureRecord>> records;
    if (const FixtureRecord* rec = parent ? parent->current() : &root)
        records = rec->sections.value(def.Name().toLower());
    // A name the record does not have gives a section with no records rather than a null pointer.
    // Sections opened on the same name share the list but keep their own position.
    return std::make_unique<FixtureSection>(*this, aDefine, parent, records ? records : std::make_shared<std::vector<FixtureRecord>>());
}

} // namespace kx::test
