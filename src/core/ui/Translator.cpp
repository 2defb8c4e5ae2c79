/*
 * Collects the texts of a form into named lines and writes translated lines back into it. The
 * registry walks the form's named objects and hands each to a translator for its kind, giving
 * lines such as "Ctrl.name=..." whose value is a comma text. TMainTranslator keeps these lines in
 * one section per form, applies them when a form loads and, in edit mode, stores the form's
 * present texts back and notes changes to be saved. TTranslator sits on a form and passes its
 * window to the main translator once Loaded is called.
 */
#include "core/ui/Translator.h"

#include "core/app/Exceptions.h"
#include "core/text/StringList.h"
#include "core/ui/WidgetHint.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The translator constructed last; its destructor clears the pointer only if it still points to
// itself, so an older one going away does not unset a newer one.
TMainTranslator* gMain = nullptr;

// An object without a tag property reads as 0 here, because an invalid variant converts to 0.
bool Untouchable(const QObject* o)
{
    return o->property("tag").toInt() == NoTranslateTag;
}

// "caption" is left empty for a text of several lines.
QString SingleLine(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') ? QString() : text;
}

// The first matching kind decides. A widget of no listed kind gives its title if it is a window,
// and otherwise an empty text.
QString ControlText(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText();
    return w->isWindow() ? w->windowTitle() : QString();
}

void SetControlText(QWidget* w, const QString& text)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A combo box that is not editable has no free text; what it displays is one of its items,
        // which SetControlItems replaces.
        if (c->isEditable())
            c->setEditText(text);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
    else if (w->isWindow())
        w->setWindowTitle(text);
}

QStringList ComboItems(const QComboBox* c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items.append(c->itemText(i));
    return items;
}

QStringList ListItems(const QListWidget* l)
{
    QStringList items;
    for (int i = 0; i < l->count(); ++i)
        items.append(l->item(i)->text());
    return items;
}

// "Items": the items of a list, the lines of a memo, the text of any other edit; empty when the
// control has none of them.
QString ControlItems(const QWidget* w)
{
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return ToCommaText(ComboItems(c));
    if (auto* l = qobject_cast<const QListWidget*>(w))
        return ToCommaText(ListItems(l));
    // The emptiness test is needed because splitting an empty text yields a list with one empty
    // line, not an empty list.
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->document()->isEmpty() ? QString() : ToCommaText(m->toPlainText().split(u'\n'));
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->document()->isEmpty() ? QString() : ToCommaText(t->toPlainText().split(u'\n'));
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    return {};
}

void SetControlItems(QWidget* w, const QString& value)
{
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The chosen entry and an edited text stay.
        const int index = c->currentIndex();
        const QString text = c->currentText();
        c->clear();
        c->addItems(FromCommaText(value));
        // The index was read before clear() lost it and is capped to the new list: entry 4 of a
        // list that now has three items becomes 2. With no selection it stays -1.
        c->setCurrentIndex(std::min(index, c->count() - 1));
        if (c->isEditable())
            c->setEditText(text);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->clear();
        l->addItems(FromCommaText(value));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setPlainText(FromCommaText(value).join(u'\n'));
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(FromCommaText(value).join(u'\n'));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(value);
    }
}

bool IsMenu(const QObject* o)
{
    return qobject_cast<const QMenu*>(o) || qobject_cast<const QMenuBar*>(o);
}

// A menu item's name: its action's, else that of the sub-menu it opens.
QString ItemName(const QAction* a)
{
    if (!a->objectName().isEmpty())
        return a->objectName();
    return a->menu() ? a->menu()->objectName() : QString();
}

// A hint is kept to the length the menu items hold.
constexpr qsizetype MaxHint = 255;

// Handles actions; the hint is held in the action's status tip. Empty values are skipped on
// writing, so a missing translation does not blank a text.
class tActnTranslator : public tTranslator
{
public:
    bool GetTransData(QObject* C, QStringList& Data) const override
    {
        auto* a = qobject_cast<QAction*>(C);
        if (!a)
            return false;
        SetListValue(Data, u"caption"_s, SingleLine(a->text()));
        SetListValue(Data, u"hint"_s, a->statusTip());
        return true;
    }
    void SetTransData(QObject* C, const QStringList& Data) const override
    {
        auto* a = qobject_cast<QAction*>(C);
        if (!a)
            return;
        if (const QString v = ListValue(Data, u"caption"); !v.isEmpty())
            a->setText(v);
        if (const QString v = ListValue(Data, u"hint"); !v.isEmpty())
            a->setStatusTip(v);
    }
};

// Handles any widget, menus included, so a translator for a narrower kind of widget has to be
// asked before this one.
class tCtrlTranslator : public tTranslator
{
public:
    bool GetTransData(QObject* C, QStringList& Data) const override
    {
        auto* w = qobject_cast<QWidget*>(C);
        if (!w)
            return false;
        SetListValue(Data, u"caption"_s, SingleLine(ControlText(w)));
        SetListValue(Data, u"hint"_s, WidgetHint(w));
        SetListValue(Data, u"Items"_s, ControlItems(w));
        return true;
    }
    // A key the data lack leaves its text as it is.
    void SetTransData(QObject* C, const QStringList& Data) const override
    {
        auto* w = qobject_cast<QWidget*>(C);
        if (!w)
            return;
        if (const QString v = ListValue(Data, u"caption"); !v.isEmpty())
            SetControlText(w, v);
        if (const QString v = ListValue(Data, u"hint"); !v.isEmpty())
            SetWidgetHint(w, v);
        // Items come after the caption, so for memos and line edits, where both set the same text,
        // Items win. An editable combo box keeps the caption just set, because SetControlItems
        // restores its edit text.
        if (const QString v = ListValue(Data, u"Items"); !v.isEmpty())
            SetControlItems(w, v);
    }
};

// Treats a whole menu tree as one component: the items of all levels go into one flat list as
// "name=text|hint", so item names should be unique within the tree.
class tMenuTranslator : public tTranslator
{
public:
    bool GetTransData(QObject* C, QStringList& Data) const override
    {
        auto* menu = qobject_cast<QWidget*>(C);
        if (!menu || !IsMenu(menu))
            return false;
        Collect(menu->actions(), Data);
        return true;
    }
    void SetTransData(QObject* C, const QStringList& Data) const override
    {
        if (auto* menu = qobject_cast<QWidget*>(C); menu && IsMenu(menu))
            Apply(menu->actions(), Data);
    }

private:
    static void Collect(const QList<QAction*>& items, QStringList& Data)
    {
        // An item without a name gets no line, but its sub-menu is still searched. The arg call
        // with three strings fills the places in one pass, so a "%1" inside a menu text is not
        // replaced again.
        for (QAction* a : items) {
            if (const QString name = ItemName(a); !name.isEmpty())
                Data.append(u"%1=%2|%3"_s.arg(name, a->text(), a->statusTip()));
            if (a->menu())
                Collect(a->menu()->actions(), Data);
        }
    }
    static void Apply(const QList<QAction*>& items, const QStringList& Data)
    {
        for (QAction* a : items) {
            const QString name = ItemName(a);
            if (const QString v = name.isEmpty() ? QString() : ListValue(Data, name); !v.isEmpty()) {
                // A value without "|" is all hint.
                const qsizetype bar = v.indexOf(u'|');
                // "Open|Opens a file" gives the text "Open" and the hint "Opens a file". The first
                // bar divides, so further bars belong to the hint. Without a bar the index is -1
                // and mid(0) takes the whole value.
                a->setText(bar < 0 ? QString() : v.left(bar));
                a->setStatusTip(v.mid(bar + 1).left(MaxHint));
            }
            if (a->menu())
                Apply(a->menu()->actions(), Data);
        }
    }
};

// Handles file dialogs. The filters travel as one value joined by ";;" and are split at the same
// mark, so a filter must not contain it.
class tDialogTranslator : public tTranslator
{
public:
    bool GetTransData(QObject* C, QStringList& Data) const override
    {
        auto* d = qobject_cast<QFileDialog*>(C);
        if (!d)
            return false;
        SetListValue(Data, u"Filter"_s, d->nameFilters().join(u";;"_s));
        SetListValue(Data, u"Title"_s, d->windowTitle());
        return true;
    }
    void SetTransData(QObject* C, const QStringList& Data) const override
    {
        auto* d = qobject_cast<QFileDialog*>(C);
        if (!d)
            return;
        if (const QString v = ListValue(Data, u"Filter"); !v.isEmpty())
            d->setNameFilters(v.split(u";;"_s));
        if (const QString v = ListValue(Data, u"Title"); !v.isEmpty())
            d->setWindowTitle(v);
    }
};

// Walks the object tree depth first, a parent before its children. Objects without a name or with
// a "qt_" name are left out, yet their children are still visited, so named controls inside
// unnamed containers are found.
void AddComponents(QObject* parent, QList<QObject*>& out)
{
    for (QObject* o : parent->children()) {
        const QString name = o->objectName();
        if (!name.isEmpty() && !name.startsWith(u"qt_"_s))
            out.append(o);
        // A child window and a menu are one component each: their insides are their own.
        auto* w = qobject_cast<QWidget*>(o);
        if (w && (w->isWindow() || IsMenu(w)))
            continue;
        AddComponents(o, out);
    }
}

} // namespace

// Accepts every object and supplies no data. A translator registered without overriding this would
// claim each object that reaches it.
bool tTranslator::GetTransData(QObject*, QStringList&) const
{
    return true;
}

void tTranslator::SetTransData(QObject*, const QStringList&) const
{
}

// The order matters, because GetTransData asks from the last entry to the first: Ctrl accepts
// every widget, so Menu and Dlg must be added after it.
tTranslators::tTranslators()
{
    AddTranslator(u"Actn"_s, std::make_unique<tActnTranslator>());
    AddTranslator(u"Ctrl"_s, std::make_unique<tCtrlTranslator>());
    AddTranslator(u"Menu"_s, std::make_unique<tMenuTranslator>());
    AddTranslator(u"Dlg"_s, std::make_unique<tDialogTranslator>());
}

void tTranslators::AddTranslator(const QString& id, std::unique_ptr<tTranslator> translator)
{
    fTranslator.emplace_back(id, std::move(translator));
}

QList<QObject*> tTranslators::Components(QWidget* C)
{
    QList<QObject*> out;
    AddComponents(C, out);
    return out;
}

void tTranslators::GetTransData(QWidget* C, QStringList& Data) const
{
    for (QObject* o : Components(C)) {
        if (Untouchable(o))
            continue;
        // A push button is refused by Dlg and Menu and taken by Ctrl; a menu is refused by Dlg and
        // taken by Menu. Translators added later come before the built-in ones. The list is new
        // for each attempt, so a refusal leaves nothing behind.
        for (auto it = fTranslator.rbegin(); it != fTranslator.rend(); ++it) {
            QStringList list;
            if (!it->second->GetTransData(o, list))
                continue;
            SetListValue(Data, it->first + u'.' + o->objectName(), ToCommaText(list));
            break;
        }
    }
}

void tTranslators::SetTransData(QWidget* C, const QStringList& Data) const
{
    const QList<QObject*> components = Components(C);
    // The data lead here, not the form: "Ctrl.btnOk=..." splits into the translator Ctrl and the
    // object btnOk. Lines without a dot, with an unknown translator or with no such object are
    // passed over. "Form.Caption" names none of the built-in translators; LoadForm applies it
    // itself.
    for (const QString& line : Data) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        const qsizetype dot = key.indexOf(u'.');
        if (dot < 0)
            continue;
        const QString id = key.left(dot);
        const QString name = key.mid(dot + 1).left(255);
        if (name.isEmpty())
            continue;
        const auto tr = std::find_if(fTranslator.begin(), fTranslator.end(), [&](const auto& t) {
            return t.first.compare(id, Qt::CaseInsensitive) == 0;
        });
        if (tr == fTranslator.end())
            continue;
        // Names compare without regard to case, and the first object in tree order wins when
        // several share a name.
        const auto c = std::find_if(components.begin(), components.end(), [&](const QObject* o) {
            return o->objectName().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (c == components.end() || Untouchable(*c))
            continue;
        tr->second->SetTransData(*c, FromCommaText(eq < 0 ? QString() : line.mid(eq + 1)));
    }
}

tTranslators& Translators()
{
    static tTranslators registry;
    return registry;
}

TMainTranslator* MainTranslator()
{
    return gMain;
}

TMainTranslator::TMainTranslator(QObject* owner)
    : QObject(owner)
{
    gMain = this;
}

TMainTranslator::~TMainTranslator()
{
    if (gMain == this)
        gMain = nullptr;
    // The handler is tested first because SaveLanguage throws without one.
    if (Edit && fChangeText && OnSaveLanguage) {
        try {
            SaveLanguage();
        } catch (...) {
            // Nothing may leave a destructor; the text stays unsaved.
        }
    }
}

void TMainTranslator::Loaded()
{
    if (!OnLoadLanguage)
        return;
    QStringList lang;
    OnLoadLanguage(lang);
    AssignLanguage(lang);
}

void TMainTranslator::AssignLanguage(const QStringList& Lang)
{
    fText.Assign(Lang);
    // The text now equals its source, so nothing is left to save.
    fChangeText = false;
}

QString TMainTranslator::GetName(const QWidget* form)
{
    return tLanguageText::FormName(form->objectName(), QString::fromLatin1(form->metaObject()->className()));
}

// Adds the components' lines to those the caller prepared and puts the result in the form's
// section. The change flag is only raised here, when SetSection returns true, and never lowered,
// so an unchanged form does not hide an earlier change.
void TMainTranslator::Store(QWidget* form, const QStringList& lines)
{
    QStringList list = lines;
    Translators().GetTransData(form, list);
    if (fText.SetSection(GetName(form), list))
        fChangeText = true;
}

// Applies the stored caption and component texts. In edit mode the form is then stored back, which
// brings in components the section lacked; the caption stored is the one read from the section,
// not the window's present title.
void TMainTranslator::LoadForm(QWidget* form)
{
    const QStringList stored = fText.Section(GetName(form));
    const QString caption = ListValue(stored, u"Form.Caption");
    if (!caption.isEmpty() && !Untouchable(form))
        form->setWindowTitle(caption);
    Translators().SetTransData(form, stored);
    if (!Edit)
        return;
    QStringList list;
    if (!Untouchable(form))
        SetListValue(list, u"Form.Caption"_s, caption);
    Store(form, list);
}

void TMainTranslator::SaveForm(QWidget* form)
{
    QStringList list;
    if (!Untouchable(form))
        SetListValue(list, u"Form.Caption"_s, form->windowTitle());
    Store(form, list);
}

void TMainTranslator::AssignForm(QWidget* form)
{
    // Loading comes first: saving before it would store the form's own texts over the translation.
    LoadForm(form);
    if (Edit)
        SaveForm(form);
}

void TMainTranslator::SaveLanguage()
{
    if (!OnSaveLanguage)
        KX_THROW(Exception, u"Event OnSaveLanguage not assigned!"_s);
    QStringList lang = SaveTo();
    OnSaveLanguage(lang);
}

void TMainTranslator::SetLanguage(const QStringList& Lang)
{
    // Pending edits belong to the old language and must be saved before AssignLanguage replaces
    // the text and clears the flag.
    if (Edit && fChangeText)
        SaveLanguage();
    AssignLanguage(Lang);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            LoadForm(w);
    // In edit mode LoadForm may have raised the flag through Store; it is cleared so that the
    // switch alone does not lead to a save.
    fChangeText = false;
}

TTranslator::TTranslator(QWidget* form)
    : QObject(form)
{
}

void TTranslator::Loaded()
{
    // A main translator that is already set is kept; the global one is looked up only when UseMain
    // allows it. Without either, the form stays untranslated and GetText returns an empty string.
    if (!fMainTranslator && UseMain)
        fMainTranslator = MainTranslator();
    // The parent may be a widget inside a form, so its top-level window is the one translated.
    if (auto* form = qobject_cast<QWidget*>(parent()); form && fMainTranslator)
        fMainTranslator->AssignForm(form->window());
}

QString TTranslator::GetText(int id) const
{
    return fMainTranslator ? fMainTranslator->GetText(id) : QString();
}

} // namespace kx
