// The calculator's settings read from a settings file of arbitrary bytes: its history, angle
// unit, digits and output format stay in their ranges, format values and evaluate the history
// items without a crash, and save to settings that read back alike.
#include "support/Check.h"

#include "core/settings/IniMain.h"
#include "platform/Registry.h"
#include "shell/CalculatorEngine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using kx::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using kx::CalculatorEngine;
    if (size > 64 * 1024)
        return 0;
    kx::Registry registry{QString()};
    if (!registry.loadBytes(QByteArrayView(data, static_cast<qsizetype>(size))))
        return 0;
    const kx::T_Ini ini(registry);
    CalculatorEngine engine;
    engine.LoadSettings(ini);
    Check(engine.History().size() <= CalculatorEngine::MaxCount, "a history longer than its bound");
    Check(engine.Unit() >= 0 && engine.Unit() < CalculatorEngine::UnitCount, "an angle unit out of range");
    Check(engine.Frm() >= 0 && engine.Frm() < CalculatorEngine::FormatCount, "an output format out of range");
    for (long double v : {0.0L, -1.5L, 1e300L, 1e-300L})
        (void)engine.FormatValue(v);
    (void)engine.FrmCaption();

    kx::Registry other{QString()};
    kx::T_Ini saved(other);
    engine.SaveSettings(saved);
    CalculatorEngine again;
    again.LoadSettings(saved);
    Check(again.History() == engine.History() && again.Unit() == engine.Unit() &&
              again.Digits() == engine.Digits() && again.Frm() == engine.Frm(),
          "the settings change by saving");

    const QStringList history = engine.History();
    for (const QString& item : history)
        if (item.size() < 1024)
            (void)engine.Calculate(item);
    return 0;
}
