/*
 * Carries values between the widgets of a form and the keys of one section of a tDataFile, each
 * key built on the widget's object name. WorkControlsEx sets up a Pass, Walk visits the widgets
 * from the innermost out, and Bind sorts each by KindOf and hands it to the function of the mode:
 * Read, Write, PutDefault or RecordDefault. Defaults are lines in the document's Implic, which
 * AssignImplic has to record before they can be put back. Apart from this, AssignFlat switches the
 * flat look of tool buttons.
 */
#include "core/ui/ControlBinding.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "core/settings/IniMain.h"
#include "core/text/Encodings.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "core/ui/EditN.h"
#include "core/ui/WidgetHint.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// A control with this tag also has its hint stored, under a key made of "Hint " and its name.
constexpr int kHintTag = 444;

// How a control's value is read and stored. The functions of the modes switch on it and cast the
// widget without a check, so KindOf must give a kind only to a widget of the matching class.
enum class Kind {
    None,
    EditN,
    CheckList,
    Memo,
    Check,
    ComboText,
    ComboIndex,
    Grid,
    RadioGroup,
    LineEdit,
    RichText,
};

QButtonGroup* RadioGroupOf(const QWidget* w)
{
    for (QObject* child : w->children()) {
        if (auto* group = qobject_cast<QButtonGroup*>(child))
            return group;
    }
    return nullptr;
}

// A list box is bound only as a check list box: one whose items show check boxes.
bool IsCheckList(const QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::CheckStateRole).isValid())
            return true;
    }
    return false;
}

// The first test that fits decides, so the order matters: a QTextEdit without rich text is a Memo
// before the last test could take it for RichText, and a container becomes a RadioGroup only when
// no earlier test knew it.
Kind KindOf(const QWidget* w)
{
    if (qobject_cast<const TEditN*>(w))
        return Kind::EditN;
    if (auto* list = qobject_cast<const QListWidget*>(w); list && IsCheckList(list))
        return Kind::CheckList;
    if (qobject_cast<const QPlainTextEdit*>(w))
        return Kind::Memo;
    if (auto* text = qobject_cast<const QTextEdit*>(w); text && !text->acceptRichText())
        return Kind::Memo;
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return Kind::Check;
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable() ? Kind::ComboText : Kind::ComboIndex;
    if (qobject_cast<const QTableWidget*>(w))
        return Kind::Grid;
    if (RadioGroupOf(w))
        return Kind::RadioGroup;
    if (qobject_cast<const QLineEdit*>(w))
        return Kind::LineEdit;
    if (qobject_cast<const QTextEdit*>(w))
        return Kind::RichText;
    return Kind::None;
}

[[noreturn]] void BadValue(const QString& key)
{
    KX_THROW(EConvertError, Format(u"Chybně uložená hodnota %s", {key}));
}

// One binding pass.
struct Pass
{
    tDataFile& doc;
    tDataWork work;
    QString section;
    std::optional<QHash<QString, QString>> implic; // folded name -> first recorded value

    bool HasKey(const QString& key) { return doc.FindSection(section).IndexOfName(key) >= 0; }

    // A missing key gives current; a value that is not an integer raises.
    int ReadInteger(const QString& key, int current)
    {
        if (!HasKey(key))
            return current;
        // Read twice with different defaults: a value that cannot be read gives back the default,
        // so the results 0 and 1 differ, while a stored 7 is 7 both times.
        const int a = doc.ReadInteger(section, key, 0);
        if (a != doc.ReadInteger(section, key, 1))
            BadValue(key);
        return a;
    }

    // As ReadInteger; "INF", which an empty real field stores, is no value.
    double ReadFloat(const QString& key, double current)
    {
        if (!HasKey(key))
            return current;
        if (doc.ReadString(section, key, {}).trimmed().compare(u"INF"_s, Qt::CaseInsensitive) == 0)
            return NoneDouble;
        const double a = doc.ReadFloat(section, key, 0.0);
        if (a != doc.ReadFloat(section, key, 1.0))
            BadValue(key);
        return a;
    }

    std::optional<QString> Recorded(const QString& name)
    {
        // Built at the first request and kept for the pass, so a line added to Implic after that
        // is not seen. The first line of a name wins, and the value is all that follows the first
        // '=': "a=b=c" gives "b=c".
        if (!implic) {
            implic.emplace();
            for (const QString& line : doc.Implic) {
                const qsizetype eq = line.indexOf(u'=');
                if (eq < 0)
                    continue;
                const QString key = line.left(eq).toCaseFolded();
                if (!implic->contains(key))
                    implic->insert(key, line.mid(eq + 1));
            }
        }
        const auto it = implic->constFind(name.toCaseFolded());
        if (it == implic->constEnd())
            return std::nullopt;
        return *it;
    }

    void Record(const QString& name, const QString& value) { doc.Implic.append(name + u'=' + value); }
};

// --- value forms of the kinds --------------------------------------------------------------------

QStringList CheckedNames(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        // The stored name is the part in parentheses, if there is one: "Délka (L)" is stored as
        // "L". CheckNames compares by the same part.
        if (item->checkState() == Qt::Checked)
            names.append(GetNameSect(item->text()));
    }
    return names;
}

void CheckNames(QListWidget* list, const QString& commaText)
{
    // Every item is set, so those not named lose their check mark, and an empty text clears them
    // all. Names without an item are passed over.
    const QStringList names = FromCommaText(commaText);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setCheckState(names.contains(GetNameSect(item->text()), Qt::CaseInsensitive) ? Qt::Checked
                                                                                             : Qt::Unchecked);
    }
}

QString MemoText(const QWidget* w)
{
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->toPlainText();
    return static_cast<const QTextEdit*>(w)->toPlainText();
}

QStringList MemoLines(const QWidget* w)
{
    // A line break at the very end adds no line here, so it is not stored.
    return FromLinesText(MemoText(w));
}

void SetMemoLines(QWidget* w, const QStringList& lines)
{
    const QString text = lines.join(u'\n');
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    else
        static_cast<QTextEdit*>(w)->setPlainText(text);
}

// A radio button in an exclusive group refuses to be unchecked on its own.
void SetChecked(QAbstractButton* button, bool on)
{
    if (on || !button->isChecked()) {
        button->setChecked(on);
        return;
    }
    QButtonGroup* group = button->group();
    // Two kinds of exclusiveness can hold the button down, the group's and that among sibling
    // buttons. Both are lifted for the one call and then put back as they were found.
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (groupExclusive)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}

void SetComboText(QComboBox* combo, const QString& text)
{
    // The search ignores case and gives -1 for a text not in the list. The edit text comes second,
    // because choosing an item replaces it and the spelling passed in would be lost.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
    combo->setEditText(text);
}

int GroupIndex(const QButtonGroup* group)
{
    // The position in the group's list of buttons, not the button's id; -1 when none is checked.
    return static_cast<int>(group->buttons().indexOf(group->checkedButton()));
}

void SetGroupIndex(QButtonGroup* group, int index)
{
    const QList<QAbstractButton*> buttons = group->buttons();
    if (index >= 0 && index < buttons.size()) {
        buttons.at(index)->setChecked(true);
        return;
    }
    // An index out of range, such as -1, means no choice. SetChecked is needed because an
    // exclusive group would keep its button checked.
    if (QAbstractButton* checked = group->checkedButton())
        SetChecked(checked, false);
}

bool RichTextEmpty(const QTextEdit* editor)
{
    const QTextDocument* doc = editor->document();
    // A picture counts as text, since Qt keeps a placeholder character for it; a second block,
    // even an empty one, also makes the document not empty.
    return doc->blockCount() <= 1 && doc->firstBlock().text().isEmpty();
}

// The RichDocument whose body the editor shows, if any.
RichDocument* RichOf(const QTextEdit* editor)
{
    auto* rich = qobject_cast<RichDocument*>(editor->document()->parent());
    return rich && rich->document() == editor->document() ? rich : nullptr;
}

QByteArray RichTextStream(QTextEdit* editor)
{
    if (RichTextEmpty(editor))
        return {};
    // The body of a RichDocument is saved by its owner. Any other document is first copied into a
    // temporary RichDocument, as save belongs to that class, and stays unchanged itself.
    if (RichDocument* rich = RichOf(editor))
        return rich->save();
    RichDocument copy;
    QTextCursor(copy.document()).insertFragment(QTextDocumentFragment(editor->document()));
    return copy.save();
}

// An empty stream is an empty document; a damaged one raises and leaves the editor as it was.
void LoadRichText(QTextEdit* editor, const QByteArray& stream)
{
    RichDocument* rich = RichOf(editor);
    if (stream.isEmpty()) {
        if (rich)
            rich->clear();
        else
            editor->clear();
        return;
    }
    if (rich) {
        rich->load(stream);
        return;
    }
    // Loading goes into a temporary document first: when load raises, the editor has not been
    // cleared yet.
    RichDocument loaded;
    loaded.load(stream);
    QTextDocument* doc = editor->document();
    doc->clear();
    RichDocument::registerHandlers(doc);
    QTextCursor(doc).insertFragment(QTextDocumentFragment(loaded.document()));
}

// The cells of a string grid: the shown horizontal header is its fixed row.
class GridCells
{
public:
    // isHidden tells whether the header itself was hidden, not whether it is on the screen, so the
    // answer is right even before the table is shown.
    explicit GridCells(const QTableWidget* t) : fTable(t), fFixed(t->horizontalHeader()->isHidden() ? 0 : 1) {}

    int Fixed() const noexcept { return fFixed; }
    int Rows() const { return fTable->rowCount() + fFixed; }
    int Columns() const { return fTable->columnCount(); }
    QString Cell(int row, int column) const
    {
        if (column < 0 || column >= Columns())
            return {};
        // With a header, row 0 is the header and row 3 is the table's row 2. A cell without an
        // item gives an empty text.
        const QTableWidgetItem* item =
            row < fFixed ? fTable->horizontalHeaderItem(column) : fTable->item(row - fFixed, column);
        return item ? item->text() : QString();
    }
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < Columns(); ++c)
            cells.append(Cell(row, c));
        return cells;
    }

private:
    const QTableWidget* fTable;
    int fFixed;
};

// The keys and texts of a string grid, handed to sink(key, text, asInteger).
template <typename Sink>
void GridValues(const QTableWidget* table, const QString& name, bool withItems, Sink sink)
{
    const int tag = ControlTag(table);
    // The tag's lowest byte names the key column and the next byte the value column: 0x0201 gives
    // key column 1 and value column 2. Equal columns, as with no tag at all, mean that rows go by
    // number.
    const int keyColumn = tag & 0xFF;
    const int valueColumn = (tag >> 8) & 0xFF;
    const bool hasKeyColumn = keyColumn != valueColumn;
    const GridCells cells(table);

    sink(name + u".Rows"_s, IntToStr(cells.Rows() - cells.Fixed()), true);
    if (withItems && hasKeyColumn) {
        QStringList items;
        // Starts at 0, so the header's text is the first item when the header is shown; the row
        // count above leaves it out.
        for (int r = 0; r < cells.Rows(); ++r)
            items.append(cells.Cell(r, keyColumn));
        sink(name + u".Items"_s, ToCommaText(items), false);
    }
    for (int r = cells.Fixed(); r < cells.Rows(); ++r) {
        const QString key = hasKeyColumn ? cells.Cell(r, keyColumn) : IntToStr(r);
        // A row without a key is passed over, yet keeps its number: the following rows are
        // numbered by their place in the table.
        if (key.isEmpty())
            continue;
        // With a key column, the row goes out whole under its number and its value cell under its
        // key. In a grid G, a first row with the key len and the value 5 gives G.0 with all its
        // cells and G.len with 5.
        sink(name + u'.' + IntToStr(r - cells.Fixed()), ToCommaText(cells.Row(r)), false);
        sink(name + u'.' + key, cells.Cell(r, valueColumn).trimmed(), false);
    }
}

// --- the modes ------------------------------------------------------------------------------------

void Read(Pass& p, QWidget* w, Kind kind, const QString& name)
{
    // Where the control's present value is passed as the default, a missing key changes nothing.
    // Check lists and memos pass an empty default instead, so a missing key clears them.
    switch (kind) {
    case Kind::EditN: {
        auto* e = static_cast<TEditN*>(w);
        switch (e->EditType()) {
        case etInteger:
            e->SetInteger(p.ReadInteger(name, e->GetInteger()));
            break;
        case etFloat:
            e->SetFloat(p.ReadFloat(name, e->GetFloat()));
            break;
        case etString:
            e->SetText(p.doc.ReadString(p.section, name, e->Text()));
            break;
        }
        break;
    }
    case Kind::LineEdit: {
        auto* e = static_cast<QLineEdit*>(w);
        e->setText(p.doc.ReadString(p.section, name, e->text()));
        break;
    }
    case Kind::CheckList:
        CheckNames(static_cast<QListWidget*>(w), p.doc.ReadString(p.section, name, {}));
        break;
    case Kind::Memo:
        SetMemoLines(w, FromCommaText(p.doc.ReadCommaString(p.section, name, {})));
        break;
    case Kind::Check: {
        auto* b = static_cast<QAbstractButton*>(w);
        SetChecked(b, p.doc.ReadBool(p.section, name, b->isChecked()));
        break;
    }
    case Kind::ComboText: {
        auto* c = static_cast<QComboBox*>(w);
        SetComboText(c, p.doc.ReadString(p.section, name, c->currentText()));
        break;
    }
    case Kind::ComboIndex: {
        auto* c = static_cast<QComboBox*>(w);
        c->setCurrentIndex(p.ReadInteger(name, c->currentIndex()));
        break;
    }
    case Kind::RadioGroup: {
        QButtonGroup* g = RadioGroupOf(w);
        SetGroupIndex(g, p.ReadInteger(name, GroupIndex(g)));
        break;
    }
    case Kind::RichText:
        LoadRichText(static_cast<QTextEdit*>(w), p.doc.ReadStream(p.section, name));
        break;
    case Kind::Grid: // written only
    case Kind::None:
        break;
    }
}

void Write(Pass& p, QWidget* w, Kind kind, const QString& name)
{
    tDataFile& d = p.doc;
    const QString& s = p.section;
    switch (kind) {
    case Kind::EditN: {
        auto* e = static_cast<TEditN*>(w);
        switch (e->EditType()) {
        case etInteger:
            d.WriteInteger(s, name, e->GetInteger());
            break;
        case etFloat:
            d.WriteFloat(s, name, e->GetFloat());
            break;
        case etString:
            d.WriteString(s, name, wsString, e->Text());
            break;
        }
        break;
    }
    case Kind::LineEdit:
        d.WriteString(s, name, wsString, static_cast<QLineEdit*>(w)->text());
        break;
    case Kind::CheckList:
        d.WriteString(s, name, wsCommaSep, ToCommaText(CheckedNames(static_cast<QListWidget*>(w))));
        break;
    case Kind::Memo:
        d.WriteString(s, name, wsCommaSep, ToCommaText(MemoLines(w)));
        break;
    case Kind::Check:
        d.WriteBool(s, name, static_cast<QAbstractButton*>(w)->isChecked());
        break;
    case Kind::ComboText:
    case Kind::ComboIndex: {
        auto* c = static_cast<QComboBox*>(w);
        if (kind == Kind::ComboText)
            d.WriteString(s, name, wsString, c->currentText());
        else
            d.WriteInteger(s, name, c->currentIndex());
        // Both kinds of combo box also store the shown text under a second key, which Read does
        // not use.
        d.WriteString(s, name + u".text"_s, wsString, c->currentText());
        break;
    }
    case Kind::RadioGroup:
        d.WriteInteger(s, name, GroupIndex(RadioGroupOf(w)));
        break;
    case Kind::Grid:
        GridValues(static_cast<QTableWidget*>(w), name, true, [&](const QString& key, const QString& text, bool asInteger) {
            if (asInteger)
                d.WriteInteger(s, key, StrToInt(text));
            else
                d.WriteString(s, key, wsString, text);
        });
        break;
    case Kind::RichText:
        d.WriteStream(s, name, RichTextStream(static_cast<QTextEdit*>(w)));
        break;
    case Kind::None:
        break;
    }
}

// Puts the recorded default (dwImplic).
void PutDefault(Pass& p, QWidget* w, Kind kind, const QString& name)
{
    // Without a recorded line the text is empty: text fields, check lists and memos are then
    // emptied, while number fields and check boxes keep what they show.
    const std::optional<QString> rec = p.Recorded(name);
    const QString text = rec.value_or(QString());
    int number = 0;
    const bool isInteger = rec && TryStrToInt(text.trimmed(), number);
    switch (kind) {
    case Kind::EditN: {
        auto* e = static_cast<TEditN*>(w);
        switch (e->EditType()) {
        case etInteger:
            // a recorded empty field stays empty rather than keeping the previous object's value
            if (rec && text.trimmed().isEmpty())
                e->SetText({});
            else if (isInteger)
                e->SetInteger(number);
            break;
        case etFloat:
            if (rec && text.trimmed().isEmpty())
                e->SetText({});
            else if (rec && !std::isinf(StringToFloat(text)))
                e->SetFloat(StringToFloat(text));
            break;
        case etString:
            e->SetText(text);
            break;
        }
        break;
    }
    case Kind::LineEdit:
        static_cast<QLineEdit*>(w)->setText(text);
        break;
    case Kind::CheckList:
        CheckNames(static_cast<QListWidget*>(w), text);
        break;
    case Kind::Memo:
        // CommaString puts quotes round a text without a comma, so a recorded "two words" stays
        // one line instead of being split at the blank.
        SetMemoLines(w, FromCommaText(CommaString(text)));
        break;
    case Kind::Check:
        if (isInteger)
            SetChecked(static_cast<QAbstractButton*>(w), number != 0);
        break;
    case Kind::ComboText:
    case Kind::ComboIndex: {
        auto* c = static_cast<QComboBox*>(w);
        if (kind == Kind::ComboText)
            SetComboText(c, text);
        else if (isInteger)
            c->setCurrentIndex(number);
        // A box left with no current item takes its first one; a box without items stays as it is.
        if (c->currentIndex() < 0 && c->count() > 0)
            c->setCurrentIndex(0);
        break;
    }
    case Kind::RadioGroup: {
        QButtonGroup* g = RadioGroupOf(w);
        if (isInteger)
            SetGroupIndex(g, number);
        if (GroupIndex(g) < 0)
            SetGroupIndex(g, 0);
        break;
    }
    case Kind::RichText:
        // The recorded text is already in stored form, so it is put into the document's own key
        // and read back in the normal way. This changes the document, which Fallback avoids.
        p.doc.WriteString(p.section, name, wsStream, text);
        Read(p, w, kind, name);
        break;
    case Kind::Grid:
    case Kind::None:
        break;
    }
}

void RecordDefault(Pass& p, QWidget* w, Kind kind, const QString& name)
{
    // The forms have to match what PutDefault reads: 1 or 0 for a check box, an index for a plain
    // combo box or a radio group, comma text for check lists and memos.
    switch (kind) {
    case Kind::EditN:
        p.Record(name, static_cast<TEditN*>(w)->Text());
        break;
    case Kind::LineEdit:
        p.Record(name, static_cast<QLineEdit*>(w)->text());
        break;
    case Kind::CheckList:
        p.Record(name, ToCommaText(CheckedNames(static_cast<QListWidget*>(w))));
        break;
    case Kind::Memo:
        p.Record(name, ToCommaText(MemoLines(w)));
        break;
    case Kind::Check:
        p.Record(name, static_cast<QAbstractButton*>(w)->isChecked() ? u"1"_s : u"0"_s);
        break;
    case Kind::ComboText:
        p.Record(name, static_cast<QComboBox*>(w)->currentText());
        break;
    case Kind::ComboIndex:
        p.Record(name, IntToStr(static_cast<QComboBox*>(w)->currentIndex()));
        break;
    case Kind::RadioGroup:
        p.Record(name, IntToStr(GroupIndex(RadioGroupOf(w))));
        break;
    case Kind::Grid:
        GridValues(static_cast<QTableWidget*>(w), name, false,
                   [&](const QString& key, const QString& text, bool) { p.Record(key, text); });
        break;
    case Kind::RichText:
        // Writing to the section and reading back as a string gives the stream's stored text, the
        // form PutDefault and Fallback take. The key stays in the document.
        p.doc.WriteStream(p.section, name, RichTextStream(static_cast<QTextEdit*>(w)));
        p.Record(name, p.doc.ReadString(p.section, name, {}));
        break;
    case Kind::None:
        break;
    }
}

// The value a control takes when its stored value cannot be read.
void Empty(QWidget* w, Kind kind)
{
    // Only values go: lists, combo boxes and groups keep their items and buttons and lose the
    // choice, for which the index -1 stands.
    switch (kind) {
    case Kind::EditN:
        static_cast<TEditN*>(w)->SetText({});
        break;
    case Kind::LineEdit:
        static_cast<QLineEdit*>(w)->clear();
        break;
    case Kind::CheckList:
        CheckNames(static_cast<QListWidget*>(w), {});
        break;
    case Kind::Memo:
        SetMemoLines(w, {});
        break;
    case Kind::Check:
        SetChecked(static_cast<QAbstractButton*>(w), false);
        break;
    case Kind::ComboText:
        SetComboText(static_cast<QComboBox*>(w), {});
        break;
    case Kind::ComboIndex:
        static_cast<QComboBox*>(w)->setCurrentIndex(-1);
        break;
    case Kind::RadioGroup:
        SetGroupIndex(RadioGroupOf(w), -1);
        break;
    case Kind::RichText:
        LoadRichText(static_cast<QTextEdit*>(w), {});
        break;
    case Kind::Grid:
    case Kind::None:
        break;
    }
}

// A stored value that cannot be read: keeping the control's value would carry the previous
// object's value into this one, so the control is emptied and takes its recorded default.
void Fallback(Pass& p, QWidget* w, Kind kind, const QString& name)
{
    try {
        Empty(w, kind);
        // In dwImplic the recorded default is what has just failed, so it is not tried again and
        // the control stays empty.
        const std::optional<QString> rec = p.work == dwRead ? p.Recorded(name) : std::nullopt;
        if (!rec)
            return;
        if (kind == Kind::RichText)
            LoadRichText(static_cast<QTextEdit*>(w), StringToStream(*rec)); // the document stays as it is
        else
            PutDefault(p, w, kind, name);
    } catch (const Exception&) {
        Empty(w, kind);
    }
}

void ClickHandler(QWidget* w, Kind kind)
{
    // In Qt, setting a value from code sends none of these signals, so they are sent by hand and
    // the slots that react to the user run as well.
    switch (kind) {
    case Kind::Check: {
        auto* b = static_cast<QAbstractButton*>(w);
        emit b->clicked(b->isChecked());
        break;
    }
    case Kind::ComboText:
    case Kind::ComboIndex: {
        auto* c = static_cast<QComboBox*>(w);
        emit c->activated(c->currentIndex());
        break;
    }
    case Kind::RadioGroup: {
        QButtonGroup* g = RadioGroupOf(w);
        emit g->idClicked(g->checkedId());
        break;
    }
    default:
        break;
    }
}

void Bind(Pass& p, QWidget* w)
{
    const QString name = w->objectName();
    // Without a name there is no key; names that begin with qt_ are those of Qt's own inner
    // widgets.
    if (name.isEmpty() || name.startsWith(u"qt_"_s))
        return;
    const int tag = ControlTag(w);
    // Recording goes on for a control with a negative tag too, so Implic also holds values of
    // controls that the other modes skip.
    if (p.work != dwRImplic && tag < 0)
        return;
    const Kind kind = KindOf(w);

    switch (p.work) {
    case dwRead:
    case dwImplic:
        // Caught for each control by itself, so one unreadable value does not stop the rest of the
        // form.
        try {
            if (p.work == dwRead)
                Read(p, w, kind, name);
            else
                PutDefault(p, w, kind, name);
        } catch (const Exception&) {
            Fallback(p, w, kind, name);
        }
        // Putting defaults leaves the hint alone. FromFile undoes the ToFile of the write below.
        if (p.work == dwRead && tag == kHintTag)
            SetWidgetHint(w, FromFile(p.doc.ReadString(p.section, u"Hint "_s + name, WidgetHint(w))));
        ClickHandler(w, kind);
        break;
    case dwWrite:
        Write(p, w, kind, name);
        if (tag == kHintTag)
            p.doc.WriteString(p.section, u"Hint "_s + name, wsString, ToFile(WidgetHint(w)));
        break;
    case dwRImplic:
        RecordDefault(p, w, kind, name);
        break;
    }
}

void Walk(Pass& p, QWidget* container, int depth)
{
    // The starting widget is exempt from the test and is not bound itself. Further in, a negative
    // tag shuts out the whole branch.
    if (depth > 0 && p.work != dwRImplic && ControlTag(container) < 0)
        return;
    // Copied: a click handler may add or remove widgets.
    const QObjectList children = container->children();
    for (QObject* child : children) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        // Children come first: radio buttons with names of their own are set before their group,
        // whose index then has the last word.
        Walk(p, w, depth + 1);
        Bind(p, w);
    }
}

} // namespace

namespace {

// Widgets whose inner buttons belong to their own look.
bool KeepsItsButtons(const QObject* o)
{
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const TEditN*>(o) ||
           qobject_cast<const QAbstractSpinBox*>(o) || qobject_cast<const QComboBox*>(o) ||
           qobject_cast<const QToolBar*>(o) || qobject_cast<const QTabBar*>(o) ||
           o->objectName().startsWith(u"qt_"_s);
}

void SetFlat(const QObject* owner, bool flat)
{
    // The search goes on below every child it does not skip; a negative tag spares only the button
    // that bears it.
    for (QObject* child : owner->children()) {
        if (KeepsItsButtons(child))
            continue;
        if (auto* button = qobject_cast<QToolButton*>(child); button && ControlTag(button) >= 0)
            button->setAutoRaise(flat);
        SetFlat(child, flat);
    }
}

} // namespace

void AssignFlat(QObject* component)
{
    if (!component || ControlTag(component) < 0 || KeepsItsButtons(component))
        return;
    SetFlat(component, _Ini().ReadBool(u"Program"_s, u"Flat"_s, false));
}

// Gives 0 for a missing tag and for one that is not a number, so an untagged control takes part in
// the binding. Only a property added at run time is found, not one declared by the class.
int ControlTag(const QObject* control)
{
    // A look-up by name walks every property of the control's classes before the dynamic ones,
    // and the binding asks this of every control for every object read; most carry no tag.
    static const QByteArray kTag = QByteArrayLiteral("tag");
    if (!control->dynamicPropertyNames().contains(kTag))
        return 0;
    bool ok = false;
    const int tag = control->property("tag").toInt(&ok);
    return ok ? tag : 0;
}

void WorkControlsEx(tDataFile& document, tDataWork work, QWidget* control, const QString& section)
{
    // ReadOnly stops dwWrite alone; reading and the work on defaults go on.
    if (!control || section.isEmpty() || (work == dwWrite && document.ReadOnly))
        return;
    Pass pass{document, work, section, std::nullopt};
    Walk(pass, control, 0);
}

void WorkControls(tDataFile& document, bool save, QWidget* control, const QString& section)
{
    WorkControlsEx(document, save ? dwWrite : dwRead, control, section);
}

void AssignImplic(tDataFile& document, QWidget* control)
{
    // Takes what the controls show at this moment, so it has to run before stored values are read
    // into them.
    WorkControlsEx(document, dwRImplic, control, QString::fromUtf16(cIMplicName));
}

} // namespace kx
