"""Checks that each static library of the program uses only the libraries below it.

The list (written at configure time) names each library, its archive and the libraries below it.
A symbol that a library leaves undefined and that another library of the program defines must be
defined in the library itself or in one below it; a use of a library above or beside it is
reported with the symbol, since such a link works only by the linker's order of extraction.
"""
import subprocess
import sys

# Strong definitions: text, data, read-only data, bss, small data. Weak, common and unique symbols
# (inline functions, templates, vtables emitted in many places) say nothing about ownership.
STRONG = set("TDBRGS")


def symbols(nm, archive):
    """The strong definitions and the undefined symbols of an archive."""
    out = subprocess.run([nm, "-P", "-g", archive], capture_output=True, text=True, check=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or parts[0].endswith(":") or parts[0].endswith("]:"):
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            undefined.add(name)
        elif kind in STRONG:
            defined.add(name)
    return defined, undefined - defined


def demangle(nm, names):
    tool = nm.replace("nm", "c++filt") if nm.endswith("nm") else "c++filt"
    try:
        out = subprocess.run([tool], input="\n".join(names), capture_output=True, text=True).stdout
        return out.splitlines()
    except OSError:
        return names


def main():
    listing, nm = sys.argv[1], (sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else "nm")
    libraries = {}
    for line in open(listing, encoding="utf-8"):
        name, archive, below = line.rstrip("\n").split("|")
        libraries[name] = (archive, set(below.split()))
    owners, uses = {}, {}
    for name, (archive, _) in libraries.items():
        defined, undefined = symbols(nm, archive)
        uses[name] = undefined
        for symbol in defined:
            owners.setdefault(symbol, set()).add(name)
    faults = []
    for name, (_, below) in sorted(libraries.items()):
        for symbol in sorted(uses[name]):
            found = owners.get(symbol)
            if found and not (found & (below | {name})):
                faults.append((name, symbol, sorted(found)))
    if faults:
        shown = demangle(nm, [symbol for _, symbol, _ in faults])
        for (name, _, found), symbol in zip(faults, shown):
            print(f"{name} uses {symbol} from {', '.join(found)}, which is not below it")
        print(f"{len(faults)} uses of libraries that are not below the user")
        return 1
    print(f"{len(libraries)} libraries use only the libraries below them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
