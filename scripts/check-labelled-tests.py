#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails unless every test binary labelled LABEL ran at least one case.

    scripts/check-labelled-tests.py BUILD_DIR LABEL JUNIT_REPORT

A configuration that selects its tests by label (the tsan preset: "threads")
can go quiet without failing: ctest's --no-tests=error catches an empty
label, but not one binary among several whose cases were all removed, moved
to another binary or skipped. The build writes the labelled binaries to
BUILD_DIR/tests/labels/LABEL.txt (tests/CMakeLists.txt); ctest tells which
binary runs each case (--show-only=json-v1) and, in the JUnit report of the
run (--output-junit), which cases ran.
"""
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def labelled_binaries(build_dir, label):
    path = os.path.join(build_dir, "tests", "labels", label + ".txt")
    try:
        with open(path, encoding="utf-8") as listing:
            return [os.path.realpath(line.strip()) for line in listing if line.strip()]
    except FileNotFoundError:
        sys.exit(f"{path}: no test binary is labelled {label}")


def binary_of_each_case(build_dir, label):
    shown = subprocess.run(
        ["ctest", "--test-dir", build_dir, "--show-only=json-v1", "-L", f"^{label}$"],
        check=True, capture_output=True, text=True).stdout
    return {test["name"]: [os.path.realpath(part) for part in test.get("command", [])]
            for test in json.loads(shown)["tests"]}


def cases_that_ran(report):
    return {case.get("name") for case in ElementTree.parse(report).getroot().iter("testcase")
            if case.get("status") == "run"}


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: " + __doc__.strip().splitlines()[2].strip())
    build_dir, label, report = sys.argv[1:]
    binaries = labelled_binaries(build_dir, label)
    commands = binary_of_each_case(build_dir, label)
    ran = cases_that_ran(report)
    counts = {binary: 0 for binary in binaries}
    for name in ran:
        for binary in binaries:
            if binary in commands.get(name, []):
                counts[binary] += 1
    silent = [binary for binary, count in counts.items() if count == 0]
    for binary, count in sorted(counts.items()):
        print(f"{os.path.basename(binary)}: {count} cases ran")
    if silent:
        for binary in silent:
            print(f"error: {binary} is labelled {label} but ran no case", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
