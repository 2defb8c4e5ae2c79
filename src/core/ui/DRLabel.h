#pragma once

#include <QColor>
#include <QLabel>

class QTimer;

namespace kx {

enum TDRBorder { boNone, boSingle, boRaised, boLowered };
enum TDRBlink { blNone, blBlink, blHiLo };

// A label with a shadow, an optional border and blinking text. Color is the label's background
// and FontColor its text; the text is drawn only while the two differ, which is how blBlink hides
// it every other tick.
class TDRLabel : public QLabel
{
public:
    explicit TDRLabel(QWidget* parent = nullptr);

    int BlinkInterval() const noexcept { return fInterval; }
    void SetBlinkInterval(int ms);
    QColor HiColor() const { return fHiColor; }
    void SetHiColor(const QColor& c);
    QColor LoColor() const { return fLoColor; }
    void SetLoColor(const QColor& c);
    bool Ctl3D() const noexcept { return fCtl3D; }
    void SetCtl3D(bool on);
    // 1 or 2 pixels; any other value is refused and the previous one kept.
    int Deep() const noexcept { return fDeep; }
    void SetDeep(int deep);
    QColor ShadowColor() const { return fShadowColor; }
    void SetShadowColor(const QColor& c);
    TDRBorder Border() const noexcept { return fBorder; }
    void SetBorder(TDRBorder b);
    TDRBlink Blink() const noexcept { return fBlink; }
    void SetBlink(TDRBlink b);
    QColor Color() const { return fColor; }
    void SetColor(const QColor& c);
    QColor FontColor() const { return fFont; }
    void SetFontColor(const QColor& c);
    bool Transparent() const noexcept { return fTransparent; }
    void SetTransparent(bool on);
    bool ShowAccelChar() const noexcept { return fShowAccelChar; }
    void SetShowAccelChar(bool on);

    // One blink step (the timer's tick).
    void Tick();
    bool Blinking() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    template <typename T> void Set(T& field, const T& value);

    QTimer* fTimer;
    int fInterval = 300;
    QColor fHiColor = Qt::blue;
    QColor fLoColor = QColor(0, 0, 128);
    QColor fFontColor;  // remembered when blinking starts
    bool fCtl3D = true;
    int fDeep = 1;
    QColor fShadowColor;
    TDRBorder fBorder = boNone;
    TDRBlink fBlink = blNone;
    QColor fColor;
    QColor fFont;
    bool fTransparent = false;
    bool fShowAccelChar = true;
};

} // namespace kx
