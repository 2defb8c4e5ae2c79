#pragma once

#include "core/richtext/Tisk.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <set>

namespace kx {

// One line of a table of fire-safety levels with the levels in S picked out. The cell after the
// first tab is the construction and always stays; the cells after it are numbered from 1 (the
// levels I to VII, then the coefficient column). A cell in S gets the marker at both its ends; any
// other is dropped with its tab unless the long form keeps every cell. A line that begins with
// "\" is kept whole without that character. The result begins with "^3".
QString ZvyrazniStupen(const QString& line, const std::set<int>& S, const QString& marker, bool longTab);

// A table of fire-safety levels laid out for the protocol writer.
struct tRozvrhSPB
{
    QString Nadpis;        // the caption line above the table
    QList<rTabs> Tabs;     // the tab stops of the table head
    int PocetRadku = 0;    // the number of table lines holding a tab
    QString Hlavicka;      // the head line
    QStringList Radky;     // the table rows
    QStringList Poznamky;  // the lines printed after the table
};

// The layout of a table of the standard (lines: the head, the rows, an empty line, the notes)
// for the reached levels. A head with nine tabs has the coefficient column, which always stays.
tRozvrhSPB RozvrhniTabulkuSPB(const QStringList& lines, const std::set<int>& levels, int tableNumber,
                               int mainNorma, bool longTab);

// Writes the table into the protocol.
void TiskniTabulkuSPB(tTisk& Prn, const tRozvrhSPB& table);

} // namespace kx
