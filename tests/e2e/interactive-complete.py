#!/usr/bin/env python3
"""TAB completion and the interactive definition of commands in a real
terminal, driven through tmux (the Terminal of interactive.py).  Exits
with 77 (skipped) when tmux is not installed."""

import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from interactive import Terminal  # noqa: E402


def test_unique_command(term, tmp):
    # A unique command word is completed and followed by a blank.
    term.wait_line("(kiv)")
    term.send("ech", "Tab")
    term.wait_line("(kiv) echo")
    term.send("-l", "done\\n")
    term.send("Enter")
    term.wait_line("done")


def test_several_matches(term, tmp):
    # The common part is inserted; TAB twice more (the first only finds
    # that nothing more can be inserted) lists the candidates in columns,
    # and the line is shown again below them.
    term.wait_line("(kiv)")
    term.send("-l", "def")
    term.send("Tab")
    term.wait_line("(kiv) define")
    term.send("Tab", "Tab")
    term.wait_for(lambda lines: any(l.split() == ["define", "define-prefix"]
                                    for l in lines), "the two candidates")
    term.wait_count("(kiv) define", 2)
    term.send("C-u")


def test_truncated_list(term, tmp):
    # With max-completions reached, the listing says it may be cut.
    term.wait_line("(kiv)")
    term.type_line("set max-completions 3")
    term.send("-l", "s")
    term.send("Tab", "Tab")
    term.wait_line("*** List may be truncated, max-completions reached. ***")
    expected = ["search", "set", "sharedlibrary"]
    term.wait_for(lambda lines: any(l.split() == expected for l in lines),
                  "three candidates")
    term.send("C-u")


def test_setting_values(term, tmp):
    # Setting names, then the values of a boolean setting.
    term.wait_line("(kiv)")
    term.send("-l", "set paginat")
    term.send("Tab")
    term.wait_line("(kiv) set pagination")
    term.send("-l", "of")
    term.send("Tab")
    term.wait_line("(kiv) set pagination off")
    term.send("Enter")
    term.type_line("show pagination")
    term.wait_line("State of pagination is off.")


def test_user_command_completes(term, tmp):
    # A command defined at the terminal prompts for its body, and is
    # then completed like any other.
    term.wait_line("(kiv)")
    term.type_line("define my-greeting")
    term.wait_line('Type commands for definition of "my-greeting".')
    term.wait_line('End with a line saying just "end".')
    term.wait_line(">")
    term.type_line("echo hello $arg0\\n")
    term.type_line("if 1")
    term.wait_line(" >")
    term.type_line("end")
    term.type_line("end")
    term.send("-l", "my-gr")
    term.send("Tab")
    term.wait_line("(kiv) my-greeting")
    term.send("-l", "there")
    term.send("Enter")
    term.wait_line("hello there")


TESTS = [
    test_unique_command,
    test_several_matches,
    test_truncated_list,
    test_setting_values,
    test_user_command_completes,
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kiv", required=True)
    args = parser.parse_args()

    if shutil.which("tmux") is None:
        print("tmux is not installed: skipping the interactive sessions")
        return 77

    failed = 0
    for test in TESTS:
        with tempfile.TemporaryDirectory(prefix="kiv-tty-") as tmp:
            term = Terminal(args.kiv, tmp, test.__name__, [])
            try:
                test(term, tmp)
                print("PASS: " + test.__name__)
            except AssertionError as e:
                failed += 1
                print("FAIL: %s: %s" % (test.__name__, e))
            finally:
                term.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
