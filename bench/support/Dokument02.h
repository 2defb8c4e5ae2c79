#pragma once

// The keys of a ČSN 73 0802 office compartment and its rooms and of a ČSN 73 0804 production
// compartment, for the benchmarks' and tests' generated documents.
#include "core/datafile/DataFile.h"
#include "model/base/Objekty.h"

#include <QString>
#include <QStringList>

namespace kx::bench {

using namespace Qt::Literals::StringLiterals;

inline QString Guid(int kind, int n)
{
    return u"{%1-0000-4000-8000-%2}"_s.arg(kind, 8, 16, QChar(u'0')).arg(n, 12, 10, QChar(u'0')).toUpper();
}

// The room keys of both families: area, height, fire load and one opening.
inline void RoomBase(tDataFile& d, const QString& s, const QString& name, const QString& guid, int norma, double S,
                     double pn, double an, double so, double ho, double hs)
{
    d.WriteString(s, u"Name"_s, wsString, name);
    d.WriteString(s, u"GUID"_s, wsString, guid);
    d.WriteInteger(s, u"Norma"_s, norma);
    d.WriteFloat(s, u"PlochaM"_s, S);
    d.WriteFloat(s, u"VyskaM"_s, hs);
    d.WriteFloat(s, u"PNM"_s, pn);
    d.WriteFloat(s, u"ANM"_s, an);
    d.WriteFloat(s, u"StalePsM"_s, 2.0);
    d.WriteFloat(s, u"DodatkovePsM"_s, 0.0);
    d.WriteFloat(s, u"DodatkoveAsM"_s, 0.9);
    d.WriteFloat(s, u"OtvorM"_s, 0.0);
    d.WriteInteger(s, u"PodlUsekM"_s, 1);
    d.WriteBool(s, u"SOtvory"_s, true);
    d.WriteFloat(s, u"So"_s, so);
    d.WriteFloat(s, u"Ho"_s, ho);
}

inline void Room(tDataFile& d, const QString& guid, int i)
{
    const QString s = u"\\Místnost\\"_s + guid + u'\\';
    RoomBase(d, s, u"%1 kancelář"_s.arg(100 + i % 10), guid, 2, 12.0 + i % 7 * 1.5, 20.0 + i % 5 * 5.0,
             0.8 + i % 4 * 0.1, 0.05 + i % 3 * 0.02, 0.6, 3.0);
    d.WriteInteger(s, u"PocetOsob"_s, 2);
}

// The compartment keys of both families: its rooms and the floors.
inline void UsekBase(tDataFile& d, const QString& s, const QString& name, const QString& guid, int norma,
                     const QStringList& rooms, int nadPodl)
{
    d.WriteString(s, u"Name"_s, wsString, name);
    d.WriteString(s, u"GUID"_s, wsString, guid);
    d.WriteInteger(s, u"Norma"_s, norma);
    d.WriteString(s, u"Místnosti"_s, wsCommaSep, rooms.join(u','));
    d.WriteInteger(s, u"PocetMistnosti"_s, static_cast<int>(rooms.size()));
    d.WriteInteger(s, u"MaterialU"_s, 0);
    d.WriteInteger(s, u"NadPodlU"_s, nadPodl);
    d.WriteInteger(s, u"UzPodlU"_s, 1);
}

inline void VariantaCest(tDataFile& d, int u, const QString& g);

inline void Usek(tDataFile& d, int u, const QStringList& rooms)
{
    const QString g = Guid(1, u);
    const QString s = u"\\Úsek\\"_s + g + u'\\';
    UsekBase(d, s, u"N%1.%2 – kanceláře"_s.arg(u / 50 + 1).arg(u % 50 + 1, 2, 10, QChar(u'0')), g, 2, rooms, 4);
    d.WriteInteger(s, u"Podzemi"_s, 0);
    d.WriteFloat(s, u"Hpu"_s, 9.6);
    d.WriteFloat(s, u"Hu"_s, 9.6);
    d.WriteInteger(s, u"PocPodl"_s, 1);
    d.WriteBool(s, u"CzTab"_s, true);
    d.WriteInteger(s, u"Cx"_s, 0);
    d.WriteBool(s, u"cEps"_s, true);
    d.WriteBool(s, u"CRiziko"_s, true);
    d.WriteBool(s, u"zSMu"_s, true);
    d.WriteBool(s, u"Nevyrobni"_s, true);
    d.WriteFloat(s, u"SMu"_s, 21.0);

    VariantaCest(d, u, g);
    d.WriteString(s, u"Cesty"_s, wsCommaSep, Guid(2, u));
    d.WriteInteger(s, u"Cesta"_s, 0);
}

// The escape-route variant of compartment u (section GUID g): two routes of two segments.
inline void VariantaCest(tDataFile& d, int u, const QString& g)
{
    const QString vg = Guid(2, u);
    const QString vs = u"\\Varianta cesty\\"_s + g + u'\\' + vg + u'\\';
    d.WriteString(vs, u"Name"_s, wsString, u"Únik"_s);
    d.WriteString(vs, u"GUID"_s, wsString, vg);
    d.WriteInteger(vs, u"TypCesty"_s, 0);
    QStringList routes;
    for (int c = 0; c < 2; ++c) {
        const QString cg = Guid(3, u * 2 + c);
        routes.append(cg);
        const QString cs = u"\\Cesta\\"_s + g + u'\\' + vg + u'\\' + cg + u'\\';
        d.WriteString(cs, u"Name"_s, wsString, c ? u"Cesta B"_s : u"Cesta A"_s);
        d.WriteString(cs, u"GUID"_s, wsString, cg);
        d.WriteInteger(cs, u"PocOsobSamPoh"_s, 10);
        QStringList segments;
        for (int k = 0; k < 2; ++k) {
            const QString sg = Guid(4, (u * 2 + c) * 2 + k);
            segments.append(sg);
            const QString ss = u"\\Úsek cesty\\"_s + g + u'\\' + vg + u'\\' + cg + u'\\' + sg + u'\\';
            d.WriteString(ss, u"Name"_s, wsString, k ? u"schodiště"_s : u"chodba"_s);
            d.WriteString(ss, u"GUID"_s, wsString, sg);
            d.WriteFloat(ss, u"DelkaCesty"_s, k ? 12.0 : 20.0);
            d.WriteFloat(ss, u"SirkaCesty"_s, 1.5);
            d.WriteInteger(ss, u"UnikPo"_s, k);
            d.WriteFloat(ss, u"SklonSchodu"_s, k ? 30.0 : 0.0);
        }
        d.WriteString(cs, u"Cesty"_s, wsCommaSep, segments.join(u','));
        d.WriteInteger(cs, u"Cesta"_s, 0);
    }
    d.WriteString(vs, u"Cesty"_s, wsCommaSep, routes.join(u','));
    d.WriteInteger(vs, u"Cesta"_s, 0);
}

// `useky` compartments of ten office rooms each, their sections written into the file; their
// rooms' and their own GUIDs appended to the lists.
inline void Useky02(tDataFile& d, int useky, QStringList& allRooms, QStringList& list)
{
    constexpr int roomsPerUsek = 10;
    for (int u = 0; u < useky; ++u) {
        QStringList rooms;
        for (int r = 0; r < roomsPerUsek; ++r) {
            const int i = u * roomsPerUsek + r;
            rooms.append(Guid(5, i));
            Room(d, rooms.last(), i);
        }
        Usek(d, u, rooms);
        allRooms.append(rooms);
        list.append(Guid(1, u));
    }
}

// The document's own lines: its version, building and the lists of its rooms and compartments.
inline void Objekt(tDataFile& d, const QStringList& allRooms, const QStringList& list)
{
    d.WriteInteger(QString::fromUtf16(cDesktopSection), u"Verze"_s, 5);
    const QString objekt = QString::fromUtf16(cObjektSection);
    d.WriteString(objekt, u"Budovy"_s, wsCommaSep, u"Administrativní budova"_s);
    d.WriteString(objekt, u"Místnosti"_s, wsCommaSep, allRooms.join(u','));
    d.WriteString(objekt, u"Úseky"_s, wsCommaSep, list.join(u','));
}

// ČSN 73 0804: a hall room with gates; F0 reaches its upper limit and p̄ ≤ 10.8, so that
// τ = c·p̄/vv stays below 5 min.
inline void Room04(tDataFile& d, const QString& guid, int i, int norma)
{
    const QString s = u"\\Místnost\\"_s + guid + u'\\';
    RoomBase(d, s, u"%1 hala"_s.arg(200 + i % 4), guid, norma, 60.0 + i % 3 * 10.0, 6.0 + i % 5, 1.0, 30.0, 2.0, 4.0);
    d.WriteBool(s, u"Kp1Default"_s, false);
    d.WriteFloat(s, u"Kp1M"_s, 0.9);
    d.WriteFloat(s, u"Kp2M"_s, 1.0);
    d.WriteFloat(s, u"P1M"_s, 1.0);
    d.WriteFloat(s, u"P2M"_s, 0.05);
    d.WriteFloat(s, u"Obvod"_s, 32.0 + i % 3 * 2.0);
}

// Even: a workshop hall with c entered; odd: a warehouse of storage type 1 with τe given; each
// with the route variant of the office compartments.
inline void Usek04(tDataFile& d, int u, const QStringList& rooms)
{
    const bool sklad = u % 2 == 1;
    const QString g = Guid(6, u);
    const QString s = u"\\Úsek\\"_s + g + u'\\';
    UsekBase(d, s, (sklad ? u"S1.%1 – sklad"_s : u"P1.%1 – dílna"_s).arg(u + 1, 2, 10, QChar(u'0')), g, sklad ? 45 : 4,
             rooms, 1);
    d.WriteInteger(s, u"PolohaUseku"_s, 0);
    d.WriteFloat(s, u"K4"_s, 1.0);
    d.WriteFloat(s, u"K7"_s, 1.0);
    d.WriteBool(s, u"CzTab"_s, false);
    d.WriteFloat(s, u"Cu"_s, 1.0);
    d.WriteInteger(s, u"SkupinaPV"_s, 2);
    d.WriteBool(s, u"Vyrobni"_s, true);
    // The production compartments' routes, numbered after those of the office compartments.
    VariantaCest(d, 100000 + u, g);
    d.WriteString(s, u"Cesty"_s, wsCommaSep, Guid(2, 100000 + u));
    d.WriteInteger(s, u"Cesta"_s, 0);
    if (sklad) {
        d.WriteBool(s, u"TauE45"_s, true);
        d.WriteInteger(s, u"Skupina45"_s, 1);
        d.WriteFloat(s, u"Hsc"_s, 3.0);
        d.WriteFloat(s, u"Q45"_s, 0.15);
        d.WriteFloat(s, u"PlochaPU45"_s, 1200.0);
        d.WriteBool(s, u"Tuhe"_s, true);
        d.WriteBool(s, u"dC1x"_s, true);
    }
}

} // namespace kx::bench
