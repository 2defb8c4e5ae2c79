// The calculator hands whatever the user typed to the expression parser.
#include "core/app/Exceptions.h"
#include "core/expr/MathParser.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (kx::tStupen unit : {kx::stRadian, kx::stGrad, kx::stNumeric}) {
        kx::TMathParser p;
        p.SetStupen(unit);
        // A one-character name such as "x" is answered with 2.5 and true, a longer one such as
        // "xy" with false, so expressions can meet both answers.
        p.SetOnGetVar([](const QString& name, long double& value) {
            value = 2.5;
            return name.size() == 1;
        });
        p.SetParseString(text);
        // Caught inside the loop, so text refused in one unit is still parsed in the next.
        try {
            p.Parse();
        } catch (const kx::Exception&) {
        }
    }
    try {
        (void)kx::TMathParser::SMStoDec(text);
    } catch (const kx::Exception&) {
    }
    return 0;
}
