/*
 * Runs an SQL script in two stages: the text is first cut at the caller's delimiter, then the
 * engine takes the statements of each piece one by one. A piece may therefore hold several
 * statements, each starting where the tail of the one before it began. Errors of the engine are
 * counted and passed to OnError, and the run goes on unless StopOnError is set. No transaction is
 * opened here, so statements that ran before an error are not undone by this code.
 */
#include "database/LiteScript.h"

#include "database/LiteAccess.h"

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The result has one piece more than the delimiters found, so it is never empty, but pieces can
// be: "a;;b" cut at ";" gives "a", "" and "b". The delimiter is matched with regard to case.
QStringList SplitScript(const QString& script, const QString& delimiter)
{
    QStringList pieces;
    if (delimiter.isEmpty()) {
        pieces.append(script);
        return pieces;
    }
    const qsizetype n = script.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = script.at(i);
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n && script.at(i) != close)
                ++i;
            // Without a closing mark i ends at n + 1; the loop stops there and the last piece
            // still starts at start.
            ++i;  // past the closing mark (a doubled quote reopens at once)
            continue;
        }
        if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            while (i < n && script.at(i) != u'\n' && script.at(i) != u'\r')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            const qsizetype end = script.indexOf(u"*/"_s, i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        // Tested after quotes and comments, so a delimiter inside either does not cut.
        if (QStringView(script).sliced(i).startsWith(delimiter)) {
            pieces.append(script.mid(start, i - start));
            i += delimiter.size();
            start = i;
            continue;
        }
        ++i;
    }
    pieces.append(script.mid(start));
    return pieces;
}

namespace {

// Whether the text holds anything but blanks and comments.
bool HasStatement(const QString& text)
{
    const QString& t = text;
    for (qsizetype i = 0; i < t.size();) {
        // A lone ";" counts as blank, so ";;" holds no statement.
        if (t.at(i).isSpace() || t.at(i) == u';') {
            ++i;
        } else if (t.mid(i, 2) == u"--") {
            while (i < t.size() && t.at(i) != u'\n')
                ++i;
        } else if (t.mid(i, 2) == u"/*") {
            const qsizetype end = t.indexOf(u"*/"_s, i + 2);
            i = end < 0 ? t.size() : end + 2;
        } else {
            return true;
        }
    }
    return false;
}

// The length of the first complete statement of the text (up to and with its ";"), or of the
// whole text when none ends there.
qsizetype FirstStatementLength(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // In "SELECT ';'; x" the quoted semicolon is not accepted as an end, the second is, which
    // gives 11. The length is counted in QString characters, not bytes, because the caller cuts a
    // QString with it.
    for (qsizetype i = utf8.indexOf(';'); i >= 0; i = utf8.indexOf(';', i + 1))
        if (sqlite3_complete(utf8.left(i + 1).constData()))
            return QString::fromUtf8(utf8.left(i + 1)).size();
    return text.size();
}

} // namespace

int TLiteScript::Execute(const QString& script, const QString& delimiter)
{
    const QStringList pieces = SplitScript(script, delimiter);
    // Blank pieces at the end must not hide which statement is the last; with no statement at all
    // this stays -1 and nothing runs.
    int lastPiece = -1;
    for (int p = 0; p < pieces.size(); ++p)
        if (HasStatement(pieces[p]))
            lastPiece = p;
    int errors = 0;
    for (int p = 0; p <= lastPiece; ++p) {
        QString rest = pieces[p];
        while (HasStatement(rest)) {
            QString statement = rest;
            try {
                TLiteStatement st(fConnection, rest);
                statement = rest.left(rest.size() - st.Tail().size());
                // Moved on before stepping, so that a failing step is not run again.
                rest = st.Tail();
                // Rows are stepped through and dropped.
                if (!st.IsEmpty())
                    while (st.Step()) {
                    }
            } catch (const EDatabaseError& e) {
                ++errors;
                if (rest == statement) {
                    // Not even prepared: the statement ends where the engine sees it complete.
                    const qsizetype n = FirstStatementLength(rest);
                    statement = rest.left(n);
                    rest = rest.mid(n);
                }
                // Needs rest already moved past the failed statement.
                const bool last = p == lastPiece && !HasStatement(rest);
                if (OnError)
                    OnError(e.message() + u"\n"_s + statement.trimmed(), last);
                if (StopOnError)
                    return errors;
            }
        }
    }
    return errors;
}

} // namespace kx
