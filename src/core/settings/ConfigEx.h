#pragma once

#include <QJsonObject>
#include <QObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

namespace kx {

class IniFile;

// An editing function of a button editor: changes the value in place, true when it did.
using TVexValueFunct = std::function<bool(QVariant& value)>;

// The kind code of a value in the variant numbering the stored schemas use: null 1, 16-bit 2,
// 32-bit 3, single 4, double 5, date 7, string 258, Boolean 11, 8-bit 16/17, unsigned 16-bit 18,
// unsigned 32-bit 19, 64-bit 20/21.
std::uint16_t VariantTypeCode(const QVariant& value);

// One declared setting: its default (whose kind decides how it is stored), captions, choices.
class TVexItem
{
public:
    TVexItem(const QVariant& Default, bool Password, const QString& Items, const QString& EditorClass,
             TVexValueFunct EditorFunct, const QString& Text);

    bool IsInteger() const;
    // Conversion lists: the stored value of an entry, of the entry shown as Text (compared
    // without regard to case), and the entry of a stored value (-1 when none).
    QVariant IndexToValue(int Index) const;
    QVariant TextToValue(const QString& Text) const;
    int ValueToIndex(const QVariant& Value) const;

    // Display texts, each with its stored value as {"value": …}; only for conversion lists.
    QList<QPair<QString, QJsonObject>> fKonverze;
    QVariant Default;
    std::uint16_t Typ = 1;
    QString Items;  // comma text of the choices shown
    QString Text;   // caption "|" hint
    QString Editor;
    TVexValueFunct EditorFunct;
    bool Collapsed = false;
    bool isPassword = false;
    bool JeKonverze = false;
};

// A schema of settings: groups of typed items, one line per item named "group.ident" (a group
// heading is "group."), values kept in an INI store. Declaring an item returns its current value.
class TVexConfig
{
public:
    // Called once for a write that changes the stored value.
    using ChangeProc = std::function<void(const QString& Section, const QString& Ident, const QVariant& Value)>;

    TVexConfig(IniFile* Ini, ChangeProc ChangeProc);
    ~TVexConfig();

    void Reset(const QString& Caption = QString());

    void AddGroup(const QString& Section, const QString& Text, bool Collapsed = false);
    QVariant AddItem(const QString& Ident, const QVariant& Default, const QString& Text,
                     TVexValueFunct EditorFunct = {}, const QString& EditorClass = QString(),
                     const QString& Items = QString(), bool Password = false);
    QVariant AddComboBox(const QString& Ident, const QVariant& Default, const QString& Text, const QString& Items);
    // A bit mask over the entries; a text default names the checked entries (comma list) and
    // the value returned is the comma list of the entries checked in the stored mask.
    QVariant AddCheckComboBox(const QString& Ident, const QVariant& Default, const QString& Text, const QString& Items);
    QVariant AddMemo(const QString& Ident, const QVariant& Default, const QString& Text);

    int Count() const;
    TVexItem* Items(const QString& Section, const QString& Ident) const;
    TVexItem* Item(int i) const;
    QString Line(int i) const;
    QString Section(int i) const;
    QString Ident(int i) const;
    int IndexOfItem(const QString& Section, const QString& Ident) const;
    int IndexOfGroup(const QString& Section) const;
    static QString ItemName(const QString& Section, const QString& Ident);

    QString ReadGroupText(const QString& Section) const;
    QString ReadItemText(const QString& Section, const QString& Ident) const;
    std::uint16_t ReadItemType(const QString& Section, const QString& Ident) const;
    QVariant ReadItemValue(const QString& Section, const QString& Ident) const;
    void WriteItemValue(const QString& Section, const QString& Ident, const QVariant& Value);

    QString Caption() const { return fCaption; }
    void setCaption(const QString& caption) { fCaption = caption; }
    QString LastGroup() const { return fLastGroup; }
    void setLastGroup(const QString& group) { fLastGroup = group; }
    IniFile* Ini() const { return fIni; }
    QObject* ConfigEditor() const { return FConfigEditor; }
    void SetConfigEditor(QObject* editor) { FConfigEditor = editor; }
    std::function<void(TVexItem&)> OnButtonClick;

private:
    struct Line_;
    const TVexItem& itemAt(const QString& Section, const QString& Ident) const;
    QVariant readValue(const QString& Section, const QString& Ident, const TVexItem& item) const;
    void writeValue(const QString& Section, const QString& Ident, const TVexItem& item, const QVariant& Value);
    QString secretKey(const QString& Section, const QString& Ident) const;

    ChangeProc fChangeProc;
    QString fCaption;
    QString fLastGroup;
    IniFile* fIni;
    QObject* FConfigEditor = nullptr;  // the editor grid showing the schema
    QList<std::shared_ptr<Line_>> fLines;
};

} // namespace kx
