/*
 * Shows text as a dot matrix on a widget whose size follows from its grid of characters. A setter
 * that changes a value goes through Changed, where CalcSize works out the cell and widget sizes
 * before a repaint is scheduled; the caption has no part in the size and only repaints. paintEvent
 * gets the dots of each character from Pattern and draws them into an off-screen picture. A resize
 * from outside runs the other way: resizeEvent derives the character and line counts from the new
 * size, and CalcSize snaps the widget to them.
 */
#include "shell/ui/LCDLabel.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

struct Grid
{
    int columns;
    int rows;
};

// Indexed by TDotMatrix, so the order must follow that enum. A matrix may have at most 12 rows,
// the length of the array Pattern returns, and at most 16 columns, the bits of one row.
constexpr Grid grids[] = {{5, 7}, {5, 8}, {7, 9}, {9, 12}, {5, 7}, {5, 10}};

// The 5×7 dots of the controller's character set for what the calculator shows: digits, signs,
// the letters of "#Error", "INF", "NAN", the exponent and the currency.
const QHash<QChar, std::array<std::uint8_t, 7>>& hitachiTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QHash<QChar, std::array<std::uint8_t, 7>> table = {
        {u' ', {0, 0, 0, 0, 0, 0, 0}},
        {QChar(0x00A0), {0, 0, 0, 0, 0, 0, 0}},
        {u'!', {0b00100, 0b00100, 0b00100, 0b00100, 0, 0, 0b00100}},
        {u'"', {0b01010, 0b01010, 0b01010, 0, 0, 0, 0}},
        {u'#', {0b01010, 0b01010, 0b11111, 0b01010, 0b11111, 0b01010, 0b01010}},
        {u'\'', {0b01100, 0b00100, 0b01000, 0, 0, 0, 0}},
        {u'+', {0, 0b00100, 0b00100, 0b11111, 0b00100, 0b00100, 0}},
        {u',', {0, 0, 0, 0, 0b01100, 0b00100, 0b01000}},
        {u'-', {0, 0, 0, 0b11111, 0, 0, 0}},
        {u'.', {0, 0, 0, 0, 0, 0b01100, 0b01100}},
        {u'0', {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110}},
        {u'1', {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
        {u'2', {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111}},
        {u'3', {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110}},
        {u'4', {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010}},
        {u'5', {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110}},
        {u'6', {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}},
        {u'7', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000}},
        {u'8', {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}},
        {u'9', {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100}},
        {u'A', {0b01110, 0b10001, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001}},
        {u'E', {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111}},
        {u'F', {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b10000}},
        {u'I', {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
        {u'K', {0b10001, 0b10010, 0b10100, 0b11000, 0b10100, 0b10010, 0b10001}},
        {u'N', {0b10001, 0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001}},
        {u'c', {0, 0, 0b01110, 0b10000, 0b10000, 0b10001, 0b01110}},
        {QChar(0x010D), {0b01010, 0b00100, 0b01110, 0b10000, 0b10000, 0b10001, 0b01110}},
        {u'o', {0, 0, 0b01110, 0b10001, 0b10001, 0b10001, 0b01110}},
        {u'r', {0, 0, 0b10110, 0b11001, 0b10000, 0b10000, 0b10000}},
        {QChar(0x00B0), {0b00110, 0b01001, 0b01001, 0b00110, 0, 0, 0}},
    };
    return table;
}

} // namespace

TLCDLabel::TLCDLabel(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Changed();
}

std::array<std::uint16_t, 12> TLCDLabel::Pattern(QChar ch, int columns, int rows, bool hitachi)
{
    std::array<std::uint16_t, 12> dots{};
    // The table holds 5×7 dots, so it serves only five columns and at least seven rows. In the
    // 5×10 matrix the character takes the top seven rows and the other three stay dark from the
    // zero initialisation.
    if (hitachi && rows >= 7 && columns == 5) {
        const auto& table = hitachiTable();
        const auto it = table.constFind(ch);
        if (it != table.constEnd()) {
            std::copy(it->begin(), it->end(), dots.begin());
            return dots;
        }
    }
    // Characters without a pattern of their own are drawn from the application font.
    QImage image(columns, rows, QImage::Format_Grayscale8);
    // A new QImage has undefined contents, so without the fill stray pixels could count as dots.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read below.
        QPainter painter(&image);
        QFont font = QApplication::font();
        font.setPixelSize(rows);
        // Without antialiasing the glyph has no grey edges, which keeps the threshold of 128 below
        // from thickening or thinning its strokes.
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, columns, rows), Qt::AlignCenter, QString(ch));
    }
    // The leftmost column goes to the highest used bit, as in the table: with five columns x = 0
    // sets bit 4 and x = 4 sets bit 0.
    for (int y = 0; y < rows && y < 12; ++y)
        for (int x = 0; x < columns; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                dots[y] |= static_cast<std::uint16_t>(1u << (columns - 1 - x));
    return dots;
}

void TLCDLabel::SetCaption(const QString& caption)
{
    // Cut before the comparison, so a long text that differs only after its 256th character counts
    // as unchanged.
    const QString text = caption.left(256);
    if (text == charbuf)
        return;
    charbuf = text;
    repaint();
}

// Defines one setter for each use below. An equal value returns early, which spares the resize and
// repaint in Changed.
#define KX_LCD_SETTER(Name, Field, Type)                                                                    \
    void TLCDLabel::Set##Name(Type value)                                                                   \
    {                                                                                                       \
        if (Field == value)                                                                                 \
            return;                                                                                         \
        Field = value;                                                                                      \
        Changed();                                                                                          \
    }

KX_LCD_SETTER(PixelSize, FPixelSize, TPixelSize)
KX_LCD_SETTER(PixelShape, FPixelShape, TPixelShape)
KX_LCD_SETTER(DotMatrix, FDotMatrix, TDotMatrix)
KX_LCD_SETTER(BackGround, FBackGround, const QColor&)
KX_LCD_SETTER(PixelOff, FPixOffColor, const QColor&)
KX_LCD_SETTER(BorderColor, FBorderColor, const QColor&)
KX_LCD_SETTER(BorderStyle, FBorderStyle, TMyBorder)
#undef KX_LCD_SETTER

void TLCDLabel::SetPixelOn(const QColor& color)
{
    if (FPixOnColor == color)
        return;
    FPixOnColor = color;
    // Each channel is halved, so (200, 100, 50) gives (100, 50, 25). It must follow every change
    // of the lit colour, which is why this setter is written out and not made by the macro.
    FPixHalfColor = QColor(color.red() / 2, color.green() / 2, color.blue() / 2);
    Changed();
}

// The field is the caller's member, passed by reference. The limit is tested before anything is
// stored, so a refused value leaves the display as it was; the message box is modal and holds the
// caller until it is closed.
void TLCDLabel::SetChecked(int& field, int value, int least, const char16_t* message)
{
    if (value < least) {
        QMessageBox::critical(this, QApplication::applicationName(), QString::fromUtf16(message));
        return;
    }
    if (field == value)
        return;
    field = value;
    Changed();
}

void TLCDLabel::SetPixelSpacing(int spacing)
{
    SetChecked(FPixelSpacing, spacing, 0, u"Pixel spacing can't be less than zero!");
}

void TLCDLabel::SetCharSpacing(int spacing)
{
    SetChecked(FCharSpacing, spacing, 0, u"Character spacing can't be less than zero!");
}

void TLCDLabel::SetLineSpacing(int spacing)
{
    SetChecked(FLineSpacing, spacing, 0, u"Line spacing can't be less than zero!");
}

void TLCDLabel::SetBorderSpace(int space)
{
    SetChecked(FBorderSpace, space, 0, u"Border spacing can't be less than zero!");
}

void TLCDLabel::SetTextLines(int lines)
{
    SetChecked(FTextLines, lines, 1, u"Display needs at least on line!");
}

void TLCDLabel::SetNoOfChars(int chars)
{
    SetChecked(FNoOfChars, chars, 1, u"Display needs at least one character!");
}

// The update is needed besides CalcSize because a new colour or dot shape leaves the size the
// same, and then the resize brings no repaint.
void TLCDLabel::Changed()
{
    CalcSize();
    update();
}

void TLCDLabel::CalcSize()
{
    // The enum starts at 0 for pix2x2, so adding 2 gives the side of a dot in pixels.
    ps = static_cast<int>(FPixelSize) + 2;
    pix_x = grids[FDotMatrix].columns;
    pix_y = grids[FDotMatrix].rows;
    // Gaps lie only between dots, hence one fewer than the dots. With the defaults, 2-pixel dots
    // spaced by 1 in a 5×7 matrix, a character is 2·5 + 4 = 14 wide and 2·7 + 6 = 20 high.
    charw = ps * pix_x + FPixelSpacing * (pix_x - 1);
    charh = ps * pix_y + FPixelSpacing * (pix_y - 1);
    // The flag stops resizeEvent from recounting the characters during this resize. A hidden
    // widget gets its resize event only when shown, after the flag is cleared; the size remembered
    // in fLastSize covers that case.
    fSizing = true;
    resize(sizeHint());
    fSizing = false;
    fLastSize = size();
    updateGeometry();
}

QSize TLCDLabel::sizeHint() const
{
    // The closing 2 is the one-pixel frame on both sides. The defaults give 2·7 + 2·5 + 8·14 + 2 =
    // 138 by 0 + 10 + 20 + 2 = 32.
    return {FCharSpacing * (FNoOfChars - 1) + 2 * FBorderSpace + FNoOfChars * charw + 2,
            FLineSpacing * (FTextLines - 1) + 2 * FBorderSpace + FTextLines * charh + 2};
}

void TLCDLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fSizing || size() == fLastSize)
        return;
    // Sized from outside: as many characters and lines as fit, then snapped to them.
    FNoOfChars = std::max(1, (width() + FCharSpacing - 2 * FBorderSpace) / (FCharSpacing + charw));
    // One spacing is added because the last line has none after it. With the defaults a height of
    // 60 gives (60 + 2 - 10) / 22 = 2 lines, and CalcSize then sets the height to 54. The lower
    // bound keeps one line however small the widget gets.
    FTextLines = std::max(1, (height() + FLineSpacing - 2 * FBorderSpace) / (FLineSpacing + charh));
    CalcSize();
}

void TLCDLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the button outside the widget gives no click, so a press can be taken back by
    // dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void TLCDLabel::paintEvent(QPaintEvent*)
{
    QPixmap picture(size());
    picture.fill(FBackGround);
    QPainter p(&picture);
    const QPalette& pal = palette();
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so it is
    // shrunk to stay inside the widget.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    switch (FBorderStyle) {
    case Raised:
    case Lowered: p.setPen(pal.color(QPalette::Light)); break;
    case Single: p.setPen(FBorderColor); break;
    case None: p.setPen(pal.color(QPalette::Button)); break;
    }
    p.drawRect(frame);
    // Raised and Lowered start from a light rectangle and get two dark edges: bottom and right for
    // Raised, top and left for Lowered. Single and None keep the one colour set above.
    p.setPen(pal.color(QPalette::Dark));
    if (FBorderStyle == Raised) {
        p.drawLine(frame.bottomLeft(), frame.bottomRight());
        p.drawLine(frame.topRight(), frame.bottomRight());
    } else if (FBorderStyle == Lowered) {
        p.drawLine(frame.topLeft(), frame.topRight());
        p.drawLine(frame.topLeft(), frame.bottomLeft());
    }

    const bool hitachi = FDotMatrix == Hitachi || FDotMatrix == Hitachi2;
    p.setPen(Qt::NoPen);
    p.setRenderHint(QPainter::Antialiasing, FPixelShape != Square);
    // The index runs on from line to line, so the caption wraps by count alone: with 8 characters
    // a line its ninth starts the second line. Places past its end are drawn as blanks.
    int index = 0;
    for (int line = 0; line < FTextLines; ++line) {
        for (int column = 0; column < FNoOfChars; ++column, ++index) {
            const QChar ch = index < charbuf.size() ? charbuf.at(index) : QChar(u' ');
            const auto dots = Pattern(ch, pix_x, pix_y, hitachi);
            // The 1 steps over the frame. With the defaults the first character starts at 6 and
            // the second at 6 + 14 + 2 = 22.
            const int x0 = FBorderSpace + 1 + column * (charw + FCharSpacing);
            const int y0 = FBorderSpace + 1 + line * (charh + FLineSpacing);
            for (int y = 0; y < pix_y; ++y) {
                for (int x = 0; x < pix_x; ++x) {
                    const bool on = (dots[y] >> (pix_x - 1 - x)) & 1u;
                    const QRect dot(x0 + x * (ps + FPixelSpacing), y0 + y * (ps + FPixelSpacing), ps, ps);
                    // Round leaves the background visible around each dot. Shaped puts a disc on a
                    // half-bright square for lit dots only; its unlit dots are plain squares, as
                    // in Square.
                    if (FPixelShape == Round) {
                        p.setBrush(on ? FPixOnColor : FPixOffColor);
                        p.drawEllipse(dot);
                    } else if (FPixelShape == Shaped && on) {
                        p.fillRect(dot, FPixHalfColor);
                        p.setBrush(FPixOnColor);
                        p.drawEllipse(dot);
                    } else {
                        p.fillRect(dot, on ? FPixOnColor : FPixOffColor);
                    }
                }
            }
        }
    }
    p.end();
    QPainter(this).drawPixmap(0, 0, picture);
}

} // namespace kx
