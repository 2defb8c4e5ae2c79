"""Writes gaps.kxc: one document whose objects each need a value that the carried tables lack (its
distances, once gaps of the distance table, now have values).

Run from anywhere: python3 tests/data/model/gaps/make.py. The objects and what each must show are
listed in about.txt; tests/model/TableGapsTest.cpp holds the expected messages.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', 'examples'))
from csn730802 import Doc, put_cesty, put_odstupy, put_usek, room  # noqa: E402
from csn730804 import room as room04  # noqa: E402

FOLDER = 'gaps'
BUDOVA = 'Objekt s mezerami tabulek'

OBCANSKY = {'MaterialU': 0, 'Podzemi': 0, 'Hpu': 3.0, 'Hu': 3.0, 'NadPodlU': 1, 'PocPodl': 1, 'UzPodlU': 1,
            'Nevyrobni': True, 'zSMu': True, 'CzTab': False, 'Cu': 1.0, 'CRiziko': False, 'zBu': False}
VYROBNI = {'MaterialU': 0, 'PolohaUseku': 0, 'NadPodlU': 1, 'UzPodlU': 1, 'Hu': 0.0, 'Hpu': 0.0, 'K4': 1.0,
           'K7': 1.0, 'CzTab': False, 'C': 0.0, 'Cu': 1.0, 'SkupinaPV': 2, 'Vyrobni': True}


def usek(name, norma, rooms, inputs, **extra):
    u = {'Name': name, 'Norma': norma, 'rooms': rooms, 'inputs': dict(inputs)}
    u.update(extra)
    return u


def odstup(name, kind, items):
    return {'Name': name, 'OdstupPro': kind, 'polozky': items}


useky = [
    # Sm 600 m² reads table E.2, which carries the lines n 0,005, 0,010 and 0,350 only (n ≈ 0,012).
    usek('N1.01 – hala nad 500 m2', 2, [room('101 hala', 600.0, 20.0, 0.9, 10.0, 1.5, 20)], OBCANSKY),
    # k3 of 60 m² is not carried: F0 is not determined, and nothing here needs it.
    usek('N1.02 – kanceláře', 2, [room('102 kanceláře', 60.0, 20.0, 0.9, 6.0, 1.5, 20)], OBCANSKY,
         odstupy=[
             # distances that the complete distance table answers (once gaps of its carried rows)
             odstup('Stěny', 0, [
                 {'Name': 'Stěna 5 × 10', 'VyskaOSteny': 5.0, 'DelkaOSteny': 10.0, 'PvypC': False, 'Pvyp': 30.0,
                  'zProcentaPo': True, 'ProcentaPo': 50.0},
                 {'Name': 'Stěna 3 × 4,5', 'VyskaOSteny': 3.0, 'DelkaOSteny': 4.5, 'PvypC': False, 'Pvyp': 30.0,
                  'zProcentaPo': True, 'ProcentaPo': 50.0}]),
             # a roof above table 15 is looked up in the distance table
             odstup('Střecha', 1, [{'Name': 'Střecha 6 × 9', 'VyskaPrStrechy': 6.0, 'DelkaPrStrechy': 9.0,
                                    'SAs': 27.0}])],
         varianty=[
             # a protected route of type B has no limit length
             {'Name': 'CHÚC B', 'TypCesty': 4, 'cesty': [
                 {'Name': 'Schodiště B', 'PocOsobSamPoh': 20, 'ZpusobUniku': 1, 'SPB': 0,
                  'useky': [{'Name': 'rameno', 'DelkaCesty': 30.0, 'SirkaCesty': 1.1, 'UnikPo': 0}]}]}]),
    # 200 persons in one room: the smoke-exhaust test needs F0, which rests on the missing k3.
    usek('N1.03 – přednáškový sál', 2, [room('103 sál', 150.0, 20.0, 0.9, 10.0, 1.5, 200, hs=3.5)], OBCANSKY),
    # third underground floor with 60 persons: EPS case d) needs F0.
    usek('S3.01 – sklepní místnosti', 2, [room('S301 sklepy', 100.0, 3.0, 0.9, 2.0, 0.5, 60)],
         dict(OBCANSKY, Podzemi=3)),
    # τ between the carried τe rows 5 and 600 min.
    usek('P1.01 – dílna', 4, [room04('P101 dílna', 200.0, 5.0, 15.0, 5.0, 60.0, so=20.0, ho=1.8, p1=1.0, p2=0.07)],
         VYROBNI,
         odstupy=[
             odstup('Stěny', 0, [{'Name': 'Stěna haly 5 × 10', 'VyskaOSteny': 5.0, 'DelkaOSteny': 10.0, 'TauC': False,
                                  'TauE': 30.0, 'zProcentaPo': True, 'ProcentaPo': 50.0}]),
             odstup('Volný sklad', 4, [{'Name': 'Skládka', 'TauCS': False, 'TauES': 30.0, 'L1': 10.0, 'HU1': 4.0,
                                        'ZvyseniHU': 0, 'PodilPo': 0}])]),
    # Sk approximated from k3 of 100 m², a row that is not carried.
    usek('P1.02 – sklad s aproximací Sk', 4,
         [room04('P102 sklad', 100.0, 4.0, 15.0, 5.0, 40.0, so=5.0, ho=1.5, p1=1.0, p2=0.07)],
         dict(VYROBNI, AproxSk=True)),
]


def main():
    doc = Doc()
    doc.put('\\Desktop\\', 'Verze', 5)
    objekt = '\\Objekt\\'
    doc.put(objekt, 'Budovy', [BUDOVA])
    doc.put(objekt, 'TypVypoctu', 0)
    room_guids, usek_guids = [], []
    for u in useky:
        ug, usec = put_usek(doc, FOLDER, BUDOVA, u, u['Norma'], room_guids, usek_guids)
        if u['Norma'] == 2:
            u['inputs']['SMu'] = max(r['PlochaM'] for r in u['rooms'])
        for k, v in u['inputs'].items():
            doc.put(usec, k, v)
        put_cesty(doc, FOLDER, u, ug, usec)
        put_odstupy(doc, FOLDER, u, ug, usec)
    doc.put(objekt, 'Místnosti', tuple(room_guids))
    doc.put(objekt, 'Místnost', 0)
    doc.put(objekt, 'Úseky', tuple(usek_guids))
    doc.put(objekt, 'Úsek', 0)
    doc.save(os.path.join(HERE, 'gaps.kxc'))


if __name__ == '__main__':
    main()
