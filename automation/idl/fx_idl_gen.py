#!/usr/bin/env python3
"""Generates the C++ side of the automation type library from its IDL source.

Usage: fx_idl_gen.py <source.idl> <out.h> <out.cpp>

The header declares the identifiers, the enumerations, aliases and records and
the interfaces in vtable order; the source file holds the dispatch tables
(DISPID, kind, parameter types, optional count, return value and the vtable
call) and the library description that the type-library calls register and
load. Interfaces declared before the library block (marked `local`) get a
header but stay out of the library and have no dispatch table.
"""
import re
import sys

ATTRS = r'\[([^\]]*)\]'


def strip_comments(text):
    return re.sub(r'//[^\n]*', '', text)


def parse_attrs(text):
    attrs = {}
    for part in re.findall(r'(\w+)(?:\(([^)]*)\))?', text or ''):
        attrs[part[0]] = part[1]
    return attrs


def guid_init(text):
    t = text.strip().strip('{}')
    a, b, c, d, e = t.split('-')
    tail = d + e
    bytes_ = ', '.join('0x' + tail[i:i + 2] for i in range(0, 16, 2))
    return '{0x%s, 0x%s, 0x%s, {%s}}' % (a, b, c, bytes_)


class Param:
    def __init__(self, text):
        m = re.match(r'\s*(?:' + ATTRS + r')?\s*(.*?)\s*(\w+)\s*$', text, re.S)
        if not m:
            raise SystemExit('bad parameter: ' + text)
        self.attrs = parse_attrs(m.group(1))
        self.type = m.group(2).replace(' ', '')
        self.name = m.group(3)
        self.out = 'out' in self.attrs
        self.retval = 'retval' in self.attrs
        self.optional = 'optional' in self.attrs


class Member:
    def __init__(self, attrs, name, params):
        self.attrs = parse_attrs(attrs)
        self.name = name
        self.params = [Param(p) for p in split_params(params)]
        self.dispid = int(self.attrs.get('id', '0'), 0)
        if 'propget' in self.attrs:
            self.kind, self.cname = 'DISPATCH_PROPERTYGET', 'get_' + name
        elif 'propput' in self.attrs:
            self.kind, self.cname = 'DISPATCH_PROPERTYPUT', 'put_' + name
        else:
            self.kind, self.cname = 'DISPATCH_METHOD', name
        self.ins = [p for p in self.params if not p.retval]
        self.rets = [p for p in self.params if p.retval]


def split_params(text):
    text = text.strip()
    if not text or text == 'void':
        return []
    parts, depth, cur = [], 0, ''
    for ch in text:
        if ch in '[(':
            depth += 1
        elif ch in '])':
            depth -= 1
        if ch == ',' and depth == 0:
            parts.append(cur)
            cur = ''
        else:
            cur += ch
    parts.append(cur)
    return parts


def parse_enum_values(body):
    values = []
    for item in body.split(','):
        item = item.strip()
        if item:
            name, value = [s.strip() for s in item.split('=')]
            values.append((name, value))
    return values


def parse(text):
    text = strip_comments(text)
    lib = re.search(ATTRS + r'\s*library\s+(\w+)\s*\{', text)
    library = {'attrs': parse_attrs(lib.group(1)), 'name': lib.group(2)}
    enums = [(m.group(1), parse_enum_values(m.group(2))) for m in
             re.finditer(r'typedef\s+enum\s+(\w+)\s*\{(.*?)\}\s*(\w+)\s*;', text, re.S)]
    aliases = re.findall(r'typedef\s+(?:\[[^\]]*\]\s*)?(?!enum\b|struct\b)(\w+)\s+(\w+)\s*;', text)
    records = []
    for m in re.finditer(r'typedef\s+struct\s+(\w+)\s*\{(.*?)\}\s*(\w+)\s*;', text, re.S):
        fields = re.findall(r'(\w+)\s+(\w+)\s*;', m.group(2))
        records.append((m.group(1), fields))
    interfaces = []
    for m in re.finditer(ATTRS + r'\s*(interface|dispinterface)\s+(\w+)\s*(?::\s*(\w+))?\s*\{(.*?)\}\s*;',
                         text, re.S):
        members = [Member(a, n, p) for a, n, p in
                   re.findall(r'(?:' + ATTRS + r')?\s*(?:HRESULT|void)\s+(\w+)\s*\((.*?)\)\s*;', m.group(5), re.S)]
        interfaces.append({'attrs': parse_attrs(m.group(1)), 'kind': m.group(2), 'name': m.group(3),
                           'base': m.group(4) or 'IDispatch', 'members': members,
                           'inLibrary': m.start() > lib.start()})
    classes = []
    for m in re.finditer(ATTRS + r'\s*coclass\s+(\w+)\s*\{(.*?)\}\s*;', text, re.S):
        items = re.findall(r'(?:' + ATTRS + r')?\s*(?:dispinterface|interface)\s+(\w+)\s*;', m.group(3))
        classes.append({'attrs': parse_attrs(m.group(1)), 'name': m.group(2),
                        'interfaces': [(parse_attrs(a), n) for a, n in items]})
    return library, enums, aliases, records, interfaces, classes


# IDL type: (VARTYPE, VARIANT member, VARIANT member of a reference, C++ type)
SCALARS = {
    'BSTR': ('VT_BSTR', 'bstrVal', 'pbstrVal', 'BSTR'),
    'long': ('VT_I4', 'lVal', 'plVal', 'LONG'),
    'int': ('VT_INT', 'intVal', 'pintVal', 'int'),
    'short': ('VT_I2', 'iVal', 'piVal', 'SHORT'),
    'double': ('VT_R8', 'dblVal', 'pdblVal', 'double'),
    'DATE': ('VT_DATE', 'date', 'pdblVal', 'DATE'),
    'VARIANT_BOOL': ('VT_BOOL', 'boolVal', 'pboolVal', 'VARIANT_BOOL'),
    'OLE_COLOR': ('VT_UI4', 'ulVal', 'pulVal', 'OLE_COLOR'),
    'LONG_PTR': ('VT_I8', 'llVal', 'pllVal', 'LONG_PTR'),
    'VARIANT': ('VT_VARIANT', None, 'pvarVal', 'VARIANT'),
}


class Types:
    def __init__(self, enums, aliases, interfaces):
        self.enums = {e[0] for e in enums}
        self.aliases = {alias: base for base, alias in aliases}
        self.interfaces = {i['name'] for i in interfaces} | {'IDispatch', 'IUnknown'}

    def resolve(self, idl):
        """(VARTYPE, field, byref field, C++ type, kind) of an IDL type without its pointer."""
        seen = set()
        while idl in self.aliases and idl not in seen:
            seen.add(idl)
            target = self.aliases[idl]
            if target in SCALARS:
                vt, field, ref, _ = SCALARS[target]
                return vt, field, ref, idl, 'scalar'
            idl = target
        if idl in SCALARS:
            vt, field, ref, ctype = SCALARS[idl]
            return vt, field, ref, ctype, 'scalar'
        if idl in self.enums:
            return 'VT_I4', 'lVal', 'plVal', idl, 'enum'
        m = re.match(r'SAFEARRAY\((\w+)\)$', idl)
        if m:
            return 'VT_ARRAY | %s' % SCALARS[m.group(1)][0], 'parray', 'pparray', 'SAFEARRAY*', 'array'
        if idl.endswith('*') and idl[:-1] in self.interfaces:
            base = idl[:-1]
            vt = 'VT_UNKNOWN' if base == 'IUnknown' else 'VT_DISPATCH'
            ref = 'ppunkVal' if base == 'IUnknown' else 'ppdispVal'
            return vt, 'punkVal', ref, idl, 'interface'
        raise SystemExit('unknown type: ' + idl)

    def cpp(self, idl):
        stars = len(idl) - len(idl.rstrip('*'))
        base = idl.rstrip('*')
        if base in self.interfaces or base in self.enums or base in self.aliases:
            return idl
        if base.startswith('SAFEARRAY('):
            return 'SAFEARRAY*' + '*' * stars
        if base in SCALARS:
            return SCALARS[base][3] + '*' * stars
        if base in ('GUID', 'void'):
            return idl
        raise SystemExit('unknown C++ type: ' + idl)

    def in_param(self, p):
        """VARTYPE of a parameter as Invoke receives it."""
        if p.out:
            vt = self.resolve(p.type[:-1])[0]
            return 'VT_BYREF | ' + (vt if '|' not in vt else '(%s)' % vt)
        return self.resolve(p.type)[0]


def topological(interfaces):
    by_name = {i['name']: i for i in interfaces}
    done, order = set(), []

    def visit(i):
        if i['name'] in done:
            return
        done.add(i['name'])
        if i['base'] in by_name:
            visit(by_name[i['base']])
        order.append(i)
    for i in interfaces:
        visit(i)
    return order


def call_lambda(i, m, types):
    setup, args = [], []
    for k, p in enumerate(m.ins):
        if p.out:
            _, _, ref, ctype, kind = types.resolve(p.type[:-1])
            cast = ctype + '*'
            args.append('reinterpret_cast<%s>(a[%d].%s)' % (cast, k, ref) if kind in ('interface', 'enum')
                        else 'a[%d].%s' % (k, ref))
            continue
        vt, field, _, ctype, kind = types.resolve(p.type)
        if kind == 'interface':
            base = ctype.rstrip('*')
            setup.append('CComQIPtr<%s> p%d(a[%d].punkVal);' % (base, k, k))
            args.append('p%d' % k)
        elif vt == 'VT_VARIANT':
            args.append('a[%d]' % k)
        elif kind == 'enum':
            args.append('static_cast<%s>(a[%d].lVal)' % (ctype, k))
        else:
            args.append('a[%d].%s' % (k, field))
    store = ''
    if m.rets:
        vt, field, _, ctype, kind = types.resolve(m.rets[0].type[:-1])
        setup.append('%s out%s;' % (ctype, ' = nullptr' if kind == 'interface' else '{}'))
        args.append('&out')
        if vt == 'VT_VARIANT':
            store = ' if (SUCCEEDED(hr)) *r = out;'
        elif kind == 'interface':
            store = ' if (SUCCEEDED(hr)) { r->vt = %s; r->punkVal = out; }' % vt
        else:
            store = ' if (SUCCEEDED(hr)) { r->vt = %s; r->%s = out; }' % (vt, field)
    return ('[](void* o, VARIANT* a, VARIANT* r) -> HRESULT { (void)a; (void)r; %s'
            'const HRESULT hr = static_cast<%s*>(o)->%s(%s);%s return hr; }') % (
        ' '.join(setup) + (' ' if setup else ''), i['name'], m.cname, ', '.join(args), store)


def member_rows(i, types):
    """The interface's own members as an X-macro: X(name, (parameters), (argument names)) a row."""
    rows = ['X(%s, (%s), (%s))' % (m.cname, ', '.join('%s %s' % (types.cpp(p.type), p.name) for p in m.params),
                                  ', '.join(p.name for p in m.params)) for m in i['members']]
    return ['#define FX_MEMBERS_%s(X) \\' % i['name']] + ['    %s \\' % r for r in rows[:-1]] + ['    ' + rows[-1]]


def generate(library, enums, aliases, records, interfaces, classes):
    types = Types(enums, aliases, interfaces)
    by_name = {i['name']: i for i in interfaces}

    def chain_members(i):
        # An interface answers its bases' members too, the bases' first.
        base = by_name.get(i['base'])
        return (chain_members(base) if base else []) + i['members']

    lib = library['name']
    listed = [i for i in interfaces if i['inLibrary']]
    h = ['// Generated from %s.idl by fx_idl_gen.py: do not edit.' % lib, '#pragma once', '',
         '#include "FxDispatch.h"', '#include "FxTypeLib.h"', '']
    h.append('inline constexpr GUID LIBID_%s = %s;' % (lib, guid_init(library['attrs']['uuid'])))
    major, minor = library['attrs']['version'].split('.')
    h.append('constexpr uint16_t k%sMajor = %s;' % (lib, major))
    h.append('constexpr uint16_t k%sMinor = %s;' % (lib, minor))
    h.append('constexpr LCID k%sLcid = %s;' % (lib, library['attrs'].get('lcid', '0')))
    h.append('')
    for name, values in enums:
        h.append('enum %s {' % name)
        h += ['    %s = %s,' % v for v in values]
        h.append('};')
    h.append('')
    for base, alias in aliases:
        if base != alias:  # a platform type the library names as well
            h.append('using %s = %s;' % (alias, types.cpp(base)))
    h.append('')
    for name, fields in records:
        h.append('struct %s {' % name)
        h += ['    %s %s;' % (types.cpp(t), f) for t, f in fields]
        h.append('};')
    h.append('')
    h.append('// FX_MEMBERS_<interface>(X) lists the own members of an interface; this row declares one as an')
    h.append('// override in a class that implements the interface.')
    h.append('#define FX_DECLARE_OVERRIDE(name, params, args) HRESULT name params override;')
    h.append('')
    for i in interfaces:
        h.append('class %s;' % i['name'])
    h.append('')
    for i in interfaces:
        h.append('inline constexpr IID IID_%s = %s;' % (i['name'], guid_init(i['attrs']['uuid'])))
    for c in classes:
        h.append('inline constexpr CLSID CLSID_%s = %s;' % (c['name'], guid_init(c['attrs']['uuid'])))
    h.append('')
    for i in topological(interfaces):
        base = 'IDispatch' if i['kind'] == 'dispinterface' else i['base']
        h.append('class %s : public %s {' % (i['name'], base))
        h.append('public:')
        h.append('    static constexpr IID kIid = IID_%s;' % i['name'])
        for m in (i['members'] if i['kind'] == 'interface' else []):
            h.append('    virtual HRESULT %s(%s) = 0;' % (
                m.cname, ', '.join('%s %s' % (types.cpp(p.type), p.name) for p in m.params)))
        h.append('')
        h.append('protected:')
        h.append('    ~%s() = default;' % i['name'])
        h.append('};')
        if i['inLibrary'] and chain_members(i):
            h.append('extern const FxDispInterface kDispatch_%s;' % i['name'])
        if i['kind'] == 'interface' and i['members']:
            h += member_rows(i, types)
        if i['kind'] == 'dispinterface':
            for m in i['members']:
                h.append('constexpr DISPID DISPID_%s_%s = %d;' % (i['name'].lstrip('_'), m.name, m.dispid))
        h.append('')
    h.append('// The library as the type-library calls register and load it.')
    h.append('FxTypeLibrary FxTypeLibrary_%s();' % lib)
    h.append('')
    h.append('// A creatable or listed class of the library.')
    h.append('struct FxTypeLibClass {')
    h.append('    const char* name;')
    h.append('    CLSID clsid;')
    h.append('    bool creatable;')
    h.append('};')
    h.append('extern const FxTypeLibClass kClasses_%s[%d];' % (lib, len(classes)))

    c = ['// Generated from %s.idl by fx_idl_gen.py: do not edit.' % lib, '#include "%s.h"' % lib, '',
         '#include "FxAtlBase.h"', '', 'namespace {', '']
    for i in listed:
        i['all'] = chain_members(i)
        if not i['all']:
            continue
        for m in i['all']:
            vts = [types.in_param(p) for p in m.ins]
            c.append('const VARTYPE kParams_%s_%s[] = {%s};' % (i['name'], m.cname, ', '.join(vts) or 'VT_EMPTY'))
        c.append('')
        c.append('const FxDispMember kMembers_%s[] = {' % i['name'])
        for m in i['all']:
            optional = sum(1 for p in m.ins if p.optional)
            retval_vt = types.resolve(m.rets[0].type[:-1])[0] if m.rets else 'VT_EMPTY'
            call = call_lambda(i, m, types) if i['kind'] == 'interface' else 'nullptr'
            c.append('    {u"%s", %s, %s, kParams_%s_%s, %d, %d, %s,\n     %s},' % (
                m.name, m.dispid if m.dispid < 0 else '0x%X' % m.dispid, m.kind, i['name'], m.cname,
                len(m.ins), optional, retval_vt, call))
        c.append('};')
        c.append('')
    c.append('} // namespace')
    c.append('')
    for i in listed:
        if i['all']:
            c.append('const FxDispInterface kDispatch_%s = {u"%s", kMembers_%s, %d};' % (
                i['name'], i['name'], i['name'], len(i['all'])))
    c.append('')
    c.append('const FxTypeLibClass kClasses_%s[%d] = {' % (lib, len(classes)))
    for cl in classes:
        c.append('    {"%s", CLSID_%s, %s},' % (cl['name'], cl['name'],
                                               'false' if 'noncreatable' in cl['attrs'] else 'true'))
    c.append('};')
    c.append('')
    c.append('FxTypeLibrary FxTypeLibrary_%s() {' % lib)
    c.append('    FxTypeLibrary library;')
    c.append('    library.libid = LIBID_%s;' % lib)
    c.append('    library.major = k%sMajor;' % lib)
    c.append('    library.minor = k%sMinor;' % lib)
    c.append('    library.lcid = k%sLcid;' % lib)
    c.append('    library.name = QStringLiteral("%s");' % lib)
    for i in listed:
        table = '&kDispatch_%s' % i['name'] if i['all'] else 'nullptr'
        c.append('    library.interfaces.append({IID_%s, QStringLiteral("%s"), %s});' % (i['name'], i['name'], table))
    c.append('    return library;')
    c.append('}')
    return '\n'.join(h) + '\n', '\n'.join(c) + '\n'


def main():
    source, header, cpp = sys.argv[1:4]
    with open(source, encoding='utf-8') as f:
        h, c = generate(*parse(f.read()))
    for path, text in ((header, h), (cpp, c)):
        try:
            with open(path, encoding='utf-8') as f:
                if f.read() == text:
                    continue
        except OSError:
            pass
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)


if __name__ == '__main__':
    main()
