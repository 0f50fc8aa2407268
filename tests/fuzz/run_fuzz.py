#!/usr/bin/env python3
"""Runs every libFuzzer target of a fuzz build in turn, one core each, and prints one table:
target, executions, coverage, crashes.

    python3 tests/fuzz/run_fuzz.py BUILD_DIR SECONDS

Each target starts from its committed seeds and kept regressions, plus what earlier runs found (kept in
BUILD_DIR/fuzz-work/<target>/corpus). Inputs that crash are written to BUILD_DIR/fuzz-work/<target>/;
once fixed, copy them to tests/fuzz/regressions/<target>/. Exit status 1 when any target crashed."""
import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
FAULTS = ("crash-", "leak-", "timeout-", "oom-")


def run(build, target, seconds):
    work = build / "fuzz-work" / target
    corpus = work / "corpus"
    corpus.mkdir(parents=True, exist_ok=True)
    for old in work.glob("*-*"):
        if old.name.startswith(FAULTS):
            old.unlink()
    seeds = [str(d) for d in (HERE / "corpus" / target, HERE / "regressions" / target) if d.is_dir()]
    cmd = [str(build / "bin" / f"fuzz_{target}"), str(corpus), *seeds, f"-max_total_time={seconds}",
           "-timeout=30", "-rss_limit_mb=4096", "-close_fd_mask=3", "-print_final_stats=1",
           f"-artifact_prefix={work}/"]
    log = work / "fuzz.log"
    with open(log, "w") as out:
        subprocess.run(cmd, stdout=out, stderr=subprocess.STDOUT, cwd=work)
    text = log.read_text(errors="replace")
    runs = re.findall(r"stat::number_of_executed_units:\s*(\d+)", text)
    if not runs:
        runs = re.findall(r"^#(\d+)\s", text, re.M)
    cov = re.findall(r"cov: (\d+)", text)
    crashes = [p for p in work.iterdir() if p.name.startswith(FAULTS)]
    return (int(runs[-1]) if runs else 0), (int(cov[-1]) if cov else 0), crashes, log


def main():
    build = pathlib.Path(sys.argv[1]).resolve()
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    targets = sorted(p.name[len("fuzz_"):] for p in (build / "bin").glob("fuzz_*"))
    if not targets:
        sys.exit(f"no fuzz targets in {build}/bin: build the fuzz preset first")
    rows, failed = [], False
    for t in targets:
        print(f"fuzzing {t} for {seconds} s ...", flush=True)
        runs, cov, crashes, log = run(build, t, seconds)
        rows.append((t, runs, cov, len(crashes)))
        if crashes:
            failed = True
            for c in crashes:
                print(f"  {t}: {c.name} (log: {log})")
    print()
    print(f"| {'target':<20} | {'executions':>12} | {'coverage':>9} | {'crashes':>7} |")
    print(f"|{'-' * 22}|{'-' * 14}|{'-' * 11}|{'-' * 9}|")
    for t, runs, cov, n in rows:
        print(f"| {t:<20} | {runs:>12,} | {cov:>9,} | {n:>7} |")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
