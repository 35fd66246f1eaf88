#!/usr/bin/env python3
"""Generates the C++ side of the automation type library from its IDL source.

Usage: fx_idl_gen.py <source.idl> <out.h> <out.cpp>

The header declares the identifiers, the enumerations and the interfaces in
vtable order; the source file holds the dispatch tables (DISPID, kind,
parameter types, optional count, return value and the vtable call) and the
library description that the type-library calls register and load.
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
        self.dispid = int(self.attrs['id'], 0)
        if 'propget' in self.attrs:
            self.kind, self.cname = 'DISPATCH_PROPERTYGET', 'get_' + name
        elif 'propput' in self.attrs:
            self.kind, self.cname = 'DISPATCH_PROPERTYPUT', 'put_' + name
        else:
            self.kind, self.cname = 'DISPATCH_METHOD', name


def split_params(text):
    text = text.strip()
    if not text or text == 'void':
        return []
    parts, depth, cur = [], 0, ''
    for ch in text:
        if ch == '[':
            depth += 1
        elif ch == ']':
            depth -= 1
        if ch == ',' and depth == 0:
            parts.append(cur)
            cur = ''
        else:
            cur += ch
    parts.append(cur)
    return parts


def parse(text):
    text = strip_comments(text)
    lib = re.search(ATTRS + r'\s*library\s+(\w+)\s*\{', text)
    library = {'attrs': parse_attrs(lib.group(1)), 'name': lib.group(2)}
    body = text[lib.end():]
    enums = []
    for m in re.finditer(r'typedef\s+enum\s+(\w+)\s*\{(.*?)\}\s*(\w+)\s*;', body, re.S):
        values = []
        for item in m.group(2).split(','):
            item = item.strip()
            if item:
                name, value = [s.strip() for s in item.split('=')]
                values.append((name, value))
        enums.append((m.group(1), values))
    interfaces = []
    for m in re.finditer(ATTRS + r'\s*(interface|dispinterface)\s+(\w+)\s*(?::\s*(\w+))?\s*\{(.*?)\}\s*;',
                         body, re.S):
        members = [Member(a, n, p) for a, n, p in
                   re.findall(ATTRS + r'\s*HRESULT\s+(\w+)\s*\((.*?)\)\s*;', m.group(5), re.S)]
        interfaces.append({'attrs': parse_attrs(m.group(1)), 'kind': m.group(2), 'name': m.group(3),
                           'base': m.group(4) or 'IDispatch', 'members': members})
    classes = []
    for m in re.finditer(ATTRS + r'\s*coclass\s+(\w+)\s*\{(.*?)\}\s*;', body, re.S):
        items = re.findall(r'(?:' + ATTRS + r')?\s*(?:dispinterface|interface)\s+(\w+)\s*;', m.group(3))
        classes.append({'attrs': parse_attrs(m.group(1)), 'name': m.group(2),
                        'interfaces': [(parse_attrs(a), n) for a, n in items]})
    return library, enums, interfaces, classes


SCALARS = {
    'BSTR': ('VT_BSTR', 'bstrVal'),
    'long': ('VT_I4', 'lVal'),
    'short': ('VT_I2', 'iVal'),
    'double': ('VT_R8', 'dblVal'),
    'VARIANT_BOOL': ('VT_BOOL', 'boolVal'),
    'VARIANT': ('VT_VARIANT', None),
}


def type_info(ctype, enums, interfaces):
    """(VARTYPE, member of VARIANT, C++ type, kind) for an IDL type."""
    if ctype in SCALARS:
        vt, field = SCALARS[ctype]
        return vt, field, ctype, 'scalar'
    if ctype in enums:
        return 'VT_I4', 'lVal', ctype, 'enum'
    base = ctype.rstrip('*')
    if ctype.endswith('*') and (base in interfaces or base in ('IDispatch', 'IUnknown')):
        return ('VT_UNKNOWN' if base == 'IUnknown' else 'VT_DISPATCH'), 'punkVal', ctype, 'interface'
    raise SystemExit('unknown type: ' + ctype)


def cpp_param(p):
    return '%s %s' % (p.type, p.name)


def generate(library, enums, interfaces, classes):
    enum_names = {e[0] for e in enums}
    iface_names = {i['name'] for i in interfaces}
    lib = library['name']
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
    for i in interfaces:
        h.append('class %s;' % i['name'])
    h.append('')
    for i in interfaces:
        h.append('inline constexpr IID IID_%s = %s;' % (i['name'], guid_init(i['attrs']['uuid'])))
    for c in classes:
        h.append('inline constexpr CLSID CLSID_%s = %s;' % (c['name'], guid_init(c['attrs']['uuid'])))
    h.append('')
    for i in interfaces:
        base = 'IDispatch' if i['kind'] == 'dispinterface' else i['base']
        h.append('class %s : public %s {' % (i['name'], base))
        h.append('public:')
        h.append('    static constexpr IID kIid = IID_%s;' % i['name'])
        for m in (i['members'] if i['kind'] == 'interface' else []):
            h.append('    virtual HRESULT %s(%s) = 0;' % (m.cname, ', '.join(cpp_param(p) for p in m.params)))
        h.append('')
        h.append('protected:')
        h.append('    ~%s() = default;' % i['name'])
        h.append('};')
        if i['members']:
            h.append('extern const FxDispInterface kDispatch_%s;' % i['name'])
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
    for i in interfaces:
        if not i['members']:
            continue
        for m in i['members']:
            ins = [p for p in m.params if not p.retval]
            vts = [type_info(p.type, enum_names, iface_names)[0] for p in ins]
            c.append('const VARTYPE kParams_%s_%s[] = {%s};' % (i['name'], m.cname, ', '.join(vts) or 'VT_EMPTY'))
        c.append('')
        c.append('const FxDispMember kMembers_%s[] = {' % i['name'])
        for m in i['members']:
            ins = [p for p in m.params if not p.retval]
            rets = [p for p in m.params if p.retval]
            optional = sum(1 for p in ins if p.optional)
            setup, args = [], []
            for k, p in enumerate(ins):
                vt, field, ctype, kind = type_info(p.type, enum_names, iface_names)
                if kind == 'interface':
                    base = ctype.rstrip('*')
                    setup.append('CComQIPtr<%s> p%d(a[%d].punkVal);' % (base, k, k))
                    args.append('p%d' % k)
                elif ctype == 'VARIANT':
                    args.append('a[%d]' % k)
                elif kind == 'enum':
                    args.append('static_cast<%s>(a[%d].lVal)' % (ctype, k))
                else:
                    args.append('a[%d].%s' % (k, field))
            retval_vt = 'VT_EMPTY'
            store = ''
            if rets:
                rtype = rets[0].type[:-1]
                vt, field, _, kind = type_info(rtype, enum_names, iface_names)
                retval_vt = vt
                init = '{}' if kind != 'interface' else '= nullptr'
                setup.append('%s out %s;' % (rtype, init) if kind == 'interface' else '%s out{};' % rtype)
                args.append('&out')
                if rtype == 'VARIANT':
                    store = ' if (SUCCEEDED(hr)) *r = out;'
                elif kind == 'interface':
                    store = ' if (SUCCEEDED(hr)) { r->vt = %s; r->punkVal = out; }' % vt
                else:
                    store = ' if (SUCCEEDED(hr)) { r->vt = %s; r->%s = out; }' % (vt, field)
            call = ('[](void* o, VARIANT* a, VARIANT* r) -> HRESULT { (void)a; (void)r; %s'
                    'const HRESULT hr = static_cast<%s*>(o)->%s(%s);%s return hr; }') % (
                ' '.join(setup) + (' ' if setup else ''), i['name'], m.cname, ', '.join(args), store)
            c.append('    {u"%s", 0x%X, %s, kParams_%s_%s, %d, %d, %s,\n     %s},' % (
                m.name, m.dispid & 0xFFFFFFFF, m.kind, i['name'], m.cname, len(ins), optional, retval_vt, call))
        c.append('};')
        c.append('')
    c.append('} // namespace')
    c.append('')
    for i in interfaces:
        if i['members']:
            c.append('const FxDispInterface kDispatch_%s = {u"%s", kMembers_%s, %d};' % (
                i['name'], i['name'], i['name'], len(i['members'])))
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
    for i in interfaces:
        table = '&kDispatch_%s' % i['name'] if i['members'] else 'nullptr'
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
