#!/usr/bin/env python3
"""Turns the document keys written as string literals into the schema's constants.

    python3 scripts/keys-convert.py [--check] [files or folders ...]   (default: src/model src/workspace)

A key a typed read or write of an object names (ReadFloat(u"PlochaM"_s) -> ReadFloat(klic::PlochaM)),
or that a call of the data file names after its section (ReadInteger(section, u"Norma"_s, 0) ->
ReadInteger(section, klic::Norma.Name(), 0)), becomes the constant when the schema
(src/model/*/Klice*.keys) knows it; the header of the constants is included where one was used.
A constant whose key moved to another schema file gets the namespace of that file.
Results ("<X>", "*X*"), keys built at run time and keys the schema lacks stay as they are; the
latter are listed, and with --check any such literal at a typed read or write fails.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCHEMAS = [('klic', 'src/model/common/Klice.keys'), ('klic02', 'src/model/csn0802/Klice02.keys'),
           ('klic04', 'src/model/csn0804/Klice04.keys')]
INCLUDE = '#include "model/base/Klice.h"'
LATIN = str.maketrans('áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ', 'acdeeinorstuuyzACDEEINORSTUUYZ')


def identifier(name):
    """The C++ name the build gives a key (cmake/KeySchema.cmake)."""
    i = re.sub(r'[^A-Za-z0-9_]', '_', name.translate(LATIN))
    if i.startswith('_'):
        i = i[1:] + '_'
    if i[:1].isdigit():
        i = 'k' + i
    return i


def load_schema():
    keys = {}
    for ns, path in SCHEMAS:
        with open(os.path.join(ROOT, path), encoding='utf-8') as f:
            for line in f:
                line = line.split('#', 1)[0].strip()
                if line:
                    name = line.split()[0]
                    keys[name.casefold()] = (ns, identifier(name), name)
    return keys


TYPED = re.compile(r'\b((?:Read|Write)(?:Str|Float|Integer|Bool)|DataType|DeleteValue)\(u"([^"]*)"_s')
DATAFILE = re.compile(r'\b((?:Read|Write)(?:String|Integer|Float|Bool|CommaString)\((?:[^,()]|\([^()]*\))+,\s*)u"([^"]*)"_s')


SETTINGS = re.compile(r'_Ini\(\)|(?<![A-Za-z0-9_])ini(?:\(\))?(?:\.|->)')
CONSTANT = re.compile(r'\b(klic0[24]|klic)::(\w+)\b')


def base_key(name):
    """The key a derived line names: "X.type", "X.text", "X.Rows", "Hint X" name X."""
    if name.startswith('Hint '):
        name = name[5:]
    return name.split('.', 1)[0]


def result_key(name):
    return name.startswith('<') or name.startswith('*')


def convert(text, keys, unknown, respelt, where):
    used = False

    def typed(m):
        nonlocal used
        k = keys.get(m.group(2).casefold())
        if result_key(m.group(2)):
            return m.group(0)
        if not k:
            if keys.get(base_key(m.group(2)).casefold()) is None:
                unknown.append('%s: %s' % (where, m.group(2)))
            return m.group(0)
        if k[2] != m.group(2):
            respelt.append('%s: %s -> %s' % (where, m.group(2), k[2]))
        used = True
        return '%s(%s::%s' % (m.group(1), k[0], k[1])

    def datafile(m):
        nonlocal used
        k = keys.get(m.group(2).casefold())
        if not k or result_key(m.group(2)):
            return m.group(0)
        if k[2] != m.group(2):
            respelt.append('%s: %s -> %s' % (where, m.group(2), k[2]))
        used = True
        return '%s%s::%s.Name()' % (m.group(1), k[0], k[1])

    by_id = {(ns, i): (ns, i) for ns, i, _ in keys.values()}
    home = {i: ns for ns, i, _ in keys.values()}

    def rehome(m):
        # a key moved to another schema file keeps its C++ name in its new namespace
        if (m.group(1), m.group(2)) in by_id or m.group(2) not in home:
            return m.group(0)
        return '%s::%s' % (home[m.group(2)], m.group(2))

    out = []
    for line in text.split('\n'):
        line = CONSTANT.sub(rehome, line)
        if not SETTINGS.search(line):  # the settings file, not a document
            line = TYPED.sub(typed, line)
            line = DATAFILE.sub(datafile, line)
        out.append(line)
    text = '\n'.join(out)
    if used and INCLUDE not in text:
        text = add_include(text, where)
    return text


def add_include(text, path):
    """The include among the project's own, in their sorted order, after a source's own header."""
    lines = text.split('\n')
    own = [i for i, l in enumerate(lines) if re.match(r'#include "[a-z]+/', l)]
    mine = os.path.splitext(os.path.basename(path))[0] + '.h"'
    own = [i for i in own if not lines[i].endswith('/' + mine)]
    if not own:
        first = next(i for i, l in enumerate(lines) if l.startswith('#include'))
        lines[first + 1:first + 1] = [INCLUDE]
        return '\n'.join(lines)
    for i in own:
        if lines[i] > INCLUDE:
            lines.insert(i, INCLUDE)
            return '\n'.join(lines)
    lines.insert(own[-1] + 1, INCLUDE)
    return '\n'.join(lines)


def sources(args):
    for a in args or ['src/model', 'src/workspace']:
        p = os.path.join(ROOT, a)
        if os.path.isfile(p):
            yield p
            continue
        for d, _, names in os.walk(p):
            for n in sorted(names):
                if n.endswith(('.cpp', '.h')):
                    yield os.path.join(d, n)


def main():
    args = sys.argv[1:]
    check = '--check' in args
    args = [a for a in args if a != '--check']
    keys = load_schema()
    unknown, respelt = [], []
    changed = 0
    for path in sources(args):
        with open(path, encoding='utf-8') as f:
            text = f.read()
        new = convert(text, keys, unknown, respelt, os.path.relpath(path, ROOT))
        if new != text:
            changed += 1
            if check:
                unknown.append('%s: a key literal the schema knows' % os.path.relpath(path, ROOT))
            else:
                with open(path, 'w', encoding='utf-8') as f:
                    f.write(new)
    for line in respelt:
        print('spelt as the schema spells it:', line)
    for line in unknown:
        print('not in the key schema:', line)
    if not check:
        print('%d files converted' % changed)
    return 1 if check and unknown else 0


if __name__ == '__main__':
    sys.exit(main())
