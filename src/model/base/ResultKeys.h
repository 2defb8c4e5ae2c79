#pragma once

#include <QString>

namespace kx {

// The key of a computed result, "<Name>"; such keys are never read back from a saved document.
QString NameResult(const QString& Name);
// The same key; X takes no part.
template <typename T>
QString NameResultEx(const QString& Name, const T& /*X*/)
{
    return NameResult(Name);
}
// Hook of the print objects; it does nothing.
void AddInputs(const QString& Name, const QString& Text);

} // namespace kx
