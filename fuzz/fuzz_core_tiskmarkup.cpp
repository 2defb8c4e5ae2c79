// Protocol lines in the markup through the writer and the converter. The input is UTF-8 lines;
// a line starting with a control byte calls a table operation instead: 0x01 OpenHead (the rest
// as width/alignment byte pairs), 0x02 AddHeadLine, 0x03 CloseHead, 0x04 CloseTable.
#include "core/app/Exceptions.h"
#include "core/richtext/ProtocolWindow.h"
#include "core/richtext/RichDocument.h"
#include "core/richtext/Tisk.h"
#include "core/richtext/ToRichView.h"
#include "support/GuiApplication.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

class Window : public kx::IProtocolWindow
{
public:
    Window() { doc.setStyles(kx::ProtocolStyleTable()); }
    kx::RichDocument& ProtocolEditor() override { return doc; }
    void ShowHint(const QString&) override {}
    kx::RichDocument doc;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kx::fuzz::ensureGuiApplication();
    Window window;
    kx::tTisk tisk(window);
    tisk.BeginDoc();
    tisk.Clear();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : text.split(u'\n')) {
        try {
            const char16_t op = line.isEmpty() ? 0 : line.at(0).unicode();
            switch (op) {
            case 1: {
                QList<kx::rTabs> tabs;
                for (qsizetype i = 1; i + 1 < line.size(); i += 2)
                    tabs.append(kx::tTisk::AsTab(line.at(i).unicode() % 50, kx::TTabAlignment(line.at(i + 1).unicode() % 5),
                                                 kx::tblNone));
                tisk.OpenHead(tabs, -1);
                break;
            }
            case 2: tisk.AddHeadLine(line.mid(1)); break;
            case 3: tisk.CloseHead(); break;
            case 4: tisk.CloseTable(); break;
            default: tisk.AddLine(line); break;
            }
        } catch (const kx::Exception&) {
        }
    }
    tisk.EndDoc();
    // What was built must go through the native format unchanged.
    const QByteArray saved = window.doc.save();
    try {
        kx::RichDocument back;
        back.load(saved);
        if (back.save() != saved)
            std::abort();
    } catch (const kx::Exception&) {
        std::abort();
    }
    return 0;
}
