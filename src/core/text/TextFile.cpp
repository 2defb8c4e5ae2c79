#include "core/text/TextFile.h"

#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString Shown(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

} // namespace

void AnsiTextWriter::Add(QStringView text)
{
    if (text.isEmpty())
        return;
    if (fUtf8) {
        fOut += text.toUtf8();
        return;
    }
    // Each text goes straight into the output, converted in place.
    const qsizetype at = fOut.size();
    if (fOut.capacity() < at + text.size())
        fOut.reserve(std::max(at + text.size(), 2 * fOut.capacity()));
    fOut.resize(at + text.size());
    if (StringToCp1250(text, fOut.data() + at))
        return;
    // What was written before is lossless code page 1250 and decodes back exactly.
    fOut = QByteArrayView("\xEF\xBB\xBF").toByteArray() + Cp1250ToString(QByteArrayView(fOut).first(at)).toUtf8()
           + text.toUtf8();
    fUtf8 = true;
}

QByteArray AnsiTextWriter::Finish()
{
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
