#!/usr/bin/env python3
"""Runs every benchmark program's side-by-side cases and prints one table.

Usage: bench/run.py BUILD_DIR [--quick] [--readme bench/README.md]

Single-threaded programs run pinned to one core (the last one, which the scheduler fills last); the
render program is not pinned, since software GL draws on several threads. With --readme, the table
replaces the one between the markers in that file.
"""
import argparse
import os
import platform
import re
import shutil
import subprocess
import sys
import time

# Program, and whether it may be pinned to one core.
PROGRAMS = [("bench_core", True), ("bench_state", True), ("bench_physics", True), ("bench_enemies", True),
            ("bench_render", False)]
BEGIN, END = "<!-- last run: begin -->", "<!-- last run: end -->"


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def load():
    try:
        return "%.1f" % os.getloadavg()[0]
    except OSError:
        return "?"


def run(build, name, pin, quick):
    exe = os.path.join(build, "bin", name)
    if not os.path.exists(exe):
        return [], "%s: not built" % name
    cmd = [exe, "--peers"] + (["--quick"] if quick else [])
    if pin and shutil.which("taskset"):
        cmd = ["taskset", "-c", str((os.cpu_count() or 1) - 1)] + cmd
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    if "DISPLAY" not in env and "WAYLAND_DISPLAY" not in env:
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
    p = subprocess.run(cmd, capture_output=True, text=True, env=env)
    rows = []
    for line in p.stdout.splitlines():
        if line.startswith("@@peer\t"):
            f = line.split("\t")[1:]
            rows.append(f + [""] * (7 - len(f)))
    problem = None
    if p.returncode != 0:
        problem = "%s exited with %d: %s" % (name, p.returncode, p.stderr.strip()[-300:])
    return rows, problem


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--quick", action="store_true", help="one short repetition: a smoke run, not a measurement")
    ap.add_argument("--readme", help="write the table into this file between its markers")
    a = ap.parse_args()

    before, started = load(), time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
    rows, problems = [], []
    for name, pin in PROGRAMS:
        r, problem = run(a.build, name, pin, a.quick)
        rows += r
        if problem:
            problems.append(problem)
    after = load()

    out = ["| case | project | peer | ratio (project / peer) | goal | result |", "|---|---|---|---|---|---|"]
    for name, project, peer, ratio, goal, verdict, note in rows:
        g = float(goal)
        out.append("| %s | %s | %s | %.2f× | %s | %s |" % (
            name, project or "—", peer or "—", float(ratio), "≤ %.2f×" % g if g > 0 else "—", verdict))
    notes = ["- %s: %s" % (r[0], r[6]) for r in rows if r[6]]
    cpus = os.cpu_count() or 1
    machine = "%s, %d logical cores; load average %s before, %s after; %s%s" % (
        cpu_model(), cpus, before, after, started, " (quick smoke run)" if a.quick else "")
    text = "\n".join(out) + "\n\n" + machine + "\n\n" + "\n".join(notes) + "\n"
    print(text)
    for p in problems:
        print("problem: " + p, file=sys.stderr)

    if a.readme:
        with open(a.readme) as f:
            doc = f.read()
        if BEGIN in doc and END in doc:
            doc = re.sub(re.escape(BEGIN) + ".*?" + re.escape(END), lambda _: BEGIN + "\n" + text + END, doc,
                         flags=re.S)
            with open(a.readme, "w") as f:
                f.write(doc)
        else:
            print("problem: %s has no %s ... %s markers; left unchanged" % (a.readme, BEGIN, END), file=sys.stderr)
            problems.append("readme")
    bad = [r for r in rows if r[5] == "invalid"]
    return 1 if problems or bad else 0


if __name__ == "__main__":
    sys.exit(main())
