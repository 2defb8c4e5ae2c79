#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kx {

// A store of sections holding named values, read with the caller's default at every use. The
// registry INI, the file INI and the database-backed settings implement it. Section and value
// names compare without regard to case. Store errors are raised as kx::Exception.
class IniFile
{
public:
    virtual ~IniFile() = default;

    // The file or key the store works on.
    virtual QString FileName() const = 0;

    virtual QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const = 0;
    virtual void WriteString(const QString& Section, const QString& Ident, const QString& Value) = 0;
    // Decimal, or hexadecimal after "$" or "0x"; the default when the value is not a number.
    virtual int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    virtual void WriteInteger(const QString& Section, const QString& Ident, int Value);
    // Stored as the integer 0 or 1; any other integer reads true.
    virtual bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
    virtual void WriteBool(const QString& Section, const QString& Ident, bool Value);
    // The number text of the program (decimal comma); the default when it is not a number.
    virtual double ReadFloat(const QString& Section, const QString& Ident, double Default) const;
    virtual void WriteFloat(const QString& Section, const QString& Ident, double Value);
    // Replaces Value by the stored bytes (hexadecimal digits in a text store) and returns their
    // count; 0 and Value emptied when there are none.
    virtual int ReadBinaryStream(const QString& Section, const QString& Ident, QByteArray& Value) const;
    virtual void WriteBinaryStream(const QString& Section, const QString& Ident, const QByteArray& Value);

    // The value names of a section, the sections, and "name=value" lines of a section.
    virtual QStringList ReadSection(const QString& Section) const = 0;
    virtual QStringList ReadSections() const = 0;
    virtual QStringList ReadSectionValues(const QString& Section) const;
    virtual void EraseSection(const QString& Section) = 0;
    virtual void DeleteKey(const QString& Section, const QString& Ident) = 0;
    virtual bool SectionExists(const QString& Section) const;
    virtual bool ValueExists(const QString& Section, const QString& Ident) const;
    // Writes what is pending to the file (nothing to do for stores that write at once).
    virtual void UpdateFile() = 0;
};

} // namespace kx
