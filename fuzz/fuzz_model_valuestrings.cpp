// Room-record value strings ("Osoby", "PnAn", "ObsahProQ45") from a document: every reader must
// take any text, write the text back unchanged and keep the fields that convert.
#include "core/app/Exceptions.h"
#include "model/base/ValueString.h"
#include "model/common/Obsah.h"
#include "model/common/Osoba.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(const QString& value)
{
    const kx::tOsoba osoba(value);
    if (osoba.Value() != value || osoba.zNazev != kx::NazevOsoby(value))
        std::abort();
    const kx::tObsah obsah(value);
    if (obsah.Value() != value)
        std::abort();
    const kx::tObsah45 obsah45(value);
    if (obsah45.Value() != value)
        std::abort();
    // A field that is listed as bad is one that was there.
    for (int n : osoba.BadFields)
        if (n < 1 || n > kx::tOsoba::FieldCount)
            std::abort();
    try {
        (void)obsah.ReadValue(QStringLiteral("Hmotnost"), QString());
        (void)obsah.ReadValue(QStringLiteral("Popis"), QStringLiteral("%s"));
        (void)kx::SoucetOsob({value, value});
    } catch (const kx::Exception&) {
    }
    // A name written through the writer never shifts the other fields.
    const QString written = kx::OsobaValue(value, QStringLiteral("3"), QString(), QString(), QString(), QString(), 1,
                                           value);
    const kx::tOsoba back(written);
    if (back.vPocetOsob != 3 || back.zTyp != 1 || back.zNazev != kx::StorableName(value))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
