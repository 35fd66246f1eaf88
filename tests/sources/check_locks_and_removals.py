#!/usr/bin/env python3
"""Every lock the program takes and every file it removes goes through one place each.

Locks are taken only in platform/files/FxLockFile.cpp (the lock taker: a lock file is a regular
file or absent, never opened through a link or as a FIFO). Files and folders are removed only in
platform/files/FxOwnFiles.cpp (the remover: only what the program made, or what a caller named),
and renamed only there and in platform/files/FxWholeFile.cpp (which puts a written file in place).
Qt's temporary-file classes remove only what they made in the same run and are allowed.

Usage: check_locks_and_removals.py <source root>     scans the program's sources
       check_locks_and_removals.py --self-test       shows that each kind of call is caught
"""
import os
import re
import sys
import tempfile

LOCK_TAKER = "platform/files/FxLockFile.cpp"
REMOVER = "platform/files/FxOwnFiles.cpp"
PLACER = "platform/files/FxWholeFile.cpp"

# (what, pattern, files where it may appear)
RULES = [
    ("a lock taken", r"\bQLockFile\b|\bQSystemSemaphore\b|\bflock\s*\(|\blockf\s*\(|\bF_(OFD_)?SETLKW?\b",
     {LOCK_TAKER}),
    ("a file removed", r"\bQFile\s*::\s*remove\b|\bQFile\s*::\s*moveToTrash\b|\bremoveServer\s*\(|"
     r"\bremoveRecursively\s*\(|\brmpath\s*\(|\brmdir\s*\(|\bunlink(at)?\s*\(|"
     r"\bfilesystem\s*::\s*remove(_all)?\s*\(|\.remove\s*\(\s*\)", {REMOVER}),
    ("a file removed", r"(?:\bstd::|(?<![\w:>])::)remove\s*\([^,;]*?\)\s*[;!=)|&]", {REMOVER}),
    ("a file renamed over another", r"\bQFile\s*::\s*rename\b|\bQDir\b[^;]*\.rename\s*\(|"
     r"(?:\bstd::|(?<![\w:>])::)rename\s*\(|\brenameat2?\s*\(", {REMOVER, PLACER}),
]

SCANNED = ("app", "automation", "customization", "database", "documents", "examples", "extapi", "input",
           "platform", "plugins", "preferences", "sysvars", "ui")
SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp")


def strip_comments_and_strings(text):
    """The code without comments, string and character literals (kept as empty quotes)."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)

    def blank(match):
        token = match.group(0)
        if token.startswith("/"):
            return "\n" * token.count("\n")
        return token[0] * 2
    return pattern.sub(blank, text)


def findings(root, relative, text):
    code = strip_comments_and_strings(text)
    found = []
    for what, pattern, allowed in RULES:
        if relative in allowed:
            continue
        for match in re.finditer(pattern, code):
            line = code.count("\n", 0, match.start()) + 1
            found.append("%s:%d: %s outside its one place: %s" %
                         (relative, line, what, text.splitlines()[line - 1].strip()))
    return found


def scan(root):
    found = []
    for top in SCANNED:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith(SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as source:
                    found += findings(root, relative, source.read())
    return found


# Each row is code that must be caught outside the two places, or must not be caught.
SELF_TEST = [
    ("QLockFile lock(name);", True),
    ("::flock(fd, LOCK_EX);", True),
    ("fcntl(fd, F_SETLK, &lock);", True),
    ("QFile::remove(name);", True),
    ("file.remove();", True),
    ("QDir(folder).removeRecursively();", True),
    ("QDir().rmdir(folder);", True),
    ("::unlink(path.c_str());", True),
    ("unlinkat(dir, name, 0);", True),
    ("std::remove(path.c_str());", True),
    ("if (::remove(name) != 0) return;", True),
    ("std::filesystem::remove_all(folder);", True),
    ("QLocalServer::removeServer(path);", True),
    ("QFile::rename(from, to);", True),
    ("QDir(profiles).rename(a, b);", True),
    ("std::rename(from, to);", True),
    ("renameat2(AT_FDCWD, a, AT_FDCWD, b, 0);", True),
    ("list.erase(std::remove(list.begin(), list.end(), item), list.end());", False),
    ("text.remove(0, 1);", False),
    ("// QFile::remove(name) in a comment", False),
    ('print("call unlink( now");', False),
    ("FxRemoveOwnFile(path);", False),
    ("sheets.rename(oldName, newName);", False),
    ("bool OdDbDictionary::remove(const OdDbObjectId& id) {", False),
]


def self_test():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for index, (code, caught) in enumerate(SELF_TEST):
            relative = "app/Planted%d.cpp" % index
            got = bool(findings(root, relative, "void f() {\n    " + code + "\n}\n"))
            if got != caught:
                failures.append("%s: %s" % ("missed" if caught else "wrongly caught", code))
        for allowed, code in ((LOCK_TAKER, "::flock(fd, LOCK_EX);"), (REMOVER, "::unlink(p);"),
                              (PLACER, "std::rename(a, b);")):
            if findings(root, allowed, code + "\n"):
                failures.append("caught in its own place: %s in %s" % (code, allowed))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    found = scan(sys.argv[1])
    for line in found:
        print(line)
    if found:
        print("%d lock(s) or removal(s) outside the lock taker (%s) and the remover (%s)" %
              (len(found), LOCK_TAKER, REMOVER))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
