#pragma once

#include "core/datafile/DataFile.h"

#include <QList>
#include <QPair>
#include <QString>

namespace kx {

// The window layout that travels inside the document ("\Desktop\"). The window fills it from its
// controls before a write and applies it after a read; on read every value defaults to what the
// structure holds, so a missing key leaves the layout as designed.
struct tDesktop
{
    QString Program;  // the program's version text; written only
    int pcUseky = 0;  // page last shown in the compartment editor; written only
    int pcMain = 0;   // active main page
    // Widths of the compartment list, room list, results and text store panels.
    int pnUseky = 0, pnMistnosti = 0, pnVysledky = 0, pnTools = 0;
    // Heights of the template parts panel and of the three panels of the report page.
    int pnBlok2 = 0, pnObjekt = 0, pnBudovy = 0, pnPozarniUsek = 0;
    // Name and height of each top-aligned rich-text editor of the window.
    QList<QPair<QString, int>> Editors;
    int StartPage = 1; // start page number of the preview window
};

// `WorkDesktop`: dwWrite stores the layout with "Verze" 5 in the window's key order; dwRead reads
// back the keys that go both ways.
void WorkDesktop(tDataFile& data, tDataWork direction, tDesktop& desktop);

// `SavePC`: the active page of each named page control; `LoadPC`: the stored page of a page
// control (0 when none is stored).
void SavePC(tDataFile& data, const QList<QPair<QString, int>>& pages);
int LoadPC(tDataFile& data, const QString& pageControl);

// `ReadDataString`: the whole document as the text a saved protocol embeds (its bytes as digits).
QString ReadDataString(const tDataFile& data);

} // namespace kx
