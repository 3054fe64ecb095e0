#!/usr/bin/env python3
"""Does with Tolvane what a worker of a distributed testing framework does
with an engine before it plays a game: takes the commit as a zip archive (no
.git, no execute bits), unpacks it, builds it with make alone, runs its bench
in several copies at once with standard output and error merged, reads each
output as the worker reads it, and checks that every copy gives the same node
count, the one expected, and that the engine takes the options that the
presets of its engine entry (tools/openbench-engine.json) set.

usage: openbench-check.py [--commit REV] [--cxx CXX] [--jobs N] [--copies N]
                          [--expect N] [--keep DIR]
  --commit  the commit to archive (default HEAD)
  --cxx     the compiler the worker names (default g++)
  --jobs    make's jobs (default: this machine's processors); 0 gives a bare
            "make -j", as the worker runs it, with no limit at all
  --copies  bench runs at once (default 3)
  --expect  the bench the test expects; default the newest "Bench: N" of the
            commit messages, else the bench the first copy gives
  --keep    unpack and build in DIR and leave it there (default: a scratch
            folder, removed afterwards)
Exit status 0 when every check holds, 1 when one fails.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ENTRY = "tools/openbench-engine.json"
# What a worker allows a bench.
BENCH_SECONDS = 60
# The options the server asks of every engine.
REQUIRED_OPTIONS = ("Threads", "Hash")


def parse_bench(output):
    """(nodes, nps) as the worker reads them from a merged bench output: line
    by line from the last one up, every character that is not a letter, a
    digit or a blank made a blank, the first match of each pattern kept."""
    nps = nodes = None
    for line in reversed(output.strip().split("\n")):
        line = re.sub(r"[^a-zA-Z0-9 ]", " ", line)
        speed = re.search(r"(\d+\s+nps)|(nps\s+\d+)|(nodes second\s+\d+)", line, re.IGNORECASE)
        count = re.search(r"(\d+\s+nodes)|(nodes\s+\d+)|(nodes searched\s+\d+)", line, re.IGNORECASE)
        if speed and nps is None:
            nps = int(re.search(r"\d+", speed.group(0)).group(0))
        if count and nodes is None:
            nodes = int(re.search(r"\d+", count.group(0)).group(0))
    return nodes, nps


def expected_bench(commit):
    log = subprocess.run(["git", "-C", ROOT, "log", "--format=%B", commit], capture_output=True, text=True,
                         check=True).stdout
    found = re.search(r"\bBench: (\d+)", log)
    return int(found.group(1)) if found else None


def unpack(commit, folder):
    archive = os.path.join(folder, "source.zip")
    subprocess.run(["git", "-C", ROOT, "archive", "--format=zip", "-o", archive, commit], check=True)
    source = os.path.join(folder, "source")
    # The worker unpacks with Python's zipfile, which sets no execute bits.
    with zipfile.ZipFile(archive) as zipped:
        zipped.extractall(source)
    for top, dirs, files in os.walk(source):
        for name in dirs + files:
            path = os.path.join(top, name)
            os.chmod(path, os.stat(path).st_mode & ~0o111 | (0o700 if name in dirs else 0))
    return source


def entry_checks(source):
    """The engine entry as the commit holds it: the build the worker will run
    and the option settings of each preset. Answers (failures, settings)."""
    failures = []
    with open(os.path.join(source, ENTRY)) as file:
        entry = json.load(file)
    build = entry.get("build", {})
    if not os.path.isfile(os.path.join(source, build.get("path", ""), "Makefile")):
        failures.append("the entry's build path %r holds no Makefile" % build.get("path"))
    if "g++" not in build.get("compilers", []):
        failures.append("the entry's compilers lack g++")
    settings = set()
    for name, preset in entry.get("test_presets", {}).items():
        for key in ("both_options", "dev_options", "base_options"):
            if key in preset:
                settings.add(preset[key])
    if not settings:
        failures.append("no preset of the entry sets options")
    return failures, sorted(settings)


def uci_options(engine):
    answer = subprocess.run([engine], input="uci\nquit\n", capture_output=True, text=True, timeout=30).stdout
    options = {}
    for line in answer.splitlines():
        found = re.match(r"option name (.+?) type (\S+)(?: default (\S*))?", line)
        if found:
            options[found.group(1)] = (found.group(2), found.group(3))
    return answer, options


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--commit", default="HEAD")
    parser.add_argument("--cxx", default="g++")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--copies", type=int, default=3)
    parser.add_argument("--expect", type=int)
    parser.add_argument("--keep")
    args = parser.parse_args()

    sha = subprocess.run(["git", "-C", ROOT, "rev-parse", args.commit], capture_output=True, text=True,
                         check=True).stdout.strip()
    folder = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="tolvane-worker-")
    os.makedirs(folder, exist_ok=True)
    try:
        failures = check(sha, folder, args)
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
    print("== %s" % ("every check holds" if not failures else "FAILED: " + "; ".join(failures)))
    return 1 if failures else 0


def check(sha, folder, args):
    """The worker's steps on the commit sha in folder; answers the failures."""
    failures = []
    source = unpack(sha, folder)
    exe = "Tolvane-" + sha[:8]
    jobs = "-j" if args.jobs <= 0 else "-j%d" % args.jobs
    print("== make %s EXE=%s CXX=%s (in a zip of %s, execute bits off)" % (jobs, exe, args.cxx, sha[:8]))
    start = time.monotonic()
    build = subprocess.run(["make", jobs, "EXE=" + exe, "CXX=" + args.cxx], cwd=source,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print("   status %d in %.1f s" % (build.returncode, time.monotonic() - start))
    engine = os.path.join(source, exe)
    if build.returncode != 0 or not os.path.isfile(engine):
        print(build.stdout[-4000:])
        failures.append("the build failed or left no %s" % exe)
        return failures

    print("== ./%s bench, %d copies at once, output and error merged" % (exe, args.copies))
    start = time.monotonic()
    runs = [subprocess.Popen(["./" + exe, "bench"], cwd=source, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True) for _ in range(args.copies)]
    results = []
    for run in runs:
        try:
            output = run.communicate(timeout=BENCH_SECONDS)[0]
        except subprocess.TimeoutExpired:
            run.kill()
            output = run.communicate()[0]
            failures.append("a bench copy ran past %d s" % BENCH_SECONDS)
        results.append(parse_bench(output))
        if run.returncode != 0:
            failures.append("a bench copy exited with status %d" % run.returncode)
    elapsed = time.monotonic() - start
    for i, (nodes, nps) in enumerate(results, 1):
        print("   copy %d: bench %s, nps %s" % (i, nodes, nps))
    print("   all copies done in %.1f s" % elapsed)
    counts = {nodes for nodes, _ in results}
    if None in counts or any(nps is None for _, nps in results):
        failures.append("a copy's output gave no node count or no speed")
    if len(counts) != 1:
        failures.append("the copies disagree: %s" % sorted(counts, key=str))
    expect = args.expect if args.expect is not None else expected_bench(sha)
    if expect is not None:
        print("   expected bench %d" % expect)
        if counts != {expect}:
            failures.append("the bench is not the expected %d" % expect)

    print("== UCI options (the entry %s)" % ENTRY)
    entry_failures, settings = entry_checks(source)
    failures += entry_failures
    answer, options = uci_options(engine)
    for name in REQUIRED_OPTIONS:
        shown = options.get(name)
        print("   %s: %s" % (name, "type %s default %s" % shown if shown else "missing"))
        if not shown:
            failures.append("no option %s" % name)
    # Each preset's settings take without complaint, and a game can start.
    for setting in settings:
        pairs = [item.split("=", 1) for item in setting.split()]
        script = "uci\n" + "".join("setoption name %s value %s\n" % (name, value) for name, value in pairs)
        script += "isready\nposition startpos\ngo depth 2\nisready\nquit\n"
        session = subprocess.run([engine], input=script, capture_output=True, text=True, timeout=30).stdout
        complaints = [line for line in session.splitlines() if line.startswith("info string error")]
        unknown = [name for name, _ in pairs if name not in options]
        for line in complaints:
            print("   " + line)
        if complaints or unknown or "bestmove" not in session:
            failures.append("the settings %r were refused or no move came" % setting)
        else:
            print("   setoption %s: taken" % setting)
    return failures


if __name__ == "__main__":
    sys.exit(main())
