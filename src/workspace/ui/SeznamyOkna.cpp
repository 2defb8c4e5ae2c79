/*
 * Splits the drawing of the window's lists into two steps: the Update functions copy the objects'
 * state into item roles, and the delegates later paint from roles alone. Rows are matched with
 * objects by position, so the list box and the tSeznam must be in the same order when an update
 * runs. After a state changes, an update has to run again before the lists show it.
 */
#include "workspace/ui/SeznamyOkna.h"

#include "model/base/Seznam.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QColor kMaroon(128, 0, 0);

// The list's object of a row: the box's own pointers may be older than the list's.
tPol* ObjectOf(const tSeznam& seznam, int row)
{
    return seznam.Items().value(row).object;
}

void SetRole(QListWidgetItem* item, int role, const QVariant& value)
{
    // Unchanged data repaints nothing.
    if (item->data(role) != value)
        item->setData(role, value);
}

// The option painted as the window's lists do: the text in one line, a frame around the
// focused item and a filled background under a selected one.
void PaintItem(QPainter* painter, QStyleOptionViewItem opt, const QString& text, const QFont& font,
               const QColor* colour)
{
    opt.text = text;
    opt.font = font;
    opt.features &= ~QStyleOptionViewItem::WrapText;
    if (colour) {
        const bool selected = opt.state & QStyle::State_Selected;
        const QColor c = selected ? QColor(Qt::red) : *colour;
        // The style picks one of the two colours by selection, so both are set; otherwise a
        // selected row would fall back to the palette's own highlighted text colour.
        opt.palette.setColor(QPalette::Text, c);
        opt.palette.setColor(QPalette::HighlightedText, c);
    }
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
}

} // namespace

void UpdateSeznamUseku(QListWidget& list, const tSeznam& seznam)
{
    for (int i = 0; i < list.count(); ++i) {
        QListWidgetItem* item = list.item(i);
        // The cast gives null for another class or no object; both roles then become false, which
        // also clears a mark left by an earlier object in this row.
        auto* usek = dynamic_cast<tUsek*>(ObjectOf(seznam, i));
        SetRole(item, rlChyba, usek && !usek->OkVypocet());
        SetRole(item, rlMetoda, usek && (usek->Metoda2() || usek->Metoda3()));
    }
}

void UpdateSeznamMistnosti(QListWidget& list, const tSeznam& seznam)
{
    for (int i = 0; i < list.count(); ++i) {
        QListWidgetItem* item = list.item(i);
        auto* room = dynamic_cast<tMistnost*>(ObjectOf(seznam, i));
        const bool kandidat = room && room->JeKandidat();
        SetRole(item, rlKandidat, kandidat);
        int styl = 0;
        if (kandidat) {
            const tMistnost::tStyl s = room->StylZastupce();
            // A bold, struck-out candidate gives 1 | 8 = 9, which paint() takes apart again with
            // the same bits.
            styl = (s.bold ? 1 : 0) | (s.italic ? 2 : 0) | (s.strikeOut ? 8 : 0);
        }
        SetRole(item, rlStyl, styl);
        // An invalid value means no compartment and is what the delegate tests; a compartment with
        // an empty name still counts as one.
        SetRole(item, rlUsek, room && room->Usek() ? QVariant(room->Usek()->Name) : QVariant());
    }
}

QString tUsekyDelegate::Text(const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // A text "N1.02" comes out as " ! N1.02" with rlMetoda set and as " N1.02" without it.
    return u' ' + (index.data(rlMetoda).toBool() ? u"! "_s + text : text);
}

void tUsekyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QFont font = opt.font;
    const bool chyba = index.data(rlChyba).toBool();
    if (chyba)
        font.setBold(true);
    PaintItem(painter, opt, Text(index), font, chyba ? &kMaroon : nullptr);
}

QString tMistnostiDelegate::Text(const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QVariant usek = index.data(rlUsek);
    // "Sklad" in "N1.02" becomes "Sklad  (N1.02)". Both values go in through one arg() call, so a
    // "%2" inside a room name is not taken for a placeholder.
    if (!index.data(rlKandidat).toBool() && usek.isValid())
        return u"%1  (%2)"_s.arg(text, usek.toString());
    return text;
}

void tMistnostiDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QFont font = opt.font;
    const bool kandidat = index.data(rlKandidat).toBool();
    if (kandidat) {
        const int styl = index.data(rlStyl).toInt();
        font.setBold(styl & 1);
        font.setItalic(styl & 2);
        font.setStrikeOut(styl & 8);
    } else if (!index.data(rlUsek).isValid()) {
        font.setItalic(true);
    }
    PaintItem(painter, opt, Text(index), font, kandidat ? &kMaroon : nullptr);
}

void tMistnostiUsekuDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    // PaintItem is not used here: the item's own text and font stay, and wrapping is switched on
    // rather than off.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.features |= QStyleOptionViewItem::WrapText;
    if (index.data(rlKandidat).toBool()) {
        // Focus alone already turns the candidate red here, whereas PaintItem asks for selection.
        const bool active = opt.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        const QColor c = active ? QColor(Qt::red) : kMaroon;
        opt.palette.setColor(QPalette::Text, c);
        opt.palette.setColor(QPalette::HighlightedText, c);
    }
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
}

} // namespace kx
