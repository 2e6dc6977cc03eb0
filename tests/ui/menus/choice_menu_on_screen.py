#!/usr/bin/python3
"""Opens a choice menu on a virtual screen and picks "Monat" with real pointer events.

Usage: choice_menu_on_screen.py PROGRAM -- run under xvfb-run (tests/ui/menus/ChoiceMenuOnScreen.cmake).
PROGRAM prints "TAP x y" (window coordinates) once its menu is open and "CHOSEN n" when it
closes; xdotool moves the pointer there and clicks. Exit 0 when value 2 was chosen.
"""
import select
import subprocess
import sys


def read_line(stream, seconds):
    ready, _, _ = select.select([stream], [], [], seconds)
    return stream.readline().strip() if ready else ""


def main():
    program = subprocess.Popen([sys.argv[1]], stdout=subprocess.PIPE, text=True)
    try:
        tap = read_line(program.stdout, 20).split()
        if len(tap) != 3 or tap[0] != "TAP":
            print("the menu did not open:", tap)
            return 1
        window = subprocess.run(["xdotool", "search", "--sync", "--name", "choice-menu"], capture_output=True,
                                text=True, timeout=10).stdout.split()[0]
        subprocess.run(["xdotool", "mousemove", "--window", window, tap[1], tap[2], "click", "1"], check=True, timeout=10)
        chosen = read_line(program.stdout, 20)
        print(chosen)
        return 0 if chosen == "CHOSEN 2" else 1
    finally:
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()


if __name__ == "__main__":
    sys.exit(main())
