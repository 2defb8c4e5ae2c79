// RTF files come from outside (opened templates, loaded reports). Whatever reads must write
// again, and what our writer writes of it must read again.
#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "report/RtfReader.h"
#include "report/RtfWriter.h"
#include "support/GuiApplication.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kx::fuzz::ensureGuiApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    kx::RichDocument doc;
    try {
        kx::LoadRtf(doc, bytes);
    } catch (const kx::EConvertError&) {
        return 0;
    }
    const QByteArray again = kx::RtfDocument(doc);
    kx::RichDocument back;
    kx::LoadRtf(back, again); // our own RTF never fails to read
    doc.save();
    return 0;
}
