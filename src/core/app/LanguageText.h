#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kx {

// One language text of the user-interface translation: sections in square brackets, each the
// texts of one window ("Form.Caption" and "<kind>.<component>=<comma text of its data>"), plus
// "LANGOPTIONS" (keys "language", "translator") and "RESOURCESTRING" (numbered texts).
class tLanguageText
{
public:
    // Reads a language text; lines before the first section, empty lines and lines beginning with
    // "<" are passed over.
    void Assign(const QStringList& lang);
    // Every section in its order: "[name]" and its lines.
    QStringList SaveTo() const;

    // "unknown" when the options do not give them.
    const QString& Language() const noexcept { return fLanguage; }
    const QString& Translator() const noexcept { return fTranslator; }
    // The numbered text; empty when there is none.
    QString GetText(int id) const;

    // The lines of a section (names without regard to case); empty when it is missing.
    QStringList Section(const QString& name) const;
    // Replaces the section's lines (appending a new section); false when they were the same.
    bool SetSection(const QString& name, const QStringList& lines);

    // The section name of a window: its name, else its class name without namespace, with a
    // trailing "_" and digits removed when a character stays before them ("Dialog_3" is "Dialog").
    static QString FormName(const QString& objectName, const QString& className);

private:
    struct SectionLines
    {
        QString name;
        QStringList lines;
    };
    const SectionLines* Find(const QString& name) const;

    QList<SectionLines> fSections;
    QString fLanguage = QStringLiteral("unknown");
    QString fTranslator = QStringLiteral("unknown");
};

} // namespace kx
