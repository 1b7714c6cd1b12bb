#!/usr/bin/env python3
"""Interactive sessions of kiv in a real terminal, driven through tmux:
line editing, history recall, Control-C and Control-D at the prompt, the
history file written at exit, and the quit and termination signals.  Exits with 77 (skipped) when tmux is
not installed."""

import argparse
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 15.0


class Terminal:
    """One tmux server with one pane running kiv."""

    def __init__(self, kiv, tmp, name, extra_env, width=100, height=40,
                 unset=()):
        self.socket = "kiv-e2e-%d-%s" % (os.getpid(), name)
        env = ["env", "-u", "XDG_CONFIG_HOME"]
        for variable in unset:
            env += ["-u", variable]
        env += ["HOME=" + tmp, "TERM=xterm", "INPUTRC=/dev/null"] + extra_env
        # A shell runs kiv and then shows its exit status on the screen.
        command = " ".join(shlex.quote(w) for w in env + [kiv, "-nx", "-q"])
        shell = command + '; echo "[exit status $?]"; sleep 600'
        self.tmux("new-session", "-d", "-s", "kiv", "-x", str(width),
                  "-y", str(height), "sh -c " + shlex.quote(shell))

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket] + list(args),
                              check=True, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE).stdout.decode()

    def send(self, *keys, pane="kiv:0"):
        self.tmux("send-keys", "-t", pane, *keys)

    def type_line(self, text):
        """Types TEXT literally (no key names) and presses Return."""
        self.tmux("send-keys", "-t", "kiv", "-l", text)
        self.send("Enter")

    def screen(self, pane="kiv:0"):
        return self.tmux("capture-pane", "-p", "-t", pane)

    def styled_screen(self):
        """The screen with its terminal escapes."""
        return self.tmux("capture-pane", "-e", "-p", "-t", "kiv")

    def lines(self, pane="kiv:0"):
        return [l.rstrip() for l in self.screen(pane).split("\n")]

    def wait_for(self, predicate, what, pane="kiv:0"):
        """Polls the screen until PREDICATE holds; a bounded wait."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if predicate(self.lines(pane)):
                return
            time.sleep(0.05)
        raise AssertionError("timed out waiting for %s; screen:\n%s"
                             % (what, self.screen(pane)))

    def wait_line(self, text):
        self.wait_for(lambda lines: text in lines, repr(text))

    def wait_count(self, text, count):
        self.wait_for(lambda lines: lines.count(text) >= count,
                      "%d lines %r" % (count, text))

    def wait_exit(self):
        """The exit status of kiv, once the shell has shown it."""
        found = []

        def shown(lines):
            for line in lines:
                if line.startswith("[exit status "):
                    found.append(int(line[len("[exit status "):-1]))
                    return True
            return False

        self.wait_for(shown, "kiv to exit")
        return found[0]

    def pid(self):
        """The process id of kiv, the child of the pane's shell."""
        shell = self.tmux("display-message", "-p", "-t", "kiv",
                          "#{pane_pid}").strip()
        with open("/proc/%s/task/%s/children" % (shell, shell)) as f:
            return int(f.read().split()[0])

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def test_line_editing(term, tmp):
    term.wait_line("(kiv)")
    # Cursor movement and deletion edit the line before it runs.
    term.send("echo ac", "Left", "b", "C-e", "X", "BSpace", "\\n", "Enter")
    term.wait_line("abc")
    term.send("show editing", "Enter")
    term.wait_line("Editing of command lines as they are typed is on.")


def test_history_recall(term, tmp):
    term.wait_line("(kiv)")
    term.send("echo first\\n", "Enter")
    term.wait_line("first")
    term.send("echo second\\n", "Enter")
    term.wait_line("second")
    # Up twice recalls the first line; Return runs it again.
    term.send("Up", "Up", "Enter")
    term.wait_count("first", 2)
    # Control-O runs the recalled line and offers the one after it.
    term.send("Up", "Up", "C-o")
    term.wait_count("second", 2)
    term.wait_line("(kiv) echo second\\n")
    term.send("C-u", "Enter")


def test_control_c_at_prompt(term, tmp):
    term.wait_line("(kiv)")
    term.send("echo never run")
    term.send("C-c")
    # The pending line is dropped; "Quit" follows it on the same line.
    term.wait_line("(kiv) echo never runQuit")
    term.send("echo after interrupt\\n", "Enter")
    term.wait_line("after interrupt")
    assert "never run" not in term.lines(), term.screen()


def test_control_d_quits(term, tmp):
    term.wait_line("(kiv)")
    term.send("echo ready\\n", "Enter")
    term.wait_line("ready")
    term.send("C-d")
    # The implied command is shown after the prompt.
    term.wait_line("(kiv) quit")
    assert term.wait_exit() == 0


def test_history_saved(term, tmp):
    histfile = os.path.join(tmp, "history")
    term.wait_line("(kiv)")
    term.send("set history save on", "Enter")
    term.send("echo saved\\n", "Enter")
    term.wait_line("saved")
    term.send("quit", "Enter")
    assert term.wait_exit() == 0
    with open(histfile) as f:
        lines = f.read().split("\n")
    assert lines[:3] == ["set history save on", "echo saved\\n", "quit"], \
        lines


def test_signals_at_prompt(term, tmp):
    term.wait_line("(kiv)")
    term.send("echo ready\\n", "Enter")
    term.wait_line("ready")
    # SIGQUIT does nothing at all.
    os.kill(term.pid(), signal.SIGQUIT)
    term.send("echo still alive\\n", "Enter")
    term.wait_line("still alive")
    # SIGTERM while idle quits with status 0.
    os.kill(term.pid(), signal.SIGTERM)
    assert term.wait_exit() == 0


def test_hangup(term, tmp):
    term.wait_line("(kiv)")
    term.send("echo ready\\n", "Enter")
    term.wait_line("ready")
    # A hang-up quits without asking; with nothing to kill or detach the
    # quit succeeds and the status is the usual one.
    os.kill(term.pid(), signal.SIGHUP)
    assert term.wait_exit() == 0


def test_fatal_signal_report(term, tmp):
    term.wait_line("(kiv)")
    term.send("echo ready\\n", "Enter")
    term.wait_line("ready")
    # A fault inside the debugger: a report, then death by that signal.
    os.kill(term.pid(), signal.SIGSEGV)
    term.wait_line("Fatal signal: Segmentation fault")
    term.wait_line("A fatal error internal to KIV has been detected, further")
    assert term.wait_exit() == 128 + signal.SIGSEGV


def test_nested_line_reading(term, tmp):
    # A command that reads more lines from the terminal gets them through
    # line editing with its own prompt, and the outer prompt comes back.
    term.wait_line("(kiv)")
    term.type_line("vesp")
    term.wait_line(">")
    term.type_line("some code")
    term.wait_line(">some code")
    term.type_line("end")
    term.wait_line("Scripting in the \"Vesp\" language is not supported "
                   "in this copy of KIV.")
    term.type_line("echo back at the prompt\\n")
    term.wait_line("back at the prompt")


def test_styling(term, tmp):
    # File names are styled on a terminal...
    term.wait_line("(kiv)")
    term.type_line("show data-directory")
    term.wait_line('KIV\'s data directory is "/usr/local/share/kiv".')
    assert "\x1b[" in term.styled_screen(), term.styled_screen()


def test_no_color(term, tmp):
    # ... but not with NO_COLOR set.
    term.wait_line("(kiv)")
    term.type_line("show data-directory")
    term.wait_line('KIV\'s data directory is "/usr/local/share/kiv".')
    assert "\x1b[" not in term.styled_screen(), term.styled_screen()


TESTS = [
    (test_line_editing, []),
    (test_history_recall, []),
    (test_control_c_at_prompt, []),
    (test_control_d_quits, []),
    (test_history_saved, ["KIVHISTFILE={tmp}/history"]),
    (test_signals_at_prompt, []),
    (test_hangup, []),
    (test_fatal_signal_report, []),
    (test_nested_line_reading, []),
    (test_styling, []),
    (test_no_color, ["NO_COLOR=1"]),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kiv", required=True)
    args = parser.parse_args()

    if shutil.which("tmux") is None:
        print("tmux is not installed: skipping the interactive sessions")
        return 77

    failed = 0
    for test, env in TESTS:
        with tempfile.TemporaryDirectory(prefix="kiv-tty-") as tmp:
            term = Terminal(args.kiv, tmp, test.__name__,
                            [e.replace("{tmp}", tmp) for e in env])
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
