#!/usr/bin/env python3
"""Runs one end-to-end session of kiv (or zorkiv) and checks what it did.

A session file is a list of directives, one a line; a directive that
takes a block is followed by its lines indented by two spaces.  Blank
lines and lines starting with "#" between directives are ignored.

  program: kiv | zorkiv          the program to run (default kiv)
  program-name: NAME             run it through a symbolic link NAME
  args: WORDS                    its arguments, split as a shell would
  env: NAME=VALUE                set a variable (HOME is a fresh empty
                                 directory and XDG_CONFIG_HOME is unset
                                 unless a session sets them)
  unset: NAME                    remove a variable
  cwd: PATH                      working directory (default {tmp}/work)
  dir: PATH                      create a directory
  file: PATH                     create a file from the block
  stdin:                         the block is the standard input
  stdout: / stderr:              the block is the whole expected stream
  stdout-has: / stderr-has:      the block's lines occur, in this order,
                                 as whole lines of the stream
  stdout-lacks: / stderr-lacks:  no line of the block occurs as a line
  stdout-re: / stderr-re: REGEX  the stream matches (re.search, multiline)
  status: N                      expected exit status (default 0)
  file-has: PATH                 the block's lines occur in the file, in
                                 order, after the run
  file-absent: PATH              the file does not exist after the run

In every value, {tmp} is the session's scratch directory, {src} the
source tree and {build} the build tree.  Lines of a block may use the
escapes \\t and \\\\; a block line of just "\\" is an empty line, and
a line ending in \\c is not followed by a newline.
"""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

BLOCK_DIRECTIVES = {"file", "stdin", "stdout", "stderr", "stdout-has",
                    "stderr-has", "stdout-lacks", "stderr-lacks",
                    "file-has"}


# Marks a block line that is not followed by a newline.
NO_NEWLINE = "\x00"


def join_block(block):
    """The text of a block: each line followed by a newline, unless it
    ends in \\c."""
    return "".join(b[:-1] if b.endswith(NO_NEWLINE) else b + "\n"
                   for b in block)


def unescape(line):
    if line == "\\":
        return ""
    out = []
    i = 0
    while i < len(line):
        if line[i] == "\\" and i + 1 < len(line):
            nxt = line[i + 1]
            out.append({"t": "\t", "\\": "\\", "c": NO_NEWLINE}
                       .get(nxt, "\\" + nxt))
            i += 2
        else:
            out.append(line[i])
            i += 1
    return "".join(out)


def parse_session(path):
    directives = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith(" "):
            sys.exit("%s:%d: block line outside a block" % (path, i))
        name, _, value = line.partition(":")
        name = name.strip()
        value = value.strip()
        block = None
        if name in BLOCK_DIRECTIVES:
            block = []
            while i < len(lines) and (lines[i].startswith("  ")
                                      or lines[i] == ""):
                if lines[i] == "":
                    # An empty line ends the block unless more block
                    # lines follow.
                    j = i
                    while j < len(lines) and lines[j] == "":
                        j += 1
                    if j < len(lines) and lines[j].startswith("  "):
                        block.extend([""] * (j - i))
                        i = j
                        continue
                    break
                block.append(unescape(lines[i][2:]))
                i += 1
        directives.append((name, value, block))
    return directives


def has_in_order(actual_lines, expected_lines):
    """Whether EXPECTED occurs in ACTUAL as a subsequence of lines."""
    pos = 0
    for want in expected_lines:
        while pos < len(actual_lines) and actual_lines[pos] != want:
            pos += 1
        if pos == len(actual_lines):
            return want
        pos += 1
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("session")
    parser.add_argument("--kiv", required=True)
    parser.add_argument("--zorkiv", required=True)
    parser.add_argument("--src", required=True)
    parser.add_argument("--build", required=True)
    args = parser.parse_args()

    directives = parse_session(args.session)
    failures = []

    with tempfile.TemporaryDirectory(prefix="kiv-e2e-") as tmp:
        def subst(text):
            return (text.replace("{tmp}", tmp).replace("{src}", args.src)
                    .replace("{build}", args.build))

        env = dict(os.environ)
        env.pop("XDG_CONFIG_HOME", None)
        env.pop("KIVHISTFILE", None)
        env.pop("KIVHISTSIZE", None)
        env.pop("NO_COLOR", None)
        env["HOME"] = os.path.join(tmp, "home")
        env["TERM"] = "dumb"
        os.makedirs(env["HOME"])
        os.makedirs(os.path.join(tmp, "work"))
        cwd = os.path.join(tmp, "work")
        program = args.kiv
        program_name = None
        argv = []
        stdin = ""
        status = 0

        for name, value, block in directives:
            value = subst(value)
            if block is not None:
                block = [subst(b) for b in block]
            if name == "program":
                program = {"kiv": args.kiv, "zorkiv": args.zorkiv}[value]
            elif name == "program-name":
                program_name = value
            elif name == "args":
                argv = shlex.split(value)
            elif name == "env":
                key, _, val = value.partition("=")
                env[key] = val
            elif name == "unset":
                env.pop(value, None)
            elif name == "cwd":
                cwd = value
            elif name == "dir":
                os.makedirs(value, exist_ok=True)
            elif name == "file":
                os.makedirs(os.path.dirname(value), exist_ok=True)
                with open(value, "w", encoding="utf-8") as f:
                    f.write(join_block(block))
            elif name == "stdin":
                stdin = join_block(block)
            elif name == "status":
                status = int(value)

        if program_name is not None:
            os.makedirs(os.path.join(tmp, "bin"), exist_ok=True)
            link = os.path.join(tmp, "bin", program_name)
            os.symlink(program, link)
            program = link

        try:
            proc = subprocess.run([program] + argv, input=stdin.encode(),
                                  stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, env=env, cwd=cwd,
                                  timeout=60)
        except subprocess.TimeoutExpired:
            print("FAIL: the session did not end within 60 seconds")
            return 1

        streams = {"stdout": proc.stdout.decode(errors="replace"),
                   "stderr": proc.stderr.decode(errors="replace")}

        for name, value, block in directives:
            value = subst(value)
            if block is not None:
                block = [subst(b) for b in block]
            kind, _, check = name.partition("-")
            if kind in streams and check == "":
                want = join_block(block)
                if streams[kind] != want:
                    failures.append("%s differs.\n--- expected\n%s--- got\n%s"
                                    % (kind, want, streams[kind]))
            elif kind in streams and check == "has":
                missing = has_in_order(streams[kind].split("\n"), block)
                if missing is not None:
                    failures.append("%s lacks the line %r (in order)"
                                    % (kind, missing))
            elif kind in streams and check == "lacks":
                lines = streams[kind].split("\n")
                for b in block:
                    if b in lines:
                        failures.append("%s has the line %r" % (kind, b))
            elif kind in streams and check == "re":
                if not re.search(value, streams[kind], re.MULTILINE):
                    failures.append("%s does not match %r" % (kind, value))
            elif name == "file-has":
                try:
                    with open(value, encoding="utf-8") as f:
                        content = f.read().split("\n")
                except OSError as e:
                    failures.append("cannot read %s: %s" % (value, e))
                    continue
                missing = has_in_order(content, block)
                if missing is not None:
                    failures.append("%s lacks the line %r" % (value, missing))
            elif name == "file-absent":
                if os.path.exists(value):
                    failures.append("%s exists" % value)

        if proc.returncode != status:
            failures.append("exit status %d, expected %d"
                            % (proc.returncode, status))

        if failures:
            print("Session: %s %s" % (program, shlex.join(argv)))
            for f in failures:
                print("FAIL: " + f)
            print("--- stdout\n" + streams["stdout"])
            print("--- stderr\n" + streams["stderr"])
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
