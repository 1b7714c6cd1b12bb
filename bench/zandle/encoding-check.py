#!/usr/bin/env python3
"""Generate systematic x86 encodings of one instruction family and
cross-check them against llvm-objdump.

Every opcode of the family's map is combined with each implied prefix,
W, vector length, a register and several memory ModRM forms (and, for
EVEX, masking and EVEX.b).  Each candidate sits in a 16-byte slot padded
with int3, so a length disagreement cannot hide the next candidate.  The
slots are assembled into an object file with llvm-mc and handed to
crosscheck.py.

usage: encoding-check.py FAMILY [--driver PATH] [--llvm-suffix -19] [--show N]
families: fp16 (EVEX maps 5 and 6, half-precision 0f 3a rows), xop
(maps 8, 9, 0a), apx (EVEX map 4 and REX2), prefetchi
"""

import argparse
import os
import subprocess
import sys
import tempfile

SLOT = 16

# ModRM forms: register, (%rax), disp8(%rax), SIB with index, RIP-relative.
MODRM_FORMS = [
    [0xc1], [0xd5], [0x00], [0x40, 0x01], [0x44, 0x88, 0x02],
    [0x05, 0x10, 0, 0, 0],
]


def evex(mapno, opcode, pp, w, ll, b, mask, vvvv=0xf, rxb=0xf, z=0,
         vprime=1, tail=(0x30,)):
    """62 P0 P1 P2 opcode, with P0 = R X B R' 0 mmm."""
    p0 = ((rxb & 0xf) << 4) | (mapno & 7)
    p1 = (w << 7) | ((~vvvv & 0xf) << 3) | 0x04 | pp
    p2 = (z << 7) | (ll << 5) | (b << 4) | (vprime << 3) | mask
    return [0x62, p0, p1, p2, opcode]


def fp16():
    out = []
    for mapno in (5, 6, 3):
        for opcode in range(256):
            for pp in range(4):
                for w in (0, 1):
                    for ll, b in ((0, 0), (2, 0), (1, 0), (0, 1), (2, 1)):
                        for form in MODRM_FORMS:
                            mask = 1 if b == 0 and ll == 2 else 0
                            vvvv = 2 if opcode not in (0x2e, 0x2f) else 0xf
                            out.append(evex(mapno, opcode, pp, w, ll, b, mask,
                                            vvvv=vvvv) + form + [0x01])
    return out


def xop():
    out = []
    for mapno in (8, 9, 10):
        for opcode in range(256):
            for pp in range(2):
                for w in (0, 1):
                    for l in (0, 1):
                        for vvvv in (0xf, 0x2):
                            for form in MODRM_FORMS:
                                p1 = (w << 7) | ((~vvvv & 0xf) << 3) | (l << 2) | pp
                                tail = [0x12, 0x34, 0x56, 0x78]
                                out.append([0x8f, 0xe0 | mapno, p1, opcode] + form + tail)
    return out


def apx():
    out = []
    # EVEX map 4: every opcode, with and without ND and NF, both W and
    # the 66 prefix; vvvv 2 (or 1111 without ND).
    for opcode in range(256):
        for pp in (0, 1):
            for w in (0, 1):
                for nd in (0, 1):
                    for nf in (0, 1):
                        for rxb in (0xf, 0x7):
                            for form in MODRM_FORMS:
                                vvvv = 2 if nd else 0xf
                                mask = 4 if nf else 0
                                out.append(evex(4, opcode, pp, w, 0, nd, mask,
                                                vvvv=vvvv, rxb=rxb)
                                           + form + [0x11, 0x22, 0x33, 0x44])
    # REX2 before every one-byte and 0f opcode.
    for payload in (0x00, 0x08, 0x19, 0x80, 0xf7):
        for opcode in range(256):
            for form in MODRM_FORMS[:4]:
                out.append([0xd5, payload, opcode] + form + [0x11, 0x22, 0x33, 0x44])
    return out


def prefetchi():
    out = []
    for pfx in ([], [0x66], [0x48], [0xf3], [0x41]):
        for reg in range(8):
            for form in ([0x05, 0x10, 0, 0, 0], [0x00], [0xc0], [0x40, 0x08],
                         [0x04, 0x25, 0x10, 0, 0, 0]):
                modrm = [form[0] | (reg << 3)] + form[1:]
                out.append(pfx + [0x0f, 0x18] + modrm)
    return out


FAMILIES = {"fp16": fp16, "xop": xop, "apx": apx, "prefetchi": prefetchi}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("family", choices=sorted(FAMILIES))
    parser.add_argument("--driver", default=os.path.join(
        here, "..", "..", "build", "bench", "zandle", "kiv-x86dis"))
    parser.add_argument("--llvm-suffix", default="-19",
                        help="suffix of llvm-mc and llvm-objdump")
    parser.add_argument("--show", default="25")
    args = parser.parse_args()

    candidates = FAMILIES[args.family]()
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "enc.s")
        obj = os.path.join(tmp, "enc.o")
        with open(src, "w") as f:
            f.write(".text\n")
            for c in candidates:
                c = c[:SLOT]
                c = c + [0xcc] * (SLOT - len(c))
                f.write(".byte " + ",".join("0x%02x" % b for b in c) + "\n")
        subprocess.run(["llvm-mc" + args.llvm_suffix, "-triple=x86_64",
                        "-filetype=obj", "-o", obj, src], check=True)
        print("%s: %d candidates" % (args.family, len(candidates)))
        return subprocess.run([sys.executable, os.path.join(here, "crosscheck.py"),
                               "--driver", args.driver,
                               "--objdump", "llvm-objdump" + args.llvm_suffix,
                               "--show", args.show, obj]).returncode


if __name__ == "__main__":
    sys.exit(main())
