#!/usr/bin/env python3
"""Throughput of the x86 printer against llvm-objdump on the same code.

Extracts the .text of a large x86-64 library, times our driver's
--bench mode over it (decoding and formatting, output discarded) and
`llvm-objdump -d` over the same section (output discarded), and reports
instructions per second for both.

usage: benchmark.py [--driver PATH] [--rounds N] [FILE]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from crosscheck import text_section  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", default=os.path.join(
        here, "..", "..", "build", "bench", "zandle", "kiv-x86dis"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("file", nargs="?",
                        default="/usr/lib/x86_64-linux-gnu/libcrypto.so.3")
    args = parser.parse_args()

    addr, code, _bits = text_section(args.file)
    with tempfile.NamedTemporaryFile(suffix=".bin") as tmp:
        tmp.write(code)
        tmp.flush()
        out = subprocess.run([args.driver, "--vma", hex(addr), "--bench",
                              str(args.rounds), tmp.name],
                             check=True, capture_output=True, text=True).stderr
    m = re.search(r"(\d+) instructions in ([\d.]+) s", out)
    insns, secs = int(m.group(1)), float(m.group(2))
    ours = insns / secs
    per_round = insns // args.rounds

    best = None
    for _ in range(args.rounds):
        start = time.perf_counter()
        subprocess.run(["llvm-objdump", "-d", "--no-show-raw-insn",
                        "--section=.text", args.file],
                       check=True, stdout=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    llvm = per_round / best

    print("%s: %d bytes of .text, %d instructions" % (args.file, len(code), per_round))
    print("  kiv-x86dis    %12.0f instructions/s" % ours)
    print("  llvm-objdump  %12.0f instructions/s (whole run, best of %d)"
          % (llvm, args.rounds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
