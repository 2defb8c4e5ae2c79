/*
 * Turns text with inline backslash codes into report runs and splits web and mail addresses off as
 * links. ParseString scans from left to right and gathers characters in a segment; at a code it
 * flushes the segment in the style so far, then derives the next style from that one. A flush goes
 * through AddStringWithURLs, which halves doubled backslashes, cuts the segment into words and
 * asks LinkTarget about each. Runs and styles go into the caller's item list and style table, so
 * the style numbers in the runs refer to that table.
 */
#include "report/FormattedText.h"

#include "core/richtext/RichDocument.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The size step of sub- and superscripts, as the protocol writer makes them.
constexpr double IndexSizeStep = 4;
constexpr int IndexOffset = 15;

// Ends a word in AddStringWithURLs. Dot, colon, slash and @ do not end one, because they occur
// inside addresses.
bool isDelimiter(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'"':
    case u'\'':
    case u'(':
    case u')':
    case u',':
    case u';':
    case u'<':
    case u'>':
    case 0x2018: // code page 1250 bytes 145 to 148
    case 0x2019:
    case 0x201C:
    case 0x201D:
        return true;
    default:
        return false;
    }
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Holds the current text style during one ParseString call. Flush must come before derive: the
// text gathered so far belongs to the old style, and derive replaces the number that flush uses.
class Builder
{
public:
    Builder(ItemList& items, RichStyleTable& styles, int styleNo) : fItems(items), fStyles(styles), fStyle(styleNo) {}

    int style() const { return fStyle; }

    void flush(QString& segment)
    {
        AddStringWithURLs(fItems, fStyles, segment, fStyle);
        segment.clear();
    }

    template<typename Change>
    void derive(Change change)
    {
        // A copy is changed, so runs added earlier keep their look.
        RichTextStyle s = fStyles.hasText(fStyle) ? fStyles.text(fStyle) : RichTextStyle{};
        change(s);
        fStyle = fStyles.findOrAddText(s);
    }

private:
    ItemList& fItems;
    RichStyleTable& fStyles;
    int fStyle;
};

} // namespace

QString LinkTarget(const QString& word)
{
    static const QRegularExpression mail(u"^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"_s);
    const QString lower = word.toLower();
    for (const QString& scheme : {u"http://"_s, u"https://"_s, u"ftp://"_s, u"file://"_s, u"mailto:"_s})
        if (lower.startsWith(scheme) && word.size() > scheme.size())
            return word;
    if ((lower.startsWith(u"www."_s) || lower.startsWith(u"ftp."_s)) && word.size() > 4)
        return (lower.startsWith(u"ftp."_s) ? u"ftp://"_s : u"http://"_s) + word;
    if (mail.match(word).hasMatch())
        return u"mailto:"_s + word;
    return QString();
}

void AddStringWithURLs(ItemList& items, RichStyleTable& styles, const QString& segment, int styleNo)
{
    // Doubled backslashes become one, pairs taken from the end.
    QString s = segment;
    for (qsizetype i = s.size() - 1; i > 0; --i)
        if (s.at(i) == u'\\' && s.at(i - 1) == u'\\') {
            s.remove(i, 1);
            // Steps past the backslash that was kept, so it is not paired again: four backslashes
            // become two, and three also become two.
            --i;
        }
    if (s.isEmpty())
        return;

    int linkStyle = -1;
    QString plain;
    qsizetype i = 0;
    while (i < s.size()) {
        if (isDelimiter(s.at(i))) {
            plain += s.at(i++);
            continue;
        }
        const qsizetype start = i;
        while (i < s.size() && !isDelimiter(s.at(i)))
            ++i;
        const QString word = s.mid(start, i - start);
        const QString target = LinkTarget(word);
        if (target.isEmpty()) {
            plain += word;
            continue;
        }
        if (!plain.isEmpty())
            items.push_back(ReportItem::makeText(plain, styleNo));
        plain.clear();
        // Derived at the first address and used again for later ones, so a segment without
        // addresses adds no style to the table.
        if (linkStyle < 0) {
            RichTextStyle link = styles.hasText(styleNo) ? styles.text(styleNo) : RichTextStyle{};
            link.link = true;
            link.color = QColor(0, 0, 255);
            link.underline = true;
            link.hoverColor = QColor(255, 255, 255);
            link.hoverBackground = QColor(0, 0, 255);
            linkStyle = styles.findOrAddText(link);
        }
        items.push_back(ReportItem::makeText(word, linkStyle, target));
    }
    if (!plain.isEmpty())
        items.push_back(ReportItem::makeText(plain, styleNo));
}

void ParseString(ItemList& items, RichStyleTable& styles, const QString& S, bool AppendLine, int aParaNo,
                 int& StyleNo)
{
    // An index, not a reference, marks the first new item, since items grows below.
    const std::size_t first = items.size();
    Builder b(items, styles, StyleNo);
    QString segment;
    const qsizetype n = S.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = S.at(i);
        if (ch != u'\\') {
            segment += ch;
            ++i;
            continue;
        }
        if (i + 1 < n && S.at(i + 1) == u'\\') { // stays text; halved when the segment is added
            segment += u"\\\\"_s;
            i += 2;
            continue;
        }
        if (i + 1 >= n) {
            segment += ch;
            ++i;
            continue;
        }
        const QChar code = S.at(i + 1).toLower();
        switch (code.unicode()) {
        case u'b':
        case u'i':
        case u'u':
        case u'd':
        case u'n':
            b.flush(segment);
            b.derive([code](RichTextStyle& s) {
                switch (code.unicode()) {
                case u'b': s.bold = !s.bold; break;
                case u'i': s.italic = !s.italic; break;
                case u'u': s.underline = !s.underline; break;
                default: {
                    // Starting at 12 points, \d gives 8 points at offset -15; a following \n only
                    // moves the run to +15, as the size is already reduced; a second \n returns to
                    // 12 points at offset 0.
                    const bool down = code == u'd';
                    const bool there = down ? s.verticalOffset < 0 : s.verticalOffset > 0;
                    if (there) { // back to the normal position
                        s.verticalOffset = 0;
                        s.pointSize += IndexSizeStep;
                    } else {
                        if (s.verticalOffset == 0)
                            s.pointSize = qMax(1.0, s.pointSize - IndexSizeStep);
                        s.verticalOffset = down ? -IndexOffset : IndexOffset;
                    }
                }
                }
            });
            i += 2;
            break;
        case u'c':
        case u'k': {
            QString digits;
            qsizetype j = i + 2;
            // Other characters between the digits are skipped and dropped, so "\cFF 00 00" reads
            // as FF0000. The code ends right after the sixth digit.
            while (j < n && digits.size() < 6) {
                if (isHex(S.at(j)))
                    digits += S.at(j);
                ++j;
            }
            if (digits.size() < 6) { // unfinished at the end: stays text
                segment += S.mid(i);
                i = n;
                break;
            }
            b.flush(segment);
            const QColor color(QStringView(digits).mid(0, 2).toInt(nullptr, 16), QStringView(digits).mid(2, 2).toInt(nullptr, 16),
                               QStringView(digits).mid(4, 2).toInt(nullptr, 16));
            b.derive([&](RichTextStyle& s) {
                if (code == u'c')
                    s.color = color;
                else
                    s.background = color;
            });
            i = j;
            break;
        }
        case u'f': {
            if (i + 2 >= n || S.at(i + 2) != u'"') { // no opening quote: the code is text
                segment += S.mid(i, 2);
                i += 2;
                break;
            }
            const qsizetype close = S.indexOf(u'"', i + 3);
            if (close < 0) {
                segment += S.mid(i);
                i = n;
                break;
            }
            b.flush(segment);
            const QString name = S.mid(i + 3, close - i - 3);
            b.derive([&](RichTextStyle& s) {
                // An empty name, \f"", leaves the font family as it is.
                if (!name.isEmpty())
                    s.fontFamily = name;
            });
            i = close + 1;
            break;
        }
        case u's': {
            qsizetype j = i + 2;
            // At most two digits count: \s123 sets size 12 and leaves the 3 as text.
            while (j < n && j < i + 4 && S.at(j).isDigit())
                ++j;
            const qsizetype digits = j - (i + 2);
            if (digits == 0) {
                segment += S.mid(i, 2);
                i += 2;
                break;
            }
            b.flush(segment);
            const int size = QStringView(S).mid(i + 2, digits).toInt();
            // \s0 gives one point, not zero.
            b.derive([size](RichTextStyle& s) { s.pointSize = qMax(1, size); });
            i = j;
            // In "\s8 text" the blank is dropped; in "\s12 text" it stays, because the second
            // digit already ends the code.
            if (digits == 1 && i < n && S.at(i) == u' ')
                ++i; // the blank that ends a one-digit size
            break;
        }
        default: // not a code: the backslash is text
            segment += ch;
            ++i;
            break;
        }
    }
    b.flush(segment);
    StyleNo = b.style();
    // Reached when S is empty or holds only codes. The flags below need an item to sit on, and
    // ZpracujPromennou takes the front of the list without a test.
    if (items.size() == first)
        items.push_back(ReportItem::makeText(QString(), StyleNo));
    ReportItem& head = items[first];
    // AppendLine wins over aParaNo when both are given.
    if (AppendLine) {
        head.lineBreak = true;
    } else if (aParaNo >= 0) {
        head.paraStart = true;
        head.paraNo = aParaNo;
    }
}

} // namespace kx
