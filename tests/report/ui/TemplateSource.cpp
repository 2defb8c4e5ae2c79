/*
 * Answers the template dialogs from callbacks and a folder chosen by the test, in place of real
 * data. Opened sections carry a definition, an owner and a list of names but no records. Each
 * section adds itself to a shared counter while it exists, so a test can check that a dialog has
 * released what it opened. The source must outlive its sections, which hold a reference to it.
 */
#include "report/ui/TemplateSource.h"

#include "core/text/NumberFormat.h"

#include <QDir>
#include <QFileInfo>

namespace kx::test {

namespace {

class TemplateSection : public tDataSection
{
public:
    TemplateSection(const QString& define, tDataSection* owner, TemplateSource& source)
        : fDef(define), fOwner(owner), fSource(source)
    {
        ++fSource.opened;
    }
    ~TemplateSection() override { --fSource.opened; }

    void Open() override { fOpen = true; }
    void First() override {}
    void Next() override {}
    void Last() override {}
    void Prev() override {}
    // Both ends are reported at once, even after Open(), so a loop that runs until eof() makes no
    // pass.
    bool eof() const override { return true; }
    bool bof() const override { return true; }
    bool active() const override { return fOpen; }
    bool print() override { return false; }
    void Close() override { fOpen = false; }
    int RecCount() const override { return 0; }
    int RecNo() const override { return -1; }
    tDataSection* Owner() const override { return fOwner; }
    QString Name() const override { return fDef.Name(); }
    const tDefine& Define() const override { return fDef; }
    tTypeSection TypeS() const override { return fDef.TypeSection(); }
    bool TableLocked() const override { return false; }
    void LockTable() override {}
    void UnlockTable() override {}
    tVarRecord GetVariable(const QString&, const QString&) override { return {}; }
    bool PrintSection(const QString&) override { return true; }
    bool BreakMergeRaw() override { return false; }
    void FormatCell(tTableCellRef&) override {}
    void FormatItem(tItemRef&) override {}
    QString GetVariableList() override
    {
        // One name per line: Name and PlochaM give "Name\r\nPlochaM". Without a callback the list
        // is empty.
        return fSource.names ? fSource.names(fDef.Name()).join(QStringLiteral("\r\n")) : QString();
    }

private:
    tDefine fDef;
    // Not owned; it must stay alive as long as Owner() is used.
    tDataSection* fOwner;
    TemplateSource& fSource;
    bool fOpen = false;
};

} // namespace

bool TemplateSource::ask(const Answer& answer, QString& define, QString& hint, const QString& owner, bool fresh)
{
    // Recorded before the answer, so refused questions are logged too.
    owners.append(owner);
    if (fresh) {
        define.clear();
        hint.clear();
    }
    // Without a callback the result is false, but a fresh question has already emptied both texts.
    return answer && answer(define, hint);
}

QString TemplateSource::GetIncludeFileName(const QString& aDefine)
{
    const tDefine def(aDefine);
    const QString file = QDir(includeDir).filePath(def.FullFileName());
    if (!def.FullFileName().isEmpty() && QFileInfo(file).isFile())
        return file;
    // The message takes the place of the path, with nothing else to signal the failure.
    return Format(u"Vložený soubor \"%s\" nenalezen!", {def.Name()});
}

std::unique_ptr<tDataSection> TemplateSource::OpenSection(const QString& aDefine, tDataSection* owner)
{
    // The section counts as opened from here, although active() stays false until Open().
    return std::make_unique<TemplateSection>(aDefine, owner, *this);
}

} // namespace kx::test
