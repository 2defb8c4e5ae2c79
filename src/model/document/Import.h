#pragma once

#include "core/datafile/DataFile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace kx {

// One field or column name of an exported table as the importer sees it: surrounding spaces
// trimmed, one leading and one trailing double quote removed, every other double quote turned
// into U+201D.
QString CleanImportField(const QString& field);
// An object name made fit for a file name: \ / : * ? " | become spaces, < and > round brackets.
QString CleanImportFileName(const QString& name);

// One entry of the column map: an applying entry writes NewKey with NewValue (with the field's
// own value when OldValue is empty).
struct tConvertEntry
{
    QString NewKey;
    QString OldValue;
    QString NewValue;

    // Whether the entry applies to the field value (the wildcard rules of the map).
    bool Applies(const QString& value) const;
};

// The entries that one map value holds.
std::vector<tConvertEntry> ParseConvertEntries(const QString& value);

// The user-editable column map "Convert.txt": sections are table names ("Mist\"), keys old
// column names. A missing file is an empty map.
class tConvert
{
public:
    explicit tConvert(const QString& fileName);

    // False when the map does not name the column of the table.
    bool Names(const QString& table, const QString& column, std::vector<tConvertEntry>& entries);

private:
    std::unique_ptr<tDataFile> fMap;
};

// One exported table: the column names of its first line and its data rows, every field cleaned.
class tOldFile
{
public:
    // A missing file is an empty table.
    tOldFile(const QString& fileName, tConvert* convert);

    qsizetype Count() const noexcept { return static_cast<qsizetype>(fRows.size()); }
    // The cleaned field; empty for a column the table lacks (names without case).
    QString Pol(const QString& column, qsizetype row) const;
    // Writes the row into the section through the column map.
    void WriteToSection(tDataFile& document, const QString& section, qsizetype row) const;

    QString Name;          // the map's section: the file name with "\" for its extension
    QStringList Struktura;  // column names

private:
    qsizetype Column(const QString& column) const;

    std::vector<QStringList> fRows;
    tConvert* fConvert;
};

// The progress of an import: a number (the count of steps to come) or a text (one step done).
using tImportProgress = std::function<void(const std::variant<int, QString>&)>;

// Converts the tables that the older version's exporter left in a folder into one calculation
// document per old building object.
class tImport
{
public:
    // Reads the column map from mapFileName, the tables from iZdrojDir and creates iCilDir.
    tImport(const QString& iImplicFileName, const QString& iExt, const QString& iNorma, const QString& iCilDir,
            const QString& iZdrojDir, const QString& mapFileName);

    const QStringList& Names() const noexcept { return fNames; }
    // Converts every object; returns the number of documents written. A failure of one object
    // ends the import with its message (after that object's document was dealt with).
    int Execute(const tImportProgress& progress);

    // The file names written by the last Execute, in order.
    const QStringList& Written() const noexcept { return fWritten; }

    // Where the copies of replaced documents go (empty: "__historie" beside the file).
    QString HistoryDir;
    bool Stop = false;

    QString ImplicFileName;
    QString Ext;
    QString Norma;
    QString ZdrojDir;
    QString CilDir;

private:
    void ConvertObject(tDataFile& doc, qsizetype row, const QString& name);
    void Distances(tDataFile& doc, const QString& name, const QString& U);
    void Routes(tDataFile& doc, const QString& name, const QString& U);
    void Rooms(tDataFile& doc, const QString& name, const QString& U, QStringList& objectRooms);
    QString TargetName(const QString& name, QStringList& used) const;

    tConvert fConvert;
    tOldFile Objekty, Useky, Mistnosti, Otvory, Odstupy, Cesty, Bydleni, Pomoc, Vyhr;
    QStringList fNames;
    QStringList fWritten;
};

// The exporter of the older version's database, run through the process runner with an argument
// list and waited for while the application's events are processed. Returns its exit code (-1
// when stop() asked to end it). Raises EAppExec when it cannot be started.
int RunImportExporter(const QString& program, const QStringList& arguments, const std::function<bool()>& stop);

// The exporter beside the program: the program file's path with "Exp" after its base name.
QString ImportExporterFileName(const QString& programFile);

} // namespace kx
