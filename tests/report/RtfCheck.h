/*
 * Goes over the bytes once with a small state machine. The current state says whether text is
 * being skipped; an opening brace saves it and the closing brace brings it back, so a skipped
 * destination ends with its own group. Problems are recorded rather than thrown and reading mostly
 * carries on after them, so a caller has to look at ok before it relies on the text.
 */
#pragma once

// A small RTF reader for the tests: checks that groups nest, that the bytes are 7-bit, and reads
// the text back (paragraphs as "\n", cells as "|", rows as "\n"), skipping destinations.
#include "core/text/Cp1250.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cctype>

namespace kx::test {

struct RtfRead
{
    bool ok = true;
    // Holds the first problem met; later ones are dropped, since they often follow from it.
    QString error;
    QString text;
    int maxDepth = 0;
};

inline RtfRead ReadRtf(const QByteArray& rtf, bool withHeaders = false)
{
    RtfRead r;
    struct State
    {
        bool skip = false;
    };
    QList<State> stack;
    State st;
    int pendingSkip = 0; // fallback characters still to drop after \uN
    bool groupStart = false;
    int groups = 0;
    const auto fail = [&](const QString& why) {
        if (r.ok) {
            r.ok = false;
            r.error = why;
        }
    };
    const auto put = [&](QChar c) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (!st.skip)
            r.text += c;
    };
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char ch = rtf[i];
        if (uchar(ch) >= 0x80)
            fail(QStringLiteral("byte beyond ASCII at %1").arg(i));
        // At depth 0 a brace is accepted as the very first byte and nowhere else, so a second
        // top-level group is an error. The inner group starts with its parent's state, which is
        // how skipping reaches nested groups.
        if (ch == '{') {
            if (i > 0 && groups == 0)
                fail(QStringLiteral("text after the document's group"));
            stack.append(st);
            ++groups;
            r.maxDepth = std::max(r.maxDepth, groups);
            groupStart = true;
            pendingSkip = 0;
            continue;
        }
        if (ch == '}') {
            if (stack.isEmpty()) {
                fail(QStringLiteral("group closed that was not open at %1").arg(i));
                continue;
            }
            st = stack.takeLast();
            --groups;
            groupStart = false;
            pendingSkip = 0;
            continue;
        }
        // Remembered before it is cleared, because \* is valid just after the brace. A line break
        // in between clears it as well.
        const bool atGroupStart = groupStart;
        groupStart = false;
        if (ch == '\r' || ch == '\n')
            continue;
        if (ch != '\\') {
            put(QChar::fromLatin1(ch));
            continue;
        }
        if (++i >= rtf.size()) {
            fail(QStringLiteral("backslash at the end"));
            break;
        }
        const char c = rtf[i];
        if (!std::isalpha(uchar(c))) {
            switch (c) {
            case '\\': case '{': case '}': put(QChar::fromLatin1(c)); break;
            case '~': put(QChar(0x00A0)); break;
            case '-': put(QChar(0x00AD)); break;
            case '_': put(QChar(0x2011)); break;
            case '*':
                if (!atGroupStart)
                    fail(QStringLiteral("\\* inside a group at %1").arg(i));
                // Lasts until the closing brace restores the saved state.
                st.skip = true;
                break;
            case '\'': {
                // Steps over the two hex digits but stays on the last one, as the loop moves on by
                // itself. \'e8 gives 232, which is č in code page 1250.
                const int b = rtf.mid(i + 1, 2).toInt(nullptr, 16);
                i += 2;
                put(Cp1250Char(uchar(b)));
                break;
            }
            default: fail(QStringLiteral("unknown control symbol %1").arg(QChar::fromLatin1(c)));
            }
            continue;
        }
        QByteArray word;
        while (i < rtf.size() && std::isalpha(uchar(rtf[i])))
            word += rtf[i++];
        QByteArray num;
        if (i < rtf.size() && (rtf[i] == '-' || std::isdigit(uchar(rtf[i])))) {
            num += rtf[i++];
            while (i < rtf.size() && std::isdigit(uchar(rtf[i])))
                num += rtf[i++];
        }
        // A space ends a control word and is part of it, so it is swallowed: "\tab b" gives a tab
        // and b. Other characters are stepped back to, so that the loop reads them next.
        if (i < rtf.size() && rtf[i] != ' ')
            --i; // the delimiter belongs to what follows
        pendingSkip = 0;
        if (word == "u") {
            // RTF writes the code as a signed 16-bit number: -3913 + 65536 = 61623, which is
            // U+F0B7. Surrogate halves come as two such words and join up in the string.
            int n = num.toInt();
            if (n < 0)
                n += 0x10000;
            if (!st.skip)
                r.text += QChar(char16_t(n));
            pendingSkip = 1;
        } else if (word == "par") {
            put(u'\n');
        } else if (word == "line") {
            put(QChar(0x2028));
        } else if (word == "tab") {
            put(u'\t');
        } else if (word == "cell" || word == "nestcell") {
            put(u'|');
        } else if (word == "row" || word == "nestrow") {
            put(u'\n');
        } else if (word == "fonttbl" || word == "colortbl" || word == "pict" || word == "fldinst" || word == "nonesttables"
                   || ((word == "header" || word == "footer") && !withHeaders)) {
            st.skip = true;
        }
    }
    if (groups != 0)
        fail(QStringLiteral("%1 groups left open").arg(groups));
    return r;
}

} // namespace kx::test
