/*
 * Turns input changes into flags, a caption and a delayed recalculation, and holds two stateless
 * helpers for what to calculate and for summing openings. Each tracked change restarts a
 * single-shot timer, so a burst of edits ends in one OnTimerVypoctu call. Tracking starts switched
 * off at depth 0, so a first EditOff and EditOn pair is needed to turn it on.
 */
#include "workspace/calc/ZmenyVypoctu.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString NeaktualniVypis()
{
    return u"POZOR! Neaktuální výpis! Vstupy byly změněny!"_s;
}

tZmenyVypoctu::tZmenyVypoctu(QObject* parent) : QObject(parent)
{
    fTimerVypoctu.setSingleShot(true);
    fTimerZmenyUseku.setSingleShot(true);
    fTimerZmenyUseku.setInterval(500);
    connect(&fTimerVypoctu, &QTimer::timeout, this, [this] {
        if (OnTimerVypoctu)
            OnTimerVypoctu();
    });
    connect(&fTimerZmenyUseku, &QTimer::timeout, this, [this] {
        if (OnTimerZmenyUseku)
            OnTimerZmenyUseku();
    });
}

void tZmenyVypoctu::EditOff()
{
    fInEdit = false;
    ++fChangePoc;
}

void tZmenyVypoctu::EditOn()
{
    // An unpaired EditOn would leave the depth negative and tracking off for good.
    if (fChangePoc <= 0)
        return;
    // After two EditOff calls the first EditOn brings the depth from 2 to 1 and tracking stays
    // off.
    if (--fChangePoc == 0)
        fInEdit = true;
}

void tZmenyVypoctu::wZmena(bool value)
{
    if (!fInEdit)
        return;
    // During a report the out-of-date flags stay as they are, yet the changed mark is still set.
    if (!inReport) {
        zmVypoctu = true;
        zmVypoctuRpt = true;
        zmVypoctuAll = true;
    }
    fZmena = value;
    if (OnUpdateMenu)
        OnUpdateMenu();
    if (value) {
        StartVypocet();
        if (OnCaption)
            OnCaption(NeaktualniVypis());
    }
}

void tZmenyVypoctu::wZmenaTxt(bool value)
{
    if (fInEdit)
        fZmena = value;
}

void tZmenyVypoctu::Obnov(const tStav& stav)
{
    // Compared before the mark is overwritten, so the menu is updated just when it differs.
    const bool menu = fZmena != stav.zmena;
    fZmena = stav.zmena;
    zmVypoctu = stav.zmVypoctu;
    if (menu && OnUpdateMenu)
        OnUpdateMenu();
}

void tZmenyVypoctu::StartVypocet()
{
    fTimerVypoctu.stop();
    fTimerVypoctu.setInterval(fDelay);
    fTimerVypoctu.start();
}

void tZmenyVypoctu::DokonciVypocet()
{
    if (!fTimerVypoctu.isActive())
        return;
    // Stopped first, so the same request does not fire again after this direct call.
    fTimerVypoctu.stop();
    if (OnTimerVypoctu)
        OnTimerVypoctu();
}

void tZmenyVypoctu::StartZmenyUseku()
{
    fTimerZmenyUseku.start();
}

unsigned CoPocitat(int mainPage, int editorPage, bool mistnostiNaZalozce, int norma, int skupina34)
{
    if (mainPage == 2)
        return kpMistnost;
    if (mainPage != 1)
        return kpNic;
    switch (editorPage) {
    case 0:
    case 4:
        return (mistnostiNaZalozce ? kpNic : kpMistnost) | kpUsek;
    case 2:
        // Integer division drops the last digit: 340 to 349 qualify.
        return kpCesta | (norma / 10 == 34 && skupina34 == 1 ? kpRun : kpNic);
    case 3:
        return kpOdstup;
    case 5:
        return kpVetrani;
    default:
        return kpNic;
    }
}

tSoucetOtvoru SoucetOtvoru(const QList<tOtvorRozmer>& otvory)
{
    tSoucetOtvoru r;
    double sh = 0;
    for (const tOtvorRozmer& o : otvory) {
        r.So += o.n * o.S;
        // Two openings of S 1.5, h 1 and one of S 3, h 2 give So 6, sh 9 and Ho 1.5.
        sh += o.h * o.S * o.n;
    }
    r.Ho = r.So != 0 ? sh / r.So : 0;
    return r;
}

} // namespace kx
