#!/usr/bin/env python3
"""kwin_pointer.py STEP...: moves and presses the pointer (and a key) of the
KWin that WAYLAND_DISPLAY names, through its fake input (org_kde_kwin_fake_input, open
to every client of the KWin tools/scripts/with-kwin.sh starts). Steps:
  move X Y   the pointer to X, Y of KWin's own units (the output's pixels
             over its scale), from the output's top left
  press, release
             the left button
  key CODE   the key of that evdev code pressed and released (87: F11)
  wait MS    a pause between steps
It speaks Wayland's wire protocol itself, over the compositor's socket: no
client library for Python is in Debian's packages. The interface's requests
are numbered as in plasma-wayland-protocols' fake-input.xml."""
import os
import socket
import struct
import sys
import time

DISPLAY, REGISTRY, SYNC_CALLBACK, FAKE_INPUT = 1, 2, 3, 4
GET_REGISTRY, SYNC, BIND = 1, 0, 0
AUTHENTICATE, BUTTON, POINTER_MOTION_ABSOLUTE, KEYBOARD_KEY = 0, 2, 9, 10
BTN_LEFT = 0x110


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def fixed(value):
    return struct.pack("<i", int(round(value * 256)))


class Connection:
    def __init__(self):
        path = os.environ["WAYLAND_DISPLAY"]
        if not path.startswith("/"):
            path = os.path.join(os.environ["XDG_RUNTIME_DIR"], path)
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.pending = b""

    def send(self, target, opcode, arguments=b""):
        size = 8 + len(arguments)
        self.socket.sendall(struct.pack("<II", target, size << 16 | opcode) + arguments)

    def events(self):
        """The events up to the sync's done, as (object, opcode, arguments)."""
        self.send(DISPLAY, SYNC, struct.pack("<I", SYNC_CALLBACK))
        while True:
            while len(self.pending) < 8 or len(self.pending) < struct.unpack_from(
                    "<I", self.pending, 4)[0] >> 16:
                chunk = self.socket.recv(65536)
                if not chunk:
                    sys.exit("kwin_pointer.py: the compositor closed the connection")
                self.pending += chunk
            target, word = struct.unpack_from("<II", self.pending)
            size, opcode = word >> 16, word & 0xFFFF
            arguments, self.pending = self.pending[8:size], self.pending[size:]
            if target == DISPLAY and opcode == 0:
                sys.exit("kwin_pointer.py: the compositor reports a protocol error")
            if target == SYNC_CALLBACK and opcode == 0:
                return
            yield target, opcode, arguments


def fake_input(connection):
    connection.send(DISPLAY, GET_REGISTRY, struct.pack("<I", REGISTRY))
    for target, opcode, arguments in list(connection.events()):
        if target != REGISTRY or opcode != 0:
            continue
        name, length = struct.unpack_from("<II", arguments)
        interface = arguments[8:8 + length - 1].decode()
        version = struct.unpack_from("<I", arguments, 8 + length + (-length % 4))[0]
        if interface == "org_kde_kwin_fake_input" and version >= 3:
            connection.send(REGISTRY, BIND, struct.pack("<I", name) + string(interface) +
                            struct.pack("<II", min(version, 4), FAKE_INPUT))
            connection.send(FAKE_INPUT, AUTHENTICATE,
                            string("quorvax tests") + string("the pointer of a test"))
            return
    sys.exit("kwin_pointer.py: the compositor offers no org_kde_kwin_fake_input")


def main(steps):
    connection = Connection()
    fake_input(connection)
    while steps:
        step = steps.pop(0)
        if step == "move":
            x, y = float(steps.pop(0)), float(steps.pop(0))
            connection.send(FAKE_INPUT, POINTER_MOTION_ABSOLUTE, fixed(x) + fixed(y))
        elif step in ("press", "release"):
            connection.send(FAKE_INPUT, BUTTON, struct.pack("<II", BTN_LEFT, step == "press"))
        elif step == "key":
            code = int(steps.pop(0))
            for state in (1, 0):
                connection.send(FAKE_INPUT, KEYBOARD_KEY, struct.pack("<II", code, state))
        elif step == "wait":
            time.sleep(float(steps.pop(0)) / 1000)
        else:
            sys.exit(__doc__)
        for _ in connection.events():
            pass  # each step done before the next


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
