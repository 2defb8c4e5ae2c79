#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;

namespace kx {

// The information box: a frameless tool-tip-style window with a text, centred over the active
// window. While any box exists the mouse cursor is the hourglass.
class tShowInfo : public QWidget
{
public:
    explicit tShowInfo(QWidget* owner = nullptr);
    ~tShowInfo() override;
    tShowInfo(const tShowInfo&) = delete;
    tShowInfo& operator=(const tShowInfo&) = delete;

    // Wait 0 shows at once; Wait > 0 keeps the text and shows it after Wait milliseconds.
    void ShowInfo(const QString& info, int wait);
    // The delay ran out.
    void OnShowInfo();
    // Lays the text out, centres the box and shows it.
    void iShowInfo(const QString& info);

    // Whether the box still waits for its delay.
    bool Waiting() const;
    // The text that will show when the delay runs out.
    const QString& PendingInfo() const noexcept { return fPending; }
    void SetPendingInfo(const QString& info) { fPending = info; }
    // The text shown, with the prefix, and the same laid out as painted.
    const QString& Info() const noexcept { return fInfo; }
    const QString& DisplayText() const noexcept { return fText; }

    QColor Background() const { return fBackground; }
    void SetBackground(const QColor& color);
    void SetFontColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString fInfo;
    QString fText;
    QString fPending;
    QTimer* fTimer;
    QColor fBackground;
    QColor fFontColor;
};

// Settings of every box (main thread).
QString& InfoPrefix();      // put before every text; empty
int& InfoWidth();           // > 0: the first line is cut or centred to this many characters
QColor& InfoColor();        // background of a box, RGB 255, 245, 238
QColor& WaitColor();        // background of a box shown for a fixed time: the tool-tip colour
QFont& InfoFont();          // the font of the boxes: the tool-tip font at first use
std::function<QRect()>& InfoBound();  // when set, the rectangle to centre a box in

// The text as a box lays it out: lines padded with five blanks, the first line cut or centred
// to infoWidth, a line break in front (and behind a one-line text).
QString InfoBoxText(const QString& text, int infoWidth);

// Wait < 0 shows a separate box for -Wait milliseconds and returns afterwards; otherwise the
// shared box shows Info, after Wait milliseconds when Wait > 0. Invalid colours are the defaults.
void ShowInfo(const QString& info, int wait = 0, const QColor& color = QColor(),
              const QColor& fontColor = QColor());
// New text for the shared box (creating it when there is none).
void UpdateInfo(const QString& info);
// Removes the shared box.
void HideInfo();
// The shared box, or nullptr.
tShowInfo* SharedInfoBox();

} // namespace kx
