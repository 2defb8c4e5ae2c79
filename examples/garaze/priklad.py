"""Vestavěná řadová garáž (ČSN 73 0804 příloha I) s SHZ; otevřená vraty, τ pod 5 min."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from csn730804 import write, room, hlavni_vypocet  # noqa: E402

MAX_STANI_RAD = {(False, 0): (36, 24, 12), (False, 1): (28, 18, 8), (True, 0): (24, 16, 8), (True, 1): (18, 12, 6)}


def calc(u, w):
    inp = u['inputs']
    res, chyba = hlavni_vypocet(u, w)
    assert not chyba
    vestavena = not inp['VolneStojici']
    zakl = MAX_STANI_RAD[(vestavena, min(inp['SkupinaGarazi'], 1))][min(inp['MaterialU'], 2)]
    mx = math.ceil(zakl * 1.5) if vestavena else zakl * 2
    w('- řadová garáž, %s, skupina %d, MaterialU %d: nejvýše %d stání; s SHZ × %s → %d stání (zadáno %d)' % (
        'vestavěná' if vestavena else 'volně stojící', inp['SkupinaGarazi'] + 1, inp['MaterialU'], zakl,
        '1,5 zaokrouhleno nahoru' if vestavena else '2', mx, inp['PocetStani']))
    w()
    res['<MaxPocetStani>'] = float(mx)
    return res


garaz = {
    'Name': 'G0.01 – řadové garáže',
    'Norma': 4,
    'inputs': {'Garaze': True, 'TypGarazi': 1, 'SkupinaGarazi': 0, 'VolneStojici': False, 'PocetStani': 10,
               'MaterialU': 0, 'PolohaUseku': 0, 'NadPodlU': 1, 'UzPodlU': 1, 'Hu': 0.0, 'Hpu': 0.0, 'K4': 1.0,
               'K7': 1.0, 'CzTab': True, 'dC1x': False, 'dC2x': True, 'DC2xx': 0, 'dC3x': False, 'c2t': 0,
               'SkupinaPV': 3, 'Nevyrobni': True},
    'rooms': [room('G001 garážová stání', 180.0, 2.5, 10.0, 2.0, 72.0, so=50.4, ho=2.1, p1=0.9, p2=0.03)],
    'calc': calc,
}

write('garaze', 'Řadové garáže v 1.NP (ČSN 73 0804, příloha I)',
      'Vestavěná řadová garáž pro 10 stání v 1.NP, nehořlavý konstrukční systém, samočinné hasicí zařízení '
      '(c = 0,7). Vrata dávají F0 nad 0,14, takže τ vychází pod 5 min a τe leží v neseném řádku τ = 5 tabulky τe. '
      'Porovnává se τ, τe, SPB, P1, P2, te a dovolený počet stání.',
      [garaz])
