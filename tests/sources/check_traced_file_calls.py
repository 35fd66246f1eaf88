#!/usr/bin/env python3
"""Records the removals and renames the program really makes while end-to-end tests run, and fails
on each one that did not go through the one remover or the one writer of whole files.

The tracer (fx_file_call_trace, loaded with LD_PRELOAD) writes a line for every removal or rename
made by the program's own code, directly or through Qt's or std::filesystem's file calls, while
neither of the two places had marked it.

Usage: check_traced_file_calls.py <tracer> <program folder> <test_e2e> <filter>
       check_traced_file_calls.py --self-test <tracer> <fixture>
"""
import os
import subprocess
import sys
import tempfile


def traced_environment(tracer, log, own, program=None):
    env = dict(os.environ)
    env["LD_PRELOAD"] = tracer
    env["FX_FILE_CALL_TRACE"] = log
    env["FX_FILE_CALL_TRACE_OWN"] = own
    env["QT_QPA_PLATFORM"] = "offscreen"
    if program:
        env["FX_FILE_CALL_TRACE_PROGRAM"] = program
    return env


def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as log:
        return [line.rstrip("\n") for line in log if line.strip()]


def run_tests(tracer, program_folder, test_binary, gtest_filter):
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "calls.txt")
        env = traced_environment(tracer, log, os.path.join(program_folder, ""))
        run = subprocess.run([test_binary, "--gtest_filter=" + gtest_filter, "--gtest_brief=1"], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
        calls = read_lines(log)
    ran = [line for line in run.stdout.splitlines() if line.startswith("[  PASSED  ]") or "tests ran" in line]
    if not ran:
        print(run.stdout[-4000:])
        print("the end-to-end tests did not run")
        return 1
    for call in calls:
        print("outside the one remover and the one writer: " + call)
    if calls:
        print("%d removal(s) or rename(s) the program made outside its one place" % len(calls))
    return 1 if calls else 0


# What the fixture does, by its first argument, and whether the tracer must see it.
FIXTURE_ROWS = [
    ("remover", False),           # FxRemoveOwnFile of a file it made
    ("writer", False),            # a whole file written and put in place
    ("unlink", True),             # ::unlink
    ("remove", True),             # std::remove of a path
    ("rename", True),             # std::rename
    ("qfile-remove", True),       # QFile::remove
    ("qfile-member-remove", True),  # file.remove() on an object
    ("qdir-remove", True),        # QDir(folder).remove(name)
    ("qdir-rename", True),        # QDir(folder).rename(a, b)
    ("fs-remove", True),          # std::filesystem::remove through an alias
    ("fs-rename", True),          # std::filesystem::rename
    ("qtemporarydir", False),     # a temporary folder of Qt's removing what it made
]
# A command that runs rm or mv is another process, whose calls are its own: the check of the
# sources (check_locks_and_removals.py) finds those.


def self_test(tracer, fixture):
    failures = []
    own = os.path.join(os.path.dirname(os.path.abspath(fixture)), "")
    for row, seen in FIXTURE_ROWS:
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "calls.txt")
            env = traced_environment(tracer, log, own, os.path.basename(fixture))
            run = subprocess.run([fixture, row, folder], env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True)
            if run.returncode != 0:
                failures.append("%s: the fixture failed: %s" % (row, run.stdout.strip()))
                continue
            got = bool(read_lines(log))
            if got != seen:
                failures.append("%s: %s" % (row, "missed" if seen else "wrongly caught: " + " ".join(read_lines(log))))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--self-test":
        return self_test(sys.argv[2], sys.argv[3])
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    return run_tests(*sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
