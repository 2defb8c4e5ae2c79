// The table stream reader on arbitrary bytes: it must raise kx::Exception or load, and what it
// loads must save and load again to the same bytes.
#include "core/Exceptions.h"
#include "core/MemTable.h"
#include "core/MemTableStream.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        kx::MemTable t;
        kx::LoadFromStream(t, input, true, true);
        const QByteArray once = kx::SaveToStream(t);
        kx::MemTable again;
        kx::LoadFromStream(again, once, true, true);
        if (kx::SaveToStream(again) != once)
            __builtin_trap();
    } catch (const kx::Exception&) {
    }
    try {
        kx::MemTable t({{u"ID"_s, kx::FieldType::Integer}, {u"Jmeno"_s, kx::FieldType::WideMemo},
                        {u"Tisk"_s, kx::FieldType::Boolean}, {u"Kdy"_s, kx::FieldType::Date}});
        kx::LoadFromStream(t, input, false, true);
        (void)kx::SaveToStream(t);
    } catch (const kx::Exception&) {
    }
    return 0;
}
