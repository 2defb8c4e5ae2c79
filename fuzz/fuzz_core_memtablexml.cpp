// The XML recordset reader on arbitrary bytes: it must raise kx::Exception or load, and what it
// loads must save and load again to the same text.
#include "core/app/Exceptions.h"
#include "core/table/MemTable.h"
#include "core/table/MemTableXml.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        kx::MemTable t;
        kx::LoadFromXML(t, input, true);
        const QByteArray once = kx::SaveToXML(t);
        kx::MemTable again;
        kx::LoadFromXML(again, once, true);
        if (kx::SaveToXML(again) != once)
            __builtin_trap();
    } catch (const kx::Exception&) {
    }
    try {
        kx::MemTable t({{u"Nazev"_s, kx::FieldType::String, 100}, {u"Odolnost"_s, kx::FieldType::Integer},
                        {u"JeUzaver"_s, kx::FieldType::Boolean}, {u"DatumUpravy"_s, kx::FieldType::DateTime},
                        {u"Data"_s, kx::FieldType::Blob}});
        kx::LoadFromXML(t, input, false);
        (void)kx::SaveToXML(t);
    } catch (const kx::Exception&) {
    }
    return 0;
}
