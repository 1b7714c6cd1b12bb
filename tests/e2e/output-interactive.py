#!/usr/bin/env python3
"""The output side in real terminals, driven through tmux: a screenful
of output stops at the continuation prompt, and the three answers (RET,
q, c) go on, quit the command, or turn paging off for the rest of it; a
second user interface made by new-ui on another terminal runs commands
of its own and goes away quietly when its terminal does.  Exits with 77
(skipped) when tmux is not installed."""

import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import interactive  # noqa: E402

PROMPT = "--Type <RET> for more, q to quit, c to continue without paging--"
# Eight lines of output from one command.
EIGHT_LINES = r"echo 1\n2\n3\n4\n5\n6\n7\n8\n"


class Terminal(interactive.Terminal):
    """One tmux server with one 80x24 pane running kiv, and a second
    window whose terminal a new user interface can take."""

    def __init__(self, kiv, home):
        super().__init__(kiv, home, "output", [], width=80, height=24,
                         unset=("VORPEL", "INSIDE_VORPEL"))

    def new_terminal(self):
        """Another window whose terminal nothing else reads; its name."""
        self.tmux("new-window", "-d", "-t", "kiv:1", "sleep 600")
        return self.tmux("display", "-p", "-t", "kiv:1",
                         "#{pane_tty}").strip()

    def clear(self):
        self.send("C-l")
        time.sleep(0.2)


def last_prompt_line(lines):
    """The index of the last line holding the command prompt."""
    for i in range(len(lines) - 1, -1, -1):
        if lines[i].startswith("(kiv)"):
            return i
    return -1


def output_after(lines, command):
    """The lines after the last line showing COMMAND."""
    for i in range(len(lines) - 1, -1, -1):
        if lines[i].endswith(command):
            return lines[i + 1:]
    return []


def main():
    parser = argparse.ArgumentParser ()
    parser.add_argument("--kiv", required=True)
    args = parser.parse_args()
    if shutil.which("tmux") is None:
        print("tmux is not installed")
        return 77

    with tempfile.TemporaryDirectory() as home:
        term = Terminal(args.kiv, home)
        try:
            term.wait_for(lambda l: last_prompt_line(l) >= 0, "the prompt")
            term.send("set height 5", "Enter")

            # A page holds four lines; RET shows the next page.
            term.send(EIGHT_LINES, "Enter")
            term.wait_for(lambda l: any(PROMPT in x for x in l),
                          "the continuation prompt")
            shown = output_after(term.lines(), EIGHT_LINES)
            assert shown[:5] == ["1", "2", "3", "4", PROMPT], shown
            term.send("Enter")
            term.wait_for(lambda l: l[last_prompt_line(l)] == "(kiv)"
                          and "8" in l, "the rest of the output")
            shown = output_after(term.lines(), EIGHT_LINES)
            assert shown[:9] == ["1", "2", "3", "4", PROMPT, "5", "6", "7",
                                 "8"], shown

            # "q" abandons the command.
            term.clear()
            term.send(EIGHT_LINES, "Enter")
            term.wait_for(lambda l: any(x.startswith(PROMPT) for x in l),
                          "the continuation prompt")
            term.send("q", "Enter")
            term.wait_for(lambda l: "Quit" in l, "the quit")
            shown = output_after(term.lines(), EIGHT_LINES)
            assert shown[:6] == ["1", "2", "3", "4", PROMPT + "q", "Quit"], \
                shown

            # "c" lets the rest through without further prompts.
            term.clear()
            term.send("echo " + "x\\n" * 12, "Enter")
            term.wait_for(lambda l: any(x.startswith(PROMPT) for x in l),
                          "the continuation prompt")
            term.send("c", "Enter")
            term.wait_for(lambda l: l[last_prompt_line(l)] == "(kiv)"
                          and l.count("x") == 12, "all the output")
            prompts = [x for x in term.lines() if x.startswith(PROMPT)]
            assert len(prompts) == 1, term.lines()

            # A second user interface on another terminal.
            term.send("set height unlimited", "Enter")
            tty = term.new_terminal()
            term.clear()
            term.send("new-ui console " + tty, "Enter")
            term.wait_for(lambda l: "New UI allocated" in l, "new-ui")
            term.wait_for(lambda l: "(kiv)" in l, "the second prompt",
                          pane="kiv:1")
            term.send(r"echo on the second\n", "Enter", pane="kiv:1")
            term.wait_for(lambda l: "on the second" in l,
                          "output on the second terminal", pane="kiv:1")
            assert "on the second" not in term.lines(), term.lines()

            # Its terminal goes away; the main interface goes on.
            term.tmux("kill-window", "-t", "kiv:1")
            term.clear()
            term.send(r"echo still here\n", "Enter")
            term.wait_for(lambda l: "still here" in l, "the main interface")
        finally:
            term.close()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
