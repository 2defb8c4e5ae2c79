"""Sklad ČSN 73 0845 se zadaným τe (zkrácený výpočet podle 5.1a, tabulka τe se nepotřebuje)."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from csn730804 import write, room, vypocti_spb, RIMSKE  # noqa: E402
from csn730802 import show  # noqa: E402

MIN_PLOCHA = {0: 150, 1: 300, 2: 600, 3: 1000}


def skupina_tuhe(Q):
    for i, mez in enumerate((0.05, 0.1, 0.2, 0.4, 0.7)):
        if Q <= mez:
            return i + 1
    return 6


def calc(u, w):
    inp = u['inputs']
    w('### Požární úsek „%s“ (sklad, τe zadáno)' % u['Name'])
    w()
    Q, S, Hsc, typ = inp['Q45'], inp['PlochaPU45'], inp['Hsc'], inp['Skupina45']
    sps = skupina_tuhe(Q)
    w('- tuhé látky, Q = %s kW (pn se u zadaného τe nebere): skupina provozu skladů %s' % (show(Q, 3), RIMSKE[sps]))
    w('- podmínky 5.1a: Hsc = %s ≤ 9 m; skupina %d ≤ 5; nehořlavé konstrukce (MaterialU 0); '
      'S = %s ≤ 5·%d = %d m² (druh skladu %d) → lze počítat' % (
          show(Hsc, 2), sps, show(S, 2), MIN_PLOCHA[typ], 5 * MIN_PLOCHA[typ], typ))
    assert Hsc <= 9 and sps <= 5 and inp['MaterialU'] == 0 and S <= 5 * MIN_PLOCHA[typ]
    radek = (25, 50, 75, 100, 125) if Hsc <= 3 else (40, 80, 120, 160, 200) if Hsc <= 6 else (60, 120, 180, 240, 300)
    taue = float(radek[sps - 1])
    w('- τe podle Hsc = %s m a skupiny %d: τe = %s min' % (show(Hsc, 2), sps, show(taue, 0)))
    k8 = math.sqrt(2) / 2.4
    ispb = vypocti_spb(2, taue * k8)
    w('- k5 = √2, k6 = 1, k8 = k5·k6/2,4 = %s; τe·k8 = %s → %s, u skladu nejméně IV' % (
        show(k8, 6), show(taue * k8, 4), RIMSKE[ispb + 1]))
    spb = RIMSKE[max(ispb, 3) + 1]
    w('- SPB = %s' % spb)
    eps = typ in (0, 1) or (typ in (2, 3) and 2 <= sps <= 7)
    shz = typ in (0, 1) and S > 4 * MIN_PLOCHA[typ] and taue > 150
    soz = (4 <= sps <= 7 and S > 2000) or (1 <= sps <= 3 and S > 3000)
    w('- požadavky: EPS %s (druh skladu %d), SHZ %s (S = %s ≤ 4·%d nebo τe ≤ 150), SOZ %s (S ≤ 3000 m²)' % (
        'ano' if eps else 'ne', typ, 'ano' if shz else 'ne', show(S, 2), MIN_PLOCHA[typ], 'ano' if soz else 'ne'))
    assert eps and inp['dC1x'] and not shz and not soz
    w('- EPS je zadána (dC1x), Hsc = %s m nepřekročí mezní skladovací výšku v žádném sloupci (nejméně 3 m) → '
      'výpočet vyhovuje' % show(Hsc, 2))
    w()
    return {'<SPS>': RIMSKE[sps], '*Taue*': taue, '<TauE>': taue, '<SPB>': spb, '<NutnoEPS>': eps,
            '<NutnoSHZ>': shz, '<NutnoSOZ>': soz, '<OkVypocet>': True}


sklad = {
    'Name': 'S1.01 – sklad obalů',
    'Norma': 45,
    'inputs': {'MaterialU': 0, 'PolohaUseku': 0, 'NadPodlU': 1, 'UzPodlU': 1, 'Hu': 0.0, 'K4': 1.0, 'K7': 1.0,
               'TauE45': True, 'Skupina45': 1, 'Hsc': 3.0, 'Q45': 0.15, 'PlochaPU45': 1200.0, 'Tuhe': True,
               'dC1x': True, 'c2t': 0},
    'rooms': [room('S101 sklad', 1200.0, 6.0, 60.0, 5.0, 140.0, so=24.0, ho=1.5, norma=45)],
    'calc': calc,
}

write('sklad', 'Sklad obalů (ČSN 73 0845, zadané τe)',
      'Jednopodlažní sklad kartonových obalů, skladovací výška 3 m, druh skladu 1 (minimální plocha 300 m²), '
      'S = 1200 m², EPS. Zkrácený výpočet se zadaným τe (5.1a) tabulku τe nepotřebuje: skupina provozu skladů '
      'z Q, τe z výšky skladování a skupiny, SPB nejméně IV.',
      [sklad])
