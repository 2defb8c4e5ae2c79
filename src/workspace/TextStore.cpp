/*
 * Keeps reusable texts in a database query that the store panel also shows, filtered to one
 * editor. Lookups must see every row, so each public operation backs up the query's state, lifts
 * the filter, moves to the row by editor and name, and restores the state on leaving. The commands
 * behind dropping, renaming and deleting add the user's questions around these lookups. Hints are
 * cached by editor and name, and each change of a text drops its cached hint.
 */
#include "workspace/TextStore.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "database/dmKalorix.h"

#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The editor's name keeps its case while the text's name is folded, matching the comparison in
// Locate. The line break separates the two parts.
QString HintKey(const QString& controlName, const QString& name)
{
    return controlName + u'\n' + name.toCaseFolded();
}

} // namespace

tSkladTextu::tSkladTextu(Tdm& dm) : fDm(dm)
{
    SkladOff();
}

TLiteQuery& tSkladTextu::Query() const
{
    return fDm.LiteTexty;
}

void tSkladTextu::ShowEditor(const QString& controlName)
{
    fControlName = controlName;
    // A predicate, never a filter text built from the editor's name.
    Query().SetFilter([controlName](const TLiteRecord& r) {
        // An empty editor name matches no row, which is how SkladOff shows an empty store.
        return !controlName.isEmpty() && r.AsString(u"ControlName"_s) == controlName;
    });
    Query().SetFiltered(true);
}

// Leaves the query on the row it found, and callers edit or delete there. It walks only the rows
// the current filter lets through, so the filter must be off for a search of the whole table.
bool tSkladTextu::Locate(const QString& controlName, const QString& name) const
{
    TLiteQuery& q = Query();
    if (!q.Active())
        return false;
    for (q.First(); !q.Eof(); q.Next())
        if (q.AsString(u"ControlName"_s) == controlName && SameName(q.AsString(u"Name"_s), name))
            return true;
    return false;
}

bool tSkladTextu::Exists(const QString& controlName, const QString& name) const
{
    // The backup is taken before the filter goes off, and the guard restores it on every way out,
    // exceptions included.
    const tDataBackup backup = fDm.SaveDataSet(Query());
    const auto restore = qScopeGuard([&] { fDm.RestoreDataSet(backup); });
    Query().SetFiltered(false);
    return Locate(controlName, name);
}

bool tSkladTextu::OnText(const QString& controlName, const QString& name,
                         const std::function<void(TLiteQuery&)>& action) const
{
    TLiteQuery& q = Query();
    const tDataBackup backup = fDm.SaveDataSet(q);
    const auto restore = qScopeGuard([&] { fDm.RestoreDataSet(backup); });
    q.SetFiltered(false);
    if (!Locate(controlName, name))
        return false;
    // The action runs while the query still stands on the found row; the guard restores the
    // earlier state only afterwards.
    action(q);
    return true;
}

QByteArray tSkladTextu::Load(const QString& controlName, const QString& name) const
{
    QByteArray text;
    OnText(controlName, name, [&text](TLiteQuery& q) { text = Tdm::LoadStreamFromBlob(q.Value(u"Text"_s)); });
    return text;
}

void tSkladTextu::Store(const QString& controlName, const QString& name, const QByteArray& text)
{
    TLiteQuery& q = Query();
    const tDataBackup backup = fDm.SaveDataSet(q);
    const auto restore = qScopeGuard([&] { fDm.RestoreDataSet(backup); });
    q.SetFiltered(false);
    if (Locate(controlName, name)) {
        q.Edit();
    } else {
        // The new row gets its text in the same insert, so a failure leaves no empty row.
        q.Append();
        q.SetValue(u"ControlName"_s, controlName);
        q.SetValue(u"Name"_s, name);
    }
    try {
        q.SetValue(u"Text"_s, Tdm::SaveStreamToBlob(text));
        q.Post();
    } catch (...) {
        // Ends the pending edit or insert before the state is restored, then passes the error on
        // to the caller.
        q.Cancel();
        throw;
    }
    // Reached only after a successful post, so a failed store keeps the hint of the text that is
    // still there.
    fHints.remove(HintKey(controlName, name));
}

void tSkladTextu::StoreChecked(const QString& controlName, const QString& name, const QByteArray& text,
                               ISkladDialogs& dialogs)
{
    // Shows the failure to the user and still raises it, so DropText never returns true for a text
    // that was not stored.
    try {
        Store(controlName, name, text);
    } catch (const Exception& e) {
        dialogs.StoreFailed(e.message());
        throw;
    }
}

bool tSkladTextu::DropText(const QByteArray& text, const QString& rowName, ISkladDialogs& dialogs)
{
    // The copy holds the whole exchange to one editor, even if ShowEditor is called while a
    // question is open.
    const QString owner = fControlName;
    if (owner.isEmpty())
        return false;
    if (!rowName.isEmpty()) {
        if (!Exists(owner, rowName))
            return false;
        if (!dialogs.AskYesNo(u"Potvrzení"_s,
                              u"Opravdu chete přepsat text s názvem \r\n\r\n\"%1\"\r\n\r\nnovým obsahem?"_s.arg(rowName),
                              mkQuery))
            return false;
        StoreChecked(owner, rowName, text, dialogs);
        return true;
    }
    // Refusing to overwrite asks for another name, starting from an empty field; only cancelling
    // the input leaves without storing.
    for (;;) {
        QString value;
        if (!dialogs.InputQuery(u"Identifikace vkládaného textu"_s, u"Zadejte název vkládaného textu"_s, value))
            return false;
        const QString name = value.trimmed();
        if (Exists(owner, name)
            && !dialogs.AskYesNo(
                u"Varování"_s,
                u"POZOR!!! Text s názvem \r\n\r\n\"%1\"\r\n\r\njiž existuje! Chcete jej přepsat?"_s.arg(name),
                mkWarning))
            continue;
        StoreChecked(owner, name, text, dialogs);
        return true;
    }
}

bool tSkladTextu::Rename(const QString& name, ISkladDialogs& dialogs)
{
    const QString owner = fControlName;
    if (owner.isEmpty() || !Exists(owner, name))
        return false;
    // Declared outside the loop, so after a name clash the user goes on from the rejected entry.
    QString value = name;
    for (;;) {
        if (!dialogs.InputQuery(u"Přejmenování textu"_s, u"Zadejte nový název textu"_s, value))
            return false;
        const QString newName = value.trimmed();
        if (Exists(owner, newName)) {
            // The existing text is the one being renamed: an unchanged name, or one differing only
            // in case, ends here without a write.
            if (SameName(newName, name))
                return false;
            dialogs.Error(u"Chyba"_s,
                          u"Text s názvem \r\n\r\n\"%1\"\r\n\r\njiž existuje! Nelze použít stejné názvy!"_s.arg(newName));
            continue;
        }
        const bool renamed = OnText(owner, name, [&newName](TLiteQuery& q) {
            q.Edit();
            q.SetValue(u"Name"_s, newName);
            try {
                q.Post();
            } catch (...) {
                q.Cancel();
                throw;
            }
        });
        fHints.remove(HintKey(owner, name));
        return renamed;
    }
}

bool tSkladTextu::Delete(const QString& name, ISkladDialogs& dialogs)
{
    const QString owner = fControlName;
    if (owner.isEmpty() || !Exists(owner, name))
        return false;
    if (!dialogs.AskYesNo(u"Potvrzení"_s, u"Opravdu chcete vymazat text \"%1\" ze skladu textů?"_s.arg(name), mkQuery))
        return false;
    // Dropped before the delete; should the delete fail, the hint is simply computed again when
    // next asked for.
    fHints.remove(HintKey(owner, name));
    return OnText(owner, name, [](TLiteQuery& q) { q.Delete(); });
}

QString tSkladTextu::Hint(const QString& controlName, const QString& name)
{
    const QString key = HintKey(controlName, name);
    if (const auto it = fHints.constFind(key); it != fHints.constEnd())
        return *it;
    QString hint;
    try {
        RichDocument doc;
        QTextCursor cursor(doc.document());
        doc.insertFragment(cursor, Load(controlName, name));
        hint = HintText(doc.document()->toPlainText());
    } catch (const Exception&) {
        // A text that cannot be read has no hint.
    }
    // An empty hint is cached too, so an unreadable text is not parsed again on every request
    // until it is stored anew.
    fHints.insert(key, hint);
    return hint;
}

QString tSkladTextu::HintText(const QString& plain)
{
    QString out;
    // Inserted breaks take two characters and lie at least 101 characters apart, so a fiftieth of
    // the length is room enough: 1010 characters allow at most 10 breaks, or 20 characters.
    out.reserve(plain.size() + plain.size() / 50);
    int line = 0;
    for (const QChar c : plain) {
        out += c;
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            line = 0;
            continue;
        }
        ++line;
        // A space as the 100th character does not wrap, as the 101st it does. A long run without
        // any of these four characters stays on one line.
        if (line > 100 && (c == u' ' || c == u',' || c == u'.' || c == u';')) {
            out += u"\r\n"_s;
            line = 0;
        }
    }
    // The limit counts the inserted breaks as well, and the dots come on top, so a cut hint has
    // 1027 characters.
    if (out.size() > 1024) {
        out.truncate(1024);
        out += u"..."_s;
    }
    return out;
}

void InsertDroppedText(RichDocument& doc, QTextCursor& cursor, const QByteArray& text, bool ctrl, bool shift)
{
    // Shift matters only together with Ctrl; alone it adds no paragraph.
    if (ctrl) {
        cursor.insertBlock();
        if (shift)
            cursor.insertBlock();
    }
    doc.insertFragment(cursor, text);
}

QString FillEditText(const QString& editorName)
{
    QString text = editorName;
    for (int i = 0; i < 49; ++i)
        text += u"    "_s + editorName;
    return text + u'\n';
}

} // namespace kx
