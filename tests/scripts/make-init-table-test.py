#!/usr/bin/env python3
"""Tests of scripts/make-init-table.py: which functions the table calls,
in which order, and that every mention it cannot account for stops the
build instead of leaving a function out."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                      "..", "..", "scripts", "make-init-table.py")


class InitTable(unittest.TestCase):

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def generate(self, files):
        """Writes FILES (path -> text) under the root, runs the script over
        them and returns (status, table text, error text)."""
        paths = []
        for rel, text in files.items():
            path = os.path.join(self.root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
            paths.append(path)
        sources = os.path.join(self.root, "sources.txt")
        with open(sources, "w") as f:
            f.write("\n".join(paths) + "\n")
        output = os.path.join(self.root, "init.cc")
        proc = subprocess.run(
            [sys.executable, SCRIPT, "--root", self.root, "--sources",
             sources, "--output", output], capture_output=True, text=True)
        table = ""
        if os.path.exists(output):
            with open(output) as f:
                table = f.read()
        return proc.returncode, table, proc.stderr

    def called(self, table):
        """The functions the table calls, in order."""
        return [line.split(",")[0].strip()[len("_initialize_"):]
                for line in table.splitlines()
                if line.startswith("    _initialize_")]

    def test_definitions_in_every_spelling(self):
        status, table, err = self.generate({
            "debugger/top/a.cc": "void _initialize_a ();\nvoid\n"
                                 "_initialize_a ()\n{\n}\n",
            "debugger/top/b.cc": "void _initialize_b () {\n}\n",
            "debugger/top/c.cc": "void\n_initialize_c (void) { }\n",
            "debugger/top/d.cc": "void _initialize_d ()\n{\n}\n",
        })
        self.assertEqual(status, 0, err)
        self.assertEqual(self.called(table), ["a", "b", "c", "d"])

    def test_comments_and_strings_are_not_mentions(self):
        status, table, err = self.generate({
            "debugger/top/a.cc":
                "/* _initialize_old () was here; see _initialize_a.  */\n"
                "// void _initialize_gone () {\n"
                "static const char *n = \"_initialize_a ()\";\n"
                "void _initialize_a () {}\n",
        })
        self.assertEqual(status, 0, err)
        self.assertEqual(self.called(table), ["a"])

    def test_unaccounted_mentions_fail(self):
        cases = {
            "declared but not defined":
                "void _initialize_a ();\n",
            "a definition spelled with a macro":
                "void _initialize_a ();\n"
                "#define BODY {}\nvoid _initialize_a () BODY\n",
            "not void":
                "int _initialize_a () { return 0; }\n",
            "static":
                "static void _initialize_a () {}\n",
            "called, not defined":
                "void f () { void _initialize_a (); _initialize_a (); }\n",
            "defined twice":
                "void _initialize_a () {}\nvoid _initialize_a () {}\n",
        }
        for why, text in cases.items():
            with self.subTest(why=why):
                status, _, err = self.generate({"debugger/top/x.cc": text})
                self.assertNotEqual(status, 0, why)
                self.assertIn("_initialize_a", err, why)

    def test_same_name_in_two_files_fails(self):
        status, _, err = self.generate({
            "debugger/top/a.cc": "void _initialize_a () {}\n",
            "debugger/output/b.cc": "void _initialize_a () {}\n",
        })
        self.assertNotEqual(status, 0)
        self.assertIn("defined in both", err)

    def test_groups(self):
        # Back ends first, then serial, native, the text interface and
        # scripting, then the rest by path (top/, output/ and the files of
        # cli/ that are not the interpreter proper), and the command-line
        # interpreter, machine interface and compile last.
        files = {
            "debugger/compile/compile.cc": "compile",
            "debugger/mi/mi-main.cc": "mi_main",
            "debugger/cli/cli-cmds.cc": "cli_cmds",
            "debugger/cli/completer.cc": "completer",
            "debugger/output/pager.cc": "pager",
            "debugger/top/top.cc": "top",
            "debugger/python/python.cc": "python",
            "debugger/tui/tui.cc": "tui",
            "debugger/nat/linux-nat.cc": "linux_nat",
            "debugger/remote/ser-unix.cc": "ser_unix",
            "debugger/objfiles/solib-svr4.cc": "solib_svr4",
            "debugger/tdep/amd64-linux-tdep.cc": "amd64_linux_tdep",
        }
        status, table, err = self.generate(
            {path: "void _initialize_%s () {}\n" % name
             for path, name in files.items()})
        self.assertEqual(status, 0, err)
        self.assertEqual(self.called(table), [
            "solib_svr4", "amd64_linux_tdep", "ser_unix", "linux_nat", "tui",
            "python", "completer", "pager", "top", "cli_cmds", "mi_main",
            "compile"])


if __name__ == "__main__":
    unittest.main()
