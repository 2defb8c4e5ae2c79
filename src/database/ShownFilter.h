#pragma once

#include "database/LiteAccess.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>

struct sqlite3;

namespace kx {

class TLiteQuery;

// The text a grid cell shows for a value: dates in the day.month.year order, numbers with the
// decimal comma.
QString ShownText(const QVariant& value);
// What a pattern of the filter row is compared with: the shown text, a check box as "1" or "0".
QString FilterText(const QVariant& value);

// A pattern of the filter row: the whole cell without regard to case, "*" any run of characters,
// "?" one character.
QRegularExpression ShownPattern(const QString& pattern);
bool ShownMatch(const QString& pattern, const QVariant& value);

// The engine's function ShownLike(value, pattern, kind): the value read as a field of that kind
// (FieldKind as a number) and matched as the grid matches it. Registered on every connection.
void RegisterShownLike(sqlite3* db);

// The grid's filter as the engine applies it: a WHERE text whose column names are the query's own
// (never the user's text) and whose values are all bound.
struct TSqlFilter
{
    QString where;
    QVariantList params;
    bool IsEmpty() const noexcept { return where.isEmpty(); }
};

// The usage restriction (every usage of the mask, 0 none) and the column patterns over the open
// query's columns. A criterion on a field the query computes or lacks is left in `rest` for a
// predicate over the read rows.
TSqlFilter ShownFilterSql(const TLiteQuery& query, std::uint64_t mask, const QList<QPair<QString, QString>>& criteria,
                          QList<QPair<QString, QString>>* rest = nullptr);

} // namespace kx
