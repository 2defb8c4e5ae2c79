/*
 * Translates between declared settings and what an editor row shows. EditorKindOf picks the kind
 * of editor, ComboChoice and ComboValue turn a stored value into a list position and back, and the
 * Checked functions do the same for bit masks. The path helpers convert between full paths and
 * paths relative to a base folder. The functions keep no state and leave storing the result to the
 * caller.
 */
#include "core/settings/ConfigRows.h"

#include "core/app/Exceptions.h"
#include "core/settings/ConfigEx.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

bool isFloatKind(std::uint16_t code)
{
    return code == 4 || code == 5 || code == 6;
}

bool isStringKind(std::uint16_t code)
{
    return code == 8 || code == 256 || code == 258;
}

} // namespace

// The order of the tests is the precedence: an editing function beats the editor class, and the
// class beats the value type. A group heading has type 1 and no editor, so it ends at None.
ConfigEditorKind EditorKindOf(const TVexItem& item, const QString& Section, const QString& Ident)
{
    if (item.EditorFunct)
        return ConfigEditorKind::Button;
    if (item.Editor == u"TcxComboBoxProperties")
        return ConfigEditorKind::ComboBox;
    if (item.Editor == u"TcxCheckComboBoxProperties")
        return ConfigEditorKind::CheckComboBox;
    if (item.Editor == u"TcxBlobEditProperties")
        return ConfigEditorKind::Memo;
    if (item.Typ == 1)
        return ConfigEditorKind::None;
    if (item.IsInteger())
        return ConfigEditorKind::Integer;
    if (isFloatKind(item.Typ))
        return ConfigEditorKind::Float;
    if (isStringKind(item.Typ))
        return ConfigEditorKind::Text;
    if (item.Typ == 11)
        return ConfigEditorKind::Boolean;
    KX_THROW(Exception, Format(u"Chyba v typu proměnné (%s.%s=%d)!", {Section, Ident, int(item.Typ)}));
}

ConfigChoice ComboChoice(const TVexItem& item, const QVariant& stored)
{
    ConfigChoice c;
    c.Texts = FromCommaText(item.Items);
    // Fixed means the value must be one of the entries; otherwise free text is allowed, and Index
    // is -1 when the text is not in the list.
    c.Fixed = item.IsInteger() || item.JeKonverze;
    if (!c.Fixed) {
        c.Text = stored.toString();
        c.Index = int(c.Texts.indexOf(c.Text));
        return c;
    }
    bool ok = true;
    // Without a conversion list the stored integer is itself the position: with three entries, 2
    // selects the last and 3 gives -1.
    const int v = item.JeKonverze ? item.ValueToIndex(stored) : stored.toInt(&ok);
    c.Index = ok && v >= 0 && v < c.Texts.size() ? v : -1;
    return c;
}

QVariant ComboValue(const TVexItem& item, int Index, const QString& Text, const QVariant& stored)
{
    // With nothing selected the stored value is handed back, so a value unknown to the list
    // survives an edit that made no choice.
    const bool fixed = item.IsInteger() || item.JeKonverze;
    if (fixed && Index < 0)
        return stored;
    const QString shown = fixed ? FromCommaText(item.Items).value(Index) : Text;
    if (item.JeKonverze) {
        QVariant v = item.TextToValue(shown);
        // Conversion values are held as text. For "0=Off,5=On" with an integer default, Index 1
        // gives "On", then "5", then the number 5.
        if (item.IsInteger())
            v.convert(item.Default.metaType());
        return v;
    }
    if (item.IsInteger()) {
        QVariant v(Index);
        v.convert(item.Default.metaType());
        return v;
    }
    return shown;
}

QString UnknownChoiceText(const QVariant& stored)
{
    return u"neznámá hodnota (%1)"_s.arg(stored.toString());
}

QList<bool> CheckedEntries(const QStringList& entries, qint64 mask)
{
    QList<bool> l;
    // A shift by 64 or more is undefined, so entries past the 64th show as unchecked. Mask 5 over
    // three entries gives true, false, true, and CheckedMask turns that back into 5.
    for (int i = 0; i < entries.size(); ++i)
        l.append(i < 64 && (mask & (qint64(1) << i)) != 0);
    return l;
}

qint64 CheckedMask(const QList<bool>& checked)
{
    qint64 mask = 0;
    for (int i = 0; i < checked.size() && i < 64; ++i)
        if (checked[i])
            mask |= qint64(1) << i;
    return mask;
}

QString CheckedText(const QStringList& entries, const QList<bool>& checked)
{
    QStringList names;
    for (int i = 0; i < entries.size() && i < checked.size(); ++i)
        if (checked[i])
            names.append(entries[i]);
    return names.isEmpty() ? u"nevybráno"_s : names.join(u',');
}

QString ExpandRelativePath(const QString& base, const QString& value)
{
    if (value.isEmpty() || QDir::isAbsolutePath(value))
        return value;
    return QDir::cleanPath(QDir(base).filePath(value));
}

// The slash added to the base keeps sibling folders apart: with base "/data/x", "/data/x/y"
// becomes "y" while "/data/xy" stays a full path.
QString MakeRelativePath(const QString& base, const QString& folder)
{
    const QString b = QDir::cleanPath(base);
    const QString f = QDir::cleanPath(folder);
    if (f == b)
        return u"."_s;
    if (!f.startsWith(b + u'/'))
        return f;
    return f.mid(b.size() + 1);
}

} // namespace kx
