/*
 * Works out new compartment names from a format and carries the finished list back to the
 * document. RenameChecked changes only the item copies, using ApplyRenameFormat for each name, so
 * nothing reaches the list before ApplyRename. DuplicateRenameName checks those same copies in
 * between, comparing each name with the one held when the dialog opened.
 */
#include "workspace/RenameFormat.h"

#include "model/base/Objekty.h"
#include "model/base/Seznam.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString kCislo = u"{PU}"_s;

// Positions counted from 1, 0 when absent.
qsizetype Pos(qsizetype index)
{
    return index < 0 ? 0 : index + 1;
}

} // namespace

bool RenameFormatUsable(const QString& format)
{
    const qsizetype p = Pos(format.indexOf(kCislo, 0, Qt::CaseInsensitive));
    const qsizetype h = Pos(format.indexOf(u'*'));
    const qsizetype m = Pos(format.lastIndexOf(u' '));
    // "{PU} *" gives p=1, m=5, h=6 and passes, while "{PU}*" has no blank, so m=0 and it fails.
    // Without the number, "A *" passes with m=2 and h=3.
    if (p > 0)
        return p < h && p < m;
    return (m == 0 && h > 0) || (m > 0 && m < h);
}

QString ApplyRenameFormat(const QString& format, const QString& rest, int number)
{
    // The two places are found in the format itself, so that a rest holding "{PU}" or "*"
    // stays as it is.
    struct Place
    {
        qsizetype at;
        qsizetype length;
        QString value;
    };
    QList<Place> places;
    if (const qsizetype h = format.indexOf(u'*'); h >= 0)
        places.append({h, 1, rest});
    if (const qsizetype p = format.indexOf(kCislo, 0, Qt::CaseInsensitive); p >= 0)
        places.append({p, kCislo.size(), QString::number(number)});
    // The output is built from left to right, so the places must ascend. For "{PU} *" the star at
    // 5 was added first and is swapped behind the number at 0.
    if (places.size() == 2 && places[1].at < places[0].at)
        std::swap(places[0], places[1]);
    QString out;
    qsizetype from = 0;
    for (const Place& place : places) {
        out += format.mid(from, place.at - from) + place.value;
        from = place.at + place.length;
    }
    return out + format.mid(from);
}

bool RenameChecked(QList<tRenameItem>& items, const QString& format, int number, bool insertBefore)
{
    const QString pattern = format.trimmed();
    const qsizetype star = pattern.indexOf(u'*');
    // With "{PU} *" one blank precedes the star, so "N1 Store" gives the rest "Store" and number 7
    // makes "7 Store". In insert-before mode the result is "7 N1 Store".
    const qsizetype blanks = (star < 0 ? pattern : pattern.left(star)).count(u' ');
    bool processed = false;
    for (tRenameItem& item : items) {
        if (!item.checked)
            continue;
        processed = true;
        QString rest = item.name;
        if (!insertBefore) {
            qsizetype at = -1;
            for (qsizetype n = 0; n < blanks; ++n) {
                at = item.name.indexOf(u' ', at + 1);
                if (at < 0)
                    break;
            }
            if (blanks > 0 && at < 0)
                continue;
            rest = blanks == 0 ? item.name : item.name.mid(at + 1);
        }
        item.name = ApplyRenameFormat(pattern, rest, number++);
        item.checked = false;
    }
    return processed;
}

QString DuplicateRenameName(const QList<tRenameItem>& items)
{
    // Names that the document had twice already are not the rename's doing.
    QHash<QString, bool> renamed;
    for (const tRenameItem& item : items) {
        const QString key = item.name.trimmed().toCaseFolded();
        const bool changed = item.name != item.original;
        if (auto it = renamed.find(key); it != renamed.end()) {
            // Two unchanged holders of a name are passed over, but the stored flag stays false, so
            // a third item renamed to that name is still reported.
            if (*it || changed)
                return item.name.trimmed();
        } else {
            renamed.insert(key, changed);
        }
    }
    return QString();
}

void ApplyRename(tSeznam& list, const QList<tRenameItem>& items)
{
    // The position is kept, not the object: after reordering, another compartment may stand at
    // this index.
    const int selected = list.rIndex();
    QList<tPol*> order;
    for (const tRenameItem& item : items)
        order.append(item.object);
    // The shown object is stored before the list changes under it.
    if (list.AktPol())
        list.WritePol();
    list.Reorder(order);
    list.wIndex(selected);
    // Names are matched by object pointer, so each follows its own object whatever index it has
    // after the reorder. Items without an object are skipped.
    for (int i = 0; i < list.Count(); ++i)
        for (const tRenameItem& item : items)
            if (item.object && item.object == list.rPol(i))
                list.RenameItem(i, item.name);
}

} // namespace kx
