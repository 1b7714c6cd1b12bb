#!/usr/bin/env python3
"""Writes the debugger's initialisation table.

Every source file of the debugger that registers something at start-up
defines one function `void _initialize_NAME ()`.  This script finds those
definitions in the given source files and writes a C++ file with
`initialize_all_files`, which calls each of them once: architecture and
OS ABI files first, then serial back ends, native targets, the text user
interface and the scripting layer, then the other files in order of their
path, and last the command-line interpreter, the machine interface and
compile-and-inject.
"""

import argparse
import os
import re
import sys

# Every mention of an initialisation function, once comments and string
# literals are blanked out; what follows the name decides what it is.
MENTION = re.compile(r"\b_initialize_([A-Za-z0-9_]+)\b")
PARAMETERS = re.compile(r"\s*\(\s*(?:void\s*)?\)\s*")
BLANKABLE = re.compile(
    r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|'(?:\\.|[^'\\\n])*'",
    re.DOTALL)


class InitTableError(Exception):
    pass


def blank_comments_and_strings(text):
    """TEXT with comments and string and character literals replaced by
    blanks (newlines kept), so that positions and lines stay the same."""
    return BLANKABLE.sub(
        lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def group_of(rel):
    """The position of a source file's group in the table."""
    base = os.path.basename(rel)
    # Paths are relative to the top of the tree; the debugger's own
    # folders decide the group where the file name does not.
    if rel.startswith("debugger/"):
        rel = rel[len("debugger/"):]
    top = rel.split("/")[0] if "/" in rel else ""
    # Architecture and OS ABI back ends, and the shared-library schemes.
    if top == "tdep" or base.endswith("-tdep.cc") or base.startswith("solib-"):
        return 0
    # Serial back ends.
    if base.startswith("ser-"):
        return 1
    # Native targets.
    if base.endswith("-nat.cc") or base == "fork-child.cc":
        return 2
    if top == "tui":
        return 3
    if top == "python" or base in ("vesp.cc",):
        return 4
    # The command-line interpreter proper (cli-*.cc); the other files of
    # cli/ (line input, completion, signals...) are ordinary files.
    if top == "cli" and base.startswith("cli-"):
        return 6
    if top == "mi":
        return 7
    if top == "compile":
        return 8
    # top/, output/ and every other folder: in order of their path.
    return 5


def find_initializers(path, rel=None):
    """The names of the initialisation functions PATH defines.  Raises
    InitTableError for a mention that is neither a definition nor a
    declaration of one, and for a declaration without its definition:
    the table must never silently miss a function."""
    rel = rel or path
    with open(path, encoding="utf-8", errors="replace") as f:
        text = blank_comments_and_strings(f.read())
    defined = []
    declared = []
    for m in MENTION.finditer(text):
        line = text.count("\n", 0, m.start()) + 1
        where = "%s:%d: _initialize_%s" % (rel, line, m.group(1))
        params = PARAMETERS.match(text, m.end())
        following = text[params.end()] if params and params.end() < len(text) else ""
        # The return type, on the same line or the line before.
        before = text[:m.start()].rstrip().rsplit(None, 1)
        return_type = before[-1] if before else ""
        if return_type != "void":
            raise InitTableError("%s: not declared as void _initialize_NAME ()"
                                 % where)
        line_start = text.rfind("\n", 0, m.start()) + 1
        if re.search(r"\bstatic\b", text[line_start:m.start()]) or \
           re.search(r"\bstatic\s+void\s*$", text[:m.start()]):
            raise InitTableError("%s: must not be static" % where)
        if params and following == "{":
            defined.append(m.group(1))
        elif params and following == ";":
            declared.append(m.group(1))
        else:
            raise InitTableError("%s: neither a definition nor a declaration"
                                 % where)
    for name in declared:
        if name not in defined:
            raise InitTableError("%s: _initialize_%s is declared but not "
                                 "defined" % (rel, name))
    seen = set()
    for name in defined:
        if name in seen:
            raise InitTableError("%s: _initialize_%s is defined twice"
                                 % (rel, name))
        seen.add(name)
    return defined


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True,
                        help="directory the source paths are relative to")
    parser.add_argument("--sources", required=True,
                        help="file listing the source files, one a line")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    with open(args.sources, encoding="utf-8") as f:
        sources = [line.strip() for line in f if line.strip()]

    entries = []
    seen = {}
    for path in sources:
        rel = os.path.relpath(path, args.root).replace(os.sep, "/")
        try:
            names = find_initializers(path, rel)
        except InitTableError as e:
            sys.exit("make-init-table: %s" % e)
        for name in names:
            if name in seen:
                sys.exit("make-init-table: _initialize_%s is defined in both "
                         "%s and %s" % (name, seen[name], rel))
            seen[name] = rel
            entries.append((group_of(rel), rel, name))
    entries.sort()

    lines = [
        "/* Generated by scripts/make-init-table.py from the debugger's",
        "   sources; edit those, not this file.  */",
        "",
        "#include <algorithm>",
        "#include <cstdlib>",
        "#include <vector>",
        "",
        '#include "debugger/top/init.h"',
        "",
    ]
    for _, _, name in entries:
        lines.append("extern void _initialize_%s ();" % name)
    lines += [
        "",
        "void",
        "initialize_all_files ()",
        "{",
        "  std::vector<void (*) ()> functions = {",
    ]
    for _, rel, name in entries:
        lines.append("    _initialize_%s,  /* %s */" % (name, rel))
    lines += [
        "  };",
        "",
        "  /* Initialisation functions must not depend on each other's",
        "     order; running them backwards shows when one does.  */",
        '  if (getenv ("KIV_REVERSE_INIT_FUNCTIONS") != nullptr)',
        "    std::reverse (functions.begin (), functions.end ());",
        "",
        "  for (auto f : functions)",
        "    f ();",
        "}",
        "",
    ]
    text = "\n".join(lines)

    # Rewrite only when the table changed, so that nothing relinks
    # needlessly.
    try:
        with open(args.output, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
