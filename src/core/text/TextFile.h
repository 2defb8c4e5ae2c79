#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace kx {

// Bytes of a text the program stores as "ANSI": code page 1250. A text with characters the code
// page lacks is written as UTF-8 with a byte-order mark instead, so nothing turns into '?'; the
// readers honour the mark.
QByteArray EncodeAnsiText(const QString& text);
// Lines each followed by CR LF, encoded as above.
QByteArray EncodeAnsiLines(const QStringList& lines);

// Encodes a text as above piece by piece, without a copy of the whole text.
class AnsiTextWriter
{
public:
    void Reserve(qsizetype bytes)
    {
        if (fOut.size() < bytes)
            fOut.resize(bytes);
    }
    void Add(QStringView text);
    void AddLine(QStringView line)
    {
        Add(line);
        Add(u"\r\n");
    }
    QByteArray Finish();

private:
    // Room for n bytes after what is written.
    char* Room(qsizetype n);

    QByteArray fOut;
    qsizetype fUsed = 0;
    bool fUtf8 = false;
};

// The whole file; raises EFileError with a Czech message when it cannot be read.
QByteArray ReadFileBytes(const QString& fileName);
// Writes beside the target and renames over it, so a failure leaves the old file whole; raises
// EFileError with a Czech message.
void WriteFileAtomic(const QString& fileName, QByteArrayView bytes);

// The same write with the bytes made piece by piece into a buffer of its own, which goes to the
// file whenever it fills: a large file is never held whole. Until Commit the target stays as it
// was; a writer destroyed without it leaves nothing behind. Raises EFileError as above.
class AtomicFileStream
{
public:
    explicit AtomicFileStream(const QString& fileName);
    ~AtomicFileStream();
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;

    // Room for n bytes, each of which the caller then writes.
    char* Room(qsizetype n);
    void Commit();

private:
    void Flush();

    QString fName;
    QSaveFile fFile;
    std::unique_ptr<char[]> fBuffer;
    qsizetype fUsed = 0;
    // Room beyond the buffer for one piece larger than it.
    QByteArray fLarge;
};

} // namespace kx
