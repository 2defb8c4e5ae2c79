#pragma once

#include <QString>

namespace kx {

class Registry;

// In the user's registry store (or the one given): deletes ToKey when it exists, then copies
// FromKey with all its values and subkeys to ToKey; with Move, deletes FromKey afterwards.
// False when FromKey does not exist or lies inside ToKey (nothing is changed then); a key onto
// itself is left as it is.
bool WorkReg(const QString& FromKey, const QString& ToKey, bool Move, Registry* registry = nullptr);
bool CopyReg(const QString& FromKey, const QString& ToKey, Registry* registry = nullptr);

// The settings step of the program's start: the decimal comma, the version number, the first-run
// take-over of the newest older yearly settings (2024 down to 2014) and the typed settings on
// the yearly root, all in the user's registry store; then ApplyLogWriteData.
void SettingsStartup();
// Program/"LogWriteData" (default off) decides whether the documents made from now on keep their
// write log; the settings editor calls it again after a change.
void ApplyLogWriteData();
// The oldest and newest yearly versions whose settings are taken over, and this version's root.
inline constexpr int OldestSettingsYear = 2014;
inline constexpr int NewestOlderSettingsYear = 2024;
QString CurrentSettingsRoot();
// The third component of the program's file version, kept by SettingsStartup (0 before it, or
// when that component is not a number).
int CurrentVersionNumber();
// The first-run step alone: true when it copied an older yearly key.
bool CopyOlderSettings(Registry& registry);

} // namespace kx
