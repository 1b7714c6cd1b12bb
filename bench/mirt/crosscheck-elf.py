#!/usr/bin/env python3
"""Compares what mirt reads from ELF files with llvm-readelf.

For a sample of this machine's programs and libraries, the section
names, sizes and addresses and the symbol names (with versions), values
and sizes printed by mirt-dump are compared with those llvm-readelf
prints, and the agreement is reported.

    crosscheck-elf.py [--dump PATH] [--every N] [--limit N] [FILE...]
"""

import argparse
import os
import re
import subprocess
import sys
from collections import Counter

SEARCH = ["/usr/bin", "/usr/lib/x86_64-linux-gnu"]


def is_elf(path):
    try:
        with open(path, "rb") as f:
            return f.read(4) == b"\x7fELF"
    except OSError:
        return False


def sample(every, limit):
    files = []
    for d in SEARCH:
        names = sorted(os.listdir(d))
        picked = [os.path.join(d, n) for n in names[::every]]
        files += [p for p in picked
                  if os.path.isfile(p) and not os.path.islink(p) and is_elf(p)]
    return files[:limit]


def mirt_facts(dump, path):
    out = subprocess.run([dump, path], capture_output=True, text=True,
                         errors="replace", timeout=120).stdout
    secs, syms, dsyms, errors = Counter(), Counter(), Counter(), []
    for line in out.splitlines():
        f = line.split(" ")
        if f[0] == "S":
            secs[(f[1], int(f[2], 16), int(f[3], 16))] += 1
        elif f[0] in ("Y", "D") and len(f) >= 5:
            # Section symbols are named differently; llvm-readelf does not
            # list nameless symbols.
            if int(f[4]) == 3 or f[1] == "":
                continue
            key = (f[1], int(f[2], 16), int(f[3], 16))
            (syms if f[0] == "Y" else dsyms)[key] += 1
        elif f[0] == "E":
            errors.append(line[2:])
    return secs, syms, dsyms, errors


SEC_RE = re.compile(r"^\s*\[\s*(\d+)\]\s+(\S*)\s+(\S+)\s+([0-9a-f]+)\s+"
                    r"([0-9a-f]+)\s+([0-9a-f]+)")
SYM_RE = re.compile(r"^\s*\d+:\s+([0-9a-f]+)\s+(\S+)\s+(\S+)\s+(\S+)\s+"
                    r"(\S+)\s+(\S+)\s*(.*)$")

# Section types that the library keeps in its per-object record rather
# than as sections, in relocatable files also the relocation sections.
HIDDEN_TYPES = {"NULL", "SYMTAB", "SYMTAB_SHNDX"}


def llvm_facts(path, etype):
    out = subprocess.run(["llvm-readelf", "-W", "-S", "--syms", "--dyn-syms",
                          path], capture_output=True, text=True,
                         errors="replace", timeout=120).stdout
    secs, syms, dsyms = Counter(), Counter(), Counter()
    table = None
    strtabs = set()
    for line in out.splitlines():
        if line.startswith("Symbol table '.dynsym'"):
            table = dsyms
            continue
        if line.startswith("Symbol table '.symtab'"):
            table = syms
            continue
        m = SEC_RE.match(line)
        if m and table is None and m.group(1) != "0":
            name, typ = m.group(2), m.group(3)
            addr, size = int(m.group(4), 16), int(m.group(6), 16)
            if typ in HIDDEN_TYPES:
                continue
            if typ in ("REL", "RELA") and etype == "REL":
                continue
            if typ == "STRTAB" and name in (".strtab", ".shstrtab"):
                continue
            secs[(name, size, addr)] += 1
            continue
        m = SYM_RE.match(line)
        if m and table is not None:
            value, size, typ, name = (int(m.group(1), 16), m.group(2),
                                      m.group(3), m.group(7))
            if typ == "SECTION" or name == "" or not size.isdigit() and \
                    not size.startswith("0x"):
                continue
            size = int(size, 16) if size.startswith("0x") else int(size)
            # "KIV_1@@KIV_1": a version's own symbol prints bare in mirt.
            base, sep, ver = name.partition("@")
            if sep and ver.lstrip("@") == base:
                name = base
            table[(name, value, size)] += 1
    return secs, syms, dsyms


def elf_type(path):
    with open(path, "rb") as f:
        head = f.read(18)
    t = int.from_bytes(head[16:18], "little")
    return {1: "REL", 2: "EXEC", 3: "DYN", 4: "CORE"}.get(t, "?")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--dump", default=os.path.join(
        os.environ.get("KIV_BUILD_DIR", "build"), "bench/mirt/mirt-dump"))
    ap.add_argument("--every", type=int, default=12)
    ap.add_argument("--limit", type=int, default=200)
    ap.add_argument("--verbose", action="store_true")
    ap.add_argument("--min-agreement", type=float, default=0.0,
                    help="exit with status 1 when sections, symbols or "
                    "dynamic symbols agree less than this percentage")
    ap.add_argument("files", nargs="*")
    args = ap.parse_args()
    files = args.files or sample(args.every, args.limit)
    if not args.files:
        # The test fixtures have full symbol tables, unlike installed files.
        fixtures = os.path.join(os.path.dirname(os.path.dirname(
            os.path.dirname(args.dump))), "tests/mirt-elf/fixtures")
        if os.path.isdir(fixtures):
            files += [os.path.join(fixtures, n)
                      for n in sorted(os.listdir(fixtures))
                      if is_elf(os.path.join(fixtures, n))]

    totals = {k: [0, 0] for k in ("sections", "symbols", "dynamic symbols")}
    files_ok = 0
    open_errors = 0
    for path in files:
        secs, syms, dsyms, errors = mirt_facts(args.dump, path)
        if errors and not secs:
            open_errors += 1
            print(f"{path}: mirt: {errors[0]}")
            continue
        lsecs, lsyms, ldsyms = llvm_facts(path, elf_type(path))
        same = True
        for kind, ours, theirs in (("sections", secs, lsecs),
                                   ("symbols", syms, lsyms),
                                   ("dynamic symbols", dsyms, ldsyms)):
            agree = sum((ours & theirs).values())
            total = max(sum(ours.values()), sum(theirs.values()))
            totals[kind][0] += agree
            totals[kind][1] += total
            if agree != total:
                same = False
                if args.verbose:
                    print(f"{path}: {kind}: only mirt: "
                          f"{list((ours - theirs).elements())[:5]} "
                          f"only llvm: {list((theirs - ours).elements())[:5]}")
        files_ok += same

    print(f"files: {len(files)}, fully agreeing: {files_ok}, "
          f"not opened: {open_errors}")
    status = 0
    for kind, (agree, total) in totals.items():
        pct = 100.0 * agree / total if total else 100.0
        print(f"{kind}: {agree} of {total} agree ({pct:.2f}%)")
        if pct < args.min_agreement:
            status = 1
    if open_errors and args.min_agreement:
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
