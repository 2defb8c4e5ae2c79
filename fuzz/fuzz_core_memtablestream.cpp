// The table stream reader on arbitrary bytes: it must raise kx::Exception or load, and what it
// loads must come to rest after one more round of saving and loading (a first round may drop
// what 8-bit texts cannot hold: characters outside code page 1250, text after a zero byte).
#include "core/app/Exceptions.h"
#include "core/table/MemTable.h"
#include "core/table/MemTableStream.h"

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
        kx::MemTable again;
        kx::LoadFromStream(again, kx::SaveToStream(t), true, true);
        const QByteArray twice = kx::SaveToStream(again);
        kx::MemTable third;
        kx::LoadFromStream(third, twice, true, true);
        if (kx::SaveToStream(third) != twice)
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
