#!/usr/bin/python3
"""Answers two message boxes on a virtual screen: the first with ESC, the second with a click on "Nein".

Usage: message_box_on_screen.py PROGRAM -- run under xvfb-run (tests/ui/dialogs/MessageBoxOnScreen.cmake).
PROGRAM prints "BOX n x y" (window coordinates of the box's "Nein" button) while box n waits, and
"RESULT n r" when it closes. Exit 0 when ESC gave 2 (IDCANCEL) and the click 7 (IDNO).
"""
import queue
import subprocess
import sys
import threading


def line_reader(stream):
    """The stream's lines through a queue: two lines that arrive together are both seen."""
    lines = queue.Queue()

    def pump():
        for line in stream:
            lines.put(line.strip())

    threading.Thread(target=pump, daemon=True).start()

    def read_line(seconds):
        try:
            return lines.get(timeout=seconds)
        except queue.Empty:
            return ""

    return read_line


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=10, check=True).stdout


def main():
    program = subprocess.Popen([sys.argv[1]], stdout=subprocess.PIPE, text=True)
    read_line = line_reader(program.stdout)
    try:
        box = read_line(20).split()
        if box[:2] != ["BOX", "1"]:
            print("the first box did not open:", box)
            return 1
        window = xdotool("search", "--sync", "--name", "message-box").split()[0]
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "--window", window, "Escape")
        first = read_line(20)
        box = read_line(20).split()
        if first != "RESULT 1 2" or box[:2] != ["BOX", "2"]:
            print("ESC did not answer the first box:", first, box)
            return 1
        xdotool("mousemove", "--window", window, box[2], box[3], "click", "1")
        second = read_line(20)
        print(first, "/", second)
        return 0 if second == "RESULT 2 7" else 1
    finally:
        try:
            program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            program.kill()


if __name__ == "__main__":
    sys.exit(main())
