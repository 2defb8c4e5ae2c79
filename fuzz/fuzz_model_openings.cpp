// Opening value strings from stored documents: reading never fails, and what AsString writes of
// a read opening reads back to the same name, count and shape.
#include "core/app/Exceptions.h"
#include "model/common/Otvor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kx::tOtvor o(text);
    if (o.nValue != text || kx::tOtvor::NazevOtvoru(text) != o.nNazev)
        std::abort();
    const kx::tOtvor again(o.AsString());
    if (again.nNazev != o.nNazev || again.nPocet != o.nPocet || again.nTyp != o.nTyp)
        std::abort();
    for (const char16_t* name : {u"Nazev", u"Vyska", u"Sirka", u"Plocha", u"Pocet"})
        (void)o.ReadValue(QString::fromUtf16(name), QString());
    try {
        (void)kx::tOtvor::Import(text.split(u'\n'));
    } catch (const kx::Exception&) {
    }
    return 0;
}
