/*
 * Builds a fixed list of name=value strings; the template filter accepts three extensions, while
 * MainExt names one.
 */
#include "report/TemplateOptions.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

QStringList TemplateEditorOptions()
{
    return {u"MainFilter=Kalorix Templates (*.kxt)|*.kxt;*.kxp;*.kxi"_s, u"MainExt=kxt"_s,
            u"MainTitle=Šablony Kalorix"_s, u"StylesFilter=Kalorix styles (*.kxs)|*.kxs"_s, u"StylesExt=kxs"_s};
}

} // namespace kx
