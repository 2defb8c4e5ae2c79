#pragma once

#include <QString>

#include <functional>

namespace kx {

class IDataSource;
class RichDocument;
class TemplateGenerator;
class tDataFile;
struct PageConfig;

// The template runs of a calculation window: the calculation view and the all-calculations
// view (a template's body into a results editor) and the complete report (body, contents,
// header and footer into the page editor), each over the window's data source from a root data
// section. A run switches the document's variable-name print mode off for its duration.
class tGenerovani
{
public:
    struct tHooks
    {
        // The application hint ("Zpracováno za %d s").
        std::function<void(const QString&)> hint;
        // The main window's status text ("Tisk...", cleared at the end).
        std::function<void(const QString&)> status;
        // The elapsed time in the status line's first panel ("%n s").
        std::function<void(const QString&)> cas;
    };

    tGenerovani(TemplateGenerator& generator, IDataSource& source, tDataFile& data, tHooks hooks = {})
        : fGen(generator), fSource(source), fData(data), fHooks(std::move(hooks))
    {
    }

    // A run is under way.
    bool Busy() const noexcept { return fBusy; }

    // The body of a template file into out. A template that is missing or does not read leaves
    // out as it was: false.
    bool Telo(const QString& templateFile, RichDocument& out);
    // The complete report into the page editor with the page offset and, when given, the stored
    // header and footer. A template that is missing or does not read raises kx::Exception naming
    // it, and the page stays as it was; a generation that fails leaves what it made.
    void Report(const QString& templateFile, RichDocument& page, int posun, const PageConfig* config = nullptr);

    // "Šablona "%s" nenalezena!"
    static QString ChybiSablona(const QString& templateFile);

private:
    template <typename Body>
    void Beh(Body body);

    TemplateGenerator& fGen;
    IDataSource& fSource;
    tDataFile& fData;
    tHooks fHooks;
    bool fBusy = false;
};

} // namespace kx
