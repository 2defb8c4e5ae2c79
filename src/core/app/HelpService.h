#pragma once

#include <QString>

namespace kx {

// The main window's help, which dialogs of the lower layers ask for. The main window registers
// its implementation at start; until then (and in tools without a main window) help does nothing.
class HelpService
{
public:
    virtual ~HelpService() = default;
    // The on-line help page for a keyword (a dialog's class name) or, failing that, the caption.
    virtual void CallHelp(const QString& Keyword, const QString& Caption) = 0;
    // The help at a numbered context of a help file (empty: the program's own).
    virtual void HelpContext(const QString& HelpFile, int Context) = 0;
};

// The registered service, or nullptr. Main thread only; the caller keeps the object alive.
HelpService* Help() noexcept;
void SetHelpService(HelpService* service) noexcept;

} // namespace kx
