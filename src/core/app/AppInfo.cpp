/*
 * Keeps a stack of nested status texts with their progress maxima and leaves the drawing to
 * virtual methods. ShowInfo and ShowProgress push an entry and HideInfo pops it and restores the
 * outer one, so calls have to be paired. A first status may wait on a timer before it is shown.
 * TAppInfoStatus passes the section-based interface on to the same stack, and the two holders give
 * the whole process one service and its matching status.
 */
#include "core/app/AppInfo.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

std::atomic<long long> gDelayTickMs{100};

std::shared_ptr<IAppInfo>& AppInfoHolder()
{
    static std::shared_ptr<IAppInfo> holder = std::make_shared<TAppInfo>();
    return holder;
}

std::shared_ptr<IAppStatus>& AppStatusHolder()
{
    // Calling AppInfoHolder here creates the service first, so at exit the status is released
    // before it.
    static std::shared_ptr<IAppStatus> holder = AppInfoHolder()->GetAppStatus();
    return holder;
}

} // namespace

// Rounds down: 2 of 3 gives 66. A position above max gives more than 100.
std::uint32_t ProgressPercent(std::uint32_t position, std::uint32_t max) noexcept
{
    // 64 bits inside: position * 100 must not wrap for large counts.
    const std::uint64_t m = max == 0 ? 100 : max;
    return static_cast<std::uint32_t>(std::uint64_t{position} * 100 / m);
}

QString ProgressText(const QString& text, std::uint32_t percent)
{
    return Format(u"%s (hotovo %3d %%)", {text, percent});
}

// TAppInfo

TAppInfo::TAppInfo() = default;

TAppInfo::~TAppInfo() = default;

std::chrono::milliseconds TAppInfo::DelayTick() noexcept
{
    return std::chrono::milliseconds(gDelayTickMs.load());
}

void TAppInfo::SetDelayTick(std::chrono::milliseconds tick) noexcept
{
    gDelayTickMs.store(tick.count());
}

bool TAppInfo::DelayPending() const noexcept
{
    return FTimer && FTimer->isActive();
}

QString TAppInfo::CurrentText() const
{
    return FStack.empty() ? QString() : FStack.back();
}

void TAppInfo::SetMaxProgress(std::uint32_t max)
{
    FMaxProgress = max;
    // The top entry must follow, or closing a nested status later would bring back the old
    // maximum.
    if (!FStackMP.empty())
        FStackMP.back() = max;
}

// The wait counts only for the first status; a nested one replaces the displayed text at once.
void TAppInfo::ShowInfo(const QString& text, int wait)
{
    const bool first = FStack.empty();
    if (wait != 0 && first) {
        if (wait < 0) {
            // ShowMessage opens and closes its own entry, so returning here keeps a second one
            // from being pushed.
            ShowMessage(text, mtInfo, -wait);
            return;
        }
        StartDelay(text, wait);
    } else {
        if (first)
            InternalShow();
        UpdateInfo(text);
    }
    FStack.push_back(text);
    FStackMP.push_back(FMaxProgress);
}

void TAppInfo::ShowInfo(QStringView format, const QList<FormatArg>& args, int wait)
{
    ShowInfo(Format(format, args), wait);
}

// Draws nothing, but still calls ProcessTerminated, so an override of it runs with each update;
// the answer is not used here.
void TAppInfo::UpdateInfo(const QString& /*text*/)
{
    ProcessTerminated();
}

void TAppInfo::UpdateInfo(QStringView format, const QList<FormatArg>& args)
{
    UpdateInfo(Format(format, args));
}

void TAppInfo::HideInfo(bool hideAll)
{
    // A status closed before its delay ran out is never shown.
    StopDelay();
    if (FStack.empty())
        return;
    // At least one entry is popped, which is why the empty stack has to be ruled out above. Both
    // stacks shrink together.
    do {
        FStack.pop_back();
        FStackMP.pop_back();
    } while (hideAll && !FStack.empty());
    if (!FStack.empty()) {
        UpdateInfo(FStack.back());
        // With an outer maximum of 200 and a nested one of 50, closing the nested status makes 200
        // valid again.
        SetMaxProgress(FStackMP.back());
    } else {
        InternalHide();
        FMaxProgress = 0;
    }
}

void TAppInfo::ShowProgress(const QString& text, std::uint32_t max)
{
    // The maximum belongs to the new status; the outer one keeps its own for when it is back.
    FMaxProgress = max;
    ShowInfo(text, 0);
}

void TAppInfo::ShowProgress(QStringView format, const QList<FormatArg>& args, std::uint32_t max)
{
    ShowProgress(Format(format, args), max);
}

void TAppInfo::UpdateProgress(std::uint32_t position)
{
    const std::uint32_t percent = ProgressPercent(position, FMaxProgress);
    // Saves needless redrawing: with a maximum of 1000, positions 370 to 379 all give 37 and cause
    // one update.
    if (percent == FProgress)
        return;
    FProgress = percent;
    // The stacked text has no percentage in it, so percentages do not pile up.
    UpdateInfo(ProgressText(CurrentText(), percent));
}

// Blocks the calling thread while it waits. With the 100 ms tick, 2 seconds make 200 steps of 10
// ms; a zero or negative wait closes the message at once.
void TAppInfo::ShowMessage(const QString& message, int /*type*/, int wait)
{
    ShowInfo(message, 0);
    // A wait of n seconds is 10 n ticks, waited in steps of a tenth of a tick (10 ms).
    const auto total = DelayTick() * 10 * std::max(wait, 0);
    // At least 1 ms, as a tick shortened below 10 ms would give a step of 0 and the loop would not
    // advance.
    const auto step = std::max(DelayTick() / 10, std::chrono::milliseconds(1));
    for (std::chrono::milliseconds waited{0}; waited < total && !ProcessTerminated(); waited += step)
        QThread::msleep(static_cast<unsigned long>(step.count()));
    HideInfo(false);
}

std::shared_ptr<IAppStatus> TAppInfo::GetAppStatus()
{
    // Works only on an object owned by a shared_ptr; otherwise shared_from_this throws. The status
    // shares ownership and so keeps this object alive.
    return std::make_shared<TAppInfoStatus>(shared_from_this());
}

void TAppInfo::StartDelay(const QString& text, int wait)
{
    if (!FTimer) {
        FTimer = std::make_unique<QTimer>();
        // Connected once, when the timer is made; later delays reuse it and pass their text
        // through FDelayedText. The timer belongs to this object, so the captured pointer cannot
        // outlive it.
        QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] {
            if (ProcessTerminated()) {
                StopDelay();
                return;
            }
            if (--FTicksLeft > 0)
                return;
            // The timer repeats, so it is stopped before the display opens and cannot show it
            // again.
            StopDelay();
            InternalShow();
            UpdateInfo(FDelayedText);
        });
    }
    FDelayedText = text;
    // A wait of 3 seconds is 30 ticks. They arrive only while the thread's event loop runs.
    FTicksLeft = 10 * wait;
    FTimer->start(DelayTick());
}

void TAppInfo::StopDelay()
{
    if (FTimer)
        FTimer->stop();
    FTicksLeft = 0;
}

// TAppStatus

void TAppStatus::ShowInfo(const QString& text, int section)
{
    FInfo = text;
    UpdateInfo(text, section);
}

void TAppStatus::ShowError(const QString& message)
{
    ShowInfo(message, ErrorSection);
}

void TAppStatus::UpdateInfo(const QString& /*text*/, int /*section*/)
{
    // Nothing is displayed here; a display ignores an empty text and keeps what it shows.
}

void TAppStatus::ShowProgress(const QString& text, std::uint32_t max, int section)
{
    SetMaxProgress(max, section);
    ShowInfo(text, section);
}

void TAppStatus::SetMaxProgress(std::uint32_t max, int /*section*/)
{
    FMaxProgress = max;
}

void TAppStatus::UpdateProgress(std::uint32_t position, int section)
{
    const std::uint32_t percent = ProgressPercent(position, FMaxProgress);
    if (percent == FProgress)
        return;
    FProgress = percent;
    UpdateInfo(ProgressText(FInfo, percent), section);
}

void TAppStatus::HideInfo(int /*section*/) {}

// TAppInfoStatus

void TAppInfoStatus::ShowInfo(const QString& text, int /*section*/)
{
    FOwner->ShowInfo(text, 0);
}

void TAppInfoStatus::ShowError(const QString& message)
{
    // Replaces the displayed text without opening an entry, so an error needs no HideInfo.
    FOwner->UpdateInfo(message);
}

void TAppInfoStatus::UpdateInfo(const QString& text, int /*section*/)
{
    FOwner->UpdateInfo(text);
}

void TAppInfoStatus::ShowProgress(const QString& text, std::uint32_t max, int /*section*/)
{
    FOwner->ShowProgress(text, max);
}

void TAppInfoStatus::SetMaxProgress(std::uint32_t max, int /*section*/)
{
    FOwner->SetMaxProgress(max);
}

void TAppInfoStatus::UpdateProgress(std::uint32_t position, int /*section*/)
{
    FOwner->UpdateProgress(position);
}

void TAppInfoStatus::HideInfo(int /*section*/)
{
    FOwner->HideInfo(false);
}

// Globals

IAppInfo& AppInfo()
{
    return *AppInfoHolder();
}

IAppStatus& AppStatus()
{
    return *AppStatusHolder();
}

// Null puts the silent TAppInfo back, so AppInfo always has an object to return.
std::shared_ptr<IAppInfo> SetAppInfo(std::shared_ptr<IAppInfo> info)
{
    std::shared_ptr<IAppInfo> previous = std::move(AppInfoHolder());
    AppInfoHolder() = info ? std::move(info) : std::make_shared<TAppInfo>();
    // Renewed as well, or AppStatus would go on forwarding to the previous service. References got
    // from AppInfo or AppStatus must not be kept across this call.
    AppStatusHolder() = AppInfoHolder()->GetAppStatus();
    return previous;
}

} // namespace kx
