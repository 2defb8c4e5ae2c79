/*
 * Readies the settings at program start, with SettingsStartup as the entry point. It sets the
 * comma as decimal separator, takes a number from the file version, brings over settings of an
 * earlier year and hands the current root to Init. The copy has to come before Init, which is then
 * given a root that is already filled.
 */
#include "core/SettingsStartup.h"

#include "core/Config.h"
#include "core/Functions.h"
#include "core/MyIni.h"
#include "core/NumberFormat.h"
#include "platform/Registry.h"

#include <QDateTime>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

int gVersionNumber = 0;

} // namespace

bool WorkReg(const QString& FromKey, const QString& ToKey, bool Move, Registry* registry)
{
    Registry& reg = registry ? *registry : UserRegistry();
    if (!reg.keyExists(FromKey))
        return false;
    // The key onto itself would delete what it copies.
    if (FromKey.split(u'\\', Qt::SkipEmptyParts).join(u'\\').compare(
            ToKey.split(u'\\', Qt::SkipEmptyParts).join(u'\\'), Qt::CaseInsensitive) == 0)
        return true;
    // Emptied first, so that old values of the target do not mix with the copied ones.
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
    // Goes from the newest year down and stops at the first key found, so settings of two years
    // are never merged.
    for (int year = NewestOlderSettingsYear; year >= OldestSettingsYear; --year) {
        const QString candidate = QString::fromUtf16(MyRootKey) + u"Kalorix "_s + IntToStr(year);
        if (registry.keyExists(candidate)) {
            copied = CopyReg(candidate, root, &registry);
            break;
        }
    }
    // Written after the copy, which replaces the whole root, and also when nothing was found: its
    // presence ends the next call early.
    registry.setValue(root, u"FirstRun", DateTimeToStr(QDateTime::currentDateTime()));
    return copied;
}

void SettingsStartup(Registry* registry)
{
    Registry& reg = registry ? *registry : UserRegistry();
    SetGlobalDecimalSeparator(u',');
    const QStringList parts = AppVersion(u"FileVersion"_s).split(u'.');
    gVersionNumber = parts.size() >= 3 ? StrToIntDef(parts[2].trimmed(), 0) : 0;
    CopyOlderSettings(reg);
    Init(CurrentSettingsRoot());
}

} // namespace kx
