#!/usr/bin/env python3
"""Checks the automation IDL against an interface description (Markdown).

Usage: check_idl.py <source.idl> <description.md> [more descriptions...]

It reports what the description names and the IDL lacks or declares otherwise:
- every interface, dispatch interface, enumeration, alias, record and class
  named in backticks is declared;
- identifiers given next to a name (`Name` {GUID}, `Name` (IID {GUID})) match;
- every row of a member table (the table after a line that names the
  interface in backticks) is declared with its kind and DISPID, in the table's
  order; a table without a DISPID column numbers its members from 0x60020000;
- every enumerator given with a value has that value.
Exit status 1 when something is missing or different.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fx_idl_gen  # noqa: E402

IFACE = re.compile(r'^(IAcad\w+|_DAcad\w+|IVstaIntegration|IRetrieve\w+)$')
TYPE_NAME = re.compile(r'^(Ac[A-Z0-9]\w*|Acad\w+|ACAD_\w+|LONG_PTR|QAx\w+)$')
ENUMERATOR = r'(?:ac[A-Z0-9]\w*|k[A-Z0-9]\w*|ACADSECURITYPARAMS_\w+)'
GUID = r'\{([0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})\}'


class Idl:
    def __init__(self, path):
        with open(path, encoding='utf-8') as f:
            library, enums, aliases, records, interfaces, classes = fx_idl_gen.parse(f.read())
        self.interfaces = {i['name']: i for i in interfaces}
        self.classes = {c['name']: c for c in classes}
        self.enumerators = {name: int(value, 0) for _, values in enums for name, value in values}
        self.types = {e[0] for e in enums} | {a for _, a in aliases} | {r[0] for r in records}

    def declared(self, name):
        return name in self.interfaces or name in self.classes or name in self.types

    def members(self, name):
        """Members in vtable order, the bases' first."""
        i = self.interfaces.get(name)
        if not i:
            return []
        return self.members(i['base']) + [(m.name, kind_of(m), m.dispid) for m in i['members']]


def kind_of(member):
    return {'DISPATCH_PROPERTYGET': 'get', 'DISPATCH_PROPERTYPUT': 'put'}.get(member.kind, 'method')


def cells(line):
    return [c.strip() for c in line.strip().strip('|').split('|')]


def tables(lines):
    """(interfaces named before the table, header, rows) for each member table."""
    for n, line in enumerate(lines):
        if not line.startswith('|') or n + 1 >= len(lines) or not lines[n + 1].startswith('|---'):
            continue
        header = [c.lower() for c in cells(line)]
        if header[0] not in ('member', 'event', 'property'):
            continue
        named = []
        for back in range(n - 1, max(n - 8, -1), -1):
            named = [x for x in re.findall(r'`(\w+)`', lines[back]) if IFACE.match(x)]
            if named:
                break
        if not named:
            continue
        rows = []
        for row in lines[n + 2:]:
            if not row.startswith('|'):
                break
            rows.append(cells(row))
        yield named, header, rows


def parse_dispid(text):
    m = re.match(r'\s*(-?0x[0-9A-Fa-f]+|-?\d+)', text)
    return int(m.group(1), 0) if m else None


def row_members(header, row, position):
    """(name, kind, dispid) entries that a table row declares."""
    names = re.findall(r'`(\w+)`', row[0]) or [row[0]]
    col = {h: k for k, h in enumerate(header)}
    dispid = parse_dispid(row[col['dispid']]) if 'dispid' in col else None
    if header[0] == 'event':
        return [(names[0], 'method', dispid)]
    if header[0] == 'property':
        kinds = ['get'] if 'get only' in row[col.get('type', 0)] else ['put', 'get']
        return [(names[0], k, dispid) for k in kinds]
    kind_text = row[col['kind']].lower() if 'kind' in col else 'method'
    kinds = [k for k in ('put', 'get') if k in kind_text] if ('get' in kind_text or 'put' in kind_text) \
        else ['method']
    if len(kinds) == 2 and kind_text.index('put') > kind_text.index('get'):
        kinds.reverse()
    out = []
    for k, name in enumerate(names):
        d = dispid if dispid is not None else 0x60020000 + position + k
        out += [(name, kind, d) for kind in kinds]
    return out


def check_tables(idl, lines, problems):
    for named, header, rows in tables(lines):
        declared = []
        for name in named:
            if name not in idl.interfaces:
                problems.append('interface %s is not declared' % name)
            declared += idl.members(name)
        position, last = 0, -1
        for row in rows:
            entries = row_members(header, row, position)
            position += len({e[0] for e in entries})
            for name, kind, dispid in entries:
                found = [k for k, d in enumerate(declared) if d[0] == name and d[1] == kind]
                if not found:
                    problems.append('%s: %s %s is not declared' % ('/'.join(named), kind, name))
                    continue
                at = found[0]
                if dispid is not None and declared[at][2] != dispid:
                    problems.append('%s: %s %s has DISPID 0x%X, expected 0x%X' % (
                        '/'.join(named), kind, name, declared[at][2] & 0xFFFFFFFF, dispid & 0xFFFFFFFF))
                if at < last and len(named) == 1:
                    problems.append('%s: %s %s is out of vtable order' % (named[0], kind, name))
                last = max(last, at)


def check_names(idl, text, problems):
    for name in sorted(set(re.findall(r'`(\w+)`', text))):
        if (IFACE.match(name) or TYPE_NAME.match(name)) and not idl.declared(name):
            problems.append('%s is named but not declared' % name)


def check_guids(idl, text, problems):
    for m in re.finditer(r'`(\w+)`([^`{}\n]{0,24}?)' + GUID, text):
        name, between, guid = m.group(1), m.group(2), m.group(3).upper()
        if name in idl.interfaces and 'CLSID' not in between:
            have = idl.interfaces[name]['attrs']['uuid'].upper()
        elif name in idl.classes and 'IID' not in between.replace('CLSID', ''):
            have = idl.classes[name]['attrs']['uuid'].upper()
        else:
            continue
        if have != guid:
            problems.append('%s is {%s}, expected {%s}' % (name, have, guid))


def check_enumerators(idl, text, problems):
    pairs = re.findall(r'(?<!\w)`?(' + ENUMERATOR + r')\b`?\s*\|?\s*\(?(-?\d+)\)?(?!\d|\.\d)', text)
    for name, value in pairs:
        if name not in idl.enumerators:
            problems.append('enumerator %s is not declared' % name)
        elif idl.enumerators[name] != int(value):
            problems.append('enumerator %s is %d, expected %s' % (name, idl.enumerators[name], value))


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    idl = Idl(sys.argv[1])
    problems = []
    for path in sys.argv[2:]:
        with open(path, encoding='utf-8') as f:
            text = f.read()
        check_tables(idl, text.splitlines(), problems)
        check_names(idl, text, problems)
        check_guids(idl, text, problems)
        check_enumerators(idl, text, problems)
    for p in dict.fromkeys(problems):
        print(p)
    print('%d problem(s)' % len(set(problems)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
