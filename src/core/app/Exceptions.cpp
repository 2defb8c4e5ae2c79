/*
 * Converts the message to UTF-8 once, so the pointer from what() stays valid as long as the
 * exception.
 */
#include "core/app/Exceptions.h"

namespace kx {

Exception::Exception(QString message, const char* file, int line)
    : fMessage(std::move(message)), fWhat(fMessage.toUtf8()), fFile(file), fLine(line)
{
}

const char* Exception::what() const noexcept
{
    return fWhat.constData();
}

} // namespace kx
