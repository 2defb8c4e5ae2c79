// The native rich-text reader on arbitrary bytes: as a document and as a fragment. What reads
// must save and read again to the same bytes.
#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "support/GuiApplication.h"

#include <QByteArray>
#include <QTextCursor>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kx::fuzz::ensureGuiApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        kx::RichDocument doc;
        doc.load(bytes);
        const QByteArray saved = doc.save();
        kx::RichDocument again;
        again.load(saved);
        if (again.save() != saved)
            std::abort();
    } catch (const kx::Exception&) {
    }
    try {
        kx::RichDocument doc;
        QTextCursor at(doc.document());
        doc.insertFragment(at, bytes);
        doc.save();
    } catch (const kx::Exception&) {
    }
    return 0;
}
