"""A private CUPS scheduler for the printing tests (Debian's /usr/bin/python3).

    print_scheduler.py --folder DIR [--queue NAME[=MEDIA]]... [--rejecting NAME]... [--default NAME]
                       [--limit-request-body BYTES]

Starts, everything below DIR and bound to the loopback only:
  - an IPP printer (ippeveprinter) that keeps every document it gets in DIR/kept/ ("<n>-<title>.pdf"),
    with its own D-Bus (it will not start without a bus for service discovery, which is off),
  - cupsd on a free port of 127.0.0.1, its configuration, spool, logs and state in DIR/cups/,
  - one raw queue per --queue, sending to that printer: a job's PDF reaches DIR/kept/ as it was
    sent; MEDIA (a PWG name, default iso_a4_210x297mm) is the queue's default media. A --rejecting
    queue exists but refuses jobs. --default makes a queue the scheduler's default destination.
    --limit-request-body makes cupsd refuse larger documents, as a full spool does.
Writes "PORT <n>" (cupsd's port; clients set CUPS_SERVER=127.0.0.1:<n>) as the first line on stdout
once the queues are there, and runs until SIGTERM, which ends the scheduler, the printer and the bus.
Each child also ends when this script dies.

Exits with 77 and a message on stderr when a program is missing, with 1 when something did not start
(the scheduler's error log follows the message).

As root, cupsd runs its backends as user lp, which must reach the spool: DIR is made traversable.
"""
import argparse
import ctypes
import os
import shutil
import signal
import socket
import subprocess
import sys
import time

PROGRAMS = {
    'cupsd': '/usr/sbin/cupsd',
    'lpadmin': '/usr/sbin/lpadmin',
    'cupsreject': '/usr/sbin/cupsreject',
    'ippeveprinter': '/usr/sbin/ippeveprinter',
    'dbus-daemon': '/usr/bin/dbus-daemon',
}
START_SECONDS = 15
# A free port may be taken by another process before ours binds it: then the start is tried anew.
START_ATTEMPTS = 3
PR_SET_PDEATHSIG = 1


class StartError(Exception):
    pass


def end_with_parent():
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


def wait_until(ready, process, what):
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline:
        if ready():
            return
        if process.poll() is not None:
            raise StartError(f'{what} ended at its start (exit code {process.returncode})')
        time.sleep(0.05)
    raise StartError(f'{what} did not start within {START_SECONDS} s')


def listening(port):
    def probe():
        try:
            with socket.create_connection(('127.0.0.1', port), timeout=1):
                return True
        except OSError:
            return False
    return probe


class Scheduler:
    def __init__(self, folder, limit_request_body=0):
        self.folder = os.path.abspath(folder)
        self.limit_request_body = limit_request_body
        self.cups = os.path.join(self.folder, 'cups')
        self.kept = os.path.join(self.folder, 'kept')
        self.children = []
        self.port = 0

    def path(self, *names):
        return os.path.join(self.cups, *names)

    def spawn(self, argv, log, env=None):
        with open(self.path('log', log), 'ab') as output:
            child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=output, stderr=output,
                                     env=env, preexec_fn=end_with_parent)
        self.children.append(child)
        return child

    def prepare(self):
        shutil.rmtree(self.cups, ignore_errors=True)
        shutil.rmtree(self.kept, ignore_errors=True)
        for sub in ('conf', 'spool', 'tmp', 'cache', 'state', 'log'):
            os.makedirs(self.path(sub), exist_ok=True)
        os.makedirs(self.kept, exist_ok=True)
        if os.geteuid() == 0:
            os.chmod(self.folder, 0o755)
            os.chmod(self.cups, 0o755)

    def start_printer(self):
        bus = self.path('bus')
        dbus = self.spawn([PROGRAMS['dbus-daemon'], '--session', '--nofork', '--address=unix:path=' + bus],
                          'dbus.log')
        wait_until(lambda: os.path.exists(bus), dbus, 'dbus-daemon')
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS='unix:path=' + bus)
        self.printer_port = free_port()
        # The command only marks the job done at once; -k keeps the document itself.
        printer = self.spawn([PROGRAMS['ippeveprinter'], '-d', self.kept, '-k', '-p', str(self.printer_port),
                              '-r', 'off', '-f', 'application/pdf', '-c', '/bin/true', '-n', 'localhost',
                              'Ablage'], 'ippeveprinter.log', env)
        wait_until(listening(self.printer_port), printer, 'ippeveprinter')

    def start_scheduler(self):
        self.port = free_port()
        with open(self.path('conf', 'cupsd.conf'), 'w') as conf:
            conf.write(f'''Listen 127.0.0.1:{self.port}
LogLevel info
LimitRequestBody {self.limit_request_body}
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
''')
        with open(self.path('conf', 'cups-files.conf'), 'w') as conf:
            conf.write(f'''ServerRoot {self.path('conf')}
RequestRoot {self.path('spool')}
TempDir {self.path('tmp')}
CacheDir {self.path('cache')}
StateDir {self.path('state')}
ErrorLog {self.path('log', 'error_log')}
AccessLog {self.path('log', 'access_log')}
PageLog {self.path('log', 'page_log')}
Printcap {self.path('state', 'printcap')}
''')
        cupsd = self.spawn([PROGRAMS['cupsd'], '-f', '-c', self.path('conf', 'cupsd.conf'),
                            '-s', self.path('conf', 'cups-files.conf')], 'cupsd.log')
        # Its own listener, not another's on the same port.
        def ours():
            log = self.error_log()
            if 'Unable to open listen socket' in log:
                raise StartError(f'cupsd could not listen on port {self.port}')
            return f'Listening to 127.0.0.1:{self.port} on fd' in log and listening(self.port)()
        wait_until(ours, cupsd, 'cupsd')

    def admin(self, *argv):
        env = dict(os.environ, CUPS_SERVER=f'127.0.0.1:{self.port}')
        done = subprocess.run(list(argv), env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=START_SECONDS)
        if done.returncode != 0:
            raise StartError(f'{os.path.basename(argv[0])} failed: {done.stderr.strip()}')

    def add_queue(self, queue, rejecting=False):
        name, _, media = queue.partition('=')
        self.admin(PROGRAMS['lpadmin'], '-p', name, '-E', '-v', f'ipp://localhost:{self.printer_port}/ipp/print',
                   '-o', 'media-default=' + (media or 'iso_a4_210x297mm'), '-o', 'printer-is-shared=false')
        if rejecting:
            self.admin(PROGRAMS['cupsreject'], name)

    def start(self, queues, rejecting, default):
        self.prepare()
        self.start_printer()
        self.start_scheduler()
        for queue in queues:
            self.add_queue(queue)
        for queue in rejecting:
            self.add_queue(queue, rejecting=True)
        if default:
            self.admin(PROGRAMS['lpadmin'], '-d', default)
        if any(child.poll() is not None for child in self.children):
            raise StartError('a program ended at its start (a port taken by another?)')

    def stop(self):
        for child in reversed(self.children):  # the bus last: the printer ends when it goes
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=2)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        self.children = []

    def error_log(self):
        try:
            with open(self.path('log', 'error_log'), errors='replace') as log:
                return log.read()[-4000:]
        except OSError:
            return ''


def main():
    parser = argparse.ArgumentParser(description='A private CUPS scheduler with queues that keep their PDFs.')
    parser.add_argument('--folder', required=True)
    parser.add_argument('--queue', action='append', default=[])
    parser.add_argument('--rejecting', action='append', default=[])
    parser.add_argument('--default')
    parser.add_argument('--limit-request-body', type=int, default=0, help='bytes; 0: no limit')
    args = parser.parse_args()

    missing = [path for path in PROGRAMS.values() if not os.access(path, os.X_OK)]
    if missing:
        print('print_scheduler: cannot run without ' + ', '.join(missing) +
              ' (Debian cups-daemon, cups-client, cups-ipp-utils, dbus-daemon)', file=sys.stderr)
        return 77

    scheduler = Scheduler(args.folder, args.limit_request_body)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        for attempt in range(START_ATTEMPTS):
            try:
                scheduler.start(args.queue, args.rejecting, args.default)
                break
            except StartError:
                scheduler.stop()
                if attempt + 1 == START_ATTEMPTS:
                    raise
        print(f'PORT {scheduler.port}', flush=True)
        while True:
            signal.pause()
    except (StartError, OSError, subprocess.SubprocessError) as error:
        print(f'print_scheduler: {error}\n{scheduler.error_log()}', file=sys.stderr)
        return 1
    finally:
        scheduler.stop()


if __name__ == '__main__':
    sys.exit(main())
