#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kx {

class TVexItem;

// The editor a row of the settings editor gets for an item.
enum class ConfigEditorKind { None, Button, ComboBox, CheckComboBox, Memo, Integer, Float, Text, Boolean };

// The editor by the item's editing function, editor class and kind; raises "Chyba v typu
// proměnné (%s.%s=%d)!" for a kind no editor takes.
ConfigEditorKind EditorKindOf(const TVexItem& item, const QString& Section, const QString& Ident);

// What a combo box row offers and shows.
struct ConfigChoice
{
    QStringList Texts;   // the entries of the list
    bool Fixed = false;  // only the entries can be chosen (integer kinds and conversion lists)
    int Index = -1;      // the entry the stored value stands for; -1 when it stands for none
    QString Text;        // the text shown for a free-text list
};
ConfigChoice ComboChoice(const TVexItem& item, const QVariant& stored);

// The value a combo box row stores: the value of the entry shown (Index) or of the text typed
// into a free-text list. A fixed list that still shows no entry (-1) keeps the stored value, so a
// value the list does not know survives a save unchanged.
QVariant ComboValue(const TVexItem& item, int Index, const QString& Text, const QVariant& stored);

// The caption of the place holder a fixed list shows for a stored value it does not know.
QString UnknownChoiceText(const QVariant& stored);

// Check combo box rows: the entries checked in a bit mask and back; the text of the selection
// ("nevybráno" when empty).
QList<bool> CheckedEntries(const QStringList& entries, qint64 mask);
qint64 CheckedMask(const QList<bool>& checked);
QString CheckedText(const QStringList& entries, const QList<bool>& checked);

// Folder items kept relative to a base folder (the user's data folder: the program's own folder
// cannot be written on Linux): the absolute folder of a stored value, and the value to store for
// a chosen folder (relative when it lies inside the base, else absolute).
QString ExpandRelativePath(const QString& base, const QString& value);
QString MakeRelativePath(const QString& base, const QString& folder);

} // namespace kx
