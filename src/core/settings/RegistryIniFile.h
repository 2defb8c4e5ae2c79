#pragma once

#include "core/settings/IniFile.h"

namespace kx {

class Registry;

// The INI interface over a key of the registry store: sections are its subkeys (a section name
// with "\" a nested subkey), values typed as the store keeps them. Integers and Booleans are
// stored as integers, floats as number text, streams as binary values; an integer written by one
// side reads as text by the other.
class RegistryIniFile : public IniFile
{
public:
    RegistryIniFile(Registry& registry, QString rootKey);

    QString FileName() const override;
    Registry& registry() const { return fRegistry; }

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const override;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value) override;
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const override;
    void WriteInteger(const QString& Section, const QString& Ident, int Value) override;
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const override;
    void WriteBool(const QString& Section, const QString& Ident, bool Value) override;
    int ReadBinaryStream(const QString& Section, const QString& Ident, QByteArray& Value) const override;
    void WriteBinaryStream(const QString& Section, const QString& Ident, const QByteArray& Value) override;

    QStringList ReadSection(const QString& Section) const override;
    QStringList ReadSections() const override;
    void EraseSection(const QString& Section) override;
    void DeleteKey(const QString& Section, const QString& Ident) override;
    bool SectionExists(const QString& Section) const override;
    bool ValueExists(const QString& Section, const QString& Ident) const override;
    void UpdateFile() override;

private:
    QString path(const QString& Section) const;

    Registry& fRegistry;
    QString fRootKey;
};

} // namespace kx
