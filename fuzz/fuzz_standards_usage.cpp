// The usage tables read their source texts and the saved definitions from the database settings;
// a broken text must never crash, hang or give an item a bit outside the mask.
#include "core/text/StringList.h"
#include "standards/TabulkyOdolnosti.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kx;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = FromLinesText(text);
    const tTabulkyOdolnosti store(lines.mid(0, lines.size() / 2), lines.mid(lines.size() / 2));
    std::uint64_t all = 0;
    for (const auto& item : store.Items()) {
        if (item.Maska == 0 || (all & item.Maska) || item.ID.size() > 20 || item.Umisteni.size() > 100)
            std::abort();
        all |= item.Maska;
        (void)store.Find(item.ID);
        (void)store.Partner(item.ID);
    }
    const auto definitions = ParseDefinice(text);
    (void)ParseDefinice(FormatDefinice(definitions));
    (void)Pouziti2String(String2Pouziti(text));
    (void)PolFromID(text);
    return 0;
}
