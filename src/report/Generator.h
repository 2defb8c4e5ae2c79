#pragma once

#include "core/template/EditInterfaces.h"
#include "report/ReportItems.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

class QTextBlock;

namespace kx {

class IniFile;
class RichDocument;

// The 1-based page of a block of a generated body.
using PageLocator = std::function<int(const QTextBlock&)>;

// The stored page configuration that a generation may use instead of the template's own
// header and footer ("HeaderConfig", "FooterConfig" as native documents; "ContentConfig").
struct PageConfig
{
    QByteArray HeaderConfig;
    QByteArray FooterConfig;
    QString ContentConfig;
    static PageConfig Load(const IniFile& ini, const QString& section);
};

struct GeneratorOptions
{
    bool Cislovat = true;  // number the headings
    bool Mazat = false;    // remove empty paragraphs
    bool Spojovat = true;  // merge equal cells of table sections
    // The time of the date and time variables; the current time when empty.
    std::function<QDateTime()> now;
    // The application hint ("Zpracováno za %d s").
    std::function<void(const QString&)> hint;
    // Pages of the headings for the table of contents; by default the body is laid out alone.
    PageLocator pageLocator;

    // "Cislovat", "Mazat" and "Spojovat" of section Program.
    static GeneratorOptions FromSettings(const IniFile& ini);
};

// The template generator: repeats, keeps or drops the sections of a template over the data
// sections of a data source, fills variables, includes files, expands table sections, numbers
// headings and builds the table of contents. It reads data only through IDataSource and
// tDataSection. Every failure raises kx::Exception and ends the whole generation; the data
// sections opened on the way are closed and released.
class TemplateGenerator
{
public:
    explicit TemplateGenerator(IDataSource* source = nullptr, GeneratorOptions options = {});

    IDataSource* DataSource() const noexcept { return fSource; }
    void SetDataSource(IDataSource* source) noexcept { fSource = source; }
    GeneratorOptions& Options() noexcept { return fOptions; }
    const GeneratorOptions& Options() const noexcept { return fOptions; }
    int Posun() const noexcept { return fPosun; }
    void SetPosun(int posun) noexcept { fPosun = posun; }
    // The current contents definition (the template's "ContentDef", or "ContentConfig").
    const QString& ContentDef() const noexcept { return fContentDef; }
    void SetContentDef(const QString& def) { fContentDef = def; }

    // The template's body, table of contents, header and footer into rv; with a page
    // configuration its stored header and footer (when not empty) replace the template's.
    void DoGenerate(RichDocument& rv, const RichDocument& tmpl, tDataSection* DS, int iPosun,
                    const PageConfig* config = nullptr);
    // The body of a template file (or native stream) alone, into RVout, which takes the
    // template's styles. A template that does not read leaves RVout unchanged: false.
    bool GenerateFromFile(const QString& FileName, RichDocument& RVout, tDataSection* DS);
    bool GenerateFromStream(const QByteArray& stream, RichDocument& RVout, tDataSection* DS);
    // One level of generation on items; the output document supplies styles and pictures.
    void Generate(const ItemList& RVin, ItemList& RVout, RichDocument& out, bool aNewPageBefore, int Level,
                  tDataSection* DS);

    // The system variables: date, time, page and page count.
    tVarRecord GetVariable(const QString& aName, const QString& aDefine) const;

    // Removes empty paragraphs (never a table or a picture).
    static void VymazPrazdneradky(RichDocument& rv);
    static void VymazPrazdneradky(ItemList& items);

private:
    friend class GeneratorRun;

    IDataSource* fSource;
    GeneratorOptions fOptions;
    int fPosun = 0;
    QString fContentDef;
};

} // namespace kx
