#include "core/text/TextFile.h"

#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString Shown(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

} // namespace

namespace {

constexpr qsizetype ChunkSize = 32768;

} // namespace

void AnsiTextWriter::Add(QStringView text)
{
    if (text.size() >= ChunkSize) {
        Flush();
        fChunk = text.toString();
        Flush();
        return;
    }
    fChunk += text;
    if (fChunk.size() >= ChunkSize)
        Flush();
}

void AnsiTextWriter::Flush()
{
    if (fChunk.isEmpty())
        return;
    if (fUtf8) {
        fOut += fChunk.toUtf8();
    } else {
        bool lossless = true;
        const QByteArray bytes = StringToCp1250(fChunk, &lossless);
        if (lossless) {
            fOut += bytes;
        } else {
            // What was written so far is lossless code page 1250 and decodes back exactly.
            fOut = QByteArrayView("\xEF\xBB\xBF").toByteArray() + Cp1250ToString(fOut).toUtf8() + fChunk.toUtf8();
            fUtf8 = true;
        }
    }
    fChunk.clear();
}

QByteArray AnsiTextWriter::Finish()
{
    Flush();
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
    if (file.error() != QFileDevice::NoError)
        KX_THROW(EFileError, u"Soubor „%1“ nelze přečíst: %2"_s.arg(Shown(fileName), file.errorString()));
    return bytes;
}

void WriteFileAtomic(const QString& fileName, QByteArrayView bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        KX_THROW(EFileError, u"Soubor „%1“ nelze uložit: %2"_s.arg(Shown(fileName), file.errorString()));
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        KX_THROW(EFileError, u"Soubor „%1“ nelze uložit: %2"_s.arg(Shown(fileName), reason));
    }
    if (!file.commit())
        KX_THROW(EFileError, u"Soubor „%1“ nelze uložit: %2"_s.arg(Shown(fileName), file.errorString()));
}

} // namespace kx
