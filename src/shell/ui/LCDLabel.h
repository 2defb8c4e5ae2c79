#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

namespace kx {

// A dot-matrix display: the caption drawn character by character as dots of a liquid-crystal
// display, sized from its grid of characters.
class TLCDLabel : public QWidget
{
    Q_OBJECT

public:
    enum TPixelSize { pix2x2, pix3x3, pix4x4, pix5x5, pix6x6, pix7x7, pix8x8, pix9x9, pix10x10, pix11x11, pix12x12 };
    enum TPixelShape { Square, Shaped, Round };
    enum TDotMatrix { mat5x7, mat5x8, mat7x9, mat9x12, Hitachi, Hitachi2 };
    enum TMyBorder { Raised, Lowered, Single, None };

    explicit TLCDLabel(QWidget* parent = nullptr);

    QString Caption() const { return charbuf; }
    // A different text repaints at once; only the first 256 characters are kept.
    void SetCaption(const QString& caption);

    TPixelSize PixelSize() const noexcept { return FPixelSize; }
    void SetPixelSize(TPixelSize size);
    TPixelShape PixelShape() const noexcept { return FPixelShape; }
    void SetPixelShape(TPixelShape shape);
    TDotMatrix DotMatrix() const noexcept { return FDotMatrix; }
    void SetDotMatrix(TDotMatrix matrix);
    // Negative spacings and fewer than one line or character are refused with a message.
    int PixelSpacing() const noexcept { return FPixelSpacing; }
    void SetPixelSpacing(int spacing);
    int CharSpacing() const noexcept { return FCharSpacing; }
    void SetCharSpacing(int spacing);
    int LineSpacing() const noexcept { return FLineSpacing; }
    void SetLineSpacing(int spacing);
    int BorderSpace() const noexcept { return FBorderSpace; }
    void SetBorderSpace(int space);
    int TextLines() const noexcept { return FTextLines; }
    void SetTextLines(int lines);
    int NoOfChars() const noexcept { return FNoOfChars; }
    void SetNoOfChars(int chars);
    QColor BackGround() const { return FBackGround; }
    void SetBackGround(const QColor& color);
    QColor PixelOn() const { return FPixOnColor; }
    void SetPixelOn(const QColor& color);
    QColor PixelOff() const { return FPixOffColor; }
    void SetPixelOff(const QColor& color);
    QColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(const QColor& color);
    TMyBorder BorderStyle() const noexcept { return FBorderStyle; }
    void SetBorderStyle(TMyBorder style);

    QSize sizeHint() const override;

    // The dots of one character, one row a byte with the leftmost column in the highest used
    // bit, for the columns × rows of the matrix.
    static std::array<std::uint16_t, 12> Pattern(QChar ch, int columns, int rows, bool hitachi);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CalcSize();
    void Changed();
    // Refused with the message below least.
    void SetChecked(int& field, int value, int least, const char16_t* message);

    TPixelSize FPixelSize = pix2x2;
    TPixelShape FPixelShape = Square;
    TDotMatrix FDotMatrix = mat5x7;
    int FPixelSpacing = 1;
    int FCharSpacing = 2;
    int FLineSpacing = 2;
    int FBorderSpace = 5;
    int FTextLines = 1;
    int FNoOfChars = 8;
    QColor FBackGround = QColor(0xC0, 0xC0, 0xC0);
    QColor FPixOnColor = Qt::black;
    QColor FPixOffColor = QColor(0xAA, 0xAA, 0xAA);
    QColor FPixHalfColor = Qt::black;
    QColor FBorderColor = Qt::black;
    TMyBorder FBorderStyle = Lowered;

    int charw = 0;
    int charh = 0;
    int ps = 2;
    int pix_x = 5;
    int pix_y = 7;
    QSize fLastSize;
    bool fSizing = false;
    QString charbuf;
};

} // namespace kx
