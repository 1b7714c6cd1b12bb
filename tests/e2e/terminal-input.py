#!/usr/bin/env python3
"""Line input in a real terminal (a pseudo-terminal): end of input typed
as Control-D at the command prompt, at a nested prompt and at a question;
and annotation level 2, whose markers must not count against the pager's
page nor go missing around errors."""

import argparse
import os
import pty
import select
import sys
import time

CTRL_D = "\x04"
MARK = "\x1a\x1a"


class Session:
    def __init__(self, kiv, *args):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "dumb"
            os.environ["COLUMNS"] = "80"
            os.environ["LINES"] = "24"
            for name in ("VORPEL", "INSIDE_VORPEL"):
                os.environ.pop(name, None)
            os.execv(kiv, [kiv, "-nx", "-q"] + list(args))
        self.out = ""
        self.pos = 0

    def read_until(self, text, timeout=10):
        """Reads until TEXT appears after what earlier calls consumed;
        returns the text up to and including it."""
        start = self.pos
        end = time.time() + timeout
        while text not in self.out[start:]:
            left = end - time.time()
            if left <= 0:
                raise AssertionError("timed out waiting for %r; got %r"
                                     % (text, self.out[start:]))
            r, _, _ = select.select([self.fd], [], [], left)
            if r:
                try:
                    data = os.read(self.fd, 4096)
                except OSError:
                    data = b""
                if not data:
                    raise AssertionError("kiv exited waiting for %r; got %r"
                                         % (text, self.out[start:]))
                self.out += data.decode(errors="replace").replace("\r", "")
        self.pos = self.out.index(text, start) + len(text)
        return self.out[start:self.pos]

    def type(self, text):
        os.write(self.fd, text.encode())

    def exit_status(self, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                return os.waitstatus_to_exitcode(status)
            try:
                r, _, _ = select.select([self.fd], [], [], 0.1)
                if r:
                    os.read(self.fd, 4096)
            except OSError:
                pass
        raise AssertionError("kiv did not exit")

    def close(self):
        try:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        except OSError:
            pass


def check_end_of_input(kiv):
    s = Session(kiv)
    try:
        s.read_until("(kiv) ")
        # At the lines of a definition, end of input ends the definition;
        # it is no quit command.
        s.type("define foo\n")
        s.read_until(">")
        s.type(CTRL_D)
        seen = s.read_until("(kiv) ")
        assert "quit" not in seen, seen
        s.type("echo after\\n\n")
        seen = s.read_until("after\n")
        # Nothing but the echo of the typed line comes before the output.
        assert seen.endswith("echo after\\n\nafter\n"), repr(seen)
        # At a question, end of input is the default answer, said once.
        s.type("define foo\n")
        s.read_until("(y or n) ")
        s.type(CTRL_D)
        seen = s.read_until("EOF [assumed Y]\n")
        assert "quit" not in seen, seen
        s.read_until(">")
        s.type("end\n")
        s.read_until("(kiv) ")
        # At the command prompt it is the quit command, and says so.
        s.type(CTRL_D)
        s.read_until("quit\n")
        assert s.exit_status() == 0
    finally:
        s.close()


def check_annotations(kiv):
    s = Session(kiv, "--annotate=2")
    try:
        s.read_until(MARK + "prompt\n")
        s.type("set height 3\n")
        s.read_until(MARK + "prompt\n")
        for _ in range(3):
            s.type("help pwd\n")
            seen = s.read_until(MARK + "prompt\n")
            assert "--Type <RET>" not in seen, seen
            assert "Print working directory." in seen, seen
        s.type("nosuch\n")
        seen = s.read_until(MARK + "prompt\n")
        begin = seen.find(MARK + "error-begin\n")
        message = seen.find('Undefined command: "nosuch".')
        end = seen.find(MARK + "error\n")
        assert 0 <= begin < message < end, repr(seen)
    finally:
        s.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kiv", required=True)
    args = ap.parse_args()
    check_end_of_input(args.kiv)
    check_annotations(args.kiv)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
