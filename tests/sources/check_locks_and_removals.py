#!/usr/bin/env python3
"""Every lock the program takes and every file it removes goes through one place each.

Locks are taken only in platform/files/FxLockFile.cpp (the lock taker: a lock file is a regular
file or absent, never opened through a link or as a FIFO). Files and folders are removed only in
platform/files/FxOwnFiles.cpp (the remover: only what the program made, or what a caller named),
and renamed only there and in platform/files/FxWholeFile.cpp (which puts a written file in place).
A temporary folder of Qt's removes only what it made in the same run and is allowed. Besides the
calls a pattern finds anywhere, those whose meaning depends on their object or on how they are
spelt are found by looking at the code around them: a folder's remove and rename (a QDir), QFile's
rename(newName) on an object, std::filesystem through a namespace alias or a using directive, a
bare remove(p) or rename(a, b), and a command that runs rm or mv.

Files under names the program picks itself are made only in platform/files/FxNamedFile.cpp (the
maker: exclusively, never through a link, the next name when anything is at one).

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
MAKER = "platform/files/FxNamedFile.cpp"

# (what, pattern, files where it may appear)
RULES = [
    ("a lock taken", r"\bQLockFile\b|\bQSystemSemaphore\b|\bflock\s*\(|\blockf\s*\(|\bF_(OFD_)?SETLKW?\b",
     {LOCK_TAKER}),
    # QFile::remove and QTemporaryDir::remove take no argument, whatever the object is reached by.
    ("a file removed", r"\bQFile\s*::\s*remove\b|\bQFile\s*::\s*moveToTrash\b|\bremoveServer\s*\(|"
     r"\bremoveRecursively\s*\(|\brmpath\s*\(|\brmdir\s*\(|\bunlink(at)?\s*\(|"
     r"(?:\.|->)\s*remove\s*\(\s*\)|\bmoveToTrash\s*\(", {REMOVER}),
    ("a file removed", r"(?:\bstd::|(?<![\w:>])::)remove\s*\([^,;]*?\)\s*[;!=)|&]", {REMOVER}),
    ("a file removed or renamed", r"\bfilesystem\s*::\s*(?:remove(?:_all)?|rename)\s*\(", {REMOVER}),
    # A file under a name the program picks is made by its one maker (exclusively, never through a
    # link); a private folder of the program's own (QTemporaryDir, mkdtemp) may be made anywhere.
    ("a file made under a picked name", r"\bQTemporaryFile\b|\bmk(?:o)?stemps?\s*\(|\bmktemp\s*\(|"
     r"\btmpnam\s*\(|\btempnam\s*\(|\btmpfile\s*\(", {MAKER}),
    ("a file renamed over another", r"\bQFile\s*::\s*rename\b|\bQDir\b[^;]*\.rename\s*\(|"
     r"(?:\bstd::|(?<![\w:>])::)rename\s*\(|\brenameat2?\s*\(", {REMOVER, PLACER}),
]

# Calls whose meaning depends on what they are called on or how they are spelt: a folder's remove
# and rename (QDir), QFile::rename(newName) on an object, a namespace alias of std::filesystem, a
# bare remove(p) or rename(a, b) (the C library's, or std::filesystem's under a using directive),
# and a command that runs rm or mv.
FOLDER_CALLS = ("remove", "rename", "rmdir", "rmpath", "removeRecursively")
COMMANDS = re.compile(r"^\s*(?:/usr)?(?:/bin/)?(?:rm|mv|rmdir|unlink|shred)(?:\s|$)")
COMMAND_NAMES = {prefix + name for prefix in ("", "/bin/", "/usr/bin/")
                 for name in ("rm", "mv", "rmdir", "unlink", "shred")}
RUNS_COMMAND = re.compile(r"\b(?:system|popen|exec\w*|execute|start|startDetached|spawn\w*)\s*\(\s*$")
DECLARATION_ENDS = re.compile(r"(?:[\w*&>]|\boperator)$")
KEYWORDS = ("return", "else", "do", "throw", "co_return", "case")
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


def arguments(code, open_at):
    """The arguments of the call whose "(" is at open_at, split at its top-level commas."""
    depth, start, parts = 0, open_at + 1, []
    for at in range(open_at, len(code)):
        char = code[at]
        if char in "([{":
            depth += 1
        elif char in ")]}":
            depth -= 1
            if depth == 0:
                parts.append(code[start:at])
                return [part.strip() for part in parts if part.strip()] if any(p.strip() for p in parts) else []
        elif char == "," and depth == 1:
            parts.append(code[start:at])
            start = at + 1
    return None


def is_bare_call(code, name_at):
    """Whether the name at name_at is called as a free function, not declared or defined."""
    before = code[:name_at].rstrip()
    if before.endswith((".", "->", "::")):
        return False
    for keyword in KEYWORDS:
        if re.search(r"\b%s$" % keyword, before):
            return True
    return not DECLARATION_ENDS.search(before)


def spelled_findings(code):
    """(offset, what) of the calls the rules by pattern alone cannot tell from others."""
    found = []
    folders = set(re.findall(r"\bQDir\s*[&*]?\s*(\w+)\s*[(;={,)]", code))
    folders.discard("const")
    for name in folders:
        for match in re.finditer(r"\b%s\s*(?:\.|->)\s*(%s)\s*\(" % (re.escape(name), "|".join(FOLDER_CALLS)),
                                 code):
            found.append((match.start(), "a file removed or renamed through a folder"))
    for match in re.finditer(r"\bQDir\s*\([^;{}]*?\)\s*\.\s*(remove)\s*\(", code):
        found.append((match.start(), "a file removed through a folder"))
    # QFile's rename(newName) on an object: one argument (a sheet's or a key's rename takes two).
    for match in re.finditer(r"(?:\.|->)\s*rename\s*\(", code):
        args = arguments(code, match.end() - 1)
        if args is not None and len(args) == 1:
            found.append((match.start(), "a file renamed over another"))
    aliases = set(re.findall(r"\bnamespace\s+(\w+)\s*=\s*(?:::)?std\s*::\s*(?:experimental\s*::\s*)?filesystem\b",
                             code))
    for alias in aliases:
        for match in re.finditer(r"\b%s\s*::\s*(?:remove(?:_all)?|rename)\s*\(" % re.escape(alias), code):
            found.append((match.start(), "a file removed or renamed"))
    for name, counts in (("remove", (1,)), ("rename", (2,)), ("remove_all", (1,))):
        # Inside a class that has a member of that name, a bare call is the member's.
        if re.search(r"\w\s*::\s*%s\s*\([^;]*\)\s*(?:const\s*)?\{" % name, code):
            continue
        for match in re.finditer(r"\b%s\s*\(" % name, code):
            if not is_bare_call(code, match.start()):
                continue
            args = arguments(code, match.end() - 1)
            if args is not None and len(args) in counts:
                found.append((match.start(), "a file removed or renamed"))
    return found


def command_findings(text):
    """(offset, what) of string literals outside comments that run rm or mv as a command."""
    found = []
    for match in re.finditer(r'//[^\n]*|/\*.*?\*/|"((?:\\.|[^"\\\n])*)"|\'(?:\\.|[^\'\\\n])*\'', text, re.S):
        literal = match.group(1)
        if literal is None or not COMMANDS.match(literal):
            continue
        # The program's name alone ("rm"), or a whole command line handed to what runs one.
        if literal.strip() in COMMAND_NAMES or RUNS_COMMAND.search(text[max(0, match.start() - 60):match.start()]):
            found.append((match.start(), "a command that removes or moves files"))
    return found


def findings(root, relative, text):
    code = strip_comments_and_strings(text)
    found = []
    located = []
    for what, pattern, allowed in RULES:
        if relative in allowed:
            continue
        for match in re.finditer(pattern, code):
            located.append((match.start(), what))
    if relative not in (REMOVER, PLACER):
        located += spelled_findings(code) + command_findings(text)
    seen = set()
    for offset, what in sorted(located):
        line = code.count("\n", 0, offset) + 1
        if line in seen:
            continue
        seen.add(line)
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
    ("m_file->remove();", True),
    ("p->remove();", True),
    ("QDir(folder).removeRecursively();", True),
    ("QDir().rmdir(folder);", True),
    ("QDir(d).remove(name);", True),
    ("QDir dir(folder);\n    dir.remove(name);", True),
    ("const QDir& dir = Folder();\n    dir.remove(name);", True),
    ("QDir dir(folder);\n    dir.rename(a, b);", True),
    ("QDir* dir = &folder;\n    dir->remove(name);", True),
    ("file.rename(newName);", True),
    ("m_file->rename(QString(\"x\"));", True),
    ("::unlink(path.c_str());", True),
    ("unlinkat(dir, name, 0);", True),
    ("std::remove(path.c_str());", True),
    ("if (::remove(name) != 0) return;", True),
    ("std::filesystem::remove_all(folder);", True),
    ("std::filesystem::remove(path);", True),
    ("std::filesystem::rename(a, b);", True),
    ("namespace fs = std::filesystem;\n    fs::remove(p);", True),
    ("namespace fs = std::filesystem;\n    fs::remove_all(p);", True),
    ("namespace fs = std::filesystem;\n    fs::rename(a, b);", True),
    ("remove(p);", True),
    ("if (remove(name.c_str()) != 0) return;", True),
    ("return remove(p) == 0;", True),
    ("rename(a, b);", True),
    ("const int status = rename(from, to);", True),
    ("using namespace std::filesystem;\n    remove_all(folder);", True),
    ("QLocalServer::removeServer(path);", True),
    ("QTemporaryFile file(pattern);", True),
    ("const int fd = mkstemp(name);", True),
    ("std::FILE* f = std::tmpfile();", True),
    ("char* name = tmpnam(nullptr);", True),
    ("QTemporaryDir folder;", False),
    ("QFile::rename(from, to);", True),
    ("QDir(profiles).rename(a, b);", True),
    ("std::rename(from, to);", True),
    ("renameat2(AT_FDCWD, a, AT_FDCWD, b, 0);", True),
    ('QProcess::execute("rm", {"-f", path});', True),
    ('std::system("rm -rf /tmp/x");', True),
    ('QProcess::startDetached("/bin/mv", {a, b});', True),
    ('popen("mv a b", "r");', True),
    ("list.erase(std::remove(list.begin(), list.end(), item), list.end());", False),
    ("list.erase(remove(list.begin(), list.end(), item), list.end());", False),
    ("text.remove(0, 1);", False),
    ("values.remove(key);", False),
    ("m_values.remove(value.key);", False),
    ("// QFile::remove(name) in a comment", False),
    ('print("call unlink( now");', False),
    ('print("rm is a unit");', False),
    ('// QProcess::execute("rm", {path});', False),
    ("FxRemoveOwnFile(path);", False),
    ("sheets.rename(oldName, newName);", False),
    ("dictionary->rename(oldName, newName);", False),
    ("bool OdDbDictionary::remove(const OdDbObjectId& id) {", False),
    ("bool remove(const OdDbObjectId& id);", False),
    ("OdResult rename(const OdString& from, const OdString& to);", False),
    ("QDir dir(folder);\n    hash.remove(name);", False),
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
                              (PLACER, "std::rename(a, b);"), (MAKER, "::mkstemp(name);")):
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
