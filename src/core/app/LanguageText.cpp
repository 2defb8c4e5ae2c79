/*
 * Parses a bracketed language text into an ordered list of sections and writes that list back as
 * lines. Assign replaces the whole list, then takes the language and translator from the parsed
 * options. GetText, Section and SetSection all go through Find, so they share its rule for
 * matching names.
 */
#include "core/app/LanguageText.h"

#include "core/text/StringList.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString OrUnknown(const QString& value)
{
    return value.isEmpty() ? u"unknown"_s : value;
}

} // namespace

void tLanguageText::Assign(const QStringList& lang)
{
    fSections.clear();
    SectionLines* current = nullptr;
    for (const QString& line : lang) {
        const QString trimmed = line.trimmed();
        // The first "]" must also be the last character, so "[a]b]" is no header and stays a text
        // line of the current section.
        if (trimmed.startsWith(u'[') && trimmed.indexOf(u']') == trimmed.size() - 1) {
            fSections.append({trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            // Appending may move the elements, so the pointer is taken anew after each append.
            current = &fSections.back();
        } else if (current && !line.isEmpty() && !line.startsWith(u'<')) {
            current->lines.append(line);
        }
    }
    const QStringList options = Section(u"LANGOPTIONS"_s);
    fLanguage = OrUnknown(ListValue(options, u"language"));
    fTranslator = OrUnknown(ListValue(options, u"translator"));
}

QStringList tLanguageText::SaveTo() const
{
    QStringList lang;
    for (const SectionLines& s : fSections) {
        lang.append(u'[' + s.name + u']');
        lang.append(s.lines);
    }
    return lang;
}

QString tLanguageText::GetText(int id) const
{
    const SectionLines* s = Find(u"RESOURCESTRING"_s);
    return s ? ListValue(s->lines, QString::number(id)) : QString();
}

const tLanguageText::SectionLines* tLanguageText::Find(const QString& name) const
{
    // With duplicate names the first section wins, for reading and for replacing.
    for (const SectionLines& s : fSections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QStringList tLanguageText::Section(const QString& name) const
{
    const SectionLines* s = Find(name);
    return s ? s->lines : QStringList();
}

bool tLanguageText::SetSection(const QString& name, const QStringList& lines)
{
    if (auto* s = const_cast<SectionLines*>(Find(name))) {
        if (s->lines == lines)
            return false;
        s->lines = lines;
        return true;
    }
    fSections.append({name, lines});
    return true;
}

QString tLanguageText::FormName(const QString& objectName, const QString& className)
{
    QString name = objectName;
    if (name.isEmpty())
        name = className.mid(className.lastIndexOf(u':') + 1);
    // "Dialog_3" has 8 characters: i stops at 7, name[6] is "_", and the cut at 6 leaves "Dialog".
    // "Dialog3" and "_3" stay whole.
    qsizetype i = name.size();
    while (i > 0 && name[i - 1].isDigit())
        --i;
    // "_" at i - 1 with at least one character before it.
    if (i < name.size() && i >= 2 && name[i - 1] == u'_')
        name.truncate(i - 1);
    return name;
}

} // namespace kx
