#!/usr/bin/env python3
"""Splits the debugging information of a program into separate files,
laid out the ways a debugger finds them:

  OUT/link/counter, OUT/link/counter.debug    by debug link, same directory
  OUT/buildid/counter, OUT/dbg/.build-id/...  by build ID under a debug dir
  OUT/badcrc/counter, OUT/badcrc/counter.debug
                                              a debug link whose file is
                                              another program's
"""

import argparse
import os
import re
import shutil
import subprocess


def run(*args):
    subprocess.run(args, check=True)


def build_id(readelf, path):
    out = subprocess.run([readelf, "-n", path], check=True,
                         capture_output=True, text=True).stdout
    m = re.search(r"Build ID:\s*([0-9a-f]+)", out)
    if not m:
        raise SystemExit(f"{path}: no build ID")
    return m.group(1)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--objcopy", required=True)
    p.add_argument("--readelf", required=True)
    p.add_argument("--program", required=True)
    p.add_argument("--other", required=True)
    p.add_argument("--out", required=True)
    a = p.parse_args()

    shutil.rmtree(a.out, ignore_errors=True)
    for d in ("link", "buildid", "badcrc"):
        os.makedirs(os.path.join(a.out, d))
    name = os.path.basename(a.program)

    # By debug link, the debug file beside the program.
    link_dir = os.path.join(a.out, "link")
    debug = os.path.join(link_dir, name + ".debug")
    run(a.objcopy, "--only-keep-debug", a.program, debug)
    run(a.objcopy, "--strip-debug", "--add-gnu-debuglink=" + debug,
        a.program, os.path.join(link_dir, name))

    # By build ID only: no debug link.
    bid = build_id(a.readelf, a.program)
    id_dir = os.path.join(a.out, "dbg", ".build-id", bid[:2])
    os.makedirs(id_dir)
    shutil.copy(debug, os.path.join(id_dir, bid[2:] + ".debug"))
    run(a.objcopy, "--strip-debug", a.program,
        os.path.join(a.out, "buildid", name))

    # A debug link whose file holds another program's information.
    bad_dir = os.path.join(a.out, "badcrc")
    run(a.objcopy, "--strip-debug", "--add-gnu-debuglink=" + debug,
        a.program, os.path.join(bad_dir, name))
    run(a.objcopy, "--only-keep-debug", a.other,
        os.path.join(bad_dir, name + ".debug"))


if __name__ == "__main__":
    main()
