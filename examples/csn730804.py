"""Independent working of the ČSN 73 0804 example documents (production compartments).

Written from the calculation rules of the ČSN 73 0804 compartment and room (fire load with the
coefficients of the substances, Sk from the room perimeters, F0, gamma, k3 to k8, vv, c, tau,
tau e from the table, level from tau e·k8, P1, P2, te), of the row garage (permitted stands)
of the ČSN 73 0845 warehouse with a given tau e and of the distance of an open-air store. The τe
and distance tables are read from resources/standards/ as plain data; nothing of the program is run.
"""

import math

from csn730802 import Doc, Grid, Working, NO_VALUE, TAB_F, guid, show, put_odstupy, put_usek, save, tab_f_working

# --- τe table (rows τ, columns F2), bilinear and clamped at the edges ------------------------------


class TabTauE(Grid):
    def __init__(self):
        super().__init__('Tab_tauE.txt')

    def TauE(self, tau, f2):
        return self.lookup(tau, f2)


TAB_TAUE = TabTauE()
RIMSKE = ['?????', 'I', 'II', 'III', 'IV', 'V', 'VI', 'VII', 'VIII', 'IX', 'X']


def vypocti_spb(podlazi, v):
    prahy = [25, 50, 80, 120] if podlazi <= 2 else [15, 30, 45, 60, 90, 120]
    return sum(1 for t in prahy if t <= v)


def gama(F0):
    if F0 <= 0.005:
        return 8.47
    if F0 >= 0.14:
        return 4.25
    return 2.92 * math.log10(4 / F0)


def room(name, S, hs, pn, ps, obvod, so=0.0, ho=0.0, kp1=0.9, kp2=1.0, p1=0.0, p2=0.0, norma=4):
    r = {'Name': name, 'Norma': norma, 'PlochaM': S, 'VyskaM': hs, 'PNM': pn, 'ANM': 1.0, 'StalePsM': ps,
         'DodatkovePsM': 0.0, 'DodatkoveAsM': 0.9, 'OtvorM': 0.0, 'PodlUsekM': 1, 'PocetOsob': 0,
         'PocetOsobO': 0, 'PocetOsobN': 0, 'Kp1Default': False, 'Kp1M': kp1, 'Kp2M': kp2, 'Obvod': obvod,
         'Vp': 0.0}
    if p1:
        r.update({'P1M': p1, 'P2M': p2})
    if so:
        r.update({'SOtvory': True, 'So': so, 'Ho': ho})
    return r


def hlavni_vypocet(u, w):
    """The main calculation up to τ, τe and the level; one floor, no representative room, c entered or
    from SHZ only. Returns (results, error text or None)."""
    inp = u['inputs']
    rooms = u['rooms']
    w('### Požární úsek „%s“' % u['Name'])
    w()
    w('| místnost | S [m²] | hs [m] | ps | pn | kp1·kp2 | p = (ps+pn)·kp1·kp2 | obvod [m] | So / ho | Sk = obvod·hs + 2S − So |')
    w('|---|---|---|---|---|---|---|---|---|---|')
    S = Sk = sumaP = sumaSoHo2 = sumaSHs = sumaP1 = sumaP2 = sumaPvoda = 0.0
    for r in rooms:
        k1 = r['Kp1M'] * r['Kp2M']
        p = (r['StalePsM'] + r['PNM']) * k1
        so, ho = r.get('So', 0.0), r.get('Ho', 0.0)
        sk = r['Obvod'] * r['VyskaM'] + 2 * r['PlochaM'] - so
        w('| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |' % (
            r['Name'], show(r['PlochaM'], 2), show(r['VyskaM'], 2), show(r['StalePsM'], 2), show(r['PNM'], 2),
            show(k1, 3), show(p, 4), show(r['Obvod'], 2), '%s / %s' % (show(so, 2), show(ho, 2)), show(sk, 4)))
        assert not (r['PlochaM'] > 50 and p > 50), 'no representative-room candidates in the examples'
        S += r['PlochaM']
        Sk += sk
        sumaP += p * r['PlochaM']
        sumaPvoda += (r['StalePsM'] + r['PNM']) * r['PlochaM']
        sumaSoHo2 += so * math.sqrt(ho)
        sumaSHs += r['PlochaM'] * r['VyskaM']
        sumaP1 += r['P1M'] * r['PlochaM']
        sumaP2 += r['P2M'] * r['PlochaM']
    w()
    hs = sumaSHs / S
    pbar = sumaP / S
    w('- S = %s m², hs = Σ S·hs / S = %s m, Sk = %s m², p̄ = Σ p·S / S = %s kg/m²' % (
        show(S, 2), show(hs, 4), show(Sk, 4), show(pbar, 6)))
    F0 = sumaSoHo2 / Sk
    w('- F0 = Σ So·√ho / Sk = %s / %s = %s' % (show(sumaSoHo2, 6), show(Sk, 4), show(F0, 6)))
    F0 = min(max(F0, 0.005), 0.14)
    if 'dC3x' in inp and inp['dC3x']:
        raise AssertionError('no smoke venting in the examples')
    g = gama(F0)
    w('- F0 v mezích ⟨0,005; 0,14⟩: F0 = %s; γ = %s' % (show(F0, 6), show(g, 6) if 0.005 < F0 < 0.14 else show(g, 2)))
    K3 = Sk / S
    K4 = inp['K4']
    assert inp['PolohaUseku'] == 0
    K5 = math.sqrt(inp['NadPodlU'])
    K6 = {0: 1.0, 1: 1.4, 2: 1.7, 3: 2.0}[inp['MaterialU']]
    K7 = inp['K7']
    K8 = K5 * K6 / 2.4 if K5 * K6 != 1 else 0.416
    assert inp['MaterialU'] == 0
    w('- k3 = Sk/S = %s; k4 = %s; k5 = √%d = %s; k6 = %s; k7 = %s; k8 = %s%s' % (
        show(K3, 6), show(K4, 2), inp['NadPodlU'], show(K5, 6), show(K6, 2), show(K7, 2), show(K8, 6),
        ' (k5·k6 = 1)' if K5 * K6 == 1 else ''))
    K_ = 1.0
    P1v, P2v = sumaP1 / S, sumaP2 / S
    w('- K̄ = 1 (zatížení není zadáno obsahem); p1 = %s, p2 = %s (průměry místností)' % (show(P1v, 4), show(P2v, 4)))
    vv = g * F0 * K3
    w('- vv = γ·F0·k3 = %s kg/(m²·min)' % show(vv, 6))
    if inp.get('CzTab'):
        assert inp.get('dC2x') and inp.get('DC2xx') == 0 and not inp.get('dC1x') and inp.get('c2t') == 0
        c = 1 - 0.3
        w('- c = 1 − (dC1 + dC2 + dC3) = 1 − (0 + 0,3 SHZ + 0) = %s' % show(c, 2))
    else:
        c = inp['C'] if inp.get('C') else inp['Cu']
        w('- c zadáno: c = %s' % show(c, 2))
    F1 = K4 * F0 * K_
    vm = vv  # no room has its own burning rate vp
    F2 = vm * F1 / vv
    tau = min(c * pbar / vv, 600)
    w('- F1 = k4·F0·K̄ = %s; vm = vv (žádná místnost nemá vp); F2 = vm·F1/vv = %s' % (show(F1, 6), show(F2, 6)))
    w('- τ = c·p̄/vv = %s·%s/%s = %s min' % (show(c, 2), show(pbar, 6), show(vv, 6), show(tau, 6)))
    taue, (t1, t2, _, _) = TAB_TAUE.TauE(tau, F2)
    res = {'*Tau*': tau}
    if taue == NO_VALUE:
        w('- τe: řádky tabulky τ = %s a %s; nesená tabulka má hodnoty jen v řádcích τ = 5 a 600 → τe nemá hodnotu, '
          'výpočet končí chybou „Hodnota Tau e není v tabulce ČSN 73 0804 k dispozici!“' % (show(t1, 0), show(t2, 0)))
        w()
        return {}, 'Hodnota Tau e není v tabulce ČSN 73 0804 k dispozici!'
    w('- τe = TabTauE(τ = %s, F2 = %s): τ ≤ 5 → řádek τ = 5 (okraj tabulky), lineárně mezi sloupci F2: τe = %s min'
      % (show(tau, 4), show(F2, 4), show(taue, 6)))
    ispb = vypocti_spb(inp['UzPodlU'], taue * K8)
    w('- τe·k8 = %s → %d. stupeň (SPB %s), %d podlaží' % (show(taue * K8, 4), ispb + 1, RIMSKE[ispb + 1], inp['UzPodlU']))
    P1 = max(P1v * c, 0.11)
    P2 = P2v * S * K5 * K6 * K7
    w('- P1 = p1·c = %s (nejméně 0,11); P2 = p2·S·k5·k6·k7 = %s' % (show(P1, 6), show(P2, 6)))
    te = 1.25 * math.sqrt(hs / P1v) + (1 if inp.get('dC2x') else 0)
    w('- te = 1,25·√(hs/p1)%s = %s min' % (' + 1 (SHZ)' if inp.get('dC2x') else '', show(te, 6)))
    w()
    res.update({'*Taue*': taue, '<SPB>': RIMSKE[ispb + 1], '*P1*': P1, '*P2*': P2, '*Te*': te})
    return res, None


def odstup_calc(var, o, w):
    """The distance of an open-air store (4) with its own τ: the height of the goods plus the flames
    (3, 4,5 or 6 m), the length, the share of open area (100, 80 or 60 %) and τ read table F.1."""
    assert var['OdstupPro'] == 4 and not o['TauCS']
    w('#### Odstup „%s“ (%s)' % (o['Name'], var['Name']))
    w()
    plus = (3.0, 4.5, 6.0)[o['ZvyseniHU']]
    hu = o['HU1'] + plus
    po = (100.0, 80.0, 60.0)[o['PodilPo']]
    tau, l = o['TauES'], o['L1']
    d, text = tab_f_working(hu, l, po, tau)
    w('- volný sklad: hu = výška skladu + zvýšení o plameny = %s + %s = %s m, délka l = %s m, po = %s %%, '
      'τ = %s min (zadáno, ne z úseku)' % (show(o['HU1'], 2), show(plus, 1), show(hu, 2), show(l, 2), show(po, 0),
                                            show(tau, 2)))
    w('- %s' % text.replace('pv =', 'τ =', 1))
    h = TAB_F.hu.index(hu) if hu in TAB_F.hu else None
    if h is not None and po in TAB_F.po and l not in TAB_F.l[h]:
        # one hu and po: linear in τ in the two l lines, then in l
        l1 = max(k for k in TAB_F.l[h] if k < l)
        l2 = min(k for k in TAB_F.l[h] if k > l)
        t1 = max(k for k in TAB_F.pv if k <= tau)
        t2 = min(k for k in TAB_F.pv if k > tau)
        at = []
        for lk in (l1, l2):
            c1, c2 = TAB_F.cell(hu, lk, po, t1), TAB_F.cell(hu, lk, po, t2)
            v = c1 + (c2 - c1) * (tau - t1) / (t2 - t1)
            at.append(v)
            w('  - řádek hu %s, l %s, po %s: τ %s → %s m, τ %s → %s m; při τ = %s: %s m' % (
                show(hu, 1), show(lk, 1), show(po, 0), show(t1, 0), show(c1, 2), show(t2, 0), show(c2, 2),
                show(tau, 1), show(v, 4)))
        w('  - v l: d = %s + (%s − %s)·(%s − %s)/(%s − %s) = %s m' % (
            show(at[0], 4), show(at[1], 4), show(at[0], 4), show(l, 1), show(l1, 1), show(l2, 1), show(l1, 1),
            show(at[0] + (at[1] - at[0]) * (l - l1) / (l2 - l1), 4)))
    w('- úsek není sklad ČSN 73 0845, nejmenší odstup podle skupiny skladu se neuplatní: d = %s m' % show(d, 4))
    w()
    return {'Vysledek': d, 'VysledekDs': -1.0}


def write(folder, title, intro, useky):
    """useky: list of (name, norma, inputs, rooms, calc) with calc(u, w) -> expected results."""
    doc = Doc()
    doc.put('\\Desktop\\', 'Verze', 5)
    objekt = '\\Objekt\\'
    budova = guid(folder + '/budova')
    doc.put(objekt, 'Budovy', [budova])
    doc.put(objekt, 'TypVypoctu', 0)
    w = Working()
    w('# %s' % title)
    w()
    w(intro)
    w()
    w('Postup podle pravidel výpočtu ČSN 73 0804 (požární úsek výrobního objektu, místnosti, garáže, sklady '
      'ČSN 73 0845); hodnoty tabulky τe jsou data z `resources/standards/Tab_tauE.txt`. Výpočet vytvořil skript '
      '`priklad.py` (modul `examples/csn730804.py`), nezávislý na programu.')
    w()
    room_guids, usek_guids, expected = [], [], []
    for u in useky:
        ug, usec = put_usek(doc, folder, budova, u, u['Norma'], room_guids, usek_guids)
        for k, v in u['inputs'].items():
            doc.put(usec, k, v)
        expected.append((usec, u['Name'], u['calc'](u, w)))
        for var, o, osec in put_odstupy(doc, folder, u, ug, usec):
            expected.append((osec, '%s / %s / %s' % (u['Name'], var['Name'], o['Name']), odstup_calc(var, o, w)))
    save(folder, doc, room_guids, usek_guids, expected, w)
