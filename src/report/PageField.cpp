#include "report/PageField.h"

#include "core/RichDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

PageFieldKind PageFieldOf(const QString& labelName)
{
    if (labelName.compare(u"Page"_s, Qt::CaseInsensitive) == 0)
        return PageFieldKind::Page;
    if (labelName.compare(u"PageCount"_s, Qt::CaseInsensitive) == 0)
        return PageFieldKind::PageCount;
    return PageFieldKind::None;
}

PageFieldKind PageFieldOf(const RichLabel& label)
{
    return PageFieldOf(label.name);
}

QString PageFieldText(PageFieldKind kind, const QString& labelName, int page, int pageCount, int offset,
                      bool showNames)
{
    if (kind == PageFieldKind::None)
        return QString();
    if (showNames)
        return u"‹"_s + labelName + u"›"_s;
    return QString::number((kind == PageFieldKind::Page ? page : pageCount) + offset);
}

} // namespace kx
