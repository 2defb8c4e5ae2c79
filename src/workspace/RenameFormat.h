#pragma once

#include <QList>
#include <QString>

namespace kx {

class tPol;
class tSeznam;

// One compartment of the bulk rename: the name it will get, its tick and its object.
struct tRenameItem
{
    QString name;
    // The name it had when the dialog opened.
    QString original;
    bool checked = false;
    tPol* object = nullptr;
};

// Whether a rename format can be applied: with "{PU}" (any case) the number must stand before
// the first "*" and before the last blank; without it the format needs a "*" and no blank after
// its first "*".
bool RenameFormatUsable(const QString& format);

// The format with its first "*" replaced by rest and its first "{PU}" (any case) by number. Both
// are put in literally: no other character of the format, nor of the rest, means anything.
QString ApplyRenameFormat(const QString& format, const QString& rest, int number);

// Renames the ticked items by the format, the running number starting at number. In
// insert-before mode every ticked item gets the whole old name as the rest; otherwise the rest
// is what follows the N-th blank of the old name, N being the blanks of the format before its
// "*", and an item with fewer blanks keeps its name and its tick and takes no number. Renamed
// items are unticked. Returns whether any ticked item was processed.
bool RenameChecked(QList<tRenameItem>& items, const QString& format, int number, bool insertBefore);

// The first name that a renamed item shares with another item (case ignored), empty when none:
// two compartments of one name could not be told apart where older documents name them.
QString DuplicateRenameName(const QList<tRenameItem>& items);

// Applies the dialog's result to the compartment list: the items' order, the selected position
// kept, then each object renamed to its item's name.
void ApplyRename(tSeznam& list, const QList<tRenameItem>& items);

} // namespace kx
