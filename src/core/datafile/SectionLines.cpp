/*
 * Reads and cuts sections in a list of text lines, where a section runs from its header to the
 * next header or the end of the list.
 */
#include "core/datafile/SectionLines.h"

#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

bool JeSekce(QStringView Line)
{
    const QString trimmed = TrimControls(Line.toString());
    // The first ] must end the line, so "[a] b" and "[a]b]" are no headers.
    return trimmed.startsWith(u'[') && trimmed.indexOf(u']') == trimmed.size() - 1;
}

QStringList CutSection(const QString& Section, QStringList& Lines)
{
    QStringList cut;
    qsizetype at = -1;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (Lines[i].compare(Section, Qt::CaseInsensitive) == 0) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return cut;
    // A Section that is no bracketed header stays in Lines, and the cut starts after it.
    if (JeSekce(Lines[at]))
        Lines.removeAt(at);
    else
        ++at;
    while (at < Lines.size() && !JeSekce(Lines[at]))
        cut.append(Lines.takeAt(at));
    return cut;
}

QString GetNameFromSection(const QStringList& Lines)
{
    for (const QString& line : Lines) {
        // The key isn't trimmed, so "Name =x" doesn't match.
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(u"Name", Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

QString ClipID(int ID)
{
    return Format(u"%s%8.8x", {u"Kalorix: SeznamID="_s, ID});
}

} // namespace kx
