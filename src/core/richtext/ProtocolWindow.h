#pragma once

#include <QString>

namespace kx {

class RichDocument;

// What the protocol writer asks of the calculation window that owns it; the window implements
// it.
class IProtocolWindow
{
public:
    virtual ~IProtocolWindow() = default;
    // The protocol editor's document; its style table is the protocol style sheet
    // (ProtocolStyleTable).
    virtual RichDocument& ProtocolEditor() = 0;
    // The application hint shown in the main window's status line.
    virtual void ShowHint(const QString& hint) = 0;
};

} // namespace kx
