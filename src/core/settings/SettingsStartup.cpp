/*
 * Prepares the user's settings when the program starts and copies whole key trees inside the
 * registry store. The older yearly tree is taken over before Init opens the current root, so the
 * typed settings start on the copied values. The "FirstRun" value on that root marks the take-over
 * as done.
 */
#include "core/settings/SettingsStartup.h"

#include "core/app/AppIdentity.h"
#include "core/datafile/DataFile.h"
#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/settings/MyIni.h"
#include "core/text/NumberFormat.h"
#include "platform/Registry.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

int gVersionNumber = 0;

QString normalPath(const QString& path)
{
    // Drops leading, trailing and doubled separators, so "\A\\B\" and "A\B" compare as the same
    // key.
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

} // namespace

bool WorkReg(const QString& FromKey, const QString& ToKey, bool Move, Registry* registry)
{
    Registry& reg = registry ? *registry : UserRegistry();
    if (!reg.keyExists(FromKey))
        return false;
    // Deleting ToKey first would destroy the source when it is the same key or lies inside it.
    const QString from = normalPath(FromKey);
    const QString to = normalPath(ToKey);
    if (from.compare(to, Qt::CaseInsensitive) == 0)
        return true;
    // The added separator limits the match to whole key names: "X\App2" does not count as lying
    // inside "X\App".
    if (from.startsWith(to + u'\\', Qt::CaseInsensitive))
        return false;
    // Clearing the target first keeps its old values from mixing with the copied ones.
    reg.deleteKey(ToKey);
    reg.copyTree(FromKey, ToKey);
    if (Move)
        reg.deleteKey(FromKey);
    return true;
}

bool CopyReg(const QString& FromKey, const QString& ToKey, Registry* registry)
{
    return WorkReg(FromKey, ToKey, false, registry);
}

QString CurrentSettingsRoot()
{
    return QString::fromUtf16(MyRootKey) + u"Kalorix 2025"_s;
}

int CurrentVersionNumber()
{
    return gVersionNumber;
}

bool CopyOlderSettings(Registry& registry)
{
    const QString root = CurrentSettingsRoot();
    if (registry.keyExists(root) && registry.valueExists(root, u"FirstRun"))
        return false;
    bool copied = false;
    // Goes from the newest year down and stops at the first key found: with 2019 and 2022 present,
    // only 2022 is copied.
    for (int year = NewestOlderSettingsYear; year >= OldestSettingsYear; --year) {
        const QString candidate = QString::fromUtf16(MyRootKey) + u"Kalorix "_s + IntToStr(year);
        if (registry.keyExists(candidate)) {
            copied = CopyReg(candidate, root, &registry);
            break;
        }
    }
    // Must follow the copy, which deletes the root and would take the mark with it. It is written
    // even when nothing was found, so the search is not repeated at the next start.
    registry.setValue(root, u"FirstRun", DateTimeToStr(QDateTime::currentDateTime()));
    return copied;
}

void SettingsStartup()
{
    Registry& reg = UserRegistry();
    SetGlobalDecimalSeparator(u',');
    gVersionNumber = CtiVerzi(3);
    CopyOlderSettings(reg);
    Init(CurrentSettingsRoot());
    ApplyLogWriteData();
}

void ApplyLogWriteData()
{
    tDataFile::SetLogWriteData(ini().ReadBool(u"Program"_s, u"LogWriteData"_s, false));
}

} // namespace kx
