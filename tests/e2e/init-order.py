#!/usr/bin/env python3
"""The debugger behaves the same whichever order its initialisation
functions run in: the same command listings, settings, help and
completions with KIV_REVERSE_INIT_FUNCTIONS set as without."""

import argparse
import os
import subprocess
import sys

COMMANDS = [
    "help all",
    "show style",
    "show style address",
    "help show style disassembler address",
    "show history",
    "maintenance show",
    "show",
    "complete set style disassembler a",
    "complete show style ",
    "complete maintenance i",
]


def run(kiv, reverse):
    env = dict(os.environ)
    env.pop("KIV_REVERSE_INIT_FUNCTIONS", None)
    if reverse:
        env["KIV_REVERSE_INIT_FUNCTIONS"] = "1"
    argv = [kiv, "-nx", "-batch"]
    for c in COMMANDS:
        argv += ["-ex", "echo === %s\\n" % c, "-ex", c]
    proc = subprocess.run(argv, capture_output=True, text=True, env=env,
                          timeout=60)
    return proc.stdout + "--- stderr\n" + proc.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kiv", required=True)
    args = ap.parse_args()
    forward = run(args.kiv, False)
    backward = run(args.kiv, True)
    if "style address background" not in forward:
        print("FAIL: the listing lacks the address style:\n" + forward)
        return 1
    if forward != backward:
        import difflib
        print("FAIL: the output depends on the order of initialisation:")
        sys.stdout.writelines(difflib.unified_diff(
            forward.splitlines(True), backward.splitlines(True),
            "in order", "reversed"))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
