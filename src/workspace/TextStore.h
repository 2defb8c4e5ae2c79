#pragma once

#include "core/app/MsgBoxAnswers.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

class QTextCursor;

namespace kx {

class RichDocument;
class Tdm;
class TLiteQuery;

// The questions the text store asks the user; the store panel answers them with dialogs.
class ISkladDialogs
{
public:
    virtual ~ISkladDialogs() = default;
    // An input query; false when cancelled.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    // Yes and No with No the default; true for Yes.
    virtual bool AskYesNo(const QString& caption, const QString& text, TMsgDlgKind kind) = 0;
    virtual void Error(const QString& caption, const QString& text) = 0;
    // A failed store: the message in the status line with a beep.
    virtual void StoreFailed(const QString& message) = 0;
};

// The store of reusable chapter texts in the user database (table Texty): each text belongs to
// the editor it was written for (ControlName) and has a name unique within that editor's texts,
// compared without regard to case. The texts are kept in the rich-text format, compressed.
class tSkladTextu
{
public:
    explicit tSkladTextu(Tdm& dm);

    TLiteQuery& Query() const;
    // The store shows the texts of one editor, or (SkladOff) nothing.
    void ShowEditor(const QString& controlName);
    void SkladOff() { ShowEditor(QString()); }
    const QString& ControlName() const noexcept { return fControlName; }

    bool Exists(const QString& controlName, const QString& name) const;
    // The stored bytes of a text; empty when there is none.
    QByteArray Load(const QString& controlName, const QString& name) const;
    // Stores the bytes as a text: replaces an existing one, or adds a new row holding them. A
    // failure leaves the store as it was (no row without text is left) and raises.
    void Store(const QString& controlName, const QString& name, const QByteArray& text);

    // A selection dropped on the store: on a row (rowName), after the overwrite question; on the
    // empty space, under a name asked for. False when nothing was stored.
    bool DropText(const QByteArray& text, const QString& rowName, ISkladDialogs& dialogs);
    // Renames the text of the shown editor, asking for the new name; false when nothing changed.
    bool Rename(const QString& name, ISkladDialogs& dialogs);
    // Deletes the text of the shown editor after asking; false when kept.
    bool Delete(const QString& name, ISkladDialogs& dialogs);

    // The hint of a text: its plain text wrapped and cut, computed once per text.
    QString Hint(const QString& controlName, const QString& name);
    // Wraps after a space, comma, full stop or semicolon once a line is over 100 characters; a
    // text over 1024 characters is cut there and "..." appended.
    static QString HintText(const QString& plain);

private:
    bool Locate(const QString& controlName, const QString& name) const;
    // Runs the action on the text's row, whatever the filter; false when there is none.
    bool OnText(const QString& controlName, const QString& name, const std::function<void(TLiteQuery&)>& action) const;
    void StoreChecked(const QString& controlName, const QString& name, const QByteArray& text,
                      ISkladDialogs& dialogs);

    Tdm& fDm;
    QString fControlName;
    QHash<QString, QString> fHints;
};

// Inserts a stored text dropped into an editor at the cursor: after a paragraph break when Ctrl
// is held, after two when Shift is held too.
void InsertDroppedText(RichDocument& doc, QTextCursor& cursor, const QByteArray& text, bool ctrl, bool shift);

// The sample text that fills an editor: its name, then 49 times four blanks and its name.
QString FillEditText(const QString& editorName);

} // namespace kx
