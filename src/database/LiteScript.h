#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kx {

class TLiteConnection;

// Cuts a script at the delimiter into pieces. A delimiter inside a quoted text ('…', "…", […],
// `…`) or a comment (-- to the end of the line, /* … */) does not cut. Empty pieces are kept as
// empty texts; the pieces hold their text as written.
QStringList SplitScript(const QString& script, const QString& delimiter);

// Runs scripts of several statements: each piece is cut at the delimiter and every statement of a
// piece runs in order. A failing statement is reported through OnError and skipped; the script
// goes on with the next statement (or stops, with StopOnError).
class TLiteScript
{
public:
    explicit TLiteScript(TLiteConnection& connection) : fConnection(connection) {}

    // message: the engine's text with the statement; last: it was the script's last statement.
    std::function<void(const QString& message, bool last)> OnError;
    bool StopOnError = false;

    // Returns the number of statements that failed.
    int Execute(const QString& script, const QString& delimiter);

private:
    TLiteConnection& fConnection;
};

} // namespace kx
