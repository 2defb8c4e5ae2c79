// Template conditions come from template files, which come from outside: whatever text they
// hold is evaluated over a few values of every type.
#include "core/app/Exceptions.h"
#include "report/ConditionEvaluator.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    kx::ConditionEvaluator e;
    e.Define(QStringLiteral("Pocet"), kx::ConditionValue::integer(3));
    e.Define(QStringLiteral("NutnoEPS"), kx::ConditionValue::boolean(true));
    e.Define(QStringLiteral("Plocha"), kx::ConditionValue::extended(25.5));
    e.Define(QStringLiteral("Druh"), kx::ConditionValue::string(QStringLiteral("sklad")));
    try {
        (void)e.EvaluateBool(text);
    } catch (const kx::Exception&) {
    }
    return 0;
}
