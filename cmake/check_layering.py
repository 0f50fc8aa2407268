#!/usr/bin/env python3
"""Fails when a library's sources include a header of a library it does not declare as a dependency.

The layers file has one line per library: NAME DIR LEVEL [DEP...], DIR relative to the source root,
LEVEL its layer (0 the bottom). A library may declare DEPS only on its own level or below. A quoted
include "a/b/File.h" belongs to the library whose DIR is "a/b"; includes of the library itself, of folders
that are no library, and <system> headers are not checked.
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def read_layers(path):
    layers = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        words = line.split()
        if not words:
            continue
        if len(words) < 3 or not words[2].isdigit():
            raise SystemExit(f"{path}:{number}: expected NAME DIR LEVEL [DEP...], got '{line}'")
        layers[words[0]] = (words[1], int(words[2]), set(words[3:]))
    return layers


def check(root, layers, library):
    if library not in layers:
        raise SystemExit(f"no library '{library}' in the layers file")
    folder, level, deps = layers[library]
    owner = {d: name for name, (d, _, _) in layers.items()}
    problems = []
    for dep in sorted(deps):
        if dep in layers and layers[dep][1] > level:
            problems.append(f"{library} (level {level}) declares a dependency on {dep}, "
                            f"which sits above it (level {layers[dep][1]})")
    for source in sorted((root / folder).iterdir()):
        if source.suffix not in SUFFIXES or not source.is_file():
            continue
        text = source.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = owner.get(str(pathlib.PurePosixPath(match.group(1)).parent))
            if target is None or target == library or target in deps:
                continue
            problems.append(
                f"{source}:{number}: {library} includes \"{match.group(1)}\" of {target}, which is not among "
                f"its DEPS ({' '.join(sorted(deps)) or 'none'})")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, type=pathlib.Path, help="the source root (src)")
    parser.add_argument("--layers", required=True, type=pathlib.Path)
    parser.add_argument("--library", required=True)
    parser.add_argument("--stamp", type=pathlib.Path, help="touched when the check passes")
    args = parser.parse_args()
    problems = check(args.root, read_layers(args.layers), args.library)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    if args.stamp:
        args.stamp.parent.mkdir(parents=True, exist_ok=True)
        args.stamp.write_text("ok\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
