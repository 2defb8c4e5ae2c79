#pragma once

#include <QStyledItemDelegate>

class QListWidget;

namespace kx {

class tPol;
class tSeznam;

// The window's compartment and room lists draw each object's calculation state. The states are
// read from the objects under the document lock (UpdateSeznamUseku/UpdateSeznamMistnosti) and
// kept in the items, so that painting never touches an object a calculation may be writing.
enum tStavPolozky {
    rlChyba = Qt::UserRole + 20,  // the object's calculation is not correct
    rlMetoda,                     // the compartment uses the second or third method
    rlKandidat,                   // the room is a candidate for representing its compartment
    rlStyl,                       // the candidate's font: 1 bold, 2 italic, 8 struck out
    rlUsek,                       // the room's compartment name; absent without one
};

void UpdateSeznamUseku(QListWidget& list, const tSeznam& seznam);
void UpdateSeznamMistnosti(QListWidget& list, const tSeznam& seznam);

// " " and, for a compartment of the second or third method, "! " before the text; bold and red
// (selected) or maroon for a compartment whose calculation failed.
class tUsekyDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static QString Text(const QModelIndex& index);
};

// A candidate room in its representative style, red (selected) or maroon; a room of a
// compartment with its compartment's name; a room of none in italic.
class tMistnostiDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static QString Text(const QModelIndex& index);
};

// The editor's rooms of the compartment: a candidate room (rlKandidat, its font and maroon set
// on the item) is red while focused or selected; the text wraps.
class tMistnostiUsekuDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace kx
