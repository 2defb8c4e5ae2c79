#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kx {

class IniFile;
class Tdm;
class TLiteQuery;

// The rules of the construction record editor that need no window: what a record needs before it
// can be saved, the input masks of its classification fields, the editable combo lists, the named
// usage combinations, whose rows the user may change, and the copy of a record.

// A link of the shared database as a web address to open: http and https only (an address
// without a scheme is taken as http); anything else, a local file or a script, is empty.
QString WebAddress(const QString& link);

// The record is in an editing state and has a name, a resistance, a usage and a kind other than
// the empty kind 1.
bool RecordCanSave(const TLiteQuery& ds);
// A lookup field points at a row other than row 1, "none".
bool LookupChosen(const QVariant& id);

// The full-match pattern of a field's input mask; empty for fields without one. An empty text
// always fits: it stands for null.
QString FieldMask(const QString& controlName, bool uzaver = false);
bool FitsMask(const QString& controlName, const QString& text, bool uzaver = false);

// The editable combo lists: adds the text when it is not empty and not yet listed (the list of
// "edOdolnost" then sorted as integers, a non-number counting as 0); removes it when listed.
// Both say whether the list changed.
bool AddToComboList(QStringList& list, const QString& text, bool numeric);
bool RemoveFromComboList(QStringList& list, const QString& text);
// The combos whose lists the settings keep ("EditDB"), and the lists they start with.
const QStringList& StoredComboNames();
QStringList DesignComboList(const QString& controlName);
QStringList LoadComboList(const IniFile& store, const QString& controlName);
void SaveComboList(IniFile& store, const QString& controlName, const QStringList& list);

// The named usage combinations of the settings, as the editor's menu lists them (descending).
struct tUsageDefinition
{
    QString Name;
    bool Uzaver = false;  // for closures
};

class TUsageDefinitions
{
public:
    explicit TUsageDefinitions(IniFile& store) : fStore(store) {}
    // Reads the name list; names without a combination are left out.
    void Load();
    const QList<tUsageDefinition>& Items() const noexcept { return fItems; }
    QString Combination(const QString& name) const;
    // An existing name (exact) gets the new combination; a new one goes to the top of the menu.
    void Add(const QString& name, const QString& combination, bool uzaver);
    // Removes the first item named so without regard to case; false when none is.
    bool Remove(const QString& name);

private:
    void WriteNames();

    IniFile& fStore;
    QList<tUsageDefinition> fItems;
};

// The user may not change rows of this author: false in the maintainer mode, for the authors 0,
// 9998 and 9999, for the own author and for the authors of the module's access list (rebuilt by
// Tdm::InitAcessList: status 1 everybody, 2 certified authors when the own author is certified).
bool isReadOnly(Tdm& dm, int zdroj);
// The row's author is one the user may edit; true when the data set has no "Zdroj".
bool isEditable(Tdm& dm, const TLiteQuery& ds);

// Appends a copy of the current row of the edit data set: every writable field but "ID" keeps the
// source's value, then the own author, now as the change date, the user name as the changer and a
// new GUID. The data set is left in its insert state.
void CopyCurrentRecord(Tdm& dm, TLiteQuery& ds);

} // namespace kx
