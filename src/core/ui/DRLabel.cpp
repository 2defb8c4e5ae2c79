/*
 * Draws a label's background, border, shadow and text by hand in place of QLabel's own painting.
 * The appearance setters share one helper that repaints only on a real change. While blinking is
 * on, a timer calls Tick, which swaps the current text colour that paintEvent reads at the next
 * repaint.
 */
#include "core/ui/DRLabel.h"

#include <QPainter>
#include <QTimer>

namespace kx {

TDRLabel::TDRLabel(QWidget* parent) : QLabel(parent), fTimer(new QTimer(this))
{
    // These colours are copied from the palette once, so a later palette change does not reach
    // them, while the border and the disabled text look the palette up at each paint.
    fShadowColor = palette().color(QPalette::Light);
    fColor = palette().color(QPalette::Window);
    fFont = palette().color(QPalette::WindowText);
    fFontColor = fFont;
    fTimer->setInterval(fInterval);
    connect(fTimer, &QTimer::timeout, this, &TDRLabel::Tick);
}

template <typename T> void TDRLabel::Set(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    update();
}

void TDRLabel::SetBlinkInterval(int ms)
{
    fInterval = ms;
    fTimer->setInterval(ms);
}

void TDRLabel::SetHiColor(const QColor& c) { Set(fHiColor, c); }
void TDRLabel::SetLoColor(const QColor& c) { Set(fLoColor, c); }
void TDRLabel::SetCtl3D(bool on) { Set(fCtl3D, on); }
void TDRLabel::SetShadowColor(const QColor& c) { Set(fShadowColor, c); }
void TDRLabel::SetBorder(TDRBorder b) { Set(fBorder, b); }
void TDRLabel::SetColor(const QColor& c) { Set(fColor, c); }
void TDRLabel::SetFontColor(const QColor& c) { Set(fFont, c); }
void TDRLabel::SetTransparent(bool on) { Set(fTransparent, on); }
void TDRLabel::SetShowAccelChar(bool on) { Set(fShowAccelChar, on); }

void TDRLabel::SetDeep(int deep)
{
    if (deep != 1 && deep != 2)
        return;
    // Both size hints include the depth, so the layout has to be told as well as the label
    // repainted.
    if (deep != fDeep)
        updateGeometry();
    Set(fDeep, deep);
}

void TDRLabel::SetBlink(TDRBlink b)
{
    if (b == fBlink)
        return;
    // Blinking starts with the font colour remembered and ends with it restored.
    if (fBlink == blNone || b == blBlink)
        fFontColor = fFont;
    else
        fFont = fFontColor;
    fBlink = b;
    if (b == blNone)
        fTimer->stop();
    else
        fTimer->start();
    update();
}

bool TDRLabel::Blinking() const
{
    return fTimer->isActive();
}

void TDRLabel::Tick()
{
    // Any colour other than fHiColor turns into fHiColor first, so the sequence is high, low, high
    // from the first tick on.
    if (fBlink == blHiLo)
        fFont = fFont == fHiColor ? fLoColor : fHiColor;
    else if (fBlink == blBlink)
        fFont = fFont == fColor ? fFontColor : fColor;
    update();
}

QSize TDRLabel::sizeHint() const
{
    return QLabel::sizeHint() + QSize(fDeep, fDeep);
}

QSize TDRLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint() + QSize(fDeep, fDeep);
}

void TDRLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    if (!fTransparent)
        p.fillRect(r, fColor);
    // A one-pixel outline covers one pixel more than the rectangle's width and height; without the
    // -1 the right and bottom edges would fall outside the label.
    const QRect b = r.adjusted(0, 0, -1, -1);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    switch (fBorder) {
    case boNone: break;
    case boSingle:
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(b);
        break;
    case boRaised:
    case boLowered: {
        const QColor tl = fBorder == boRaised ? light : dark;
        const QColor br = fBorder == boRaised ? dark : light;
        p.setPen(tl);
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(br);
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
        break;
    }
    }
    int flags = int(alignment()) | Qt::TextExpandTabs;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    flags |= fShowAccelChar ? Qt::TextShowMnemonic : 0;
    // Leaves before the shadow too, so a hidden tick shows only background and border.
    if (fFont == fColor)
        return;
    // Gives up the depth on the right and bottom so the shifted shadow stays inside: with a 100
    // pixel wide contents area and depth 2, the text gets columns 0 to 97 and the shadow 2 to 99.
    const QRect textRect = contentsRect().adjusted(0, 0, -fDeep, -fDeep);
    if (fCtl3D) {
        p.setPen(fShadowColor);
        p.drawText(textRect.translated(fDeep, fDeep), flags, text());
    }
    p.setPen(isEnabled() ? fFont : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, flags, text());
}

} // namespace kx
