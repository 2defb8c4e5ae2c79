#pragma once

#include "core/text/NumberFormat.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class QTimer;

namespace kx {

class IAppStatus;

// Message types of ShowMessage.
inline constexpr int mtInfo = 0;
inline constexpr int mtWarrning = 1;
inline constexpr int mtError = 2;

// The section of error texts of IAppStatus.
inline constexpr int ErrorSection = -1;

// The process-wide status service: nested status texts with their progress maxima, shown only
// after an optional delay, progress as a percentage. Main thread only.
class IAppInfo
{
public:
    virtual ~IAppInfo() = default;

    virtual void SetIcon(const QString& icon) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetColor(int color) = 0;
    virtual void SetMaxProgress(std::uint32_t max) = 0;
    virtual QObject* GetInfoWindows() = 0;
    // Opens a nested status; wait in seconds: > 0 shows it only after the delay, < 0 (first
    // status only) shows it as a message for -wait seconds.
    virtual void ShowInfo(const QString& text, int wait = 0) = 0;
    virtual void ShowInfo(QStringView format, const QList<FormatArg>& args, int wait) = 0;
    // Replaces what is displayed.
    virtual void UpdateInfo(const QString& text) = 0;
    virtual void UpdateInfo(QStringView format, const QList<FormatArg>& args) = 0;
    // Closes the innermost status, or all of them.
    virtual void HideInfo(bool hideAll = false) = 0;
    virtual void ShowProgress(const QString& text, std::uint32_t max) = 0;
    virtual void ShowProgress(QStringView format, const QList<FormatArg>& args, std::uint32_t max) = 0;
    virtual void UpdateProgress(std::uint32_t position) = 0;
    // Shows message as a status for wait seconds (or until ProcessTerminated), then closes it.
    virtual void ShowMessage(const QString& message, int type, int wait) = 0;
    virtual bool ProcessTerminated() = 0;
    virtual bool Visible() const = 0;
    virtual void HideWindow() = 0;
    virtual void ShowWindow() = 0;
    virtual void ShowAbout() = 0;
    virtual std::shared_ptr<IAppStatus> GetAppStatus() = 0;
};

// Status with sections (ignored by the forwarding implementation).
class IAppStatus
{
public:
    virtual ~IAppStatus() = default;

    virtual void ShowInfo(const QString& text, int section) = 0;
    virtual void ShowError(const QString& message) = 0;
    virtual void UpdateInfo(const QString& text, int section) = 0;
    virtual void ShowProgress(const QString& text, std::uint32_t max, int section) = 0;
    virtual void SetMaxProgress(std::uint32_t max, int section) = 0;
    virtual void UpdateProgress(std::uint32_t position, int section) = 0;
    virtual void HideInfo(int section) = 0;
};

// The bookkeeping of the status service. The display operations (InternalShow, InternalHide,
// UpdateInfo, ShowWindow, HideWindow, ShowAbout) show nothing here; a display derives from it.
class TAppInfo : public IAppInfo, public std::enable_shared_from_this<TAppInfo>
{
public:
    TAppInfo();
    ~TAppInfo() override;
    TAppInfo(const TAppInfo&) = delete;
    TAppInfo& operator=(const TAppInfo&) = delete;

    void SetIcon(const QString& icon) override { FIcon = icon; }
    void SetCaption(const QString& caption) override { FCaption = caption; }
    void SetColor(int color) override { FColor = color; }
    void SetMaxProgress(std::uint32_t max) override;
    QObject* GetInfoWindows() override { return nullptr; }
    void ShowInfo(const QString& text, int wait = 0) override;
    void ShowInfo(QStringView format, const QList<FormatArg>& args, int wait) override;
    void UpdateInfo(const QString& text) override;
    void UpdateInfo(QStringView format, const QList<FormatArg>& args) override;
    void HideInfo(bool hideAll = false) override;
    void ShowProgress(const QString& text, std::uint32_t max) override;
    void ShowProgress(QStringView format, const QList<FormatArg>& args, std::uint32_t max) override;
    void UpdateProgress(std::uint32_t position) override;
    void ShowMessage(const QString& message, int type, int wait) override;
    bool ProcessTerminated() override { return false; }
    bool Visible() const override { return !FStack.empty(); }
    void HideWindow() override {}
    void ShowWindow() override {}
    void ShowAbout() override {}
    std::shared_ptr<IAppStatus> GetAppStatus() override;

    // Whether a delayed show is still waiting.
    bool DelayPending() const noexcept;
    // The current status text ("" when none).
    QString CurrentText() const;
    std::uint32_t MaxProgress() const noexcept { return FMaxProgress; }

    // Length of one tick of the delay (100 ms; a wait of n seconds is 10 n ticks). Tests
    // shorten it.
    static std::chrono::milliseconds DelayTick() noexcept;
    static void SetDelayTick(std::chrono::milliseconds tick) noexcept;

protected:
    virtual void InternalShow() {}
    virtual void InternalHide() {}

    QString FIcon;
    QString FCaption;
    int FColor = 0;

private:
    void StartDelay(const QString& text, int wait);
    void StopDelay();

    std::vector<QString> FStack;
    std::vector<std::uint32_t> FStackMP;
    std::uint32_t FProgress = 0;
    std::uint32_t FMaxProgress = 0;
    // The pending delayed show: a repeating tick timer on the main thread, stopped when idle.
    std::unique_ptr<QTimer> FTimer;
    int FTicksLeft = 0;
    QString FDelayedText;
};

// Status with sections whose display shows nothing; keeps the text without the percentage.
class TAppStatus : public IAppStatus
{
public:
    void ShowInfo(const QString& text, int section) override;
    void ShowError(const QString& message) override;
    void UpdateInfo(const QString& text, int section) override;
    void ShowProgress(const QString& text, std::uint32_t max, int section) override;
    void SetMaxProgress(std::uint32_t max, int section) override;
    void UpdateProgress(std::uint32_t position, int section) override;
    void HideInfo(int section) override;

protected:
    QString FInfo;
    std::uint32_t FProgress = 0;
    std::uint32_t FMaxProgress = 0;
};

// Forwards every operation to its owner; sections are ignored.
class TAppInfoStatus : public TAppStatus
{
public:
    explicit TAppInfoStatus(std::shared_ptr<IAppInfo> owner) : FOwner(std::move(owner)) {}

    void ShowInfo(const QString& text, int section) override;
    void ShowError(const QString& message) override;
    void UpdateInfo(const QString& text, int section) override;
    void ShowProgress(const QString& text, std::uint32_t max, int section) override;
    void SetMaxProgress(std::uint32_t max, int section) override;
    void UpdateProgress(std::uint32_t position, int section) override;
    void HideInfo(int section) override;

private:
    std::shared_ptr<IAppInfo> FOwner;
};

// The percentage of position in max (max 0 counts as 100).
std::uint32_t ProgressPercent(std::uint32_t position, std::uint32_t max) noexcept;
// "text (hotovo  37 %)".
QString ProgressText(const QString& text, std::uint32_t percent);

// The process-wide services, created on first use and released at the end of the run.
IAppInfo& AppInfo();
IAppStatus& AppStatus();
// Replaces the status service (a display at start, a recorder in tests); returns the previous
// one. Main thread only.
std::shared_ptr<IAppInfo> SetAppInfo(std::shared_ptr<IAppInfo> info);

} // namespace kx
