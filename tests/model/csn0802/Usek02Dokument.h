/*
 * Fills a data file with a small building for the compartment tests: an object section listing one
 * room and one compartment by GUID, then a section for each of the two. The compartment lists the
 * room by the same GUID, which is how the records find each other. The section names are shared
 * constants, so a test can overwrite single keys after the fill and before it builds a document.
 */
#pragma once

#include "core/datafile/DataFile.h"
#include "model/base/PrintObj.h"

#include <QString>

namespace kx {

inline const QString kUsek02Guid = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
inline const QString kRoom02Guid = QStringLiteral("{00000000-0000-0000-0000-000000000002}");
// Built from the GUID above when the program starts, so the GUID constants have to stay in front
// of the sections.
inline const QString kUsek02Section = QStringLiteral("\\Úsek\\") + kUsek02Guid + QLatin1Char('\\');
inline const QString kRoom02Section = QStringLiteral("\\Místnost\\") + kRoom02Guid + QLatin1Char('\\');

// One compartment of code 2 with one room of 10 m² (the rows the carried tables hold) whose
// p, a and b are entered, so that the worked values of the standard follow by hand.
inline void JedenUsek02(tDataFile& d)
{
    using namespace Qt::Literals::StringLiterals;
    const QString objekt = QString::fromUtf16(cObjektSection);
    d.WriteString(objekt, u"Místnosti"_s, wsCommaSep, kRoom02Guid);
    d.WriteString(objekt, u"Úseky"_s, wsCommaSep, kUsek02Guid);

    const QString& r = kRoom02Section;
    d.WriteString(r, u"Name"_s, wsString, u"101 kancelář"_s);
    d.WriteString(r, u"GUID"_s, wsString, kRoom02Guid);
    d.WriteInteger(r, u"Norma"_s, 2);
    d.WriteFloat(r, u"PlochaM"_s, 10);
    d.WriteFloat(r, u"VyskaM"_s, 3);
    d.WriteFloat(r, u"PNM"_s, 20);
    d.WriteFloat(r, u"ANM"_s, 0.9);
    d.WriteFloat(r, u"DodatkoveAsM"_s, 0.9);
    d.WriteInteger(r, u"PodlUsekM"_s, 1);

    const QString& u = kUsek02Section;
    d.WriteString(u, u"Name"_s, wsString, u"N1.01"_s);
    d.WriteString(u, u"GUID"_s, wsString, kUsek02Guid);
    d.WriteInteger(u, u"Norma"_s, 2);
    d.WriteString(u, u"Místnosti"_s, wsCommaSep, kRoom02Guid);
    // Each z flag goes with the value after it. With c = 0.8 the compartment gets pvyp = 20 · 0.9
    // · 1 · 0.8 = 14.4.
    d.WriteBool(u, u"zPu"_s, true);
    d.WriteFloat(u, u"Pu"_s, 20);
    d.WriteBool(u, u"zAu"_s, true);
    d.WriteFloat(u, u"Au"_s, 0.9);
    d.WriteBool(u, u"zBu"_s, true);
    d.WriteFloat(u, u"Bu"_s, 1);
    d.WriteFloat(u, u"Cu"_s, 0.8);
    d.WriteBool(u, u"CRiziko"_s, true);
    d.WriteFloat(u, u"Hpu"_s, 10);
    d.WriteFloat(u, u"Hu"_s, 10);
    d.WriteInteger(u, u"NadPodlU"_s, 1);
    d.WriteInteger(u, u"UzPodlU"_s, 1);
    d.WriteBool(u, u"Nevyrobni"_s, true);
}

} // namespace kx
