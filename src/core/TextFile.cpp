/*
 * Turns text into bytes and moves whole files between memory and disk. A caller encodes with
 * EncodeAnsiText or EncodeAnsiLines and passes the bytes to WriteFileAtomic; ReadFileBytes returns
 * raw bytes without decoding. Failures of opening, reading or writing raise EFileError.
 */
#include "core/TextFile.h"

#include "core/Cp1250.h"
#include "core/Exceptions.h"
#include "core/StringList.h"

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

// Text that fits code page 1250 is stored without a mark; one character outside it turns the whole
// text into UTF-8, with a byte order mark to tell the two apart.
QByteArray EncodeAnsiText(const QString& text)
{
    bool lossless = true;
    QByteArray bytes = StringToCp1250(text, &lossless);
    if (lossless)
        return bytes;
    return QByteArrayView("\xEF\xBB\xBF").toByteArray() + text.toUtf8();
}

QByteArray EncodeAnsiLines(const QStringList& lines)
{
    return EncodeAnsiText(ToLinesText(lines));
}

QByteArray ReadFileBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        KX_THROW(EFileError, u"Soubor „%1“ nelze otevřít pro čtení: %2"_s.arg(Shown(fileName), file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll gives no error of its own, so a partial read shows only here.
    if (file.error() != QFileDevice::NoError)
        KX_THROW(EFileError, u"Soubor „%1“ nelze přečíst: %2"_s.arg(Shown(fileName), file.errorString()));
    return bytes;
}

void WriteFileAtomic(const QString& fileName, QByteArrayView bytes)
{
    // The bytes go to a temporary file, and the target keeps its old content until commit.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        KX_THROW(EFileError, u"Soubor „%1“ nelze uložit: %2"_s.arg(Shown(fileName), file.errorString()));
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        // Taken before cancelWriting, so the message keeps the reason of the failed write.
        const QString reason = file.errorString();
        file.cancelWriting();
        KX_THROW(EFileError, u"Soubor „%1“ nelze uložit: %2"_s.arg(Shown(fileName), reason));
    }
    if (!file.commit())
        KX_THROW(EFileError, u"Soubor „%1“ nelze uložit: %2"_s.arg(Shown(fileName), file.errorString()));
}

} // namespace kx
