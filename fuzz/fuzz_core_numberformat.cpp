// Format patterns come from the settings ("Format", "FormatOdstupu") and number texts from the
// user: neither may crash the formatter or the parsers.
#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    double number;
    std::memcpy(&number, data, sizeof number);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 8,
                                           static_cast<qsizetype>(size - 8));
    try {
        (void)kx::Format(text, {number, 42, text, -7, 3.5});
    } catch (const kx::Exception&) {
    }
    try {
        (void)kx::Format(text, {});
    } catch (const kx::Exception&) {
    }
    (void)kx::FormatFloat(text, number);
    // Fifteen digits read back give the same text: the formatter's and the parser's quick ways
    // round as the library does, or the two would part here. (The largest doubles round up past
    // the range.)
    const QString shown = kx::FloatToStr(number);
    double back = 0;
    if (std::fabs(number) <= 1e308 && (!kx::TryStrToFloat(shown, back) || kx::FloatToStr(back) != shown))
        __builtin_trap();
    double parsed = 0;
    (void)kx::TryStrToFloat(text, parsed);
    int whole = 0;
    (void)kx::TryStrToInt(text, whole);
    (void)kx::FormatDateTime(text, QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9, 7)));
    return 0;
}
