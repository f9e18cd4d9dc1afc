#!/usr/bin/env python3
"""The test command's closing report: test-report.py RUN_FOLDER KNOWN_ISSUES...

Prints each stage's wall and CPU seconds (RUN_FOLDER/stages.tsv, scripts/test-stages.sh), then
what each entry of the known skips and retries (the first KNOWN_ISSUES file that exists, as
tests/CMakeLists.txt writes tests/known-issues.cmake) cost in this run, from the ctest JUnit files
and console logs in RUN_FOLDER. Exits 1 when a test skipped that no entry names.
"""

import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

# A gtest skip inside a program run whole, and pytest's line for each skip (-rs).
GTEST_SKIP = re.compile(r"^\[  SKIPPED \] (\S+\.\S+?)(?: \(\d+ ms\))?$", re.M)
PYTEST_SKIP = re.compile(r"^SKIPPED \[\d+\] (.*)$", re.M)
# One ctest result line: "12/40 Test #12: name ....   Passed    0.10 sec".
CTEST_RESULT = re.compile(r"Test +#\d+: (\S+) \.+\s*(.*?)\s+[\d.]+ sec$", re.M)


def stages(run):
    path = run / "stages.tsv"
    rows = [line.split("\t") for line in path.read_text().splitlines()] if path.exists() else []
    print("Stages (seconds):")
    print(f"  {'stage':<34} {'wall':>8} {'CPU':>8}  status")
    for name, wall, cpu, status in rows:
        print(f"  {name:<34} {wall:>8} {cpu or '-':>8}  {status}")


def skipped_tests(run):
    """Every skip of the run, as (ctest stage, name, message)."""
    skips = []
    for junit in sorted(run.glob("*.xml")):
        for case in ElementTree.parse(junit).getroot().iter("testcase"):
            name = case.get("name")
            skipped = case.find("skipped")
            output = case.findtext("system-out") or ""
            if skipped is not None:
                skips.append((junit.stem, name, skipped.get("message", "")))
            elif name.startswith("whole/"):
                for test in sorted(set(GTEST_SKIP.findall(output))):
                    skips.append((junit.stem, f"{name}: {test}", "inside the program"))
            for line in sorted(set(PYTEST_SKIP.findall(output))):
                skips.append((junit.stem, f"{name}: {line}", "pytest"))
    return skips


def retried_tests(run, label):
    """The tests of a retried stage that failed before they passed: name -> failed tries."""
    log = run / f"ctest-retried-{label}.log"
    failed = {}
    if log.exists():
        for name, result in CTEST_RESULT.findall(log.read_text(errors="replace")):
            if result != "Passed" and "Skipped" not in result:
                failed[name] = failed.get(name, 0) + 1
    return failed


def main():
    run = pathlib.Path(sys.argv[1])
    stages(run)
    lists = [pathlib.Path(p) for p in sys.argv[2:] if pathlib.Path(p).exists()]
    if not lists:
        print("No list of known issues (no build configured its tests).")
        return 0
    entries = [line.split("\t") for line in lists[0].read_text().splitlines() if line]
    skips = skipped_tests(run)
    named = set()
    print("Known skips and retries (tests/known-issues.cmake):")
    for kind, pattern, times, reason, evidence in entries:
        if kind == "skip":
            hits = [s for s in skips if re.search(pattern, s[1])]
            named.update(hits)
            print(f"  skip {pattern}: {len(hits)} skipped")
            for stage, name, _ in hits:
                print(f"    {stage}: {name}")
        else:
            failed = retried_tests(run, pattern)
            print(f"  retry {pattern} (up to {times} tries): {len(failed)} retried")
            for name, count in sorted(failed.items()):
                print(f"    {name}: {count} failed tries")
        print(f"    reason: {reason}\n    evidence: {evidence}")
    unnamed = [s for s in skips if s not in named]
    for stage, name, message in unnamed:
        print(f"FAILED: {stage}: {name} skipped ({message}), and the list names no such skip")
    return 1 if unnamed else 0


if __name__ == "__main__":
    sys.exit(main())
