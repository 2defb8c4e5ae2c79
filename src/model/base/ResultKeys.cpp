/*
 * Wraps a name in angle brackets as a result key, "Q" giving "<Q>"; AddInputs ignores its
 * arguments.
 */
#include "model/base/ResultKeys.h"


using namespace Qt::Literals::StringLiterals;

namespace kx {

QString NameResult(const QString& Name)
{
    QString key;
    key.reserve(Name.size() + 2);
    key.append(u'<').append(Name).append(u'>');
    return key;
}

void AddInputs(const QString& /*Name*/, const QString& /*Text*/)
{
}

} // namespace kx
