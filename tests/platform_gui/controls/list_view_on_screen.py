#!/usr/bin/python3
"""Drives an owner-data list of 100,000 rows on a virtual screen with real pointer and key events.

Usage: list_view_on_screen.py PROGRAM [SCREENSHOT] -- run under xvfb-run
(tests/platform_gui/controls/ListViewOnScreen.cmake). PROGRAM prints "READY x y page" and then
"STATE top focus selected" at every change (programs/ListViewOnScreen.cpp); xdotool clicks row 2,
presses End, turns the wheel up three notches, presses Shift+Up and Escape. Exit 0 when the list
followed each step.
"""
import queue
import subprocess
import sys
import threading
import time


def reader(stream):
    """The program's lines as they come, in a queue (a thread reads them, so none waits in a buffer)."""
    lines = queue.Queue()

    def pump():
        for line in stream:
            lines.put(line.strip())
        lines.put(None)

    threading.Thread(target=pump, daemon=True).start()
    return lines


def wait_for(lines, wanted, seconds=10):
    """Takes the program's lines until one equals wanted; the last line taken otherwise."""
    deadline = time.monotonic() + seconds
    line = ""
    while time.monotonic() < deadline:
        try:
            taken = lines.get(timeout=max(0.01, deadline - time.monotonic()))
        except queue.Empty:
            break
        if taken is None:
            break
        line = taken
        if line == wanted:
            return True, line
    return False, line


def main():
    command = [sys.argv[1]] + sys.argv[2:3]
    program = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    lines = reader(program.stdout)
    try:
        try:
            ready = (lines.get(timeout=20) or "").split()
        except queue.Empty:
            ready = []
        if len(ready) != 4 or ready[0] != "READY":
            print("the list did not show:", ready)
            return 1
        x, y, page = ready[1], ready[2], int(ready[3])
        window = subprocess.run(["xdotool", "search", "--sync", "--name", "list-view"], capture_output=True,
                                text=True, timeout=10).stdout.split()[0]
        last = 100000 - page
        steps = [
            (["mousemove", "--window", window, x, y, "click", "1"], "STATE 0 2 1"),
            (["key", "--window", window, "End"], "STATE %d 99999 1" % last),
            (["click", "--repeat", "3", "--delay", "100", "4"], "STATE %d 99999 1" % (last - 9)),
            (["key", "--window", window, "shift+Up"], "STATE %d 99998 2" % (last - 1)),
            (["key", "--window", window, "Escape"], "DONE"),
        ]
        for action, wanted in steps:
            # The window may be gone before xdotool lets go of the last key: its answer tells nothing.
            subprocess.run(["xdotool"] + action, timeout=10, stderr=subprocess.DEVNULL)
            ok, line = wait_for(lines, wanted)
            print(" ".join(action), "->", line)
            if not ok:
                print("expected", wanted)
                return 1
        return 0
    finally:
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()


if __name__ == "__main__":
    sys.exit(main())
