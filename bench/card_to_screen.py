#!/usr/bin/python3
"""A card at the binary reader to the terminal's screen, end to end, under Xvfb at full HD.

Starts the demo's peers (tools/run_demo.py's settings and simulators; the member service runs in
this process, so that its own answer time is known to the microsecond) and `vek`, then in rounds:
  - an unknown card (no member has it): vek finds it not in its directory, asks the member
    service for the members changed since its last refresh and shows that the card is not valid;
  - a known card (a demo member in the directory): vek shows the member's devices;
  - the cancel tile, tapped through the X server (xdotool), back to the idle page.
For each card the time runs from the reader's reply that carries it (the write to the
pseudo-terminal; vek polls every 400 ms, and the wait for the poll is not counted) to the first
change of the screen (bench_screen_watch --change: the end of the first read of the whole screen
that differs, so up to one read late). For the unknown card the member service's own time (from
its request's headers read to its reply written, summed over the requests of that card) is given
too, and the program's time beyond it. The last line, for scripts:
  card to screen: known N ms, unknown N ms (member service M ms, beyond it B ms)   (medians)

  bench/card_to_screen.py [BUILD_DIR] [ROUNDS]     (default build/bench, 15 rounds)
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

BENCH = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(BENCH)
sys.path.insert(0, os.path.join(ROOT, 'tools'))
import member_service  # noqa: E402
import pty_devices  # noqa: E402
import run_demo  # noqa: E402

SCREEN = '1920x1080x24'
CANCEL_TILE = (1690, 170)  # the middle of the cancel tile at full HD
SETTLE_S = 0.3             # after each step, before the screen is watched for a second of rest
ANSWERS = []               # (script, start ns, end ns) of every request the member service answered
ANSWERS_LOCK = threading.Lock()


class TimedReader(pty_devices.CardReader):
    """The demo's binary reader that notes when the first reply carrying a new card has gone out."""

    def __init__(self, link):
        self.sent = threading.Event()
        self.sent_ns = 0
        self.waiting = False
        super().__init__(link, binary=True)

    def present(self, number):
        with self.lock:
            self.sent.clear()
            self.waiting = True
        super().present(number)

    def send(self, data):
        super().send(data)
        carries = self.card is not None and data.endswith(self.card + bytes([data[-2], 0xBB]))
        if carries and self.waiting:
            self.sent_ns = time.time_ns()
            self.waiting = False
            self.sent.set()


def time_member_service():
    original = member_service.ApiHandler.do_POST

    def timed(handler):
        start = time.time_ns()
        original(handler)
        end = time.time_ns()
        with ANSWERS_LOCK:
            ANSWERS.append((handler.path.rsplit('/', 1)[-1], start, end))
    member_service.ApiHandler.do_POST = timed


def start_member_service(certs):
    member_service.SERVERS['args'] = argparse.Namespace(host='127.0.0.1', port=0, cert=certs['server.pem'],
                                                        key=certs['server.key'], print_bookings=False)
    with member_service.SERVICE.lock:
        for command in run_demo.member_service_commands():
            member_service.run_command(command)
    if not member_service.api_up():
        raise SystemExit('member service did not start')
    return member_service.SERVERS['port']


class Watch:
    """bench_screen_watch --change, started on the screen as it is now."""

    def __init__(self, build, timeout_s=10):
        self.process = subprocess.Popen([os.path.join(build, 'bench', 'bench_screen_watch'), str(timeout_s), '--change'],
                                        stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != 'ready':
            raise SystemExit('screen watch did not start')

    def changed_ns(self):
        line = self.process.stdout.readline().strip()
        self.process.wait()
        return int(line) * 1000 if line else None


def await_rest(build):
    """Until the screen has not changed for a second (at most 30 s)."""
    for _ in range(30):
        if Watch(build, 1).changed_ns() is None:
            return
    raise SystemExit('the screen does not come to rest')


def card_step(build, reader, card):
    """ms from the reply with the card to the screen's change, and the service's ms meanwhile."""
    watch = Watch(build)
    with ANSWERS_LOCK:
        ANSWERS.clear()
    reader.present(card)
    if not reader.sent.wait(2):
        raise SystemExit('the reader was not polled')
    changed = watch.changed_ns()
    if changed is None:
        raise SystemExit(f'the screen did not change for card {card}')
    with ANSWERS_LOCK:
        service = sum(end - start for _, start, end in ANSWERS if start >= reader.sent_ns and end <= changed)
    time.sleep(SETTLE_S)
    await_rest(build)
    return (changed - reader.sent_ns) / 1e6, service / 1e6


def tap_cancel(build):
    watch = Watch(build)
    subprocess.run(['xdotool', 'mousemove', str(CANCEL_TILE[0]), str(CANCEL_TILE[1]), 'click', '1'], check=True)
    watch.changed_ns()
    time.sleep(SETTLE_S)
    await_rest(build)


def measure(build, rounds):
    folder = tempfile.mkdtemp(prefix='vek-card-to-screen-')
    for sub in ('daten', 'logs', 'dev'):
        os.makedirs(os.path.join(folder, sub))
    certs = run_demo.make_certificates(os.path.join(folder, 'certs'))
    time_member_service()
    maker_port = start_member_service(certs)
    live = run_demo.Simulator('live_service.py', [], os.path.join(folder, 'logs', 'live_service.log'))
    reader = TimedReader(os.path.join(folder, 'dev', 'leser'))
    relays = pty_devices.RelayBoard(os.path.join(folder, 'dev', 'relais'), report=lambda line: None)
    vek = None
    try:
        run_demo.write_settings(os.path.join(build, 'tools', 'vek_settings'), os.path.join(folder, 'daten', 'data.ini'),
                                run_demo.demo_settings(folder, certs, maker_port, live.port, reader.link, relays.link))
        vek = subprocess.Popen([os.path.join(build, 'terminal', 'vek')], cwd=folder,
                               stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, 'logs', 'vek.log'), 'wb'))
        time.sleep(5)  # start-up, the login and the first refresh of the directory
        await_rest(build)
        known_cards = [m['ausweis'] for m in run_demo.MEMBERS]
        taken = set(known_cards)
        known, unknown, service = [], [], []
        for i in range(rounds):
            card = f'{random.randrange(1 << 32):08X}'
            while card in taken:
                card = f'{random.randrange(1 << 32):08X}'
            taken.add(card)
            took, answered = card_step(build, reader, card)
            unknown.append(took)
            service.append(answered)
            took, _ = card_step(build, reader, known_cards[i % len(known_cards)])
            known.append(took)
            tap_cancel(build)
            print(f'round {i + 1}: unknown card {unknown[-1]:.1f} ms (member service {service[-1]:.1f} ms), '
                  f'known card {known[-1]:.1f} ms', flush=True)
        beyond = [u - s for u, s in zip(unknown, service)]
        median = statistics.median
        print(f'card to screen: known {median(known):.1f} ms [{min(known):.1f}-{max(known):.1f}], unknown '
              f'{median(unknown):.1f} ms [{min(unknown):.1f}-{max(unknown):.1f}] (member service '
              f'{median(service):.1f} ms, beyond it {median(beyond):.1f} ms [{min(beyond):.1f}-{max(beyond):.1f}])')
    finally:
        if vek:
            vek.terminate()
            try:
                vek.wait(timeout=10)
            except subprocess.TimeoutExpired:
                vek.kill()
        reader.close()
        relays.close()
        live.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if os.environ.get('CARD_TO_SCREEN_ON_XVFB') != '1':
        env = dict(os.environ, CARD_TO_SCREEN_ON_XVFB='1')
        return subprocess.call(['xvfb-run', '-a', '-s', f'-noreset -screen 0 {SCREEN}', sys.executable,
                                os.path.abspath(__file__)] + sys.argv[1:], env=env)
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'bench'))
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    measure(build, rounds)
    return 0


if __name__ == '__main__':
    sys.exit(main())
