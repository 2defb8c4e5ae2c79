"""Patro administrativní budovy: kanceláře s EPS a archiv s malým oknem."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from csn730802 import build, room as _room  # noqa: E402


def room(name, S, pn, an, so=0.0, ho=0.0, osob=0, hs=3.0):
    return _room(name, S, pn, an, so, ho, osob, hs=hs)


spolecne = {'MaterialU': 0, 'Podzemi': 0, 'Hpu': 9.6, 'Hu': 9.6, 'NadPodlU': 4, 'PocPodl': 1, 'UzPodlU': 1, 'Nevyrobni': True}

kancelare = {
    'Name': 'N4.01 – kanceláře',
    'inputs': dict(spolecne, CzTab=True, Cx=0, cEps=True, c2t=0, CRiziko=True, zBu=True, Bu=0.95, zSMu=True,
                   SMu=24.5),
    'rooms': [
        room('401 kancelář', 18.5, 40.0, 1.0, 3.6, 1.5, 2),
        room('402 kancelář', 18.5, 40.0, 1.0, 3.6, 1.5, 2),
        room('403 kancelář', 24.0, 40.0, 1.0, 5.4, 1.5, 3),
        room('404 zasedací místnost', 24.5, 30.0, 1.1, 5.4, 1.5, 12),
        room('405 kuchyňka', 8.0, 15.0, 0.9, 1.2, 1.2),
        room('406 chodba', 42.0, 5.0, 0.8),
        room('407 WC', 9.0, 5.0, 0.7),
    ],
    'varianty': [{
        'Name': 'Únik ze 4.NP',
        'TypCesty': 0,
        'cesty': [
            {'Name': 'Cesta A – schodiště S1', 'PocOsobSamPoh': 11, 'ZpusobUniku': 0,
             'useky': [{'Name': 'chodba k S1', 'DelkaCesty': 18.0, 'SirkaCesty': 1.5, 'UnikPo': 0},
                       {'Name': 'schodiště S1 do 1.NP', 'DelkaCesty': 21.0, 'SirkaCesty': 1.2, 'UnikPo': 1,
                        'SklonSchodu': 30.0}]},
            {'Name': 'Cesta B – schodiště S2', 'PocOsobSamPoh': 8, 'ZpusobUniku': 0,
             'useky': [{'Name': 'chodba k S2', 'DelkaCesty': 22.5, 'SirkaCesty': 1.5, 'UnikPo': 0},
                       {'Name': 'schodiště S2 do 1.NP', 'DelkaCesty': 21.0, 'SirkaCesty': 1.1, 'UnikPo': 1,
                        'SklonSchodu': 32.0}]},
        ],
    }],
    'odstupy': [{
        'Name': 'Vzdálenost d+ u oken',
        'OdstupPro': 3,
        'polozky': [{'Name': 'okno 403 nad střechou 3.NP', 'VyskaHu': 2.2, 'DelkaHu': 1.8}],
    }],
}

archiv = {
    'Name': 'N4.02 – archiv',
    'inputs': dict(spolecne, CzTab=False, Cu=1.0, CRiziko=False, zBu=False, zSMu=True, SMu=22.0),
    'rooms': [
        room('408 archiv', 22.0, 120.0, 1.0, 0.36, 0.6),
        room('409 spisovna', 18.0, 90.0, 1.0),
    ],
}

build('kancelare', 'Patro administrativní budovy (4.NP)',
      'Administrativní budova o čtyřech nadzemních podlažích, nehořlavý konstrukční systém. Ve 4.NP '
      '(h = hp = 9,6 m) je úsek kanceláří s EPS (součinitel c1) a s ručně zadaným součinitelem b, '
      'a úsek archivu s malým oknem, jehož b se počítá z tabulky součinitele k. Z kanceláří vedou dvě '
      'nechráněné únikové cesty ke dvěma schodištím; u okna kanceláře nad nižší střechou se určuje '
      'vzdálenost d+.',
      'Administrativní budova Lipová', [kancelare, archiv])
