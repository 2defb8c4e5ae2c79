#include "model/base/ResultKeys.h"

#include "core/text/NumberFormat.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString NameResult(const QString& Name)
{
    return Format(u"<%s>", {Name});
}

void AddInputs(const QString& /*Name*/, const QString& /*Text*/)
{
}

} // namespace kx
