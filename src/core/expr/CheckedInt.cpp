/*
 * The compiler's overflow built-ins report a result outside int before it is used, so 2147483647 +
 * 1 raises the exception instead of returning a number.
 */
#include "core/expr/CheckedInt.h"

#include "core/app/Exceptions.h"

namespace kx {

namespace {

[[noreturn]] void Overflow()
{
    KX_THROW(Exception, QString::fromUtf16(cChybaPreteceni));
}

} // namespace

int AddChecked(int a, int b)
{
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        Overflow();
    return sum;
}

int MulChecked(int a, int b)
{
    int product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        Overflow();
    return product;
}

} // namespace kx
