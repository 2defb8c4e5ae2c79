/*
 * Maps label names to the page number or the page count and formats that number for one page. Two
 * spellings are accepted for each kind, and a format that raises an exception falls back to the
 * bare number.
 */
#include "report/PageFields.h"

#include "core/EditInterfaces.h"
#include "core/Exceptions.h"
#include "core/NumberFormat.h"
#include "report/Markers.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

PageFieldKind pageFieldKindOfName(const QString& name)
{
    if (name.compare(cPageName, Qt::CaseInsensitive) == 0 || name.compare(u"Str"_s, Qt::CaseInsensitive) == 0)
        return PageFieldKind::Page;
    if (name.compare(cPageCountName, Qt::CaseInsensitive) == 0 || name.compare(u"PocStr"_s, Qt::CaseInsensitive) == 0)
        return PageFieldKind::PageCount;
    return PageFieldKind::None;
}

PageFieldKind pageFieldKind(const RichLabel& label)
{
    if (!isPageField(label))
        return PageFieldKind::None;
    return pageFieldKindOfName(label.name);
}

QString PageFieldText(const RichLabel& label, int page, int pageCount, int offset)
{
    // The kind comes from the name alone here: a name that is not a page count's gets the page
    // number, so callers check pageFieldKind first where that matters.
    const int n = (pageFieldKindOfName(label.name) == PageFieldKind::PageCount ? pageCount : page) + offset;
    const QString format = tDefine(CompleteDefinition(NormalizeTag(label.tag), label.name)).OutFormat();
    if (!format.isEmpty()) {
        try {
            return Format(format, {n});
        } catch (const Exception&) {
            // A format for another kind of value: the number alone.
        }
    }
    return IntToStr(n);
}

} // namespace kx
