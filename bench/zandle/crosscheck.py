#!/usr/bin/env python3
"""Cross-check the x86 printer against llvm-objdump on real code.

Disassembles the whole .text of each given (or default) ELF file (x86-64,
or i386 for 32-bit files)
with our driver (kiv-x86dis) and with `llvm-objdump -d`, pairs the
instructions by address and compares their lengths and mnemonics.

Lengths must agree everywhere.  Mnemonics are compared after removing
the size suffixes that LLVM's AT&T printer always writes and the
prefixes both print as separate words; what still differs is listed by
pair with a count and an example, for study.

usage: crosscheck.py [--driver PATH] [--objdump PATH] [--show N] [FILE...]
"""

import argparse
import collections
import os
import re
import struct
import subprocess
import sys
import tempfile

DEFAULT_FILES = [
    "/usr/lib/x86_64-linux-gnu/libc.so.6",
    "/usr/lib/x86_64-linux-gnu/libm.so.6",
    "/usr/lib/x86_64-linux-gnu/libstdc++.so.6",
    "/usr/lib/x86_64-linux-gnu/libcrypto.so.3",
    "/usr/lib/x86_64-linux-gnu/libmvec.so.1",
    "/usr/lib/x86_64-linux-gnu/libdav1d.so.6",
    "/usr/lib/x86_64-linux-gnu/libx265.so.199",
    "/usr/lib/x86_64-linux-gnu/libz.so.1",
    "/usr/lib/x86_64-linux-gnu/libzstd.so.1",
    "/usr/bin/bash",
    "/usr/bin/python3",
    "/usr/bin/cmake",
]

PREFIX_WORDS = {
    "rep", "repz", "repnz", "repe", "repne", "lock", "notrack", "bnd",
    "data16", "data32", "addr32", "addr16", "cs", "ds", "es", "fs", "gs", "ss",
    "xacquire", "xrelease", "rex", "rex2", "{evex}", "{vex}", "{nf}",
}


def text_section(path):
    """(address, bytes, bits) of the .text section of an ELF file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"\x7fELF" or data[4] not in (1, 2):
        raise ValueError("%s: not an ELF file" % path)
    if data[4] == 2:
        shoff, = struct.unpack_from("<Q", data, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3a)
        layout, bits = "<IIQQQQ", 64
    else:
        shoff, = struct.unpack_from("<I", data, 0x20)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x2e)
        layout, bits = "<IIIIII", 32
    sections = []
    for i in range(shnum):
        name, _type, _flags, addr, offset, size = struct.unpack_from(
            layout, data, shoff + i * shentsize)
        sections.append((name, addr, offset, size))
    strtab = sections[shstrndx]
    for name, addr, offset, size in sections:
        end = data.index(b"\0", strtab[2] + name)
        if data[strtab[2] + name:end] == b".text":
            return addr, data[offset:offset + size], bits
    raise ValueError("%s: no .text" % path)


def strip_prefixes(words):
    while words and (words[0] in PREFIX_WORDS or words[0].startswith("rex.")
                     or words[0].startswith("{")):
        # A braced group may span words: "{rex2 0x19}".
        if words[0].startswith("{") and not words[0].endswith("}"):
            while len(words) > 1 and not words[0].endswith("}"):
                words = words[1:]
        words = words[1:]
    return words


def our_listing(driver, path, addr, code, bits):
    mode = ["-M", "i386"] if bits == 32 else []
    with tempfile.NamedTemporaryFile(suffix=".bin") as tmp:
        tmp.write(code)
        tmp.flush()
        out = subprocess.run([driver, "--vma", hex(addr)] + mode + [tmp.name],
                             check=True, capture_output=True, text=True).stdout
    result = {}
    for line in out.splitlines():
        pc, length, text = line.split("\t", 2)
        result[int(pc, 16)] = (int(length), text)
    return result


LLVM_LINE = re.compile(r"^\s*([0-9a-f]+):\s+((?:[0-9a-f]{2}[ \t])+)\s*(.*)$")


def llvm_listing(path, objdump="llvm-objdump"):
    out = subprocess.run([objdump, "-d", "--section=.text", path],
                         check=True, capture_output=True, text=True).stdout
    result = {}
    last = None
    pending = None
    for line in out.splitlines():
        m = LLVM_LINE.match(line)
        if not m:
            continue
        pc = int(m.group(1), 16)
        nbytes = len(m.group(2).split())
        text = m.group(3).strip()
        if not text and last is not None and last + result[last][0] == pc:
            # A continuation line of a long instruction's bytes.
            result[last] = (result[last][0] + nbytes, result[last][1])
            continue
        if pending is not None and pending[0] + pending[1] == pc and pending[0] in result:
            # LLVM lists a prefix it keeps apart as an instruction of its
            # own; ours prints it with the instruction it belongs to.
            pc, nbytes, text = pending[0], pending[1] + nbytes, pending[2] + " " + text
            del result[pc]
        bare = all(w in PREFIX_WORDS or w == "wait" for w in text.split())
        pending = (pc, nbytes, text) if text and bare else None
        result[pc] = (nbytes, text)
        last = pc
    return result


def mnemonic(text):
    words = text.replace("\t", " ").split()
    # An fwait that LLVM keeps apart from the x87 instruction it is
    # folded into here ("wait fnstcw" is our "fstcw").
    if len(words) > 1 and words[0] == "wait" and words[1].startswith("fn"):
        words = ["f" + words[1][2:]] + words[2:]
    elif len(words) > 1 and words[0] == "wait":
        words = words[1:]
    words = strip_prefixes(words)
    return words[0] if words else ""


def prefix_rule(otext):
    """Whether our line is one of the printer's prefix rules: prefixes
    that cannot start an instruction (a REX before another prefix, more
    than 14 prefixes) print by name one byte at a time, and an fwait
    before a non-x87 instruction stands alone."""
    words = otext.split()
    return bool(words) and all(w in PREFIX_WORDS or w.startswith("rex.") or w == "fwait"
                               for w in words)


SUFFIXES = ("b", "w", "l", "q")

# Spellings where our printer's rules differ from LLVM's on purpose:
# 66 90 is an exchange of ax with itself, not a nop; the x87 compare-and-
# pop forms are spelled fcomip/fucomip; 9b alone is fwait.
SPELLINGS = {
    ("xchg", "nop"), ("fucomip", "fucompi"), ("fcomip", "fcompi"),
    ("fwait", "wait"),
}


# Mnemonics whose spelling our printer's rules derive from an operand:
# the carry-less multiply selector, the AT&T branch hints (",pt" and
# ",pn" from a ds or cs prefix), movsxd without REX.W.
def rule_spelling(ours, theirs):
    if re.fullmatch(r"v?pclmul[lh]q[lh]qdq", ours) and theirs.endswith("pclmulqdq"):
        return True
    if re.fullmatch(r"[a-z]+,p[nt]", ours):
        return same_mnemonic(ours[:-3], theirs)
    return (ours, theirs) in (("movsxd", "movslq"), ("movsxd", "movsxd"))


def same_mnemonic(ours, theirs):
    if ours == theirs or (ours, theirs) in SPELLINGS or rule_spelling(ours, theirs):
        return True
    for s in SUFFIXES:
        if theirs == ours + s or ours == theirs + s:
            return True
    return False


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", default=os.path.join(
        here, "..", "..", "build", "bench", "zandle", "kiv-x86dis"))
    parser.add_argument("--show", type=int, default=25,
                        help="mnemonic pairs to list")
    parser.add_argument("--objdump", default="llvm-objdump",
                        help="the llvm-objdump to compare with (a newer one "
                        "knows more instruction sets)")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    files = args.files or [f for f in DEFAULT_FILES if os.path.exists(f)]

    total = length_ok = mnem_ok = unknown = rule = 0
    pairs = collections.Counter()
    examples = {}
    length_bad = []
    for path in files:
        addr, code, bits = text_section(path)
        ours = our_listing(args.driver, path, addr, code, bits)
        theirs = llvm_listing(path, args.objdump)
        n = lok = mok = 0
        for pc, (tlen, ttext) in theirs.items():
            if pc not in ours:
                continue
            olen, otext = ours[pc]
            if "<unknown>" in ttext:
                unknown += 1
                continue
            if olen != tlen and prefix_rule(otext):
                rule += 1
                continue
            n += 1
            if olen != tlen:
                length_bad.append((path, pc, olen, tlen, otext, ttext))
                continue
            lok += 1
            om, tm = mnemonic(otext), mnemonic(ttext)
            if tm == "<unknown>" or same_mnemonic(om, tm):
                mok += 1
            else:
                pairs[(om, tm)] += 1
                examples.setdefault((om, tm), (path, pc, otext, ttext))
        total += n
        length_ok += lok
        mnem_ok += mok
        print("%-45s %8d insns  length %.4f%%  mnemonic %.4f%%" % (
            path, n, 100.0 * lok / max(n, 1), 100.0 * mok / max(lok, 1)))

    print("\nall files: %d instructions, lengths agree %.4f%%, mnemonics %.4f%%"
          % (total, 100.0 * length_ok / max(total, 1),
             100.0 * mnem_ok / max(length_ok, 1)))
    print("not compared: %d where LLVM has no decoding, %d where our prefix "
          "rules split the bytes differently" % (unknown, rule))
    if length_bad:
        print("\nlength differences (%d), by LLVM's mnemonic:" % len(length_bad))
        by_mnemonic = collections.Counter()
        first = {}
        for item in length_bad:
            key = mnemonic(item[5])
            by_mnemonic[key] += 1
            first.setdefault(key, item)
        for key, count in by_mnemonic.most_common(args.show):
            path, pc, olen, tlen, otext, ttext = first[key]
            print("  %6d  %-12s e.g. %s %x: ours %d %r, llvm %d %r" % (
                count, key, os.path.basename(path), pc, olen, otext, tlen, ttext))
    if pairs:
        print("\nmnemonic differences (ours, llvm), most frequent first:")
        for (om, tm), count in pairs.most_common(args.show):
            path, pc, otext, ttext = examples[(om, tm)]
            print("  %6d  %-14s %-14s e.g. %s %x: %r / %r" % (
                count, om, tm, os.path.basename(path), pc, otext, ttext))
    return 0 if not length_bad else 1


if __name__ == "__main__":
    sys.exit(main())
