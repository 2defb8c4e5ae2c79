"""Dílenská hala: obyčejný úsek ČSN 73 0804 s τ nad 5 min; nesená tabulka τe pro něj nemá hodnotu."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from csn730804 import write, room, hlavni_vypocet  # noqa: E402


def calc(u, w):
    res, chyba = hlavni_vypocet(u, w)
    assert chyba, 'the hall is meant to stop at the missing τe rows'
    return {'<OkVypocet>': False, '<Error>': chyba}


hala = {
    'Name': 'P1.01 – dílenská hala',
    'Norma': 4,
    'inputs': {'MaterialU': 0, 'PolohaUseku': 0, 'NadPodlU': 1, 'UzPodlU': 1, 'Hu': 0.0, 'Hpu': 0.0, 'K4': 1.0,
               'K7': 1.0, 'CzTab': False, 'C': 0.0, 'Cu': 1.0, 'SkupinaPV': 2, 'Vyrobni': True},
    'rooms': [
        room('101 dílna', 720.0, 6.0, 15.0, 5.0, 108.0, so=86.4, ho=1.8, p1=1.0, p2=0.07),
        room('102 sklad materiálu', 48.0, 3.0, 35.0, 5.0, 28.0, so=3.6, ho=1.2, p1=1.0, p2=0.07),
    ],
    'calc': calc,
}

write('dilna', 'Dílenská hala (jednopodlažní výrobní objekt)',
      'Jednopodlažní dílenská hala, nehořlavý konstrukční systém, c zadáno 1. Pravděpodobná doba požáru '
      'τ vychází nad 5 min; tabulka τe je v `resources/standards` nesena jen s řádky τ = 5 a τ = 600, mezi nimi '
      'je prázdná. Očekávaným výsledkem je proto chyba výpočtu s textem „Hodnota Tau e není v tabulce '
      'ČSN 73 0804 k dispozici!“ (OkVypocet = 0), ne vymyšlená hodnota. Po doplnění publikované tabulky se '
      'z příkladu stane úplný výpočet (τe, SPB, Smax).',
      [hala])
