/*
 * Maps sections and value names onto the keys and typed values of a registry store, all below one
 * root key. Reads check which type is stored and convert between text and integers, so either form
 * satisfies both kinds of read. Writes go straight to the registry object, and UpdateFile flushes
 * it. Floats have no override here and travel as text through the base class. The registry is held
 * by reference and must outlive this object.
 */
#include "core/settings/RegistryIniFile.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"
#include "platform/Registry.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

RegistryIniFile::RegistryIniFile(Registry& registry, QString rootKey)
    : fRegistry(registry), fRootKey(std::move(rootKey))
{
}

QString RegistryIniFile::FileName() const
{
    return fRootKey;
}

QString RegistryIniFile::path(const QString& Section) const
{
    // An empty section means the root key itself, so values can be kept directly on it; section
    // "Grid" gives the root followed by "\Grid".
    return Section.isEmpty() ? fRootKey : fRootKey + u'\\' + Section;
}

QString RegistryIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    const auto v = fRegistry.value(path(Section), Ident);
    if (!v)
        return Default;
    if (const auto* s = std::get_if<QString>(&*v))
        return *s;
    if (const auto* i = std::get_if<std::int32_t>(&*v))
        return IntToStr(*i);
    // Reached for a value that is neither text nor an integer, such as the bytes WriteBinaryStream
    // stores.
    return Default;
}

void RegistryIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    fRegistry.setValue(path(Section), Ident, Value);
}

int RegistryIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    const auto v = fRegistry.value(path(Section), Ident);
    if (!v)
        return Default;
    if (const auto* i = std::get_if<std::int32_t>(&*v))
        return *i;
    // A number kept as text is accepted too: " 12 " reads as 12, and text that is no number gives
    // Default.
    if (const auto* s = std::get_if<QString>(&*v))
        return StrToIntDef(s->trimmed(), Default);
    return Default;
}

void RegistryIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    fRegistry.setValue(path(Section), Ident, std::int32_t(Value));
}

bool RegistryIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void RegistryIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    // Stores an integer, where the base class would store the text "1" or "0".
    WriteInteger(Section, Ident, Value ? 1 : 0);
}

int RegistryIniFile::ReadBinaryStream(const QString& Section, const QString& Ident, QByteArray& Value) const
{
    const auto v = fRegistry.value(path(Section), Ident);
    if (v && std::holds_alternative<QByteArray>(*v)) {
        Value = std::get<QByteArray>(*v);
        return static_cast<int>(Value.size());
    }
    // Anything not stored as bytes is read as hexadecimal text by the base class, which goes
    // through ReadString above. A missing value therefore empties Value and returns 0.
    return IniFile::ReadBinaryStream(Section, Ident, Value);
}

void RegistryIniFile::WriteBinaryStream(const QString& Section, const QString& Ident, const QByteArray& Value)
{
    fRegistry.setValue(path(Section), Ident, Value);
}

QStringList RegistryIniFile::ReadSection(const QString& Section) const
{
    return fRegistry.valueNames(path(Section));
}

QStringList RegistryIniFile::ReadSections() const
{
    return fRegistry.subKeys(fRootKey);
}

void RegistryIniFile::EraseSection(const QString& Section)
{
    // The root itself is never erased through a section.
    if (!Section.isEmpty())
        fRegistry.deleteKey(path(Section));
}

void RegistryIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    fRegistry.deleteValue(path(Section), Ident);
}

bool RegistryIniFile::SectionExists(const QString& Section) const
{
    // Asks for the key itself, so a section without values can still exist; the base class needs
    // at least one value name.
    return fRegistry.keyExists(path(Section));
}

bool RegistryIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    return fRegistry.valueExists(path(Section), Ident);
}

void RegistryIniFile::UpdateFile()
{
    // flush reports failure by its result; raising it here keeps a failed save from passing
    // unnoticed.
    if (!fRegistry.flush())
        KX_THROW(EFileError, u"Nastavení nelze uložit do souboru „%1“."_s.arg(fRegistry.filePath()));
}

} // namespace kx
