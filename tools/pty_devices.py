#!/usr/bin/python3
"""Serial devices on pseudo-terminals, for the demo: a card reader and a relay board.

Each device opens a pseudo-terminal and links its far end to a path of your choice; point the
terminal's COM port at that path with "ComPfad<n>" in its computer's section. The device keeps
its own handle on that end open, so the terminal can open and close the port as often as it likes.

  CardReader(link, binary)  binary: answers the probe AA 00 01 86 87 BB as an "IDT" reader and
                            every poll AA 00 03 25 52 00 74 BB with the card on it (the card stays
                            for about two seconds after present()); text: sends "<hex digits>\\r"
                            once per present() and stays silent on the probe.
  RelayBoard(link, report)  reads relay-board frames (01 00 mask check, 19200 Bd) and per-channel
                            frames (FF n 0|1, 9600 Bd) and reports each with the channels now on.

Run alone, `pty_devices.py reader LINK [--text]` sends each card number typed on the console, and
`pty_devices.py relay LINK` prints what the board is told.
"""
import argparse
import os
import select
import sys
import threading
import time
import tty

PROBE = bytes([0xAA, 0x00, 0x01, 0x86, 0x87, 0xBB])
POLL = bytes([0xAA, 0x00, 0x03, 0x25, 0x52, 0x00, 0x74, 0xBB])
CARD_SECONDS = 2.0


def frame(data):
    """AA 00 L data... check BB, check = XOR of L and the data."""
    check = len(data)
    for b in data:
        check ^= b
    return bytes([0xAA, 0x00, len(data)]) + bytes(data) + bytes([check, 0xBB])


def card_bytes(number):
    """The four bytes of a binary reader's poll reply for a card number of up to 8 hex digits:
    the reader sends them last first, so "12AB34CD" goes out as CD 34 AB 12."""
    value = bytes.fromhex(number.rjust(8, '0'))
    return bytes(reversed(value))


def is_card_number(text):
    return len(text) > 0 and all(c in '0123456789abcdefABCDEF' for c in text)


class PtyDevice:
    def __init__(self, link):
        self.link = os.path.abspath(link)
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        os.set_blocking(self.master, False)
        fresh = self.link + '.new'
        if os.path.lexists(fresh):
            os.unlink(fresh)
        os.symlink(os.ttyname(self.slave), fresh)
        os.replace(fresh, self.link)
        self.lock = threading.Lock()
        self.running = True
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def send(self, data):
        with self.lock:
            view = memoryview(data)
            while view:
                try:
                    view = view[os.write(self.master, view):]
                except BlockingIOError:
                    select.select([], [self.master], [], 0.1)

    def serve(self):
        pending = b''
        while self.running:
            ready, _, _ = select.select([self.master], [], [], 0.1)
            if not ready:
                self.idle()
                continue
            try:
                chunk = os.read(self.master, 4096)
            except (BlockingIOError, OSError):
                time.sleep(0.05)  # nobody has the port open
                continue
            pending = self.received(pending + chunk)

    def idle(self):
        pass

    def received(self, pending):
        """Handles what the port wrote; returns the bytes not consumed yet."""
        return b''

    def close(self):
        self.running = False
        self.thread.join(timeout=1)
        # The link first: once closed, the pseudo-terminal's number may soon be another program's.
        try:
            if os.path.islink(self.link):
                os.unlink(self.link)
        except OSError:
            pass
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass


class CardReader(PtyDevice):
    def __init__(self, link, binary=True):
        self.binary = binary
        self.card = None
        self.card_until = 0.0
        super().__init__(link)

    def present(self, number):
        """A card held to the reader: number is its ID in hex digits."""
        if self.binary:
            with self.lock:
                self.card = card_bytes(number[-8:])
                self.card_until = time.monotonic() + CARD_SECONDS
        else:
            self.send(number.upper().encode('ascii') + b'\r')

    def received(self, pending):
        if not self.binary:
            return pending[-16:]
        while True:
            probe, poll = pending.find(PROBE), pending.find(POLL)
            if probe < 0 and poll < 0:
                return pending[-16:]
            if probe >= 0 and (poll < 0 or probe < poll):
                pending = pending[probe + len(PROBE):]
                self.send(frame(b'\x00IDT-125'))
                continue
            pending = pending[poll + len(POLL):]
            with self.lock:
                card = self.card if time.monotonic() < self.card_until else None
            self.send(frame(b'\x00\x00' + card) if card else frame(b'\x01\x83'))


class RelayBoard(PtyDevice):
    def __init__(self, link, report=print):
        self.report = report
        self.on = [False] * 8
        super().__init__(link)

    def channels_text(self):
        on = [str(i + 1) for i in range(8) if self.on[i]]
        return 'channels on: ' + (', '.join(on) if on else 'none')

    def received(self, pending):
        while len(pending) >= 3:
            if pending[0] == 0x01 and len(pending) >= 4 and pending[1] == 0x00:
                data, pending = pending[:4], pending[4:]
                mask = data[2]
                self.on = [bool(mask & (1 << i)) for i in range(8)]
                check = 'ok' if data[3] == mask ^ 0x01 else 'bad check byte'
                self.report(f'relay board: {data.hex(" ").upper()} ({check}); {self.channels_text()}')
            elif pending[0] == 0xFF:
                data, pending = pending[:3], pending[3:]
                if 1 <= data[1] <= 8:
                    self.on[data[1] - 1] = data[2] == 1
                self.report(f'relay {data[1]}: {data.hex(" ").upper()}; {self.channels_text()}')
            elif pending[0] == 0x01 and len(pending) < 4:
                break
            else:
                self.report(f'relay board: unknown byte {pending[0]:02X}')
                pending = pending[1:]
        return pending


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('device', choices=('reader', 'relay'))
    parser.add_argument('link', help='the path the terminal opens (a symbolic link is made there)')
    parser.add_argument('--text', action='store_true', help='a text reader instead of a binary one')
    args = parser.parse_args()
    if args.device == 'relay':
        device = RelayBoard(args.link, report=lambda line: print(line, flush=True))
    else:
        device = CardReader(args.link, binary=not args.text)
        print('type a card number (hex digits) and Enter; end with Ctrl-D', flush=True)
    try:
        for line in sys.stdin:
            number = line.strip()
            if args.device == 'reader' and is_card_number(number):
                device.present(number)
        if args.device == 'relay':
            while True:
                time.sleep(3600)
    except KeyboardInterrupt:
        pass
    finally:
        device.close()


if __name__ == '__main__':
    main()
