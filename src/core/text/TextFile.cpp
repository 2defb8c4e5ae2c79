/*
 * Encodes texts as code page 1250 or UTF-8 and reads and writes whole files. AnsiTextWriter
 * gathers the bytes in one array and turns to UTF-8 at the first text the code page cannot hold.
 * Both ways of saving go through QSaveFile, so the target is replaced only by a commit that
 * succeeds. With AtomicFileStream the caller asks Room for space, fills it, and calls Commit at
 * the end.
 */
#include "core/text/TextFile.h"

#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString Shown(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

[[noreturn]] void NotSaved(const QString& fileName, const QString& reason)
{
    KX_THROW(EFileError, u"Soubor „%1“ nelze uložit: %2"_s.arg(Shown(fileName), reason));
}

} // namespace

// Counts the n bytes as used at once. The pointer holds only until the next growth, which may move
// the array. With 4096 bytes of which 4000 are used, 200 more make the array 8192.
char* AnsiTextWriter::Room(qsizetype n)
{
    // The array's size runs ahead of what is written: growing it is rare, and a write is a copy.
    if (fOut.size() < fUsed + n)
        fOut.resize(std::max({fUsed + n, 2 * fOut.size(), qsizetype(4096)}));
    char* out = fOut.data() + fUsed;
    fUsed += n;
    return out;
}

void AnsiTextWriter::Add(QStringView text)
{
    if (text.isEmpty())
        return;
    if (fUtf8) {
        const QByteArray bytes = text.toUtf8();
        std::memcpy(Room(bytes.size()), bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return;
    }
    // Each text goes straight into the output, converted in place.
    const qsizetype at = fUsed;
    // One byte for each UTF-16 unit. On failure fUsed already covers this text, so the code below
    // decodes only the bytes before at.
    if (StringToCp1250(text, Room(text.size())))
        return;
    // What was written before is lossless code page 1250 and decodes back exactly.
    fOut = QByteArrayView("\xEF\xBB\xBF").toByteArray() + Cp1250ToString(QByteArrayView(fOut).first(at)).toUtf8()
           + text.toUtf8();
    fUsed = fOut.size();
    fUtf8 = true;
}

QByteArray AnsiTextWriter::Finish()
{
    fOut.truncate(fUsed);
    fUsed = 0;
    return std::move(fOut);
}

QByteArray EncodeAnsiText(const QString& text)
{
    AnsiTextWriter writer;
    writer.Reserve(text.size());
    writer.Add(text);
    return writer.Finish();
}

QByteArray EncodeAnsiLines(const QStringList& lines)
{
    AnsiTextWriter writer;
    for (const QString& line : lines)
        writer.AddLine(line);
    return writer.Finish();
}

QByteArray ReadFileBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        KX_THROW(EFileError, u"Soubor „%1“ nelze otevřít pro čtení: %2"_s.arg(Shown(fileName), file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll returns what it got even when it fails, so only the error state tells a short read
    // from a whole file.
    if (file.error() != QFileDevice::NoError)
        KX_THROW(EFileError, u"Soubor „%1“ nelze přečíst: %2"_s.arg(Shown(fileName), file.errorString()));
    return bytes;
}

void WriteFileAtomic(const QString& fileName, QByteArrayView bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        NotSaved(fileName, file.errorString());
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        // Taken before cancelWriting, so that the message tells why the write failed.
        const QString reason = file.errorString();
        file.cancelWriting();
        NotSaved(fileName, reason);
    }
    if (!file.commit())
        NotSaved(fileName, file.errorString());
}

namespace {

// Large enough that the writes cost no more than one of the whole file, small enough to stay in
// the processor's cache between being made and being written.
constexpr qsizetype StreamBuffer = qsizetype{1} << 18;

} // namespace

AtomicFileStream::AtomicFileStream(const QString& fileName)
    : fName(fileName), fFile(fileName), fBuffer(std::make_unique_for_overwrite<char[]>(StreamBuffer))
{
    if (!fFile.open(QIODevice::WriteOnly))
        NotSaved(fName, fFile.errorString());
}

AtomicFileStream::~AtomicFileStream()
{
    // A commit closes the file, so it is still open here only when no commit was tried.
    if (fFile.isOpen())
        fFile.cancelWriting();
}

void AtomicFileStream::Flush()
{
    if (!fLarge.isEmpty()) {
        const bool written = fFile.write(fLarge) == fLarge.size();
        fLarge.clear();
        if (!written)
            NotSaved(fName, fFile.errorString());
    }
    if (fUsed > 0 && fFile.write(fBuffer.get(), fUsed) != fUsed)
        NotSaved(fName, fFile.errorString());
    fUsed = 0;
}

char* AtomicFileStream::Room(qsizetype n)
{
    // Flush writes the room handed out earlier, so the caller must have filled it before asking
    // again. With 200000 bytes used, 100000 more would pass the buffer's 262144: the first part is
    // written and the new one starts at the buffer's beginning.
    if (fUsed + n > StreamBuffer || !fLarge.isEmpty())
        Flush();
    // The flush above has emptied the buffer, so a large piece and buffered bytes are never
    // pending together and their order in the file holds.
    if (n > StreamBuffer) {
        fLarge.resize(n);
        return fLarge.data();
    }
    char* out = fBuffer.get() + fUsed;
    fUsed += n;
    return out;
}

void AtomicFileStream::Commit()
{
    Flush();
    if (!fFile.commit())
        NotSaved(fName, fFile.errorString());
}

} // namespace kx
