#!/usr/bin/python3
# Reads DXF files with ezdxf, an independent reader, and prints for each file what its audit
# found and how many entities of each kind its blocks and spaces hold:
#   FILE <path>
#   ERROR <message>     (one per audit error, or the reason the file did not open)
#   FIX <message>       (one per repair the audit made)
#   COUNT <block name>@<dxf name> <n>   (spaces are blocks too; names in upper case)
import sys

import ezdxf


def report(path):
    print("FILE", path)
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the reason goes to the test's message
        print("ERROR", type(error).__name__, str(error).replace("\n", " "))
        return
    auditor = doc.audit()
    for entry in auditor.errors:
        print("ERROR", str(entry.message).replace("\n", " "))
    for entry in auditor.fixes:
        print("FIX", str(entry.message).replace("\n", " "))
    counts = {}
    for block in doc.blocks:
        for entity in block:
            key = block.name.upper() + "@" + entity.dxftype()
            counts[key] = counts.get(key, 0) + 1
    for name, count in sorted(counts.items()):
        print("COUNT", name, count)


for argument in sys.argv[1:]:
    report(argument)
sys.stdout.flush()
