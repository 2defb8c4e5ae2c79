#pragma once

#include "core/template/EditInterfaces.h"
#include "report/Generator.h"

#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kx::test {

// A data source of our own for the generator's tests, read from a small text (data.txt of a
// golden folder):
//
//   var Nazev = "Budova A"          a value of the enclosing record (or of the root)
//   var Plocha:float = 25,4         typed: string (default), int, float, bool, formtext,
//                                   stream (a template text file of the folder), label
//   section Useky                   the records of the sections of that name inside this record
//     record
//       var Nazev = "N1.01"
//       flag silver                 FormatCell gives the cells of this record a silver background
//       flag breakmerge             BreakMergeRaw is true on this record
//       flag upper                  FormatItem writes the item's text in capitals
//
// Variables are looked up in the current record, then in the enclosing sections' records, then
// in the root; unknown names go to the generator's system variables. Conditions ("Podminka",
// "PodmR") are evaluated with the condition evaluator over the same values and "Pocet" (the
// record count); a failing condition is noted in errors and counts as false.
struct FixtureNode;

struct FixtureValue
{
    QString type; // string, int, float, bool, formtext, stream, label
    QString text;
};

struct FixtureRecord
{
    QHash<QString, FixtureValue> vars; // keys in lower case
    QStringList flags;
    QHash<QString, std::shared_ptr<std::vector<FixtureRecord>>> sections; // lower-case names
};

class FixtureDataSource : public IDataSource
{
public:
    // Reads the data text; folder is where stream values and included files are found.
    FixtureDataSource(const QString& data, const QDir& folder, TemplateGenerator* generator);
    // A data source with an empty root.
    explicit FixtureDataSource(TemplateGenerator* generator);

    // The root section; the caller owns it.
    std::unique_ptr<tDataSection> Root();

    // Included files: the definition's "File" (a name without folder) in this folder.
    QDir includeDir;
    QStringList errors;

    bool AddVariable(QString&, QString&, const QString&) override { return false; }
    bool EditVariable(QString&, QString&, const QString&) override { return false; }
    bool AddIncludeFile(QString&, QString&, const QString&) override { return false; }
    QString GetIncludeFileName(const QString& aDefine) override;
    bool EditSection(QString&, QString&, const QString&) override { return false; }
    bool AddSection(QString&, QString&, const QString&) override { return false; }
    tTypeSection GetSectionType(const QString& aDefine) override { return tDefine(aDefine).TypeSection(); }
    std::unique_ptr<tDataSection> OpenSection(const QString& aDefine, tDataSection* owner) override;
    void OpenTemplate(const QString&) override {}
    void SaveTemplate(const QString&) override {}
    void CloseTemplate() override {}
    void ShowDefineEditor() override {}
    void HideDefineEditor() override {}
    void Log(const QString&) override {}
    void Log(const QString&, const QList<FormatArg>&) override {}
    void SetOptions(QStringList&) override {}
    void ShowPreview() override {}
    QByteArray GetInsertStream(const QString&, RichDocument&) override { return QByteArray(); }
    bool FillDataProperty(RichDocument&, const QString&) override { return false; }
    bool OkDataProperty(const RichDocument&) override { return false; }
    bool UpdateStyle(RichDocument&) override { return false; }

    TemplateGenerator* generator;
    QDir folder;
    FixtureRecord root;
    int opened = 0; // data sections opened and not yet released
};

} // namespace kx::test
