"""Pavilon základní školy: učebny (součinitel c2) a kabinet se skladem pomůcek."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from csn730802 import build, room as _room  # noqa: E402


def room(name, S, pn, an, so=0.0, ho=0.0, osob=0, hs=3.3):
    return _room(name, S, pn, an, so, ho, osob, hs=hs)


spolecne = {'MaterialU': 0, 'Podzemi': 0, 'Hpu': 3.6, 'Hu': 3.6, 'NadPodlU': 2, 'PocPodl': 1, 'UzPodlU': 1, 'Nevyrobni': True,
            'zSMu': True}

ucebny = {
    'Name': 'N2.01 – učebny',
    'inputs': dict(spolecne, CzTab=True, Cx=1, c2t=1, cEps=False, CRiziko=True, zBu=False, SMu=56.0),
    'rooms': [
        room('B201 učebna', 56.0, 25.0, 0.8, 9.0, 1.8, 30),
        room('B202 učebna', 56.0, 25.0, 0.8, 9.0, 1.8, 30),
        room('B203 učebna', 56.0, 25.0, 0.8, 9.0, 1.8, 30),
        room('B204 chodba', 62.0, 5.0, 0.8, 3.6, 1.8),
        room('B205 WC', 14.5, 5.0, 0.7),
    ],
    'varianty': [{
        'Name': 'Únik z 2.NP',
        'TypCesty': 0,
        'cesty': [
            {'Name': 'Západní schodiště', 'PocOsobSamPoh': 45, 'ZpusobUniku': 0,
             'useky': [{'Name': 'chodba B204 – západ', 'DelkaCesty': 20.0, 'SirkaCesty': 1.65, 'UnikPo': 0},
                       {'Name': 'schodiště do 1.NP', 'DelkaCesty': 8.0, 'SirkaCesty': 1.5, 'UnikPo': 1,
                        'SklonSchodu': 30.0}]},
            {'Name': 'Východní schodiště', 'PocOsobSamPoh': 45, 'ZpusobUniku': 0,
             'useky': [{'Name': 'chodba B204 – východ', 'DelkaCesty': 26.0, 'SirkaCesty': 1.65, 'UnikPo': 0},
                       {'Name': 'schodiště do 1.NP', 'DelkaCesty': 8.0, 'SirkaCesty': 1.2, 'UnikPo': 1,
                        'SklonSchodu': 30.0}]},
        ],
    }],
}

kabinet = {
    'Name': 'N2.02 – kabinet a sklad pomůcek',
    'inputs': dict(spolecne, CzTab=False, Cu=1.0, CRiziko=False, zBu=False, SMu=20.0),
    'rooms': [
        room('B206 sklad pomůcek', 20.0, 75.0, 0.9),
        room('B207 kabinet', 16.0, 45.0, 1.0, 0.6, 0.8, 2),
    ],
}

build('skola', 'Pavilon B základní školy (2.NP)',
      'Dvoupodlažní pavilon základní školy, nehořlavý konstrukční systém; 2.NP (h = hp = 3,6 m). Úsek '
      'učeben počítá součinitel c2 (zásah jednotky do 7 minut) a b z tabulky součinitele k (n ≈ 0,092 leží '
      'uvnitř tabulky E.1). Úsek kabinetu a skladu pomůcek má malé okno a b z tabulky. Z učeben vedou dvě nechráněné únikové '
      'cesty po chodbě a schodišti dolů.',
      'Základní škola – pavilon B', [ucebny, kabinet])
