#!/usr/bin/env python3
"""Writes the shape fonts shipped in data/Fonts: compiled shape files whose glyphs carry the
advance of each printable ASCII character. They give texts in these styles their widths; the view
draws the letters with the window system's font at those widths.

Run from the repository root: python3 scripts/make-shape-fonts.py
"""
import struct

HEADER = b"TARVEKQT-86 shapes 1.0\r\n\x1a"

# Advances in font units, the capital height being `above` units.
SIMPLEX_ABOVE = 21
SIMPLEX = {
    " ": 16, "!": 10, '"': 16, "#": 21, "$": 20, "%": 24, "&": 26, "'": 10, "(": 14, ")": 14,
    "*": 16, "+": 26, ",": 10, "-": 26, ".": 10, "/": 22, ":": 10, ";": 10, "<": 24, "=": 26,
    ">": 24, "?": 18, "@": 27, "[": 14, "\\": 14, "]": 14, "^": 16, "_": 16, "`": 10, "{": 14,
    "|": 8, "}": 14, "~": 24,
    "A": 18, "B": 21, "C": 21, "D": 21, "E": 19, "F": 18, "G": 21, "H": 22, "I": 8, "J": 16,
    "K": 21, "L": 17, "M": 24, "N": 22, "O": 22, "P": 21, "Q": 22, "R": 21, "S": 20, "T": 16,
    "U": 22, "V": 18, "W": 24, "X": 20, "Y": 18, "Z": 20,
    "a": 19, "b": 19, "c": 18, "d": 19, "e": 18, "f": 12, "g": 19, "h": 19, "i": 8, "j": 10,
    "k": 17, "l": 8, "m": 30, "n": 19, "o": 19, "p": 19, "q": 19, "r": 13, "s": 17, "t": 12,
    "u": 19, "v": 16, "w": 22, "x": 17, "y": 16, "z": 17,
}
SIMPLEX.update({d: 20 for d in "0123456789"})

# A plainer font: most characters take one cell, the thin ones less.
TXT_ABOVE = 6
TXT = {chr(c): 5 for c in range(32, 127)}
TXT.update({c: 3 for c in "!'.,:;|`iIl1"})
TXT.update({c: 6 for c in "MWmw@%"})


def shape(name, codes):
    return name.encode("ascii") + b"\0" + bytes(codes) + b"\0"


def glyph(advance):
    # Pen up, then one displacement to where the next character starts.
    return [2, 8, advance & 0xFF, 0]


def write_font(path, title, above, below, advances):
    shapes = [(0, shape(title, [above, below, 0]))]
    for ch in sorted(advances):
        shapes.append((ord(ch), shape("", glyph(advances[ch]))))
    numbers = [n for n, _ in shapes]
    body = struct.pack("<HHH", min(numbers), max(numbers), len(shapes))
    body += b"".join(struct.pack("<HH", n, len(d)) for n, d in shapes)
    body += b"".join(d for _, d in shapes)
    with open(path, "wb") as out:
        out.write(HEADER + body)


if __name__ == "__main__":
    write_font("data/Fonts/simplex.shx", "simplex (TARVEKQT metrics)", SIMPLEX_ABOVE, 7, SIMPLEX)
    write_font("data/Fonts/txt.shx", "txt (TARVEKQT metrics)", TXT_ABOVE, 2, TXT)
