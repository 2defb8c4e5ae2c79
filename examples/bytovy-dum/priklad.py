"""Bytový dům: dva byty ve 3.NP a sklepní kóje v 1.PP s únikem po schodech nahoru."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from csn730802 import build, room as _room  # noqa: E402


def room(name, S, pn, an, so=0.0, ho=0.0, osob=0, hs=2.6, ps=3.0):
    return _room(name, S, pn, an, so, ho, osob, hs=hs, ps=ps)


byt = {'MaterialU': 0, 'Podzemi': 0, 'Hpu': 6.0, 'Hu': 6.0, 'NadPodlU': 5, 'PocPodl': 1, 'UzPodlU': 1, 'Nevyrobni': True,
       'CzTab': False, 'Cu': 1.0, 'CRiziko': False, 'zSMu': True}

byt31 = {
    'Name': 'N3.01 – byt 3+1',
    'inputs': dict(byt, zBu=True, Bu=0.9, SMu=22.4),
    'rooms': [
        room('obývací pokoj', 22.4, 40.0, 1.0, 4.2, 1.5, 2),
        room('ložnice', 14.2, 40.0, 1.0, 2.1, 1.5, 2),
        room('dětský pokoj', 12.6, 40.0, 1.0, 2.1, 1.5, 1),
        room('kuchyně', 9.8, 40.0, 1.1, 1.8, 1.2),
        room('předsíň', 7.5, 40.0, 1.0),
        room('koupelna', 4.6, 5.0, 0.8, ps=0.0),
        room('WC', 1.4, 5.0, 0.8, ps=0.0),
    ],
    'odstupy': [{
        'Name': 'Odpadávání hořících částí',
        'OdstupPro': 2,
        'polozky': [{'Name': 'římsa nad lodžií', 'Pad': 15.0}],
    }],
}

byt1kk = {
    'Name': 'N3.02 – byt 1+kk',
    'inputs': dict(byt, zBu=True, Bu=1.0, SMu=24.8),
    'rooms': [
        room('pokoj s kuchyňským koutem', 24.8, 40.0, 1.05, 4.2, 1.5, 2),
        room('předsíň', 4.1, 40.0, 1.0),
        room('koupelna s WC', 3.9, 5.0, 0.8, ps=0.0),
    ],
}

sklepy = {
    'Name': 'P1.01 – sklepní kóje',
    'inputs': {'MaterialU': 0, 'Podzemi': 1, 'Hpu': 2.8, 'Hu': 2.8, 'NadPodlU': 5, 'PocPodl': 1, 'UzPodlU': 1, 'Nevyrobni': True,
               'CzTab': False, 'Cu': 1.0, 'CRiziko': False, 'zBu': False, 'zSMu': True, 'SMu': 24.0},
    'rooms': [
        room('sklepní kóje 1–6', 24.0, 60.0, 0.9, 0.4, 0.5, 0, 2.6, 0.0),
        room('sklepní kóje 7–12', 24.0, 60.0, 0.9, 0.4, 0.5, 0, 2.6, 0.0),
        room('chodba sklepů', 20.0, 5.0, 0.8, ps=0.0),
    ],
    'varianty': [{
        'Name': 'Únik ze sklepů',
        'TypCesty': 0,
        'cesty': [
            {'Name': 'Cesta do 1.NP', 'PocOsobSamPoh': 6, 'ZpusobUniku': 0,
             'useky': [{'Name': 'chodba sklepů', 'DelkaCesty': 16.0, 'SirkaCesty': 1.1, 'UnikPo': 0},
                       {'Name': 'schodiště do 1.NP', 'DelkaCesty': 5.5, 'SirkaCesty': 1.1, 'UnikPo': 2,
                        'SklonSchodu': 33.0}]},
        ],
    }],
}

build('bytovy-dum', 'Bytový dům o pěti nadzemních podlažích',
      'Bytový dům, nehořlavý konstrukční systém, pět nadzemních podlaží a jedno podzemní. Byty ve 3.NP '
      '(h = hp = 6,0 m) tvoří samostatné požární úseky se zadaným součinitelem b; sklepní kóje v 1.PP '
      'mají malá okna a jejich b se počítá z tabulky součinitele k. Ze sklepů vede jedna nechráněná '
      'úniková cesta po schodech nahoru. U bytu ve 3.NP se určuje odstup pro odpadávání hořících částí.',
      'Bytový dům Na Výsluní', [byt31, byt1kk, sklepy])
