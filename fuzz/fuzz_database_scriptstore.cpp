// Reads arbitrary bytes as a sectioned script store (plain or packed) in a mode taken from the
// first byte, reads keys and options back, and checks that what it read saves and reads again to
// the same text.
#include "core/app/Exceptions.h"
#include "database/DataFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;
using kx::vendral::tDataFile;

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_database_scriptstore: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 256 * 1024)
        return 0;
    // Modes that only read: blank lines, sorting, stamps (no backup, no temporary file).
    const int mode = (data[0] & (kx::vendral::dmBlankLines | kx::vendral::dmSorted | kx::vendral::dmAutoSign
                                 | kx::vendral::dmKeySign))
                   | kx::vendral::dmText;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    try {
        auto store = tDataFile::CreateFromStream(bytes, mode);
        for (int s = 0; s < std::min(store->Count(), 8); ++s) {
            const QString name = store->Name(s);
            const QStringList lines = *store->GetSection(s);
            for (int i = 0; i < std::min<int>(int(lines.size()), 16); ++i) {
                const QString key = lines[i].section(u'=', 0, 0);
                store->ReadString(name, key, {});
                store->ReadInt64(name, key, 0);
                store->ReadCommaString(name, key, {});
                store->ReadEscString(name, key, {});
                store->GetSignRec(name, key, true);
                try {
                    store->ReadInteger(name, key, 0);
                } catch (const kx::Exception&) {
                }
                try {
                    store->ReadFloat(name, key, 0);
                } catch (const kx::Exception&) {
                }
            }
        }
        store->ROInteger(1);
        store->ROBool(2);
        const QByteArray saved = store->SaveToStream();
        auto again = tDataFile::CreateFromStream(saved, mode & ~kx::vendral::dmAutoSign);
        Check(again->SaveToStream() == saved, "saved text changed by reading it again");
        // The packed form reads back to the same text.
        tDataFile packed(0);
        packed.Assign(*again);
        auto unpacked = tDataFile::CreateFromStream(packed.SaveToStream(), again->Mode());
        Check(unpacked->SaveToStream() == saved, "packed form reads back differently");
    } catch (const kx::Exception&) {
    }
    return 0;
}
