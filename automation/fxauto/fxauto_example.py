#!/usr/bin/python3
"""A small automation client of the running TARVEKQT in Python, written from the
bus interface that docs/automation.md describes (python3-dbus).

    fxauto_example.py              prints the program's version and the number of
                                   entities in model space
    fxauto_example.py --line       also adds a line from 0,0,0 to 10,10,0 and
                                   prints its handle

Every object is reached by GetIDsOfNames and Invoke on its object path; the
values travel in the value frames docs/automation.md describes.
"""
import struct
import sys

import dbus

INTERFACE = 'org.tarvekqt.Com.Object'
ROOT = '/org/tarvekqt/Com'
APPLICATION = '{723232FD-862B-46A4-8DCB-E44DC33CCE0D}'
RUNNING = 'org.tarvekqt.Com.Running.C723232FD862B46A48DCBE44DC33CCE0D'

METHOD, GET, PUT = 1, 2, 4
VT_EMPTY, VT_I2, VT_I4, VT_R8, VT_BSTR, VT_DISPATCH, VT_BOOL = 0, 2, 3, 5, 8, 9, 11
VT_I8, VT_ARRAY = 20, 0x2000


class Failed(Exception):
    pass


def text(value):
    data = value.encode('utf-16-be')
    return struct.pack('>I', len(data)) + data


def encode(values):
    """A value frame: the count, then each value as its type and its data."""
    out = struct.pack('>I', len(values))
    for v in values:
        if isinstance(v, bool):
            out += struct.pack('>Hh', VT_BOOL, -1 if v else 0)
        elif isinstance(v, int):
            out += struct.pack('>Hi', VT_I4, v)
        elif isinstance(v, float):
            out += struct.pack('>Hd', VT_R8, v)
        elif isinstance(v, str):
            data = v.encode('utf-16-be')
            out += struct.pack('>HI', VT_BSTR, len(data) // 2) + data
        elif isinstance(v, (list, tuple)):  # an array of numbers
            out += struct.pack('>HHIiI', VT_ARRAY | VT_R8, VT_R8, 1, 0, len(v))
            out += b''.join(struct.pack('>d', float(x)) for x in v)
        else:
            raise Failed('cannot send %r' % (v,))
    return out


class Reader:
    def __init__(self, data):
        self.data, self.pos = bytes(data), 0

    def take(self, fmt):
        values = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += struct.calcsize(fmt)
        return values if len(values) > 1 else values[0]

    def string(self):
        size = self.take('>I')
        if size == 0xFFFFFFFF:
            return ''
        value = self.data[self.pos:self.pos + size].decode('utf-16-be')
        self.pos += size
        return value

    def scalar(self, vt):
        if vt in (VT_EMPTY, 1):
            return None
        if vt == VT_BSTR:
            length = self.take('>I')
            value = self.data[self.pos:self.pos + 2 * length].decode('utf-16-be')
            self.pos += 2 * length
            return value
        if vt in (VT_DISPATCH, 13):
            return ('object', self.string(), self.string())
        if vt == 12:  # a variant inside an array
            return self.value()
        formats = {VT_I2: '>h', VT_I4: '>i', VT_R8: '>d', VT_BOOL: '>h', VT_I8: '>q', 16: '>b', 17: '>B',
                   18: '>H', 19: '>I', 21: '>Q', 22: '>i', 23: '>I', 4: '>f', 7: '>d', 10: '>i'}
        value = self.take(formats[vt])
        return value != 0 if vt == VT_BOOL else value

    def value(self):
        vt = self.take('>H')
        if vt & VT_ARRAY:
            element, dims = self.take('>HI')
            count = 1
            for _ in range(dims):
                _, n = self.take('>iI')
                count *= n
            return [self.scalar(element) for _ in range(count)]
        return self.scalar(vt)

    def values(self):
        return [self.value() for _ in range(self.take('>I'))]


class Remote:
    """An object of the program: members by name, arguments in call order."""

    def __init__(self, bus, name, path):
        self.bus, self.name, self.path = bus, name, path
        self.proxy = bus.get_object(name, path, introspect=False)

    def _invoke(self, member, flags, args):
        hr, dispid = self.proxy.GetIDsOfNames(member, dbus_interface=INTERFACE)
        if hr < 0:
            raise Failed('error 0x%08x' % (hr & 0xFFFFFFFF))
        # Invoke takes the arguments last first.
        hr, result, _, _ = self.proxy.Invoke(dispid, dbus.UInt32(flags), dbus.ByteArray(encode(list(reversed(args)))),
                                             dbus.Array([], signature='u'), dbus_interface=INTERFACE,
                                             byte_arrays=True)
        values = Reader(result).values()
        if hr < 0:
            # A failure's result, where the program has words for it, is a text saying what failed.
            words = values[0] if values and isinstance(values[0], str) else ''
            raise Failed('error 0x%08x%s' % (hr & 0xFFFFFFFF, ': ' + words if words else ''))
        value = values[0] if values else None
        if isinstance(value, tuple) and value[0] == 'object':
            return Remote(self.bus, value[1], value[2])
        return value

    def get(self, member):
        return self._invoke(member, METHOD | GET, [])

    def call(self, member, *args):
        return self._invoke(member, METHOD | GET, list(args))

    def release(self):
        self.proxy.Release(dbus_interface=INTERFACE)


def main():
    bus = dbus.SessionBus()
    try:
        root = bus.get_object(RUNNING, ROOT, introspect=False)
        hr, name, path = root.GetActiveObject(APPLICATION, dbus_interface=INTERFACE)
    except dbus.exceptions.DBusException:
        print('no running TARVEKQT on this session bus')
        return 1
    if hr < 0:
        print('error 0x%08x' % (hr & 0xFFFFFFFF))
        return 1
    application = Remote(bus, name, path)
    try:
        print(application.get('Version'))
        space = application.get('ActiveDocument').get('ModelSpace')
        if '--line' in sys.argv[1:]:
            print(space.call('AddLine', [0, 0, 0], [10, 10, 0]).get('Handle'))
        print(space.get('Count'))
    except Failed as failure:
        print(failure)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
