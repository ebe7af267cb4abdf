#!/usr/bin/env python3
"""kwin_capture.py FILE: the output of the KWin on this session's bus, at its
own pixels, as a PNG file (through ImageMagick's convert).
kwin_capture.py --ready: exits 0 once KWin's screenshot interface answers."""
import os
import subprocess
import sys

import dbus


def screenshot_interface():
    bus = dbus.SessionBus()
    return dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
                          "org.kde.KWin.ScreenShot2")


def capture(path):
    read_end, write_end = os.pipe()
    shown = screenshot_interface().CaptureActiveScreen(
        {"native-resolution": True}, dbus.types.UnixFd(write_end))
    os.close(write_end)
    pixels = bytearray()
    with os.fdopen(read_end, "rb") as pipe:
        while chunk := pipe.read(1 << 20):
            pixels += chunk
    width, height, stride = int(shown["width"]), int(shown["height"]), int(shown["stride"])
    if shown.get("type", "raw") != "raw" or stride != width * 4 or len(pixels) < stride * height:
        sys.exit(f"kwin_capture.py: an image of {len(pixels)} bytes, {width}x{height}, "
                 f"stride {stride}, not one this script reads")
    # Qt's 32-bit formats, little-endian: blue, green, red, alpha in memory.
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "bgra:-",
                    "-alpha", "off", path], input=bytes(pixels[:stride * height]), check=True)


if __name__ == "__main__":
    if sys.argv[1:] == ["--ready"]:
        screenshot_interface().Introspect(dbus_interface="org.freedesktop.DBus.Introspectable")
    elif len(sys.argv) == 2:
        capture(sys.argv[1])
    else:
        sys.exit(__doc__)
