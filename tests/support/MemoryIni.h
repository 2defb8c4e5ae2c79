/*
 * Keeps each string passed to WriteString in one map, where ReadString finds it again. Listing
 * calls answer with empty lists and erasing does nothing, so a stored value outlives DeleteKey and
 * EraseSection.
 */
#pragma once

#include "core/settings/IniFile.h"

#include <QMap>

namespace kx::test {

// A settings store in memory: values under "section/name".
class MemoryIni : public IniFile
{
public:
    QString FileName() const override { return {}; }
    QString ReadString(const QString& s, const QString& i, const QString& d) const override
    {
        // The default is returned for an absent key alone; a stored empty string comes back empty.
        return values.value(s + u'/' + i, d);
    }
    void WriteString(const QString& s, const QString& i, const QString& v) override { values[s + u'/' + i] = v; }
    QStringList ReadSection(const QString&) const override { return {}; }
    QStringList ReadSections() const override { return {}; }
    void EraseSection(const QString&) override {}
    void DeleteKey(const QString&, const QString&) override {}
    void UpdateFile() override {}
    QMap<QString, QString> values;
};

} // namespace kx::test
