#pragma once

#include "core/settings/IniFile.h"

#include <QList>
#include <QPair>

namespace kx {

// An INI file held in memory ([Section] lines and Name=Value lines) whose string values may hold
// line breaks: such a value, and one that begins with the escape marker, is written escaped
// behind the marker and read back unescaped. Reads see the writes of the same run; the file is
// written (atomically) by UpdateFile and when the object is destroyed, only when something
// changed. Text that code page 1250 can hold is written in it, any other as UTF-8 with a
// byte-order mark; reading honours a byte-order mark.
class tVexIniFile : public IniFile
{
public:
    explicit tVexIniFile(QString fileName);
    ~tVexIniFile() override;

    QString FileName() const override;

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const override;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value) override;

    QStringList ReadSection(const QString& Section) const override;
    QStringList ReadSections() const override;
    void EraseSection(const QString& Section) override;
    void DeleteKey(const QString& Section, const QString& Ident) override;
    bool SectionExists(const QString& Section) const override;
    void UpdateFile() override;

    // The file's text as it would be written.
    QString text() const;

private:
    struct Section
    {
        QString name;
        QList<QPair<QString, QString>> values;  // name, value as written in the file
    };
    const Section* find(const QString& name) const;
    Section& findOrAdd(const QString& name);
    void load();

    QString fFileName;
    QList<Section> fSections;
    bool fModified = false;
};

} // namespace kx
