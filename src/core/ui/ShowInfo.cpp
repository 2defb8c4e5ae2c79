/*
 * Shows short status texts in a frameless box, either in one shared box or in a temporary one for
 * a negative wait. The free functions create, update and delete the shared box; the box itself
 * delays the text by a timer, lays it out, centres it and paints it. Progress messages arrive
 * through the ProgressInfo hook and use the same shared box. Showing and updating run the event
 * loop, so other handlers may run, and even remove the box, before these calls return.
 */
#include "core/ui/ShowInfo.h"

#include "core/app/ProgressInfo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

constexpr int kMarginX = 4;
constexpr int kMarginY = 2;

// The QPointer becomes null by itself when the box is deleted elsewhere, so a stale pointer is not
// left behind.
QPointer<tShowInfo>& Shared()
{
    static QPointer<tShowInfo> shared;
    return shared;
}

// Tries the InfoBound hook first, then the active window unless that is the box itself, then the
// primary screen, and last a fixed rectangle. An invalid rectangle from the hook counts as no
// answer.
QRect CentreRect(const QWidget* self)
{
    if (InfoBound()) {
        const QRect bound = InfoBound()();
        if (bound.isValid())
            return bound;
    }
    const QWidget* active = QApplication::activeWindow();
    if (active && active != self)
        return active->frameGeometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

void ProgressToInfoBox(const QString& text)
{
    if (text.isEmpty())
        HideInfo();
    else
        ShowInfo(text, 0);
}

// The progress hook shows in the box once this unit is part of the program.
[[maybe_unused]] const bool gProgressHookSet = [] {
    ProgressInfo = &ProgressToInfoBox;
    return true;
}();

} // namespace

QString& InfoPrefix()
{
    static QString prefix;
    return prefix;
}

int& InfoWidth()
{
    static int width = 0;
    return width;
}

QColor& InfoColor()
{
    static QColor color(255, 245, 238);
    return color;
}

QColor& WaitColor()
{
    static QColor color = QToolTip::palette().color(QPalette::ToolTipBase);
    return color;
}

QFont& InfoFont()
{
    // Taken once, at the first call; a later change of the tool-tip font does not reach it.
    static QFont font = QToolTip::font();
    return font;
}

std::function<QRect()>& InfoBound()
{
    static std::function<QRect()> bound;
    return bound;
}

QString InfoBoxText(const QString& text, int infoWidth)
{
    // The pair "\r\n" stands first in the pattern so that it counts as one break, not two.
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    QStringList lines = text.split(lineBreak);
    const QString pad(5, u' ');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (i == 0 && infoWidth > 0) {
            if (line.size() > infoWidth) {
                line = line.left(std::max(infoWidth - 13, 0)) + u"..."_s;
            } else {
                // An odd remainder goes to the right: 5 characters in a width of 10 get 2 blanks
                // before and 3 behind.
                const qsizetype left = (infoWidth - line.size()) / 2;
                line = QString(left, u' ') + line + QString(infoWidth - line.size() - left, u' ');
            }
        }
        lines[i] = pad + line + pad;
    }
    if (lines.size() == 1)
        return u"\n"_s + lines.first() + u"\n"_s;
    return u"\n"_s + lines.join(u'\n');
}

// tShowInfo

tShowInfo::tShowInfo(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      fTimer(new QTimer(this)),
      fBackground(InfoColor()),
      fFontColor(QToolTip::palette().color(QPalette::ToolTipText))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(InfoFont());
    fTimer->setSingleShot(true);
    QObject::connect(fTimer, &QTimer::timeout, this, [this] { OnShowInfo(); });
    // Override cursors form a stack, so this call must stay paired with the restore in the
    // destructor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

tShowInfo::~tShowInfo()
{
    hide();
    fTimer->stop();
    QGuiApplication::restoreOverrideCursor();
}

bool tShowInfo::Waiting() const
{
    return fTimer->isActive();
}

void tShowInfo::SetBackground(const QColor& color)
{
    fBackground = color;
    update();
}

void tShowInfo::SetFontColor(const QColor& color)
{
    fFontColor = color;
    update();
}

void tShowInfo::ShowInfo(const QString& info, int wait)
{
    if (wait <= 0) {
        iShowInfo(info);
        return;
    }
    fPending = info;
    // Starting a running timer restarts it, so a second call replaces the text and begins the
    // delay anew.
    fTimer->start(wait);
}

void tShowInfo::OnShowInfo()
{
    fTimer->stop();
    iShowInfo(fPending);
}

void tShowInfo::iShowInfo(const QString& info)
{
    // Kept also for a text shown at once, because UpdateInfo with an empty text shows this one
    // again.
    fPending = info;
    fInfo = InfoPrefix() + info;
    fText = InfoBoxText(fInfo, InfoWidth());

    const QRect bound = CentreRect(this);
    const QFontMetrics metrics(font());
    // The text wraps at the bound's width less both margins: a bound of 800 leaves 792. A text
    // measured as 200 by 30 then makes a box of 208 by 34.
    const QRect textRect = metrics.boundingRect(QRect(0, 0, std::max(bound.width() - 2 * kMarginX, 1), 100000),
                                                Qt::AlignLeft | Qt::TextWordWrap, fText);
    const QSize size(textRect.width() + 2 * kMarginX, textRect.height() + 2 * kMarginY);
    resize(size);
    move(bound.center() - QPoint(size.width() / 2, size.height() / 2));
    show();
    update();
    // Painted at once, even when the caller keeps the main thread busy.
    QCoreApplication::processEvents();
}

void tShowInfo::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), fBackground);
    painter.setPen(fBackground.darker(160));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(fFontColor);
    // Uses the margins and flags of the measurement in iShowInfo; if they differed, lines could
    // wrap elsewhere and be cut off.
    painter.drawText(rect().adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY),
                     Qt::AlignLeft | Qt::TextWordWrap, fText);
}

// The shared box

void ShowInfo(const QString& info, int wait, const QColor& color, const QColor& fontColor)
{
    if (wait < 0) {
        // A box of its own for a fixed time; the shared box stays as it is.
        tShowInfo box;
        box.SetBackground(WaitColor());
        box.iShowInfo(info);
        for (int i = 0; i < -wait / 10; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        return;
    }
    QPointer<tShowInfo>& shared = Shared();
    // Only a plain call without delay or colours reuses the box; otherwise it is removed here and
    // built anew below, since HideInfo also clears the shared pointer.
    if (shared && (wait != 0 || color.isValid() || fontColor.isValid()))
        HideInfo();
    if (shared) {
        UpdateInfo(info);
        return;
    }
    shared = new tShowInfo();
    if (color.isValid())
        shared->SetBackground(color);
    if (fontColor.isValid())
        shared->SetFontColor(fontColor);
    shared->ShowInfo(info, wait);
}

void UpdateInfo(const QString& info)
{
    tShowInfo* shared = Shared();
    if (!shared) {
        ShowInfo(info, 0);
        return;
    }
    if (info.isEmpty()) {
        shared->iShowInfo(shared->PendingInfo());
    } else if (shared->Waiting()) {
        // Lets a delay that has just run out fire first. The handlers run here may delete or
        // replace the box, hence the comparison before it is used again.
        QCoreApplication::processEvents();
        if (Shared() != shared)
            return;
        // While the delay still runs only the text is exchanged; the remaining time is unchanged.
        if (shared->Waiting())
            shared->SetPendingInfo(info);
        else
            shared->iShowInfo(info);
    } else {
        shared->iShowInfo(info);
    }
}

void HideInfo()
{
    QPointer<tShowInfo>& shared = Shared();
    try {
        delete shared.data();
    } catch (...) {
        // Removing the box must never fail the caller.
    }
    shared = nullptr;
}

tShowInfo* SharedInfoBox()
{
    return Shared();
}

} // namespace kx
