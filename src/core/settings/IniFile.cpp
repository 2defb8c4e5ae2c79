/*
 * Builds the typed reads and writes of a settings store on its text ones, so a store that supplies
 * just the pure virtual methods keeps numbers, flags, floats and bytes as text. The number reads
 * ask for the text with an empty default and convert it, so a missing value and an unreadable one
 * both end at the caller's default. Flags are read through the virtual ReadInteger, so a store
 * that overrides it changes both.
 */
#include "core/settings/IniFile.h"

#include "core/text/NumberFormat.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

int IniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    return StrToIntDef(ReadString(Section, Ident, QString()).trimmed(), Default);
}

void IniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

bool IniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void IniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? u"1"_s : u"0"_s);
}

double IniFile::ReadFloat(const QString& Section, const QString& Ident, double Default) const
{
    double value = 0;
    const QString text = ReadString(Section, Ident, QString());
    // The text is tested before value is used, so the initial 0 is not returned for a missing
    // entry.
    return !text.isEmpty() && TryStrToFloat(text, value) ? value : Default;
}

void IniFile::WriteFloat(const QString& Section, const QString& Ident, double Value)
{
    WriteString(Section, Ident, FloatToStr(Value));
}

int IniFile::ReadBinaryStream(const QString& Section, const QString& Ident, QByteArray& Value) const
{
    const QString text = ReadString(Section, Ident, QString());
    // fromHex skips characters that are not hexadecimal digits, so odd text shortens the result
    // instead of raising an error.
    Value = QByteArray::fromHex(text.toLatin1());
    return static_cast<int>(Value.size());
}

void IniFile::WriteBinaryStream(const QString& Section, const QString& Ident, const QByteArray& Value)
{
    WriteString(Section, Ident, QString::fromLatin1(Value.toHex().toUpper()));
}

QStringList IniFile::ReadSectionValues(const QString& Section) const
{
    QStringList lines;
    for (const QString& name : ReadSection(Section))
        lines.append(name + u'=' + ReadString(Section, name, QString()));
    return lines;
}

bool IniFile::SectionExists(const QString& Section) const
{
    return !ReadSection(Section).isEmpty();
}

bool IniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    // Searches the list of names, not the value, so an entry stored as empty text still counts as
    // existing.
    return ReadSection(Section).contains(Ident, Qt::CaseInsensitive);
}

} // namespace kx
