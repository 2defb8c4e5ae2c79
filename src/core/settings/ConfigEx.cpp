/*
 * Keeps a schema of typed settings over an INI store, with password texts held in the secret
 * store. Declaring an item fixes its type code from the default, files it under the current group
 * and returns the value read from the store. Later reads and writes look the item up by its
 * "group.ident" name and choose the store call by that type code. The schema caches no values: it
 * holds declarations, while the values stay in the store. A group must be set by AddGroup or
 * setLastGroup before its items are added.
 */
#include "core/settings/ConfigEx.h"

#include "core/app/Exceptions.h"
#include "core/settings/IniFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "platform/SecretStore.h"

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The item sits on the heap, so pointers from Item and Items stay valid when other lines are
// inserted, until Reset drops the lines.
struct TVexConfig::Line_
{
    QString name;
    std::unique_ptr<TVexItem> item;
};

namespace {

// Other takes in dates (code 7) and unknown types; such items can be neither read nor written and
// raise an exception.
enum class Kind { Null, Integer, Float, String, Boolean, Other };

Kind kindOf(std::uint16_t code)
{
    switch (code) {
    case 1: return Kind::Null;
    case 2: case 3: case 16: case 17: case 18: case 19: case 20: case 21: return Kind::Integer;
    case 4: case 5: case 6: return Kind::Float;
    case 8: case 256: case 258: return Kind::String;
    case 11: return Kind::Boolean;
    default: return Kind::Other;
    }
}

// The INI value of a password item names its entry in the secret store.
constexpr QStringView SecretPrefix = u"keyring:";

// A carriage return marks a list with one entry per line, whose entries may then contain commas;
// without one the text is read as comma text.
QStringList parseItems(const QString& items)
{
    if (items.contains(u'\r'))
        return FromLinesText(items);
    return FromCommaText(items);
}

// Both sides are converted to the item's kind first, so the text "5" from an editor equals a
// stored 5 and does not count as a change.
bool sameValue(Kind kind, const QVariant& a, const QVariant& b)
{
    switch (kind) {
    case Kind::Integer: return a.toLongLong() == b.toLongLong();
    case Kind::Float: return a.toDouble() == b.toDouble();
    case Kind::Boolean: return a.toBool() == b.toBool();
    case Kind::String: return a.toString() == b.toString();
    default: return a.isNull() == b.isNull();
    }
}

} // namespace

// A typed but null value, such as a null QString, is still valid and keeps its type code; just an
// invalid QVariant or a nullptr gives 1.
std::uint16_t VariantTypeCode(const QVariant& value)
{
    if (!value.isValid())
        return 1;
    switch (value.typeId()) {
    case QMetaType::Nullptr: return 1;
    case QMetaType::Short: return 2;
    case QMetaType::Int: return 3;
    case QMetaType::Float: return 4;
    case QMetaType::Double: return 5;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return 7;
    case QMetaType::Bool: return 11;
    case QMetaType::Char:
    case QMetaType::SChar: return 16;
    case QMetaType::UChar: return 17;
    case QMetaType::UShort: return 18;
    case QMetaType::UInt: return 19;
    case QMetaType::Long:
    case QMetaType::LongLong: return 20;
    case QMetaType::ULong:
    case QMetaType::ULongLong: return 21;
    case QMetaType::QString: return 258;
    default: return 13;
    }
}

// The type code is taken from the default once, here, so replacing Default later does not change
// how the item is stored.
TVexItem::TVexItem(const QVariant& Default_, bool Password, const QString& Items_, const QString& EditorClass,
                   TVexValueFunct EditorFunct_, const QString& Text_)
    : Default(Default_), Typ(VariantTypeCode(Default_)), Text(Text_), Editor(EditorClass),
      EditorFunct(std::move(EditorFunct_)), isPassword(Password)
{
    if (Items_.isEmpty())
        return;
    const QStringList entries = parseItems(Items_);
    // It takes at least two "=" to make a conversion list; a single one is left as part of a plain
    // entry. "0=Off,1=On" has two, giving the texts "Off" and "On" with the values "0" and "1".
    if (Items_.count(u'=') > 1) {
        JeKonverze = true;
        QStringList texts;
        for (const QString& e : entries) {
            // The first "=" splits the entry, so the shown text may contain more of them. An entry
            // without one is both value and text.
            const qsizetype eq = e.indexOf(u'=');
            const QString value = eq < 0 ? e : e.left(eq);
            const QString text = eq < 0 ? e : e.mid(eq + 1);
            texts.append(text);
            fKonverze.append({text, QJsonObject{{u"value"_s, value}}});
        }
        Items = ToCommaText(texts);
    } else {
        Items = ToCommaText(entries);
    }
}

bool TVexItem::IsInteger() const
{
    return kindOf(Typ) == Kind::Integer;
}

// The value comes back as text even for an integer item, because the constructor stores it as a
// JSON string; callers convert it when they need a number. An index out of range, or an item
// without a conversion list, gives an invalid value.
QVariant TVexItem::IndexToValue(int Index) const
{
    if (Index < 0 || Index >= fKonverze.size())
        return QVariant();
    return fKonverze[Index].second.value(u"value"_s).toVariant();
}

// With duplicate texts the first entry wins.
QVariant TVexItem::TextToValue(const QString& Text_) const
{
    for (int i = 0; i < fKonverze.size(); ++i)
        if (fKonverze[i].first.compare(Text_, Qt::CaseInsensitive) == 0)
            return IndexToValue(i);
    return QVariant();
}

// Values are compared as text, so the integer 1 finds the entry "1" but not "01".
int TVexItem::ValueToIndex(const QVariant& Value) const
{
    const QString v = Value.toString();
    for (int i = 0; i < fKonverze.size(); ++i)
        if (IndexToValue(i).toString().compare(v, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The store is not owned and must outlive this object.
TVexConfig::TVexConfig(IniFile* Ini_, ChangeProc ChangeProc_) : fChangeProc(std::move(ChangeProc_)), fIni(Ini_) {}

TVexConfig::~TVexConfig() = default;

// Drops the declarations but leaves the stored values, the current group and, when the argument is
// empty, the caption as they are.
void TVexConfig::Reset(const QString& Caption_)
{
    fLines.clear();
    if (!Caption_.isEmpty())
        fCaption = Caption_;
}

QString TVexConfig::ItemName(const QString& Section_, const QString& Ident_)
{
    return Format(u"%s.%s", {Section_, Ident_});
}

int TVexConfig::Count() const
{
    return static_cast<int>(fLines.size());
}

// Here and in the other accessors by position, i must be from 0 to Count() - 1.
QString TVexConfig::Line(int i) const
{
    return fLines.at(i)->name;
}

TVexItem* TVexConfig::Item(int i) const
{
    return fLines.at(i)->item.get();
}

QString TVexConfig::Section(int i) const
{
    const QString& n = fLines.at(i)->name;
    // The split is at the first dot, so an ident may contain dots: "Net.a.b" gives the section
    // "Net" and the ident "a.b". A section name with a dot would not come back whole.
    const qsizetype dot = n.indexOf(u'.');
    return dot < 0 ? n : n.left(dot);
}

QString TVexConfig::Ident(int i) const
{
    const QString& n = fLines.at(i)->name;
    const qsizetype dot = n.indexOf(u'.');
    return dot < 0 ? QString() : n.mid(dot + 1);
}

int TVexConfig::IndexOfItem(const QString& Section_, const QString& Ident_) const
{
    const QString n = ItemName(Section_, Ident_);
    for (int i = 0; i < fLines.size(); ++i)
        if (fLines[i]->name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TVexConfig::IndexOfGroup(const QString& Section_) const
{
    return IndexOfItem(Section_, QString());
}

TVexItem* TVexConfig::Items(const QString& Section_, const QString& Ident_) const
{
    const int i = IndexOfItem(Section_, Ident_);
    return i < 0 ? nullptr : Item(i);
}

// Raises an exception for an undeclared item, where Items returns null; the Read and Write methods
// rely on this and use the result unchecked.
const TVexItem& TVexConfig::itemAt(const QString& Section_, const QString& Ident_) const
{
    const TVexItem* item = Items(Section_, Ident_);
    if (!item)
        KX_THROW(Exception, u"Položka %1 není deklarována."_s.arg(ItemName(Section_, Ident_)));
    return *item;
}

// The heading is an ordinary line with an empty ident and a null default, so it has no stored
// value. Adding the same group twice raises the duplicate exception; to add more items to an
// earlier group, call setLastGroup instead.
void TVexConfig::AddGroup(const QString& Section_, const QString& Text_, bool Collapsed)
{
    fLastGroup = Section_;
    AddItem(QString(), QVariant(), Text_);
    Items(Section_, QString())->Collapsed = Collapsed;
}

QVariant TVexConfig::AddItem(const QString& Ident_, const QVariant& Default, const QString& Text_,
                             TVexValueFunct EditorFunct, const QString& EditorClass, const QString& Items_,
                             bool Password)
{
    const QString group = fLastGroup;
    const QString name = ItemName(group, Ident_);
    if (IndexOfItem(group, Ident_) >= 0)
        KX_THROW(Exception, Format(u"Položka již existuje (%s, %s)", {group, Ident_}));

    auto line = std::make_shared<Line_>();
    line->name = name;
    line->item = std::make_unique<TVexItem>(Default, Password, Items_, EditorClass, std::move(EditorFunct), Text_);
    const TVexItem& item = *line->item;

    // Items of a group stay together when a caller returns to an earlier group.
    const QString prefix = group + u'.';
    const int heading = IndexOfGroup(group);
    if (heading >= 0 && !fLines.isEmpty() && !fLines.last()->name.startsWith(prefix, Qt::CaseInsensitive)) {
        // With the lines "A.", "A.x", "B." and a new "A.y", last moves from 0 to 1, stops at "B.",
        // and the new line goes in at 2.
        int last = heading;
        while (last + 1 < fLines.size() && fLines[last + 1]->name.startsWith(prefix, Qt::CaseSensitive))
            ++last;
        fLines.insert(last + 1, line);
    } else {
        fLines.append(line);
    }
    return readValue(group, Ident_, item);
}

QVariant TVexConfig::AddComboBox(const QString& Ident_, const QVariant& Default, const QString& Text_,
                                 const QString& Items_)
{
    return AddItem(Ident_, Default, Text_, {}, u"TcxComboBoxProperties"_s, Items_);
}

QVariant TVexConfig::AddCheckComboBox(const QString& Ident_, const QVariant& Default, const QString& Text_,
                                      const QString& Items_)
{
    const QString editor = u"TcxCheckComboBoxProperties"_s;
    // A default that is not text is taken as the mask itself, and the caller gets the number back
    // instead of names.
    if (Default.typeId() != QMetaType::QString)
        return AddItem(Ident_, Default, Text_, {}, editor, Items_);

    const QStringList entries = parseItems(Items_);
    // The commas around both texts make whole entries match, so "Red" is not found inside
    // "DarkRed". For the entries A, B, C and the default "A,C" the mask is 1 + 4 = 5, and a stored
    // 5 is turned back into "A,C" below.
    const QString checked = u","_s + Default.toString() + u',';
    qint64 mask = 0;
    for (int i = 0; i < entries.size() && i < 64; ++i)
        if (checked.contains(u","_s + entries[i] + u','))
            mask |= qint64(1) << i;
    const qint64 stored = AddItem(Ident_, QVariant::fromValue(mask), Text_, {}, editor, Items_).toLongLong();
    QStringList names;
    for (int i = 0; i < entries.size() && i < 64; ++i)
        if (stored & (qint64(1) << i))
            names.append(entries[i]);
    return names.join(u',');
}

QVariant TVexConfig::AddMemo(const QString& Ident_, const QVariant& Default, const QString& Text_)
{
    return AddItem(Ident_, Default, Text_, {}, u"TcxBlobEditProperties"_s);
}

QString TVexConfig::ReadGroupText(const QString& Section_) const
{
    return itemAt(Section_, QString()).Text;
}

QString TVexConfig::ReadItemText(const QString& Section_, const QString& Ident_) const
{
    return itemAt(Section_, Ident_).Text;
}

std::uint16_t TVexConfig::ReadItemType(const QString& Section_, const QString& Ident_) const
{
    return itemAt(Section_, Ident_).Typ;
}

QVariant TVexConfig::ReadItemValue(const QString& Section_, const QString& Ident_) const
{
    return readValue(Section_, Ident_, itemAt(Section_, Ident_));
}

void TVexConfig::WriteItemValue(const QString& Section_, const QString& Ident_, const QVariant& Value)
{
    const TVexItem& item = itemAt(Section_, Ident_);
    const Kind kind = kindOf(item.Typ);
    if (kind == Kind::Other)
        KX_THROW(Exception, u"Chyba v typu proměnné!"_s);
    // The callback runs before the write, so reading the item inside it still gives the old value.
    // The old value is the effective one: a default standing in for a missing entry counts.
    if (fChangeProc && !sameValue(kind, readValue(Section_, Ident_, item), Value))
        fChangeProc(Section_, Ident_, Value);
    writeValue(Section_, Ident_, item, Value);
}

// The store's name is part of the key, so the same section and ident in two stores get separate
// secrets.
QString TVexConfig::secretKey(const QString& Section_, const QString& Ident_) const
{
    return fIni->FileName() + u'\\' + Section_ + u'\\' + Ident_;
}

QVariant TVexConfig::readValue(const QString& Section_, const QString& Ident_, const TVexItem& item) const
{
    const QVariant& def = item.Default;
    switch (kindOf(item.Typ)) {
    case Kind::Null: return QVariant();
    case Kind::Integer: {
        QVariant v(fIni->ReadInteger(Section_, Ident_, def.toInt()));
        // Gives the caller the type the default was declared with, for instance a short, not the
        // type the store returns.
        v.convert(def.metaType());
        return v;
    }
    case Kind::Float: {
        QVariant v(fIni->ReadFloat(Section_, Ident_, def.toDouble()));
        v.convert(def.metaType());
        return v;
    }
    case Kind::Boolean: return fIni->ReadBool(Section_, Ident_, def.toBool());
    case Kind::String: {
        if (!item.isPassword)
            return fIni->ReadString(Section_, Ident_, def.toString());
        // Only a reference is stored; anything else is not a stored password.
        const QString ref = fIni->ReadString(Section_, Ident_, QString());
        if (!ref.startsWith(SecretPrefix))
            return def.toString();
        // The reference kept in the INI decides which secret is read, not a key computed anew. If
        // that secret cannot be read, the default is returned.
        const auto secret = Secrets().readSecret(ref.mid(SecretPrefix.size()));
        return secret ? *secret : def.toString();
    }
    case Kind::Other: break;
    }
    KX_THROW(Exception, Format(u"Chyba v typu proměnné (%s.%s=%d)!", {Section_, Ident_, int(item.Typ)}));
}

// Writing to an item with a null default, such as a group heading, silently does nothing.
void TVexConfig::writeValue(const QString& Section_, const QString& Ident_, const TVexItem& item, const QVariant& Value)
{
    switch (kindOf(item.Typ)) {
    case Kind::Null: return;
    case Kind::Integer: fIni->WriteInteger(Section_, Ident_, static_cast<int>(Value.toLongLong())); return;
    case Kind::Float: fIni->WriteFloat(Section_, Ident_, Value.toDouble()); return;
    case Kind::Boolean: fIni->WriteBool(Section_, Ident_, Value.toBool()); return;
    case Kind::String: {
        if (!item.isPassword) {
            fIni->WriteString(Section_, Ident_, Value.toString());
            return;
        }
        const QString key = secretKey(Section_, Ident_);
        QString error;
        // An empty password removes the secret and blanks the reference, after which reading gives
        // the default. The secret goes first: if removal fails, the exception leaves the INI value
        // as it was.
        if (Value.toString().isEmpty()) {
            if (!Secrets().removeSecret(key, &error))
                KX_THROW(Exception, error);
            fIni->WriteString(Section_, Ident_, QString());
            return;
        }
        // The clear text never reaches the INI store: without the secret store nothing is written.
        if (!Secrets().writeSecret(key, Value.toString(), &error))
            KX_THROW(Exception, error);
        // The reference is written last, so it does not point to a secret that failed to be saved.
        fIni->WriteString(Section_, Ident_, SecretPrefix.toString() + key);
        return;
    }
    case Kind::Other: break;
    }
    KX_THROW(Exception, u"Chyba v typu proměnné!"_s);
}

} // namespace kx
