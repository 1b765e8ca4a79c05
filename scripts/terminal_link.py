#!/usr/bin/env python3
"""Runs vrk-info's terminal host on a pty as a user on a link would meet it, and reports the bytes
it writes for the start, one key (Down) and Esc with the fade, and the time from Esc to the end.

The far end acts as a small terminal: it answers the device attributes query (with the answers
given by --answers), the status report query (CSI 5 n) and palette queries (OSC 4), each once the
link has carried the bytes before it. --rate limits the link in bytes a second; --buffer puts that
many bytes of buffer between the program and the link (a TCP connection with its window open), on
top of the pty's own. Each phase's output goes to DIR/start.out, DIR/key.out and DIR/fade.out
with --save DIR.
"""
import argparse
import json
import os
import pty
import re
import select
import signal
import struct
import fcntl
import termios
import time

ANSWERS = {
    "xterm": b"\x1b[?62;4;22c",  # sixel
    "kitty": b"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c",
    "plain": b"\x1b[?62;22c",
}
PALETTE_QUERY = re.compile(rb"\x1b\]4;(\d+);\?(?:\x07|\x1b\\)")


class Link:
    """What the program wrote, carried to the far end at a rate, with the far end's answers."""

    def __init__(self, master, rate, buffer, answers, palette):
        self.master = master
        self.rate = rate
        self.buffer = buffer
        self.answers = answers
        self.palette = palette
        self.pending = bytearray()  # read from the pty, not yet carried
        self.carried = bytearray()  # carried, not yet looked at for queries
        self.total = 0
        self.last_carried = time.monotonic()
        self.credit = 0.0
        self.clock = time.monotonic()
        self.closed = False
        self.log = bytearray()  # everything carried

    def room(self):
        return self.buffer + (self.rate or 1 << 30) * 0.01 - len(self.pending)

    def pump(self, timeout):
        readable = []
        if self.closed:
            time.sleep(timeout)
        elif self.room() > 0:
            readable, _, _ = select.select([self.master], [], [], timeout)
        else:
            time.sleep(timeout)
        if readable:
            try:
                data = os.read(self.master, int(max(1, min(self.room(), 65536))))
            except OSError:
                data = b""
            self.closed = not data
            self.pending += data
        now = time.monotonic()
        if self.rate:
            self.credit = min(self.credit + (now - self.clock) * self.rate, self.rate * 0.02 + 1)
            count = int(min(self.credit, len(self.pending)))
            self.credit -= count
        else:
            count = len(self.pending)
        self.clock = now
        if count:
            self.carried += self.pending[:count]
            self.log += self.pending[:count]
            del self.pending[:count]
            self.total += count
            self.last_carried = now
            if not self.closed:
                self.answer()
        return not (self.closed and not self.pending)

    def answer(self):
        data = bytes(self.carried)
        replies = b""
        answered = 0
        for match in re.finditer(rb"\x1b\[c|\x1b\[5n|\x1b\]4;\d+;\?(?:\x07|\x1b\\)", data):
            query = match.group(0)
            answered = match.end()
            if query == b"\x1b[c":
                replies += self.answers
            elif query == b"\x1b[5n":
                replies += b"\x1b[0n"
            elif self.palette:
                index = int(PALETTE_QUERY.match(query).group(1))
                replies += b"\x1b]4;%d;rgb:%04x/%04x/%04x\x1b\\" % ((index,) + (0x8080,) * 3)
        # What may be the start of a query cut off by the link is kept for the next time.
        data = data[answered:]
        start = data.rfind(b"\x1b")
        self.carried = bytearray(data[start:][:64] if start >= 0 else b"")
        if replies:
            os.write(self.master, replies)

    def quiet(self, seconds, since, limit=60):
        """Carries until something came after `since` (the total then), then nothing for
        `seconds`, and all is carried; false if the program ended."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            if not self.pump(0.01):
                return False
            idle = time.monotonic() - self.last_carried >= seconds
            if not self.pending and self.total > since and idle:
                return True
        return True


def run(args):
    pid, master = pty.fork()
    if pid == 0:
        os.environ.update({"TERM": args.term})
        os.environ.pop("COLORTERM", None)
        os.execv(args.viewer, [args.viewer, "--host=terminal", "--terminal-mode=" + args.mode])
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 100, 800, 640))
    link = Link(master, args.rate, args.buffer, ANSWERS[args.answers], args.palette)
    figures = {}
    outputs = {}

    def phase(name, send, settle):
        before = link.total
        start = time.monotonic()
        for count, key in enumerate(send):
            if count:
                end = time.monotonic() + args.gap
                while time.monotonic() < end:
                    link.pump(0.005)
            os.write(master, key)
        link.last_carried = time.monotonic()
        alive = link.quiet(settle, before)
        figures[name] = link.total - before
        # Until the last byte carried: what the phase showed has reached the far end.
        figures[name + "_seconds"] = round(link.last_carried - start, 3)
        if args.save:
            with open(os.path.join(args.save, name + ".out"), "wb") as out:
                out.write(link.log[before:])
        return alive

    phase("start", [], 2.0)
    phase("key", [b"\x1b[B"] * args.presses, 1.0)
    phase("fade", [b"\x1b"], 1.5)
    # Whatever is still on its way, and the exit.
    while link.pump(0.05):
        pass
    os.waitpid(pid, 0)
    print(json.dumps(figures))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("viewer")
    parser.add_argument("mode")
    parser.add_argument("--answers", choices=ANSWERS, default="xterm")
    parser.add_argument("--palette", action="store_true", help="answer palette queries")
    parser.add_argument("--rate", type=float, default=0, help="bytes a second (0: unlimited)")
    parser.add_argument("--buffer", type=int, default=0)
    parser.add_argument("--term", default="xterm-256color")
    parser.add_argument("--save", metavar="DIR")
    parser.add_argument("--presses", type=int, default=1, help="Down presses in the key phase")
    parser.add_argument("--gap", type=float, default=0.05, help="seconds between presses")
    run(parser.parse_args())


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    main()
