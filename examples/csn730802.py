"""Independent working of the ČSN 73 0802 example documents.

Written from the calculation rules of the compartment, the room and the unprotected escape route
(fire load p, coefficients a, b, c, pvyp, fire-safety level, permitted dimensions, floors,
smoke-filling time, standard temperature, fire units of extinguishers, limit length, lanes and
the time of escape of a route segment). The only thing taken from the program's sources is the
table data in resources/standards/*.txt, read here as plain data. Nothing of the program is run.

Each example folder has a small script that describes its document (inputs only) and calls
`build`, which writes the document (.kxc), the expected results (expected.ini) and the steps
(working.md).
"""

import math
import os
import struct
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, '..', 'resources', 'standards')
NO_VALUE = -9.917737485e-37  # the no-value sentinel of an empty table cell

# --- table data ---------------------------------------------------------------------------------


def _lines(name):
    with open(os.path.join(TABLES, name), 'rb') as f:
        raw = f.read()
    try:
        text = raw.decode('utf-8-sig')
    except UnicodeDecodeError:
        text = raw.decode('cp1250')
    return [l for l in text.replace('\r', '').split('\n')]


def _num(cell):
    cell = cell.strip()
    if cell == '':
        return NO_VALUE
    return float(cell.replace(',', '.'))


def grid(name):
    """A table of a header line "name=keys" (third line) and rows of a key and values: (columns, rows, values)."""
    ls = _lines(name)
    cols = [_num(c) for c in ls[2].split('=', 1)[1].split('\t')]
    keys, values = [], []
    for l in ls[3:]:
        if not l.strip():
            continue
        cells = l.split('\t')
        keys.append(_num(cells[0]))
        values.append([_num(c) for c in cells[1:1 + len(cols)]])
    return cols, keys, values


def interpoluj(x1, x2, y1, y2, yn):
    if NO_VALUE in (x1, x2, y1, y2):
        return NO_VALUE
    if y1 == y2:
        return x1
    return x1 + (x2 - x1) / (y2 - y1) * (yn - y1)


def val2idx(val, keys):
    high = len(keys) - 1
    i = 0
    while i < high:
        if (i == 0 and val <= keys[0]) or (i > 0 and keys[i - 1] < val <= keys[i]):
            break
        i += 1
    if i == 0:
        return 0, 0
    if i == high:
        return (high - 1, high) if val <= keys[high] else (high, high)
    return i - 1, i


def lookup1(val, keys, values):
    i1, i2 = val2idx(val, keys)
    return interpoluj(values[i1], values[i2], keys[i1], keys[i2], val)


class TabE:
    """Coefficient k by the largest room area Sm and the opening coefficient n (Sm up to 500)."""

    def __init__(self):
        self.sm, self.n, self.k = grid('Tab_E1.txt')

    def K(self, Sm, n):
        assert Sm <= 500, 'the examples keep Sm within the first table'
        n1, n2 = val2idx(n, self.n)
        s1, s2 = val2idx(Sm, self.sm)
        v1 = interpoluj(self.k[n1][s1], self.k[n1][s2], self.sm[s1], self.sm[s2], Sm)
        v2 = interpoluj(self.k[n2][s1], self.k[n2][s2], self.sm[s1], self.sm[s2], Sm)
        return interpoluj(v1, v2, self.n[n1], self.n[n2], n), (self.n[n1], self.n[n2], self.sm[s1], self.sm[s2])


class TabC:
    def __init__(self):
        ls = _lines('Tab_C.txt')
        self.blocks = {}
        i = 1
        while i < len(ls):
            l = ls[i]
            if l.startswith('tabulka C'):
                name = l.split('=')[0].split()[-1]
                self.blocks[name] = [[_num(c) for c in ls[i + j + 1].split('\t')] for j in range(4)]
                i += 5
            else:
                i += 1

    def C(self, block, S, hp, Z):
        S, hp = uprav(S), uprav(hp)
        line = 0 if S <= 250 else 1 if S <= 500 else 2 if S <= 1000 else 3
        pair = 0 if hp <= 22.5 else 1 if hp <= 45 else 2
        cell = 2 * pair + (1 if Z != 1 else 0)
        return self.blocks[block][line][cell], (line, cell)


class TabMaxRozm:
    def __init__(self):
        ls = _lines('tab_MaxRozm.txt')[3:]
        self.a = []
        self.nc = []
        for l in ls[:11]:
            c = [_num(x) for x in l.split('\t')]
            self.a.append(c[0])
            self.nc.append(c[1:9])
        self.mx = [[_num(x) for x in l.split('\t')] for l in ls[11:22]]
        self.cb = [[_num(x) for x in l.split('\t')] for l in ls[22:33]]

    def MaxRozmer(self, A, Hp, podlazi, typ, omezeni):
        if typ == 0:
            pair = 0 if podlazi == 1 else 2 if Hp <= 22.5 else 4 if Hp <= 45 else 6
            rows = self.nc
        elif typ == 1:
            pair = 2 if (omezeni or podlazi != 1) else 0
            rows = self.mx
        else:
            pair = 0 if podlazi == 1 else 2
            rows = self.cb
        sirka = lookup1(A, self.a, [r[pair] for r in rows])
        vyska = lookup1(A, self.a, [r[pair + 1] for r in rows])
        return sirka, vyska, pair


class TabSPB:
    NAMES = ['I', 'II', 'III', 'IV', 'V', 'VI', 'VII']

    def __init__(self):
        ls = _lines('Tab_SPB.txt')[4:]
        self.sub = []
        for t in range(3):
            rows = []
            for l in ls[t * 7:(t + 1) * 7]:
                cells = l.split('\t')
                rows.append((cells[0], cells[1:8]))
            self.sub.append(rows)

    @staticmethod
    def _is_number(cell):
        return len(cell) > 0 and cell[0].isdigit() and (len(cell) == 1 or cell[1].isdigit())

    def SPB(self, typ, pvyp, a, h):
        rows = self.sub[typ]
        row = 6
        for r in range(6):
            if _num(rows[r][0]) >= pvyp:
                row = r
                break
        cells = rows[row][1]
        od = 0.0
        for i, cell in enumerate(cells):
            if self._is_number(cell):
                v = _num(cell)
                if od <= h <= v:
                    return i, self.NAMES[i], row
                od = v
            elif h == 0 and cell == '0a':
                i2 = i if a <= 1.1 else i + 1
                return i2, self.NAMES[i2], row
            elif cell == 'b.om.':
                return i, self.NAMES[i] + ' bez omezení', row
            elif cell == 'N2':
                return -i, self.NAMES[i] + ' - POZOR nelze použít pro daný typ konstrukce (N2)', row
        return 6, self.NAMES[6], row


class TabMezCesta:
    def __init__(self):
        ls = _lines('tab_MaxCesta.txt')[2:]
        self.a = []
        self.v = []
        for l in ls:
            if not l.strip():
                continue
            c = [_num(x) for x in l.split('\t')]
            self.a.append(c[0])
            self.v.append(c[1:5])

    def MezDelka(self, A, vice, podzemi):
        col = (1 if vice else 0) + 2 * (1 if podzemi else 0)
        return lookup1(A, self.a, [r[col] for r in self.v])


class TabK:
    def __init__(self):
        ls = _lines('Tab_K.txt')
        self.a = [_num(c) for c in ls[2].split('=', 1)[1].split('\t')]
        self.nech = [[_num(c) for c in ls[3 + j].split('\t')] for j in range(6)]

    def Nechranena(self, A, vice, zpusob):
        line = max(zpusob, 0) + 3 * (1 if vice else 0)
        return lookup1(A, self.a, self.nech[line][:len(self.a)])


class Grid:
    """A table of column keys (third line) and rows of a key and values, looked up bilinearly and
    clamped at the edges; gives the value and the bracketing row and column keys."""

    def __init__(self, name):
        self.cols, self.rows, self.v = grid(name)

    def lookup(self, row, col):
        r1, r2 = val2idx(row, self.rows)
        c1, c2 = val2idx(col, self.cols)
        v = [interpoluj(self.v[r][c1], self.v[r][c2], self.cols[c1], self.cols[c2], col) for r in (r1, r2)]
        return (interpoluj(v[0], v[1], self.rows[r1], self.rows[r2], row),
                (self.rows[r1], self.rows[r2], self.cols[c1], self.cols[c2]))


class TabDplus(Grid):
    """Distance d+ by the height hu (rows) and the length li (columns)."""

    def __init__(self):
        super().__init__('Tab_Dplus.txt')

    def Dplus(self, hu, li):
        assert self.rows[0] <= hu <= self.rows[-1] and self.cols[0] <= li <= self.cols[-1]
        return self.lookup(hu, li)


class TabK3(Grid):
    """k3 of ČSN 73 0804 by the floor area S (rows) and the clear height hs (columns)."""

    def __init__(self):
        super().__init__('Tab_K3.txt')

    def K3(self, S, hs):
        return self.lookup(S, hs)


class TabF:
    """Separation distance d by the height hu, the length l, the per cent of open area po and the fire
    load pv (table F.1): linear in pv, then po, then l, then hu. po below 40 reads as 40; po keys
    descend; the l indexes found in the lower hu row serve the upper row with its own keys."""

    def __init__(self):
        ls = _lines('Tab_F.txt')
        dims = [int(l.split('=')[1]) for l in ls[:4]]
        self.nhu, self.nl, self.npo, self.npv = dims
        self.pv = [_num(c) for c in ls[4].split('=', 1)[1].split('\t')[:self.npv]]
        self.hu, self.po, self.l, self.v = [], [], [], []
        rows = [l.split('\t') for l in ls[5:] if l.strip()]
        assert len(rows) == self.nhu * self.nl * self.npo
        for h in range(self.nhu):
            block = rows[h * self.nl * self.npo:(h + 1) * self.nl * self.npo]
            self.hu.append(_num(block[0][0]))
            self.l.append([_num(block[i * self.npo][1]) for i in range(self.nl)])
            if h == 0:
                self.po = [_num(block[p][2]) for p in range(self.npo)]
            self.v.append([[[_num(c) for c in block[i * self.npo + p][3:3 + self.npv]] for p in range(self.npo)]
                           for i in range(self.nl)])

    def _po_idx(self, val):
        keys, high = self.po, len(self.po) - 1
        i = 0
        while i < high:
            if (i == 0 and val >= keys[0]) or (i > 0 and keys[i - 1] > val >= keys[i]):
                break
            i += 1
        if i == 0:
            return 0, 0
        if i == high:
            return (high - 1, high) if val >= keys[high] else (high, high)
        return i - 1, i

    def Odstup(self, hu, l, po, pv):
        """d and the bracketing keys ((hu1, hu2), (l1, l2) of the lower hu row, (po1, po2), (pv1, pv2))."""
        po = max(po, 40)
        h1, h2 = val2idx(hu, self.hu)
        l1, l2 = val2idx(l, self.l[h1])
        p1, p2 = self._po_idx(po)
        q1, q2 = val2idx(pv, self.pv)

        def at_hu(h):
            at_l = []
            for li in (l1, l2):
                at_po = [interpoluj(self.v[h][li][p][q1], self.v[h][li][p][q2], self.pv[q1], self.pv[q2], pv)
                         for p in (p1, p2)]
                at_l.append(interpoluj(at_po[0], at_po[1], self.po[p1], self.po[p2], po))
            return interpoluj(at_l[0], at_l[1], self.l[h][l1], self.l[h][l2], l)

        d = interpoluj(at_hu(h1), at_hu(h2), self.hu[h1], self.hu[h2], hu)
        return d, ((self.hu[h1], self.hu[h2]), (self.l[h1][l1], self.l[h1][l2]), (self.po[p1], self.po[p2]),
                   (self.pv[q1], self.pv[q2]))

    def cell(self, hu, l, po, pv):
        h = self.hu.index(hu)
        return self.v[h][self.l[h].index(l)][self.po.index(po)][self.pv.index(pv)]


TAB_E, TAB_C, TAB_ROZM, TAB_SPB, TAB_MEZ, TAB_K = TabE(), TabC(), TabMaxRozm(), TabSPB(), TabMezCesta(), TabK()
TAB_DPLUS, TAB_K3, TAB_F = TabDplus(), TabK3(), TabF()

# --- shared functions ---------------------------------------------------------------------------


def uprav(x):
    """The value as displayed with two decimals (the examples avoid ties)."""
    return round(x + 0.0, 2)


def single(x):
    """x in single precision, as the program hands S and hs to the k3 table."""
    return struct.unpack('f', struct.pack('f', x))[0]


def limita(mx, mn, v):
    return max(mn, min(mx, v))


def nahoru(x):
    return int(math.ceil(x - 1e-12)) if abs(x - round(x)) < 1e-12 else int(math.ceil(x))


def uprava_nahoru(u):
    t = math.trunc(2 * u)
    if 2 * u != t:
        t += 1
    return t / 2


def uprava_dolu(u):
    return math.trunc(2 * u) / 2


def sirka_unikove_cesty(pruhy):
    w = 0.55 * pruhy
    return 0.8 if 0.8 < w <= 0.825 else w


def fmt(x):
    """A number as the document writes it: decimal comma, up to 15 significant digits."""
    if isinstance(x, bool):
        return '1' if x else '0'
    if isinstance(x, int):
        return str(x)
    s = '%.15g' % x
    if 'e' in s:
        s = '%.15f' % x
        s = s.rstrip('0').rstrip('.')
    return s.replace('.', ',')


def show(x, d=4):
    return ('%.*f' % (d, x)).replace('.', ',')

# --- document -----------------------------------------------------------------------------------


def guid(seed):
    return '{' + str(uuid.uuid5(uuid.NAMESPACE_URL, 'kalorix-example:' + seed)).upper() + '}'


def schema_keys():
    """The document keys the program knows (src/model/*/Klice*.keys), without case, as the program
    compares them."""
    keys = set()
    for path in ('common/Klice.keys', 'csn0802/Klice02.keys', 'csn0804/Klice04.keys'):
        with open(os.path.join(HERE, '..', 'src', 'model', path), encoding='utf-8') as f:
            for line in f:
                line = line.split('#', 1)[0].strip()
                if line:
                    keys.add(line.split()[0].casefold())
    return keys


SCHEMA = schema_keys()


class Doc:
    """The sections of a calculation document in writing order."""

    def __init__(self):
        self.sections = []

    def section(self, name):
        for n, keys in self.sections:
            if n == name:
                return keys
        keys = []
        self.sections.append((name, keys))
        return keys

    def put(self, name, key, value):
        if key.casefold() not in SCHEMA:
            raise KeyError('%s: the key %s is not in the key schema' % (name, key))
        keys = self.section(name)
        if isinstance(value, bool):
            keys.append((key, '1' if value else '0', 4))
        elif isinstance(value, int):
            keys.append((key, str(value), 2))
        elif isinstance(value, float):
            keys.append((key, fmt(value), 1))
        elif isinstance(value, tuple):
            # member lists of the object lists: comma text stored as a plain string, as the lists save it
            keys.append((key, ','.join(value), 3))
        elif isinstance(value, list):
            keys.append((key, ','.join(value), 5))
        else:
            keys.append((key, value, 3))

    def obj(self, kind, guids, name, inputs=()):
        """The section of an object: the kind, the owners' GUIDs and its own; Name, GUID, inputs."""
        sec = kind + '\\' + ''.join(g + '\\' for g in guids)
        self.put(sec, 'Name', name)
        self.put(sec, 'GUID', guids[-1])
        for k, v in inputs:
            if k != 'Name':
                self.put(sec, k, v)
        return sec

    def text(self):
        out = []
        for name, keys in self.sections:
            out.append('[%s]' % name)
            for k, v, t in keys:
                if v != '':
                    out.append('%s=%s' % (k, v))
                out.append('%s.type=%d' % (k, t))
        return '\r\n'.join(out) + '\r\n'

    def save(self, path):
        with open(path, 'wb') as f:
            f.write(self.text().encode('cp1250'))

def room(name, S, pn, an, so=0.0, ho=0.0, osob=0, hs=3.0, ps=2.0, as_=0.9):
    """The inputs of one room on the compartment's floor, with window openings when so is given."""
    r = {'Name': name, 'PlochaM': S, 'VyskaM': hs, 'PNM': pn, 'ANM': an, 'StalePsM': ps, 'DodatkovePsM': 0.0,
         'DodatkoveAsM': as_, 'OtvorM': 0.0, 'PodlUsekM': 1, 'PocetOsob': osob, 'PocetOsobO': 0, 'PocetOsobN': 0}
    if so:
        r.update({'SOtvory': True, 'So': so, 'Ho': ho})
    return r

# --- calculation --------------------------------------------------------------------------------


class Working:
    def __init__(self):
        self.lines = []

    def __call__(self, text=''):
        self.lines.append(text)


def room_calc(r, w):
    """Fire load of one room."""
    pn, an = r['PNM'], r['ANM']
    ps = r.get('StalePsM', 0.0) + r.get('DodatkovePsM', 0.0)
    as_ = r['DodatkoveAsM']
    S, hs = r['PlochaM'], r['VyskaM']
    assert S != 0 and hs != 0 and pn != 0 and 0.2 <= an <= 1.5 and as_ != 0
    p = pn + ps
    a = (pn * an + ps * as_) / p if p else 0.0
    so = r['So'] if r.get('SOtvory') else 0.0
    ho = r['Ho'] if r.get('SOtvory') else 0.0
    rec = dict(name=r['Name'], pn=pn, ps=ps, as_=as_, an=an, p=p, a=a, pa=p * a, S=S, hs=hs, So=so, Ho=ho,
               Sop=r.get('OtvorM', 0.0), podlazi=r.get('PodlUsekM', 1),
               osob=r.get('PocetOsob', 0) + r.get('PocetOsobO', 0) + r.get('PocetOsobN', 0))
    # a candidate for a representative room would change the whole working; the examples have none
    assert not (S > 25 and p > 50), 'room %s would be a candidate' % r['Name']
    w('| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |' % (
        r['Name'], show(S, 2), show(hs, 2), show(pn, 2), show(an, 2), show(ps, 2), show(as_, 2),
        show(p, 2), show(rec['a'], 4), ('%s / %s' % (show(so, 2), show(ho, 2))) if so else '–'))
    return rec


def usek_calc(u, rooms, w):
    """The full calculation of a compartment; returns the expected results."""
    inp = u['inputs']
    w('### Požární úsek „%s“' % u['Name'])
    w()
    w('Místnosti (vstupy a zatížení místnosti: p = pn + ps, a = (pn·an + ps·as)/p):')
    w()
    w('| místnost | S [m²] | hs [m] | pn | an | ps | as | p | a | So / ho |')
    w('|---|---|---|---|---|---|---|---|---|---|')
    recs = [room_calc(r, w) for r in rooms]
    w()
    assert all(r['podlazi'] == 1 for r in recs), 'the examples keep each compartment on one floor'
    S = sum(r['S'] for r in recs)
    Sop = sum(r['Sop'] for r in recs)
    S -= Sop
    sum_p = sum(r['p'] * r['S'] for r in recs)
    sum_pa = sum((r['pn'] * r['an'] + r['ps'] * r['as_']) * r['S'] for r in recs)
    sum_pns = sum((r['pn'] + r['ps']) * r['S'] for r in recs)
    So = sum(r['So'] for r in recs)
    SoHo = sum(r['So'] * r['Ho'] for r in recs)
    Ho = SoHo / So if So else 0.0
    hs = sum(r['S'] * r['hs'] for r in recs) / S
    p = sum_p / S
    a = sum_pa / sum_pns if p else 0.0
    w('Součty úseku (všechny místnosti na 1. podlaží, bez otvorů ve stropech): S = %s m², '
      'Σ(pn+ps)·S = %s, Σ(pn·an+ps·as)·S = %s.' % (show(S, 2), show(sum_p, 2), show(sum_pa, 3)))
    w()
    w('- p = Σ(pn+ps)·S / S = %s kg/m²' % show(p))
    w('- a = Σ(pn·an+ps·as)·S / Σ(pn+ps)·S = %s' % show(a, 6))
    if inp.get('zPu'):
        p = inp['Pu']
        w('- p zadáno ručně: p = %s' % show(p))
    if inp.get('zAu'):
        a = inp['Au']
        w('- a zadáno ručně: a = %s' % show(a))
    a0 = a
    a = limita(1.5, 0.2, a)
    if a != a0:
        w('- a omezeno do ⟨0,2; 1,5⟩: a = %s' % show(a))
    w('- hs = Σ S·hs / S = %s m; So = %s m², ho = Σ So·ho / So = %s m' % (show(hs, 4), show(So, 4), show(Ho, 4)))
    Sm = max(r['S'] for r in recs)
    w('- Sm (největší místnost) = %s m²' % show(Sm, 2))

    # opening factor F0 = Σ So·√ho / Sk with Sk = S·k3 (S and hs in single precision)
    k3, (s1, s2, _, _) = TAB_K3.K3(single(S), single(hs))
    if k3 == NO_VALUE:
        # F0 decides only the smoke-exhaust test (rooms over 100 or 150 persons) and EPS case d)
        # (third underground floor); the examples have neither, so nothing rests on F0
        assert all(r['osob'] <= 100 for r in recs) and inp.get('Podzemi', 0) != 3
        F0 = '-'
        w('- F0: tabulka k3 (S mezi %s a %s m²) nemá v nesených datech hodnotu → F0 nestanoveno („-“); '
          'žádná místnost nemá přes 100 osob, požadavek odvětrání ani EPS na F0 nezávisí' % (show(s1, 0), show(s2, 0)))
    else:
        Sk = single(S) * k3
        F0 = sum(r['So'] * math.sqrt(r['Ho']) for r in recs) / Sk
        w('- F0 = Σ So·√ho / (S·k3) = %s' % show(F0, 6))

    # coefficient c
    if not inp.get('CzTab'):
        c = inp.get('Cu', 0.0)
        w('- c zadáno (bez tabulky): c = %s' % show(c))
    else:
        cx = inp['Cx']
        block = {0: 'C1', 1: 'C2'}[cx]
        hp = {0: inp['Hpu'], 1: 22.5, 2: 45.0}.get(inp.get('Podzemi', 0), 46.0)
        B, (line, cell) = TAB_C.C(block, S, hp, inp['PocPodl'])
        c = B
        w('- c z tabulky %s: S = %s → řádek %d, hp = %s, z = %d → sloupec %d: c = %s' % (
            block, show(S, 2), line + 1, show(hp, 2), inp['PocPodl'], cell + 1, show(c, 2)))
    c = limita(1, 0, c)

    # coefficient b
    n = 0.0
    k = 0.0
    if inp.get('zBu'):
        b = inp['Bu']
        w('- b zadáno ručně: b = %s' % show(b))
    else:
        n = math.sqrt(Ho / hs) * So / S if hs and S else 0.0
        w('- n = √(ho/hs)·So/S = √(%s/%s)·%s/%s = %s' % (show(Ho), show(hs), show(So), show(S, 2), show(n, 6)))
        if n <= 0.003:
            n = 0.003
            w('  n ≤ 0,003 → n = 0,003')
        k, (na, nb, sa, sb) = TAB_E.K(Sm, n)
        if k == NO_VALUE:
            # a missing k is never taken as a bound of b: the compartment stops
            chyba = 'Hodnota k není v tabulce E.1 ČSN 73 0802 k dispozici!'
            w('- k: tabulka (n mezi %s a %s, Sm mezi %s a %s) nemá v nesených datech hodnotu → výpočet končí '
              'chybou „%s“' % (show(na, 3), show(nb, 3), show(sa, 0), show(sb, 0), chyba))
            w()
            assert not u.get('varianty') and not u.get('odstupy'), 'a stopped compartment has no routes here'
            return {'<OkVypocet>': False, '<Error>': chyba}, None
        w('- k = TabE(Sm = %s, n = %s), lineárně mezi Sm %s–%s a n %s–%s: k = %s' % (
            show(Sm, 2), show(n, 6), show(sa, 0), show(sb, 0), show(na, 3), show(nb, 3), show(k, 6)))
        if n <= 0.005:
            b = k / (0.005 * math.sqrt(hs)) if hs else 0.0
            w('- n ≤ 0,005: b = k / (0,005·√hs) = %s' % show(b, 6))
        else:
            b = S * k / (So * math.sqrt(Ho)) if So and Ho else 0.0
            w('- n > 0,005: b = S·k / (So·√ho) = %s' % show(b, 6))
        b0 = b
        b = limita(1.7, 0.5, b)
        if b != b0:
            w('  b omezeno do ⟨0,5; 1,7⟩: b = %s' % show(b))
    b = limita(1.7, 0.5, b)

    pvyp = p * a * b * c if inp.get('CRiziko') else p * a * b
    w('- pvyp = p·a·b%s = %s kg/m²' % ('·c' if inp.get('CRiziko') else '', show(pvyp, 6)))
    typ = min(inp['MaterialU'], 2)
    Z = {0: 180, 1: 140, 2: 100}[typ] / pvyp if pvyp else 0.0
    w('- z = %d / pvyp = %s (konstrukční systém %d)' % ({0: 180, 1: 140, 2: 100}[typ], show(Z), typ))
    assert not (Z and inp['PocPodl'] > 1)

    # dimensions
    nadpodl = inp['NadPodlU']
    sirka, vyska, pair = TAB_ROZM.MaxRozmer(a, inp['Hpu'], nadpodl, typ, False)
    w('- rozměry z tabulky (a = %s, hp = %s, podlaží objektu %d, sloupce %d a %d): %s × %s m' % (
        show(a), show(inp['Hpu'], 2), nadpodl, pair + 1, pair + 2, show(sirka, 4), show(vyska, 4)))
    MaxDelka, MaxSirka = sirka, vyska
    neomezeno = pvyp <= 7.5 and a <= 1.1
    assert not inp.get('Czmensit') and not inp.get('CRozmery')
    if neomezeno:
        w('  pvyp ≤ 7,5 a a ≤ 1,1: rozměry nejsou omezeny')
    Te = 1.25 * math.sqrt(hs) / a
    w('- te = 1,25·√hs / a = %s min' % show(Te, 6))
    if not neomezeno:
        w('- plocha úseku %s m² ≤ %s m² (max. délka × šířka)' % (show(S, 2), show(MaxDelka * MaxSirka, 2)))
        assert math.ceil(MaxDelka * MaxSirka) >= math.ceil(S)
    h = inp['Hu']
    podzemi = inp.get('Podzemi', 0)
    if podzemi == 1:
        h = 6.0 if h <= 6 else 22.5
        w('- úsek v 1. podzemním podlaží: výška pro SPB h = %s m' % show(h, 2))
    elif podzemi >= 2:
        h = 12.0 if h <= 6 else 30.0
        w('- úsek v hlubším podzemním podlaží: výška pro SPB h = %s m' % show(h, 2))
    iSPB, spb, row = TAB_SPB.SPB(typ, pvyp, a, h)
    w('- SPB: tabulka pro konstrukční systém %d, řádek %d (pvyp = %s), h = %s m → %s' % (
        typ, row + 1, show(pvyp, 2), show(h, 2), spb))
    bez_rizika = (uprav(pvyp) <= 7.5 and uprav(a) <= 1.1) or (uprav(pvyp) <= 3.5 and uprav(a) > 1.1)
    if bez_rizika:
        iSPB, spb = 0, 'I'
        w('  úsek bez požárního rizika → SPB I')
    c3 = 1.0
    PocetHP = 0.15 * math.sqrt(c3 * S * a)
    PocetHJx = 6 * nahoru(PocetHP)
    w('- hasicí přístroje: nr = 0,15·√(S·a·c3) = %s → %d přístrojů, %d hasicích jednotek' % (
        show(PocetHP, 4), nahoru(PocetHP), PocetHJx))
    assert inp.get('Nevyrobni') and not (inp.get('Vyrobni') or inp.get('Technologie') or inp.get('RodDum')
                                         or inp.get('CerpStanice'))
    px = min(p, 150)
    if px > 120 and S > 2500:
        vv = 5
    else:
        vv = 1 if S <= 120 else 2 if S <= 1000 else 3 if S <= 2000 else 4
    w('- vnější odběrní místa: nevýrobní objekt, S = %s m², p = %s → třída %d' % (show(S, 2), show(px, 2), vv))
    Tn = 345 * math.log10(8 * pvyp + 1) + 20
    w('- TN = 345·log(8·pvyp + 1) + 20 = %s °C' % show(Tn, 4))
    w()

    res = {
        'PVyp': pvyp, 'a': a, 'b': b, 'c': c, '*TeUsek*': Te, '*Tn*': Tn,
        '<pvyp>': pvyp, '<SPB>': spb, '<S>': S, '<p>': p, '<a>': a, '<b>': b, '<c>': c, '<Hs>': hs,
        '<So>': So, '<Ho>': Ho, '<F0>': F0, '<Tn>': Tn, '<Te>': Te, '<Zmax>': Z, '<PocetHJx>': float(PocetHJx),
        '<OkVypocet>': True,
    }
    if not inp.get('zBu'):
        res['<n>'] = n
        res['<k>'] = k
    if neomezeno:
        res['<MaxSirka>'] = 'bez omezení'
    else:
        res['<MaxDelka>'] = MaxDelka
        res['<MaxSirka>'] = MaxSirka
    state = dict(a=a, c=c, Te=Te, hp=inp['Hpu'], podzemi=inp.get('Podzemi', 0))
    return res, state


VU = {0: 35.0, 1: 30.0, 2: 25.0}
KU = {0: 50.0, 1: 40.0, 2: 30.0}


def cesta_calc(var, cesta, state, w):
    """An unprotected escape route (type 0) and its segments; returns (route results, segment results)."""
    assert var['TypCesty'] == 0
    E1, E2, E3 = cesta.get('PocOsobSamPoh', 0), cesta.get('PocOsobOmPoh', 0), cesta.get('PocOsobNepoh', 0)
    S1, S2, S3 = 1.0, 1.5, 2.0
    Es = E1 * S1 + E2 * S2 + E3 * S3
    vice = len(var['cesty']) > 1
    a = state['a']
    w('#### Úniková cesta „%s“ (%s)' % (cesta['Name'], var['Name']))
    w()
    w('Nechráněná úniková cesta, %s; a = %s, osob %d + %d·1,5 + %d·2 = Es = %s; te = %s min.' % (
        'více cest (%d)' % len(var['cesty']) if vice else 'jedna cesta', show(a, 6), E1, E2, E3, show(Es, 2),
        show(state['Te'], 6)))
    w()
    mez = TAB_MEZ.MezDelka(a, vice, state['podzemi'] > 0 or state['hp'] > 45)
    w('- mezní délka z tabulky (a = %s, %s): %s m' % (show(a), 'více cest' if vice else 'jedna cesta', show(mez, 4)))
    if state['podzemi'] > 0 or state['hp'] > 45:
        cap = 75 if vice else 45
    else:
        cap = 150 if vice else 75
    if mez > cap:
        mez = cap
        w('  omezeno na %d m' % cap)
    mez = uprav(mez)
    delka = sum(s['DelkaCesty'] for s in cesta['useky'])
    seg_res = []
    lanes_ok = True
    min_sirka = 1e100
    tu_sum = 0.0
    for s in cesta['useky']:
        L, sirka, unik = s['DelkaCesty'], s['SirkaCesty'], s.get('UnikPo', 0)
        usk = sirka / 0.55
        usk = 1.5 if 0.8 <= sirka <= 0.825 else uprava_dolu(round(usk, 6))
        K = TAB_K.Nechranena(a, vice, unik)
        w('- úsek „%s“: délka %s m, šířka %s m → %s pruhů; %s; K = %s os./min' % (
            s['Name'], show(L, 2), show(sirka, 2), show(usk, 1),
            {0: 'po rovině', 1: 'po schodech dolů', 2: 'po schodech nahoru'}[unik], show(K, 4)))
        if unik > 0:
            sklon = s.get('SklonSchodu', 0.0)
            assert sklon <= 35, 'the examples keep stairs at most 35°'
        upoz = Es / K if K else 1.0
        upoz = 1.0 if upoz < 1 else uprava_nahoru(upoz)
        tu = 0.75 * L / VU[unik] + Es / (KU[unik] * usk)
        w('  u = Es/K = %s → potřeba %s pruhů (šířka %s m); tu = 0,75·%s/%s + %s/(%s·%s) = %s min' % (
            show(Es / K, 4), show(upoz, 1), show(sirka_unikove_cesty(upoz), 2), show(L, 2), show(VU[unik], 0),
            show(Es, 2), show(KU[unik], 0), show(usk, 1), show(tu, 6)))
        tu_sum += tu
        min_sirka = min(min_sirka, sirka)
        lanes_ok = lanes_ok and usk >= upoz
        seg_res.append((s, {'*tu*': tu, '*te*': state['Te'], '*MaxDelka*': mez,
                            '*MinSirka*': sirka_unikove_cesty(upoz), '*Vyhovuje*': 'ano' if usk >= upoz else 'ne!'}))
    ok = lanes_ok and mez >= delka
    w('- délka cesty %s m, mezní %s m; %s' % (show(delka, 2), show(mez, 2), 'vyhovuje' if ok else 'nevyhovuje'))
    w()
    res = {'DelkaCesty': delka, 'SirkaCesty': min_sirka, '*MaxDelka*': mez, '*Vyhovuje*': 'ano' if ok else 'ne!'}
    return res, seg_res


def tab_f_working(hu, l, po, pv):
    """d from table F.1 and the text of its look-up."""
    d, (h, li, p, q) = TAB_F.Odstup(hu, l, po, pv)

    def keys(pair):
        return show(pair[0], 1) if pair[0] == pair[1] else '%s a %s' % (show(pair[0], 1), show(pair[1], 1))

    text = ('tabulka odstupů F.1 (hu = %s: řádky hu %s; l = %s: l %s; po = %s %%: po %s; pv = %s: pv %s; '
            'lineárně v pv, po, l a hu): d = %s m' % (show(hu, 2), keys(h), show(l, 2), keys(li), show(po, 2), keys(p),
                                                     show(pv, 2), keys(q), show(d, 4)))
    if hu in TAB_F.hu and max(po, 40) in TAB_F.po and l in TAB_F.l[TAB_F.hu.index(hu)]:
        # one line of the table: the distance lies between two of its pv cells
        d1, d2 = TAB_F.cell(hu, l, max(po, 40), q[0]), TAB_F.cell(hu, l, max(po, 40), q[1])
        text += ('; v řádku hu %s, l %s, po %s je pv %s → %s m a pv %s → %s m, tedy d = %s + (%s − %s)·(%s − %s)/(%s − %s)'
                 ' = %s m' % (show(hu, 1), show(l, 1), show(max(po, 40), 0), show(q[0], 0), show(d1, 2), show(q[1], 0),
                              show(d2, 2), show(d1, 2), show(d2, 2), show(d1, 2), show(pv, 1), show(q[0], 0),
                              show(q[1], 0), show(q[0], 0), show(d, 4)))
    return d, text


def korekce_pv(pv, material):
    """The fire load raised by the construction class (1: +5, 2: +10, 3: +15)."""
    return pv + {1: 5, 2: 10, 3: 15}.get(material, 0)


def odstup_calc(var, o, w, u=None):
    """A separation distance: a building wall with its open area given in per cent (0), falling parts (2)
    and d+ (3)."""
    kind = var['OdstupPro']
    w('#### Odstup „%s“ (%s)' % (o['Name'], var['Name']))
    w()
    res = {}
    if kind == 0:
        assert u is not None and not o.get('PvypC') and o.get('zProcentaPo')
        pv = korekce_pv(o['PVyp'], u['inputs']['MaterialU'])
        assert uprav(pv) > 7.5, 'a compartment without risk has no distance here'
        hu, l = o['VyskaOSteny'], o['DelkaOSteny']
        sp = hu * l
        plocha = sum(r['PlochaM'] for r in u['rooms'])
        assert sp < plocha, 'Sp must stay below the compartment area'
        spo = o['ProcentaPo'] / 100 * sp
        po = spo / sp * 100
        assert 40 <= uprav(po) <= 100
        d, text = tab_f_working(hu, l, po, pv)
        w('- stěna hu × l = %s × %s m: Sp = %s m² (menší než plocha úseku %s m²); pv = %s (MaterialU %d)' % (
            show(hu, 2), show(l, 2), show(sp, 2), show(plocha, 2), show(pv, 2), u['inputs']['MaterialU']))
        w('- požárně otevřená plocha zadána procenty: Spo = %s %% · Sp = %s m², po = Spo/Sp·100 = %s %%' % (
            show(o['ProcentaPo'], 2), show(spo, 2), show(po, 2)))
        w('- %s' % text)
        res.update({'pv': pv, 'sp': sp, 'spo': spo})
    elif kind == 2:
        d = 0.36 * o['Pad']
        w('- pád hořících částí: d = 0,36·%s = %s m' % (show(o['Pad'], 2), show(d, 4)))
    elif kind == 3:
        d, (h1, h2, l1, l2) = TAB_DPLUS.Dplus(o['VyskaHu'], o['DelkaHu'])
        w('- vzdálenost d+ z tabulky (hu = %s mezi %s a %s, li = %s mezi %s a %s, dvojí lineární interpolace): '
          'd+ = %s m' % (show(o['VyskaHu'], 2), show(h1, 1), show(h2, 1), show(o['DelkaHu'], 2), show(l1, 1),
                         show(l2, 1), show(d, 4)))
    else:
        raise AssertionError('kind %d is not worked here' % kind)
    w()
    res.update({'Vysledek': d, 'VysledekDs': -1.0})
    return res


def put_usek(doc, folder, budova, u, norma, room_guids, usek_guids):
    """Writes the rooms of a compartment and the compartment's own keys (not its inputs)."""
    ug = guid(folder + '/' + u['Name'])
    usek_guids.append(ug)
    usec = '\\Úsek\\%s\\' % ug
    guids = []
    for r in u['rooms']:
        rg = guid(folder + '/' + u['Name'] + '/' + r['Name'])
        guids.append(rg)
        room_guids.append(rg)
        rsec = '\\Místnost\\%s\\' % rg
        doc.put(rsec, 'Name', r['Name'])
        doc.put(rsec, 'GUID', rg)
        doc.put(rsec, 'Norma', r.get('Norma', norma))
        for k, v in r.items():
            if k not in ('Name', 'Norma'):
                doc.put(rsec, k, v)
    doc.put(usec, 'Name', u['Name'])
    doc.put(usec, 'GUID', ug)
    doc.put(usec, 'Norma', norma)
    doc.put(usec, 'Budova', budova)
    doc.put(usec, 'Místnosti', guids)  # the compartment writes its rooms as a comma list
    doc.put(usec, 'PocetMistnosti', len(guids))
    return ug, usec


ROUTE_KEYS = ('PocOsobSamPoh', 'PocOsobOmPoh', 'PocOsobNepoh', 'ZpusobUniku', 'TypPavlace')


def put_cesty(doc, folder, u, ug, usec):
    """Writes the route variants u['varianty'] of a compartment with their routes and segments; gives
    (variant, route, route section, [(segment, segment section)]) for each route."""
    out = []
    var_guids = []
    for var in u.get('varianty', []):
        vg = guid(folder + '/' + u['Name'] + '/' + var['Name'])
        var_guids.append(vg)
        vsec = doc.obj('\\Varianta cesty', (ug, vg), var['Name'], [('TypCesty', var['TypCesty'])])
        cesta_guids = []
        for cesta in var['cesty']:
            cg = guid(folder + '/' + u['Name'] + '/' + var['Name'] + '/' + cesta['Name'])
            cesta_guids.append(cg)
            keys = [(k, cesta.get(k, 0)) for k in ROUTE_KEYS]
            keys += [(k, v) for k, v in cesta.items() if k not in ROUTE_KEYS and k not in ('Name', 'useky')]
            csec = doc.obj('\\Cesta', (ug, vg, cg), cesta['Name'], keys)
            segments = []
            seg_guids = []
            for s in cesta['useky']:
                sg = guid(folder + '/' + u['Name'] + '/' + var['Name'] + '/' + cesta['Name'] + '/' + s['Name'])
                seg_guids.append(sg)
                segments.append((s, doc.obj('\\Úsek cesty', (ug, vg, cg, sg), s['Name'], s.items())))
            doc.put(csec, 'Cesty', tuple(seg_guids))
            doc.put(csec, 'Cesta', 0)
            out.append((var, cesta, csec, segments))
        doc.put(vsec, 'Cesty', tuple(cesta_guids))
        doc.put(vsec, 'Cesta', 0)
    doc.put(usec, 'Cesty', tuple(var_guids))
    doc.put(usec, 'Cesta', 0)
    return out


def put_odstupy(doc, folder, u, ug, usec):
    """Writes the distance variants u['odstupy'] of a compartment with their items; gives (variant, item,
    item section) for each item."""
    out = []
    odstupy = []
    for var in u.get('odstupy', []):
        vg = guid(folder + '/' + u['Name'] + '/' + var['Name'])
        odstupy.append(vg)
        vsec = doc.obj('\\Varinata odstupu', (ug, vg), var['Name'], [('OdstupPro', var['OdstupPro'])])
        item_guids = []
        for o in var['polozky']:
            og = guid(folder + '/' + u['Name'] + '/' + var['Name'] + '/' + o['Name'])
            item_guids.append(og)
            out.append((var, o, doc.obj('\\Odstup', (ug, vg, og), o['Name'], o.items())))
        doc.put(vsec, 'Odstupy', tuple(item_guids))
        doc.put(vsec, 'Odstup', 0)
    if odstupy:
        doc.put(usec, 'Odstupy', tuple(odstupy))
        doc.put(usec, 'Odstup', 0)
    return out


def build(folder, title, intro, budova, useky, extra_useky=(), more=None):
    """useky: list of dict(Name, inputs, rooms, varianty); writes the three files of the example.
    more(doc, budova, room_guids, usek_guids, expected, w) adds compartments of another family."""
    doc = Doc()
    doc.put('\\Desktop\\', 'Verze', 5)
    objekt = '\\Objekt\\'
    doc.put(objekt, 'Budovy', [budova])
    doc.put(objekt, 'TypVypoctu', 0)
    room_guids = []
    usek_guids = []
    expected = []
    w = Working()
    w('# %s' % title)
    w()
    w(intro)
    w()
    w('Postup podle pravidel výpočtu ČSN 73 0802 (požární úsek, místnosti, nechráněné únikové cesty); '
      'hodnoty tabulek jsou data z `resources/standards`. Výpočet vytvořil skript `priklad.py` '
      '(modul `examples/csn730802.py`), nezávislý na programu.')
    w()
    for u in useky:
        ug, usec = put_usek(doc, folder, budova, u, 2, room_guids, usek_guids)
        # Sm is taken from the rooms; the entered value says the same, whichever the program reads
        u['inputs']['SMu'] = max(r['PlochaM'] for r in u['rooms'])
        for k, v in u['inputs'].items():
            doc.put(usec, k, v)
        res, state = usek_calc(u, u['rooms'], w)
        expected.append((usec, u['Name'], res))
        for var, cesta, csec, segments in put_cesty(doc, folder, u, ug, usec):
            cres, sres = cesta_calc(var, cesta, state, w)
            expected.append((csec, '%s / %s / %s' % (u['Name'], var['Name'], cesta['Name']), cres))
            for (s, ssec), (_, r) in zip(segments, sres):
                expected.append((ssec, '%s / %s / %s / %s' % (u['Name'], var['Name'], cesta['Name'], s['Name']), r))
        for var, o, osec in put_odstupy(doc, folder, u, ug, usec):
            expected.append((osec, '%s / %s / %s' % (u['Name'], var['Name'], o['Name']), odstup_calc(var, o, w, u)))
    for u in extra_useky:
        ug = guid(folder + '/' + u['Name'])
        usek_guids.append(ug)
        usec = '\\Úsek\\%s\\' % ug
        doc.put(usec, 'Name', u['Name'])
        doc.put(usec, 'GUID', ug)
        doc.put(usec, 'Norma', 2)
        doc.put(usec, 'Budova', budova)
        for k, v in u['inputs'].items():
            doc.put(usec, k, v)
        w(u['working'])
        w()
        expected.append((usec, u['Name'], u['expected']))
    if more:
        more(doc, budova, room_guids, usek_guids, expected, w)
    save(folder, doc, room_guids, usek_guids, expected, w)


def save(folder, doc, room_guids, usek_guids, expected, w):
    """Closes the object lists and writes the document, expected.ini and working.md of an example."""
    objekt = '\\Objekt\\'
    doc.put(objekt, 'Místnosti', tuple(room_guids))
    doc.put(objekt, 'Místnost', 0)
    doc.put(objekt, 'Úseky', tuple(usek_guids))
    doc.put(objekt, 'Úsek', 0)

    out = os.path.join(HERE, folder)
    doc.save(os.path.join(out, folder + '.kxc'))
    with open(os.path.join(out, 'expected.ini'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('; Očekávané výsledky dokumentu %s.kxc: oddíl dokumentu, klíč = hodnota.\n' % folder)
        f.write('; Čísla s desetinnou čárkou, porovnávají se s relativní přesností 1e-6; texty přesně.\n')
        f.write('; Vypočteno nezávisle skriptem priklad.py (postup viz working.md).\n')
        for sec, name, res in expected:
            f.write('\n; %s\n[%s]\n' % (name, sec))
            for k, v in res.items():
                f.write('%s=%s\n' % (k, fmt(v) if not isinstance(v, str) else v))
    with open(os.path.join(out, 'working.md'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(w.lines).rstrip() + '\n')
