#!/usr/bin/env python3
"""Every box the program puts up goes through its one place, which names who answers it.

The check reads the calls the compiler emitted into the program's object files, not the spelling
of the sources: a call that makes one of Qt's dialog or box classes (a constructor), one of their
static functions that ask (QMessageBox::question, QFileDialog::getOpenFileName, ...), or that
shows a dialog by name past the program's own classes (QDialog::exec, open or setVisible called
directly) is allowed only in the few places listed below. An alias, a macro or a class of one's
own derived from QDialog makes the same calls and is caught the same way; a word in a comment or
a string is no call. How the program's own dialogs ask before they show however they are shown
(exec, open, show) is checked by their behaviour (tests/kernel/BoxTableTest.cpp).

Usage: check_boxes.py <build folder> <source root>   checks the program's object files
       check_boxes.py --self-test <object>...         caught_*.o must be caught, passes_*.o not
"""
import os
import re
import subprocess
import sys

# The one place and the gated places, each with why it may make a box itself.
PLACES = {
    "platform/kernel/CFxDialog.cpp": "the program's dialog class, which asks before it shows",
    "platform/kernel/CFxMessageBox.cpp": "the program's message box, which asks before it shows",
    "platform/libs/ebbing/CFxFileDialog.cpp": "the file picker, which asks before it shows",
    "platform/libs/dunmore/FxDclDialog.cpp": "dialogs of DCL files, which ask in Run before they show",
    "platform/win/FxWinShell.cpp": "the shell's message box, shown only once its gate lets the person answer",
    "platform/win/FxWinShellFolders.cpp": "the shell's folder picker, shown only once its gate lets the "
                                          "person answer",
    "ui/CFxAppDataManager.cpp": "the progress window of an update of the application data, which asks "
                                "nothing",
}

SCANNED = ("app", "automation", "customization", "database", "documents", "extapi", "input", "platform",
           "plugins", "preferences", "sysvars", "ui")

BOX_CLASSES = ("QDialog", "QMessageBox", "QFileDialog", "QInputDialog", "QColorDialog", "QFontDialog",
               "QErrorMessage", "QProgressDialog", "QWizard", "QAbstractPrintDialog", "QPrintDialog",
               "QPageSetupDialog", "QPrintPreviewDialog")
_CLASSES = "|".join(BOX_CLASSES)
# (what, pattern over a demangled symbol)
RULES = [
    ("a box made", re.compile(r"^(%s)::\1\(" % _CLASSES)),
    ("a box asked by a static function", re.compile(
        r"^(QMessageBox::(question|warning|critical|information|about|aboutQt)|"
        r"QFileDialog::get\w+|QInputDialog::get\w+|QColorDialog::get(Color|Rgba)|QFontDialog::getFont|"
        r"QErrorMessage::qtHandler)\(")),
    ("a dialog shown past the program's classes", re.compile(
        r"^(QDialog|QMessageBox)::(exec|open|setVisible)\(")),
]

_WATCHED = re.compile(r"\b(%s)::" % _CLASSES)


def undefined_symbols(objects):
    """The demangled undefined symbols of each object, read with one nm run per batch."""
    found = {}
    for start in range(0, len(objects), 200):
        batch = objects[start:start + 200]
        out = subprocess.run(["nm", "-u", "-C", "-A"] + batch, capture_output=True, text=True).stdout
        for line in out.splitlines():
            path, _, rest = line.partition(": ")
            symbol = rest.strip()
            if symbol.startswith("U "):
                symbol = symbol[2:].strip()
            found.setdefault(path, []).append(symbol)
    return found


def called_symbols(obj):
    """The demangled symbols that code of the object calls or takes: the relocations of its text
    sections (a class's table of virtual functions, which only names them, is data)."""
    out = subprocess.run(["readelf", "-rW", "--demangle", obj], capture_output=True, text=True).stdout
    calls = set()
    in_text = False
    for line in out.splitlines():
        if line.startswith("Relocation section"):
            section = line.split("'")[1]
            in_text = section.startswith(".rela.text")
            continue
        if not in_text:
            continue
        fields = line.split(None, 4)
        if len(fields) == 5 and fields[2].startswith("R_"):
            calls.add(re.sub(r"\s*[-+]\s*[0-9a-fx]+$", "", fields[4]).strip())
    return calls


def findings_of(objects):
    """Each object's box calls, as (object, what, symbol)."""
    found = []
    symbols = undefined_symbols(objects)
    for obj in objects:
        if not any(_WATCHED.search(s) for s in symbols.get(obj, [])):
            continue
        for symbol in sorted(called_symbols(obj)):
            for what, pattern in RULES:
                if pattern.search(symbol):
                    found.append((obj, what, symbol))
                    break
    return found


def source_of(build, obj):
    """The source file an object was compiled from, relative to the source root; None for code a
    generator wrote (moc)."""
    relative = os.path.relpath(obj, build).replace(os.sep, "/")
    match = re.match(r"^(.*)/CMakeFiles/[^/]+\.dir/(.*)\.o$", relative)
    if not match or "_autogen/" in match.group(2):
        return None
    return match.group(1) + "/" + match.group(2)


def program_objects(build, root):
    objects = []
    for top in SCANNED:
        for folder, _, names in os.walk(os.path.join(build, top)):
            for name in sorted(names):
                if name.endswith(".o"):
                    path = os.path.join(folder, name)
                    source = source_of(build, path)
                    # An object whose source is gone is left over from an earlier build.
                    if source is None or os.path.exists(os.path.join(root, source)):
                        objects.append(path)
    return objects


def check(build, root):
    objects = program_objects(build, root)
    if len(objects) < 300:
        print("only %d object files of the program were found under %s: build it first" % (len(objects), build))
        return 1
    problems = []
    used = set()
    for obj, what, symbol in findings_of(objects):
        source = source_of(build, obj) or os.path.relpath(obj, build)
        if source in PLACES:
            used.add(source)
            continue
        problems.append("%s: %s outside the one place for boxes: %s" % (source, what, symbol))
    for place in sorted(set(PLACES) - used):
        problems.append("%s is listed as a place for boxes but makes none: take it off the list" % place)
    for line in problems:
        print(line)
    print("%d object files checked, %d problems" % (len(objects), len(problems)))
    return 1 if problems else 0


def self_test(objects):
    """Each fixture object named caught_* must be caught, each passes_* must not."""
    failures = []
    caught = {obj for obj, _, _ in findings_of(objects)}
    for obj in objects:
        name = os.path.basename(obj)
        if name.startswith("caught_") and obj not in caught:
            failures.append("not caught: " + name)
        elif name.startswith("passes_") and obj in caught:
            failures.append("caught, but goes through the one place: " + name)
    rows = [os.path.basename(o) for o in objects if os.path.basename(o).startswith(("caught_", "passes_"))]
    for line in failures:
        print(line)
    print("%d fixture rows, %d failures" % (len(rows), len(failures)))
    return 1 if failures or not rows else 0


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "--self-test":
        sys.exit(self_test(sys.argv[2:]))
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(check(sys.argv[1], sys.argv[2]))
