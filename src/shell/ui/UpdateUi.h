#pragma once

#include "shell/Updater.h"

#include <functional>

class QObject;

namespace kx {

// The program's side of the updater with windows: the splash or the information box for texts,
// message boxes for what the user must see.
class T_KalorixApp : public tKalorixApp
{
public:
    void ShowInfoText(const QString& text) override;
    void HideInfoText() override;
    void ShowProgress(qint64 position, qint64 maximum) override;
    void ShowInfo(const QString& caption, const QString& text, tUpdateIcon icon, const QString& details) override;
    bool StartUpdate(const QString& name, const QString& description) override;
    void CopyToClipboard(const QString& text) override;
    void ExitApp() override;
};

// Ends the program so that an installer can replace it: asks the windows to close, after about
// 20 s asks whether to end by force (exit code 100); raises the silent cancel once they closed.
void StopProg();

// The updater's check of a mode (0 at start, 1 the user's).
bool RunUpdateCheck(int mode);

// Starts the test-version check on a thread of its own; ready(file) runs on receiver's thread
// afterwards (file empty when nothing is ready).
void StartTestVersionCheck(QObject* receiver, std::function<void(const QString& file)> ready);
// The question of a ready test version; Yes installs it. fromMenu asks the menu's confirmation.
void OfferTestVersion(const QString& file, bool fromMenu);

} // namespace kx
