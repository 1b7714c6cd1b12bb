#!/usr/bin/env python3
"""Cross-check the C++ demangler against llvm-cxxfilt on real names.

Collects the mangled (_Z...) symbols of the C++ libraries on this machine
and of any extra binaries named on the command line, demangles them with
our driver (kiv-demangle, reading names on stdin) and with llvm-cxxfilt,
and reports the agreement rate and the differing names grouped by a rough
class.  llvm-cxxfilt is a second opinion, not the reference: where the two
differ, the demangler's own rules decide.

  crosscheck.py --driver BUILD/bench/demangle/kiv-demangle \
                [--names-out names.txt | --names-in names.txt]
                [--diff-out diffs.txt] [--only] [--limit N]
                [--min-agreement PCT] [binary...]
"""

import argparse
import collections
import glob
import os
import re
import subprocess
import sys


def library_paths():
    paths = set()
    for pattern in ("/usr/lib/x86_64-linux-gnu/*.so*",
                    "/usr/lib/x86_64-linux-gnu/*/*.so*",
                    "/usr/lib/llvm-*/lib/*.so*"):
        for p in glob.glob(pattern):
            if os.path.isfile(p) and not os.path.islink(p):
                paths.add(os.path.realpath(p))
    return sorted(paths)


def symbols_of(path):
    names = set()
    for args in (["llvm-nm", "-D", "--defined-only", path],
                 ["llvm-nm", "--defined-only", path]):
        try:
            out = subprocess.run(args, capture_output=True, text=True,
                                 errors="replace", timeout=120).stdout
        except (OSError, subprocess.TimeoutExpired):
            continue
        for line in out.splitlines():
            parts = line.split()
            if parts and parts[-1].startswith("_Z"):
                name = parts[-1].split("@")[0]
                names.add(name)
    return names


def run_filter(cmd, names):
    text = "\n".join(names) + "\n"
    out = subprocess.run(cmd, input=text, capture_output=True, text=True,
                         errors="replace").stdout
    lines = out.split("\n")
    return lines[:len(names)]


def llvm_to_kiv_spelling(text):
    """Rewrite llvm-cxxfilt's spellings of lambdas, unnamed types and clone
    suffixes into ours, so that only real differences remain."""
    out = []
    i = 0
    while i < len(text):
        m = re.match(r"'lambda(\d*)'\(", text[i:])
        if m:
            j = i + m.end()
            depth = 1
            while j < len(text) and depth:
                depth += {"(": 1, ")": -1}.get(text[j], 0)
                j += 1
            num = int(m.group(1)) + 2 if m.group(1) else 1
            out.append("{lambda(" + text[i + m.end():j - 1] + ")#%d}" % num)
            i = j
            continue
        m = re.match(r"'unnamed(\d*)'", text[i:])
        if m:
            num = int(m.group(1)) + 2 if m.group(1) else 1
            out.append("{unnamed type#%d}" % num)
            i += m.end()
            continue
        out.append(text[i])
        i += 1
    text = "".join(out)
    text = re.sub(r" \((\.[a-z_][a-z0-9_.]*)\)", r" [clone \1]", text)
    return text


def classify(mangled, ours, theirs):
    if ours == mangled:
        return "only llvm demangles"
    if theirs == mangled:
        return "only kiv demangles"
    if "[clone " in ours:
        return "clone suffix spelling"
    if "{lambda" in ours or "'lambda" in theirs:
        return "lambda spelling"
    if "{unnamed type" in ours or "'unnamed" in theirs:
        return "unnamed type spelling"
    if "decltype" in ours or "decltype" in theirs:
        return "expression spelling"
    if "__vector(" in ours:
        return "vector spelling"
    if "{default arg#" in ours:
        return "default argument spelling"
    if re.sub(r"\s+", "", ours) == re.sub(r"\s+", "", theirs):
        return "blanks only"
    if "(" in ours and "(" in theirs and ("(" + ours.split("(", 1)[1]) != (
            "(" + theirs.split("(", 1)[1]):
        return "literal or expression spelling"
    return "other"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--driver", required=True)
    ap.add_argument("--names-out")
    ap.add_argument("--names-in", help="read the names from this file "
                    "instead of collecting them")
    ap.add_argument("--diff-out")
    ap.add_argument("--limit", type=int, default=0)
    ap.add_argument("--only", action="store_true",
                    help="collect names from the named binaries only, not "
                    "from this machine's libraries")
    ap.add_argument("--min-agreement", type=float, default=0.0,
                    help="exit with status 1 when fewer names than this "
                    "percentage agree after mapping llvm's spellings")
    ap.add_argument("binaries", nargs="*")
    args = ap.parse_args()

    names = set()
    if args.names_in:
        with open(args.names_in) as f:
            names = {line.strip() for line in f if line.strip()}
    else:
        for path in ([] if args.only else library_paths()) + args.binaries:
            names |= symbols_of(path)
    names = sorted(names)
    if args.limit:
        names = names[:args.limit]
    if args.names_out:
        with open(args.names_out, "w") as f:
            f.write("\n".join(names) + "\n")

    ours = run_filter([args.driver], names)
    theirs = run_filter(["llvm-cxxfilt"], names)

    agree = 0
    agree_spelling = 0
    classes = collections.defaultdict(list)
    for m, a, b in zip(names, ours, theirs):
        if a == b:
            agree += 1
            agree_spelling += 1
            continue
        b2 = llvm_to_kiv_spelling(b)
        if a == b2:
            agree_spelling += 1
            continue
        classes[classify(m, a, b2)].append((m, a, b))

    total = len(names)
    print("%d names, %d agree (%.2f%%); %d (%.2f%%) after mapping llvm's "
          "spelling of lambdas, unnamed types and clones to ours"
          % (total, agree, 100.0 * agree / max(total, 1), agree_spelling,
             100.0 * agree_spelling / max(total, 1)))
    for cls, items in sorted(classes.items(), key=lambda kv: -len(kv[1])):
        print("  %-32s %d" % (cls, len(items)))
    if args.diff_out:
        with open(args.diff_out, "w") as f:
            for cls, items in sorted(classes.items()):
                for m, a, b in items:
                    f.write("%s\n  %s\n  kiv:  %s\n  llvm: %s\n" % (cls, m, a, b))
    if 100.0 * agree_spelling / max(total, 1) < args.min_agreement:
        print("below the required %.2f%%" % args.min_agreement)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
