#!/usr/bin/env python3
"""Runs clang-tidy over the source files of a compilation database that match a pattern, a few
files per run.

Most of clang-tidy's time on one file goes into the toolkit's headers: it parses them and runs
every check over their declarations, and only then drops the findings outside our code. Files
compiled with the same flags are therefore checked together, as one translation unit that
includes them (a bundle), so the headers are checked once per bundle instead of once per file.
Findings in the included files are reported as they are for each file alone, since the header
filter of .clang-tidy names our folders.

A bundle that is not clean (a finding, or files that cannot share one translation unit) is split
in halves, and those checked again, down to single files: only a clean bundle or a file checked
alone decides. The libraries' own unity builds keep their files fit to share one translation
unit, so bundles split only on a finding. A unity batch in the database stands for the files it
includes, each checked as its own file.

    tidy-bundled.py BUILD_DIR PATTERN [JOBS]
"""

import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import threading

BUNDLE_SIZE = 24  # files per bundle: large enough to share the headers, small enough for -j


def find_clang_tidy():
    for name in ("clang-tidy", "clang-tidy-14"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("check-tidy: clang-tidy not found (Debian package clang-tidy)")


UNITY_FILE = re.compile(r"/Unity/unity_\d+_cxx\.cxx$")
UNITY_INCLUDE = re.compile(r'^#include "(.+)"$', re.M)


def own_entries(entries):
    """The compile commands with each unity batch of a library (its files compiled as one run)
    replaced by the files it includes, each with the batch's command."""
    for entry in entries:
        if not UNITY_FILE.search(entry["file"]):
            yield entry
            continue
        with open(entry["file"], encoding="utf-8") as f:
            files = UNITY_INCLUDE.findall(f.read())
        for file in files:
            yield {"directory": entry["directory"], "file": file,
                   "arguments": flags_of(entry) + ["-c", file]}


def flags_of(entry):
    """The compile command without its source and output, as the key files are grouped by."""
    if "arguments" in entry:
        args = list(entry["arguments"])
    else:
        args = shlex.split(entry["command"])
    kept = []
    skip = False
    for i, arg in enumerate(args):
        if skip:
            skip = False
            continue
        if arg in ("-o", "-c"):
            skip = True
            continue
        # The compiler's precompiled headers: clang cannot read them, and without them a file
        # shows that it includes what it uses.
        if arg == "-include" and i + 1 < len(args) and args[i + 1].endswith("cmake_pch.hxx"):
            skip = True
            continue
        if arg == entry["file"] or os.path.join(entry["directory"], arg) == entry["file"]:
            continue
        kept.append(arg)
    return kept


class Checker:
    def __init__(self, tidy, build, pool, own):
        self.tidy, self.build, self.pool, self.own = tidy, build, pool, own
        self.folder = os.path.join(build, "tidy-bundles")
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.count = 0
        self.lock = threading.Lock()

    def run(self, database, path):
        result = subprocess.run([self.tidy, "-p", database, "--quiet", path],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                check=False)
        return result.returncode == 0, result.stdout

    def bundle(self, directory, flags, files):
        """Writes a translation unit of files, in a folder of its own with its compile command.
        The folder lies in the build folder, inside the source tree, so that clang-tidy finds
        the project's .clang-tidy above it."""
        with self.lock:
            self.count += 1
            folder = os.path.join(self.folder, f"{self.count:03d}")
        os.makedirs(folder)
        path = os.path.join(folder, "bundle.cpp")
        with open(path, "w", encoding="utf-8") as f:
            for file in files:
                f.write("// NOLINTNEXTLINE(bugprone-suspicious-include)\n")
                f.write(f'#include "{file}"\n')
        with open(os.path.join(folder, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump([{"directory": directory, "file": path,
                        "arguments": list(flags) + ["-c", path]}], f, indent=1)
        return folder, path

    def check(self, directory, flags, files):
        """Futures of the runs that decide: one clean bundle, or the halves of one that is not
        clean, down to single files, checked as their own translation units."""
        if len(files) == 1:
            own_directory, own_flags = self.own[files[0]]
            return [self.pool.submit(self.run, *self.bundle(own_directory, own_flags, files))]
        ok, output = self.run(*self.bundle(directory, flags, files))
        if ok:
            return [DONE]
        said = [line for line in output.splitlines() if " error: " in line or " warning: " in line]
        print(f"check-tidy: {len(files)} files not clean together, halving: {said[:1]}",
              flush=True)
        half = len(files) // 2
        return [self.pool.submit(self.check, directory, flags, part)
                for part in (files[:half], files[half:])]


DONE = concurrent.futures.Future()
DONE.set_result((True, ""))


def main():
    build, pattern = os.path.abspath(sys.argv[1]), re.compile(sys.argv[2])
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count() or 1
    tidy = find_clang_tidy()
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = [e for e in own_entries(json.load(f)) if pattern.search(e["file"])]
    if not entries:
        sys.exit(f"check-tidy: no source files match {pattern.pattern}")

    own = {e["file"]: (e["directory"], flags_of(e)) for e in entries}
    groups = {}
    for entry in sorted(entries, key=lambda e: e["file"]):
        key = (entry["directory"], tuple(flags_of(entry)))
        groups.setdefault(key, []).append(entry["file"])

    # Bundles wait for halves and halves for files: more threads than jobs, so that waiting
    # never holds up a run; the jobs limit the runs themselves.
    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=4 * jobs) as pool:
        checker = Checker(tidy, build, pool, own)
        runs = threading.Semaphore(jobs)
        plain_run = checker.run

        def limited_run(*args):
            with runs:
                return plain_run(*args)
        checker.run = limited_run

        pending = []
        for (directory, flags), files in groups.items():
            for start in range(0, len(files), BUNDLE_SIZE):
                part = files[start:start + BUNDLE_SIZE]
                pending.append(pool.submit(checker.check, directory, flags, part))
        while pending:
            result = pending.pop(0).result()
            if isinstance(result, list):
                pending += result
                continue
            ok, output = result
            if not ok:
                failed = True
                print(output, end="", flush=True)
    print(f"check-tidy: {len(entries)} files, {checker.count} bundles")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
