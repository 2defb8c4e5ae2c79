"""Provozní budova: prodejna (ČSN 73 0802) s odstupem od obvodové stěny a dílenská hala (ČSN 73 0804)
se skládkou palet, jejíž odstup se určuje jako odstup volného skladu."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from csn730802 import build, put_odstupy, put_usek, room  # noqa: E402
from csn730804 import hlavni_vypocet, odstup_calc, room as room04  # noqa: E402

prodejna = {
    'Name': 'N1.01 – prodejna',
    'inputs': {'MaterialU': 0, 'Podzemi': 0, 'Hpu': 0.0, 'Hu': 0.0, 'NadPodlU': 1, 'PocPodl': 1, 'UzPodlU': 1,
               'Nevyrobni': True, 'CzTab': False, 'Cu': 1.0, 'CRiziko': False, 'zBu': False, 'zSMu': True},
    'rooms': [
        room('101 prodejna', 96.0, 40.0, 1.1, 12.0, 2.0, 20, hs=3.5),
        room('102 sklad prodejny', 24.0, 120.0, 1.0, hs=3.5),
    ],
    'odstupy': [{
        'Name': 'Odstup od obvodové stěny',
        'OdstupPro': 0,
        'polozky': [{'Name': 'jižní stěna 6 × 15 m', 'VyskaOSteny': 6.0, 'DelkaOSteny': 15.0, 'PvypC': False,
                     'PVyp': 45.0, 'zProcentaPo': True, 'ProcentaPo': 60.0}],
    }],
}

hala = {
    'Name': 'P1.01 – dílenská hala',
    'Norma': 4,
    'inputs': {'MaterialU': 0, 'PolohaUseku': 0, 'NadPodlU': 1, 'UzPodlU': 1, 'Hu': 0.0, 'Hpu': 0.0, 'K4': 1.0,
               'K7': 1.0, 'CzTab': False, 'C': 0.0, 'Cu': 1.0, 'SkupinaPV': 2, 'Vyrobni': True},
    'rooms': [room04('P101 dílna', 300.0, 6.0, 15.0, 5.0, 70.0, so=36.0, ho=1.8, p1=1.0, p2=0.07)],
    # the store has its own τ, so its distance does not wait for the hall's τe
    'odstupy': [{'Name': 'Volný sklad u haly', 'OdstupPro': 4,
                 'polozky': [{'Name': 'skládka dřevěných palet', 'TauCS': False, 'TauES': 35.0, 'L1': 20.0,
                              'HU1': 3.0, 'ZvyseniHU': 0, 'PodilPo': 1}]}],
}


def dilna(doc, budova, room_guids, usek_guids, expected, w):
    ug, usec = put_usek(doc, 'odstupy', budova, hala, 4, room_guids, usek_guids)
    for k, v in hala['inputs'].items():
        doc.put(usec, k, v)
    w('Úsek ČSN 73 0804 podle pravidel výpočtu výrobního objektu (modul `examples/csn730804.py`):')
    w()
    res, chyba = hlavni_vypocet(hala, w)
    assert chyba, 'the hall stops at the missing τe rows, as dilna/ shows'
    expected.append((usec, hala['Name'], {'<OkVypocet>': False, '<Error>': chyba}))
    for var, o, osec in put_odstupy(doc, 'odstupy', hala, ug, usec):
        expected.append((osec, '%s / %s / %s' % (hala['Name'], var['Name'], o['Name']), odstup_calc(var, o, w)))


build('odstupy', 'Provozní budova: odstupové vzdálenosti z tabulky odstupů',
      'Jednopodlažní provozní budova, nehořlavý konstrukční systém. Prodejna (ČSN 73 0802) má jižní obvodovou '
      'stěnu 6 × 15 m se 60 % požárně otevřených ploch; její odstupová vzdálenost se určuje z tabulky odstupů '
      'pro pv = 45 kg/m² (zadáno). U dílenské haly (ČSN 73 0804) stojí volný sklad dřevěných palet s τ zadaným '
      '35 min; jeho odstup se počítá z téže tabulky. Hala sama se nedopočítá (τ leží mezi řádky nesené tabulky τe, '
      'jako v příkladu `dilna/`), odstup skladu na ní nezávisí.',
      'Provozní budova Na Pile', [prodejna], more=dilna)
