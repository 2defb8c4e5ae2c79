// Templates are files from outside. Bytes that read as a template (the native format, or the
// readable template text) have their sections and variables listed and paired, and are generated
// over a small data source that answers every variable and gives repeat and table sections two
// records near the top and one deeper down.
#include "core/template/EditInterfaces.h"
#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "report/Generator.h"
#include "report/Markers.h"
#include "report/ReportItems.h"
#include "report/TemplateText.h"
#include "support/GuiApplication.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace {

class Section : public kx::tDataSection
{
public:
    // An empty define has no records, as with the root in exercise. Otherwise depths below 3 have
    // two and deeper ones have one, which limits growth under nesting: three nested sections at
    // depths 1, 2 and 3 give 2 * 2 * 1 = 4 innermost passes, not 8.
    Section(const QString& def, Section* owner, int depth)
        : fDef(def), fOwner(owner), fCount(def.isEmpty() ? 0 : depth < 3 ? 2 : 1)
    {
    }
    void Open() override
    {
        fOpen = true;
        fRec = 0;
    }
    void First() override { fRec = 0; }
    // Stops at fCount, one past the last record, which is where eof turns true; further calls stay
    // there.
    void Next() override { fRec = qMin(fRec + 1, fCount); }
    // qMax keeps the position at 0 when there are no records; bof and eof are then both true.
    void Last() override { fRec = qMax(0, fCount - 1); }
    void Prev() override { fRec = qMax(0, fRec - 1); }
    bool eof() const override { return fRec >= fCount; }
    bool bof() const override { return fRec == 0; }
    bool active() const override { return fOpen; }
    // Of two records the first prints and the second does not, so both answers occur within one
    // section.
    bool print() override { return fRec % 2 == 0; }
    void Close() override { fOpen = false; }
    int RecCount() const override { return fCount; }
    int RecNo() const override { return fRec; }
    kx::tDataSection* Owner() const override { return fOwner; }
    QString Name() const override { return fDef.Name(); }
    const kx::tDefine& Define() const override { return fDef; }
    kx::tTypeSection TypeS() const override { return fDef.TypeSection(); }
    bool TableLocked() const override { return fLock > 0; }
    // A counter rather than a flag, so nested locks hold until the last matching unlock.
    void LockTable() override { ++fLock; }
    void UnlockTable() override { --fLock; }
    kx::tVarRecord GetVariable(const QString& aName, const QString& aDefine) override
    {
        kx::tVarRecord r;
        r.NameVar = aName;
        const kx::tDefine def(kx::tDefine::GetDefine(aName, aDefine));
        r.TypVal = def.TypeValue() == kx::tvFormText ? kx::tvFormText : kx::tvString;
        // The parity of the name's length picks the flag, so the input reaches both ways: "Druh"
        // (4) gives true, "Pocet" (5) false.
        r.ToText = aName.size() % 2 == 0;
        r.FormatEx = def.FormatEx();
        // The value carries a backslash sequence, a line break and text shaped like a web address,
        // so that the generator meets more than plain words.
        r.asString = aName + QStringLiteral("\\b\r\nwww.x.cz");
        return r;
    }
    bool PrintSection(const QString& aDefine) override { return aDefine.size() % 3 != 0; }
    bool BreakMergeRaw() override { return fRec == 1; }
    void FormatCell(kx::tTableCellRef& cell) override { cell.background = QColor(192, 192, 192); }
    void FormatItem(kx::tItemRef& item) override { item.text = item.text.toUpper(); }
    QString GetVariableList() override { return QString(); }

    // Counted up the owner chain: the root is 0, its child 1. Owners are not owned here and must
    // outlive their children.
    int depth() const { return fOwner ? fOwner->depth() + 1 : 0; }

private:
    kx::tDefine fDef;
    Section* fOwner;
    int fCount;
    int fRec = 0;
    int fLock = 0;
    bool fOpen = false;
};

// Hands out Section objects and refuses or ignores the editing calls, so generation needs no
// dialog and no file.
class Source : public kx::IDataSource
{
public:
    bool AddVariable(QString&, QString&, const QString&) override { return false; }
    bool EditVariable(QString&, QString&, const QString&) override { return false; }
    bool AddIncludeFile(QString&, QString&, const QString&) override { return false; }
    QString GetIncludeFileName(const QString&) override { return QString(); } // no files
    bool EditSection(QString&, QString&, const QString&) override { return false; }
    bool AddSection(QString&, QString&, const QString&) override { return false; }
    kx::tTypeSection GetSectionType(const QString& d) override { return kx::tDefine(d).TypeSection(); }
    std::unique_ptr<kx::tDataSection> OpenSection(const QString& d, kx::tDataSection* owner) override
    {
        // The cast relies on each owner being a Section, as are the root in exercise and whatever
        // this method returns. Without an owner the depth is 0.
        auto* parent = static_cast<Section*>(owner);
        return std::make_unique<Section>(d, parent, parent ? parent->depth() + 1 : 0);
    }
    void OpenTemplate(const QString&) override {}
    void SaveTemplate(const QString&) override {}
    void CloseTemplate() override {}
    void ShowDefineEditor() override {}
    void HideDefineEditor() override {}
    void Log(const QString&) override {}
    void Log(const QString&, const QList<kx::FormatArg>&) override {}
    void SetOptions(QStringList&) override {}
    void ShowPreview() override {}
    QByteArray GetInsertStream(const QString&, kx::RichDocument&) override { return QByteArray(); }
    bool FillDataProperty(kx::RichDocument&, const QString&) override { return false; }
    bool OkDataProperty(const kx::RichDocument&) override { return false; }
    bool UpdateStyle(kx::RichDocument&) override { return false; }
};

// The listing calls stand outside the try block, so a kx::Exception from them skips the generation
// and is caught by the caller.
void exercise(const kx::RichDocument& tmpl)
{
    const kx::ItemList items = kx::readItems(tmpl.document());
    kx::tDefineList sections, variables;
    kx::GetSectionsList(items, sections, {});
    kx::GetVariablesList(items, variables);
    for (int i = 0; i < int(items.size()); ++i)
        if (kx::isSection(items[std::size_t(i)])) {
            kx::GetSectionRange(items, i);
            kx::GetFullOwnerString(items, i, {});
        }
    // For an empty list the range is 0 to -1.
    kx::CheckSelection(items, 0, int(items.size()) - 1);

    Source source;
    kx::GeneratorOptions options;
    // The item count's parity switches the option, so inputs cover both settings.
    options.Mazat = items.size() % 2 == 0;
    // Puts every block on page 1, so no page layout is needed.
    options.pageLocator = [](const QTextBlock&) { return 1; };
    kx::TemplateGenerator generator(&source, options);
    kx::RichDocument out;
    // The root has an empty define and therefore no records; sections opened beneath it start at
    // depth 1.
    Section root(QString(), nullptr, 0);
    try {
        generator.DoGenerate(out, tmpl, &root, 1);
        out.save();
    } catch (const kx::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kx::fuzz::ensureGuiApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    kx::RichDocument tmpl;
    try {
        tmpl.load(bytes);
        exercise(tmpl);
    } catch (const kx::Exception&) {
    }
    // The same bytes are tried again as readable text in a try block of their own, so a refusal by
    // the native reader does not skip this one. Invalid UTF-8 becomes replacement characters
    // rather than an error.
    try {
        kx::RichDocument text;
        kx::ReadTemplateText(QString::fromUtf8(bytes), text);
        kx::WriteTemplateText(text);
        exercise(text);
    } catch (const kx::Exception&) {
    }
    return 0;
}
