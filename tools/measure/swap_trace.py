#!/usr/bin/env python3
"""Reads the traces swap_trace_runtime.c wrote and tells, for one SwapBuffers
that handed its picture over (a trace that enters a function whose name holds
MARK), the layer's functions it entered, their files and rooms, the calls that
went from one room into another, and how often the room running changed
(calls and returns alike). An inline function of interfaces/ counts in the
room of its caller, where it is compiled. Usage: swap_trace.py PROGRAM TRACE [MARK] [NTH]
(NTH: which of the handed-over swaps, 0 the first; the middle one unless
given)."""
import subprocess
import sys


def symbolize(program, offsets):
    """Name and source file of each offset, by addr2line."""
    base = 0
    for line in subprocess.run(["nm", program], capture_output=True, text=True).stdout.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[2] == "__executable_start":
            base = int(parts[0], 16)
    ordered = sorted(offsets)
    out = subprocess.run(["addr2line", "-f", "-C", "-e", program] +
                         [hex(base + o) for o in ordered], capture_output=True, text=True).stdout
    lines = out.splitlines()
    names = {}
    for i, offset in enumerate(ordered):
        name, where = lines[2 * i], lines[2 * i + 1]
        names[offset] = (name, where.split(":")[0])
    return names


def layer_file(path):
    """A source file's path inside platform/ (a room's include folder of the
    build tree read as the folder it links to); None outside the layer."""
    if "/room_includes/" in path:
        return path.split("/room_includes/", 1)[1].split("/", 1)[1]
    if "/platform/" in path:
        return path.split("/platform/", 1)[1]
    return None


def room(path, caller_room):
    """The room a function runs in: its file's folder; an inline function of
    interfaces/ runs in the room that called it."""
    inside = layer_file(path)
    if inside is None:
        return None
    folder = inside.split("/", 1)[0]
    return caller_room if folder == "interfaces" and caller_room else folder


def main():
    program, trace = sys.argv[1], sys.argv[2]
    mark = sys.argv[3] if len(sys.argv) > 3 else "presentThread_post"
    swaps, current = [], None
    with open(trace) as lines:
        for line in lines:
            kind = line[0]
            if kind == "S":
                current = []
            elif kind == "Z":
                if current is not None:
                    swaps.append(current)
                current = None
            elif current is not None:
                current.append((kind, int(line[2:], 16)))
    names = symbolize(program, {o for swap in swaps for _, o in swap})
    handed = [s for s in swaps if any(mark in names[o][0] for _, o in s)]
    if not handed:
        sys.exit(f"no swap of {len(swaps)} entered a function named *{mark}*")
    nth = int(sys.argv[4]) if len(sys.argv) > 4 else len(handed) // 2
    swap = handed[nth]
    functions, files, rooms = set(), set(), set()
    stack, running = [], None
    crossings, alternations, entered = 0, 0, 0
    for kind, offset in swap:
        name, path = names[offset]
        if kind == "E":
            here = room(path, stack[-1] if stack else None)
            entered += 1
            if here is not None:
                functions.add(name)
                files.add(layer_file(path))
                rooms.add(here)
                if stack and stack[-1] is not None and stack[-1] != here:
                    crossings += 1
            stack.append(here)
        elif stack:
            stack.pop()
        now = stack[-1] if stack else running
        if now is not None and running is not None and now != running:
            alternations += 1
        if now is not None:
            running = now
    print(f"swaps traced {len(swaps)}, handed over {len(handed)}; swap {nth} of those:")
    print(f"  functions of the layer entered: {len(functions)} ({entered} entries)")
    print(f"  files: {len(files)}: {' '.join(sorted(files))}")
    print(f"  rooms: {len(rooms)}: {' '.join(sorted(rooms))}")
    print(f"  calls into another room: {crossings}")
    print(f"  changes of the room running (calls and returns): {alternations}")


main()
