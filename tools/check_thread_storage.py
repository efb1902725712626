#!/usr/bin/env python3
"""Lists the data objects of static libraries that every thread would share: symbols of writable
sections other than thread storage (.tdata, .tbss) and relocation-only read-only data. The decimal
library and the root finder keep all their working storage per thread, so the list must be empty.

Usage: python3 tools/check_thread_storage.py build/decimal/libbcd.a build/rootfinder/librootfinder.a
Exit status 0 when no object holds shared writable storage, 1 otherwise (each one is printed)."""
import re
import subprocess
import sys


def members(text):
    """Splits readelf output of an archive into (member name, lines) pairs."""
    name, lines = None, []
    for line in text.splitlines():
        m = re.match(r"^File: .*\((.*)\)$", line)
        if m:
            if name is not None:
                yield name, lines
            name, lines = m.group(1), []
        elif name is not None:
            lines.append(line)
    if name is not None:
        yield name, lines


def shared_sections(lines):
    """Indices of the sections that are writable and not thread storage."""
    found = set()
    for line in lines:
        m = re.match(r"^\s*\[\s*(\d+)\]\s+(\S+)\s+\S+\s+\S+\s+\S+\s+\S+\s+\S+\s+(\S*)", line)
        if not m:
            continue
        index, name, flags = int(m.group(1)), m.group(2), m.group(3)
        if "W" in flags and "T" not in flags and not name.startswith(".data.rel.ro"):
            found.add(index)
    return found


def main(paths):
    shared = []
    for path in paths:
        sections = dict(members(subprocess.run(["readelf", "-SW", path], capture_output=True, text=True,
                                               check=True).stdout))
        symbols = members(subprocess.run(["readelf", "-sW", path], capture_output=True, text=True,
                                         check=True).stdout)
        for member, lines in symbols:
            writable = shared_sections(sections.get(member, []))
            for line in lines:
                fields = line.split()
                # Num: Value Size Type Bind Vis Ndx Name
                if len(fields) < 8 or fields[3] != "OBJECT" or not fields[6].isdigit():
                    continue
                name = fields[7]
                # The personality routine's reference is written once by the loader, never by the code.
                if int(fields[6]) in writable and not name.startswith("DW.ref."):
                    shared.append(f"{path}({member}): {name}")
    for entry in shared:
        print("shared between threads:", entry)
    return 1 if shared else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
