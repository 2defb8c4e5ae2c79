/*
 * Keeps a list of named openings in memory, read from a text file and written back whole. Load
 * checks each line and records a read error, which later blocks Save even though entries can still
 * be edited in memory. Add and Replace both go through Place, which keeps the order by name that
 * Load set up. Edits set fChanged, and nothing reaches the disk until Save is called.
 */
#include "workspace/dialogs/DatabazeOtvoru.h"

#include "core/app/AppIdentity.h"
#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

bool lessByName(const tOtvor& a, const tOtvor& b)
{
    return a.nNazev.compare(b.nNazev, Qt::CaseInsensitive) < 0;
}

bool isNumber(const QString& text)
{
    double v = 0;
    return TryStrToFloat(text.trimmed(), v);
}

// The lines of the file, or false when its bytes are not text in the encoding its mark names.
bool decodeLines(const QByteArray& bytes, QStringList& lines)
{
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Stateless makes a character cut off at the end of the bytes count as an error instead of
        // being kept for a next call, so a truncated file is refused.
        auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder(QByteArrayView(bytes).sliced(3));
        if (decoder.hasError())
            return false;
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                                      QStringDecoder::Flag::Stateless);
        text = decoder(QByteArrayView(bytes).sliced(2));
        if (decoder.hasError())
            return false;
    } else {
        text = DecodeAnsiText(bytes);
    }
    // The pair goes first; otherwise a CR LF would become two breaks and add an empty line.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    lines = text.split(u'\n');
    // A closing line break leaves one empty piece after the split, which is not a line.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return true;
}

} // namespace

QString DatabazeOtvoruFileName(const QString& databaseDir)
{
    QString dir = databaseDir;
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    return dir + AppName() + u".DBO"_s;
}

void SeedDatabazeOtvoru(const QString& fileName, const QString& seedFolder)
{
    if (QFileInfo::exists(fileName) || seedFolder.isEmpty())
        return;
    QString seed = seedFolder;
    if (!seed.endsWith(u'/'))
        seed += u'/';
    seed += QFileInfo(fileName).fileName();
    if (QFileInfo(seed).isFile())
        QFile::copy(seed, fileName);  // QFile::copy never overwrites
}

bool tDatabazeOtvoru::IsEntryLine(const QString& line)
{
    for (QChar c : line)
        if (c.unicode() < 0x20)
            return false;
    // Exactly six parts: name, two numbers, a whole number, a number that may be blank, and the
    // type code. A backslash inside the name makes seven parts and the line is rejected.
    const QStringList f = line.split(u'\\');
    if (f.size() != 6 || f[0].trimmed().isEmpty())
        return false;
    int typ = -1;
    if (!TryStrToInt(f[5].trimmed(), typ) || typ < toObdelnik || typ > toObecny)
        return false;
    int pocet = 0;
    return isNumber(f[1]) && isNumber(f[2]) && TryStrToInt(f[3].trimmed(), pocet)
        && (f[4].trimmed().isEmpty() || isNumber(f[4]));
}

void tDatabazeOtvoru::Load(const QString& fileName)
{
    fFileName = fileName;
    fReadError.clear();
    fEntries.clear();
    // The state is reset before the file is looked for, so a missing file leaves an empty database
    // that Save can still create under this name.
    fChanged = false;
    if (!QFileInfo::exists(fileName))
        return;

    QByteArray bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const EFileError&) {
        fReadError = Format(u"Databázi otvorů \"%s\" nelze přečíst; soubor zůstane beze změny.", {fileName});
        return;
    }
    QStringList lines;
    if (!decodeLines(bytes, lines)) {
        fReadError = Format(u"Databáze otvorů \"%s\" není platný text; soubor zůstane beze změny.", {fileName});
        return;
    }
    // Sorting the raw lines first settles the order of entries whose names differ at most in case,
    // since the stable sort below keeps it.
    lines.sort();
    int bad = 0;
    QString firstBad;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (!IsEntryLine(line)) {
            // The first bad line is the first in sorted order, not necessarily the first in the
            // file.
            if (bad++ == 0)
                firstBad = line.left(60);
            continue;
        }
        fEntries.emplace_back(line);
    }
    std::stable_sort(fEntries.begin(), fEntries.end(), lessByName);
    if (bad > 0)
        fReadError = Format(u"Databáze otvorů \"%s\" je poškozená: %d řádků nelze přečíst (první: \"%s\").\r"
                            u"Soubor zůstane beze změny, změny v databázi nebudou uloženy.",
                            {fileName, bad, firstBad});
}

int tDatabazeOtvoru::IndexOf(const QString& name, int skip) const
{
    for (int i = 0; i < Count(); ++i)
        if (i != skip && fEntries[i].nNazev.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int tDatabazeOtvoru::Place(tOtvor entry)
{
    // The upper bound puts a new entry behind those of an equal name. The index is taken before
    // the insert, which invalidates the iterator.
    const auto at = std::upper_bound(fEntries.begin(), fEntries.end(), entry, lessByName);
    const auto index = static_cast<int>(at - fEntries.begin());
    fEntries.insert(at, std::move(entry));
    fChanged = true;
    return index;
}

int tDatabazeOtvoru::Add(const QString& value)
{
    return Place(tOtvor(value));
}

int tDatabazeOtvoru::Replace(int index, const QString& value)
{
    // The index must be valid, and the entry may move: with A, C, E, replacing index 0 by D leaves
    // C, E and puts D at 1, the index returned.
    fEntries.erase(fEntries.begin() + index);
    return Place(tOtvor(value));
}

void tDatabazeOtvoru::Remove(int index)
{
    fEntries.erase(fEntries.begin() + index);
    fChanged = true;
}

bool tDatabazeOtvoru::Save()
{
    if (!fChanged || !fReadError.isEmpty() || fFileName.isEmpty())
        return false;
    QStringList lines;
    lines.reserve(Count());
    for (const tOtvor& e : fEntries)
        lines.append(e.nValue);
    // The flag is cleared after the write, so when writing throws, the changes still count as
    // unsaved and a later Save tries again.
    WriteFileAtomic(fFileName, EncodeAnsiLines(lines));
    fChanged = false;
    return true;
}

} // namespace kx
