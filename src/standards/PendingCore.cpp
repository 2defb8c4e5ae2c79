/*
 * Rounds a number by way of its display text, and wraps text by overwriting blanks, so that a
 * wrapped text keeps its length.
 */
#include "standards/PendingCore.h"

#include "core/NumberFormat.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::pending {

double DisplayRounded(double value)
{
    QString text = Format(u"%n", {value});
    text.remove(QChar(0x00A0));
    return StrToFloat(text);
}

QString WrapText(const QString& text, int width)
{
    if (text.size() <= width || width <= 0)
        return text;
    QString s = text;
    int previous = 0;
    int pos = width;
    while (pos < s.size()) {
        int blank = pos;
        while (blank > previous && s.at(blank) != u' ')
            --blank;
        // A word longer than the width ends the wrapping: the rest stays unbroken, even where
        // blanks follow.
        if (blank <= previous)
            break;
        s[blank] = u'\r';
        previous = blank;
        pos = blank + width;
    }
    return s;
}

} // namespace kx::pending
