#pragma once

#include "model/common/Otvor.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kx {

// The file of the user's openings database: the database folder joined with the program's name
// and ".DBO".
QString DatabazeOtvoruFileName(const QString& databaseDir);
// When the file does not exist yet and a file of its name lies in seedFolder, copies it there;
// an existing file is never overwritten.
void SeedDatabazeOtvoru(const QString& fileName, const QString& seedFolder);

// The user's named openings: one opening value string a line, shown sorted by name without
// regard to case. A file that cannot be read whole is never written back, so a damaged line or a
// cut-short file cannot cost the entries behind it.
class tDatabazeOtvoru
{
public:
    // A missing file gives an empty database. Lines that do not read as an opening are left out
    // and make the file read-only (ReadError says which).
    void Load(const QString& fileName);

    const QString& FileName() const noexcept { return fFileName; }
    // Empty when the whole file was read; otherwise a Czech message naming the file and line.
    const QString& ReadError() const noexcept { return fReadError; }
    bool Changed() const noexcept { return fChanged; }

    int Count() const noexcept { return static_cast<int>(fEntries.size()); }
    const tOtvor& Entry(int index) const { return fEntries.at(index); }
    QString Name(int index) const { return fEntries.at(index).nNazev; }
    QString Value(int index) const { return fEntries.at(index).nValue; }
    // The first entry of the name without regard to case, -1 when none; skip is not counted.
    int IndexOf(const QString& name, int skip = -1) const;

    // Each keeps the order by name; the returned index is where the entry now stands.
    int Add(const QString& value);
    int Replace(int index, const QString& value);
    void Remove(int index);

    // Writes the entries in their order when they changed and the file was read whole; raises
    // EFileError with a Czech message when writing fails. False when nothing was written.
    bool Save();

    // Whether a line reads as an opening value string.
    static bool IsEntryLine(const QString& line);

private:
    int Place(tOtvor entry);

    QString fFileName;
    QString fReadError;
    std::vector<tOtvor> fEntries;
    bool fChanged = false;
};

} // namespace kx
