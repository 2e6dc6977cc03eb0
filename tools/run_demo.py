#!/usr/bin/python3
"""The demo behind `make run`: the terminal against the simulated peers, as a new user would try it.

Starts the member service (HTTPS, with the demo account, groups and members), the live service and
two serial devices on pseudo-terminals (a card reader and a relay board), writes a demo program
folder (default build/demo/) whose daten/data.ini points the terminal at them, starts `vek` there
and ends the simulators and itself when it ends, whatever the console still holds. vek needs a
screen: the desktop's (DISPLAY or WAYLAND_DISPLAY) or a virtual one (xvfb-run). The test CA and
server certificate are made once, in <folder>/certs/, with the openssl command.

The console (standard input) plays the customer:
  <hex digits>   a card with that number is held to the reader
  app [ID]       a check-in with the member app at this terminal's NFC tag (app user ID, default
                 the first demo member's)
  crash          kills the terminal with SIGKILL, as a crash or a power cut ends it (no shut-down:
                 the relays stay as they were), and starts it again
  quit           ends the terminal (as SIGTERM does)
The relay board prints every frame it receives and the channels that are on.

Every start writes the demo's settings anew (the keys below); other keys in data.ini stay.
`--prepare-only` writes the folder and the certificates and starts nothing.
"""
import argparse
import ctypes
import json
import os
import signal
import subprocess
import sys
import threading
import urllib.request

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
sys.path.insert(0, TOOLS)
import pty_devices  # noqa: E402

ACCOUNT = {'username': 'studio-demo', 'password': 'sonne123', 'user': 4711}
GROUPS = [[1, 'Flatrate'], [2, 'Zehnerkarte'], [3, 'Personal']]
LOCATIONS = [[1, 'Studio Mitte']]
MEMBER_FIELDS = ['id', 'ausweis', 'parseid', 'standort', 'typ', 'grp', 'name']
MEMBERS = [
    {'id': 1001, 'ausweis': '12AB34CD', 'parseid': 'app-anna', 'standort': 1, 'typ': 0, 'grp': 1,
     'name': 'Anna Sommer'},
    {'id': 1002, 'ausweis': '0A1B2C3D', 'parseid': 'app-ben', 'standort': 1, 'typ': 0, 'grp': 2,
     'name': 'Ben Winter'},
    {'id': 1003, 'ausweis': '00C0FFEE', 'parseid': '', 'standort': 1, 'typ': 0, 'grp': 0,
     'name': 'Clara Gast'},
    {'id': 1004, 'ausweis': 'DEADBEEF', 'parseid': '', 'standort': 1, 'typ': 2, 'grp': 3,
     'name': 'Dana Personal'},
]
OPTIONS = {'Waehrung': 'EUR', 'Komma': ',', 'Mwst': '0,700,1900', 'NameSolarium': 'Sonnenbank',
           'NameGetraenke': 'Getränke'}
# name;wait before;wait after;minimum;maximum;groups allowed free (seconds, group ids)
CHANNELS = ['Sonnenbank 1;0;60;120;900;1', 'Sonnenbank 2;30;60;120;1200;1,2', 'Kabine 3;0;0;60;600;']
# The drinks demo: the dispenser on channel 1, 20 s on, free for group 1 once in 30 minutes.
DRINKS_CHANNELS = ['Zapfhahn;0;0;20;20;1']
NFC_ID = 'DEMO-TAG-1'
READER_PORT = 5
RELAY_PORT = 6
CERT_DAYS = '365'


PR_SET_PDEATHSIG = 1


def dies_with_launcher(sig):
    """For Popen's preexec_fn: the child gets sig when the launcher ends, however it ends."""
    def arrange():
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, int(sig), 0, 0, 0)
    return arrange


def log(text):
    print(f'[demo] {text}', flush=True)


# ---- certificates ------------------------------------------------------------------------------

def new_certificate(cert, key, name):
    return ['openssl', 'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
            '-keyout', key, '-out', cert, '-days', CERT_DAYS, '-subj', '/CN=' + name]


def valid_for_a_day(cert):
    return os.path.exists(cert) and subprocess.run(
        ['openssl', 'x509', '-checkend', '86400', '-noout', '-in', cert],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def make_certificates(folder):
    """The test CA and a server certificate for 127.0.0.1 signed by it, made when missing or
    about to expire."""
    os.makedirs(folder, exist_ok=True)
    names = {n: os.path.join(folder, n) for n in ('ca.pem', 'ca.key', 'server.pem', 'server.key')}
    if valid_for_a_day(names['ca.pem']) and valid_for_a_day(names['server.pem']):
        return names
    server = new_certificate(names['server.pem'], names['server.key'], 'localhost') + [
        '-addext', 'subjectAltName=DNS:localhost,IP:127.0.0.1', '-addext', 'basicConstraints=critical,CA:FALSE',
        '-addext', 'keyUsage=digitalSignature', '-addext', 'extendedKeyUsage=serverAuth',
        '-CA', names['ca.pem'], '-CAkey', names['ca.key']]
    for argv in (new_certificate(names['ca.pem'], names['ca.key'], 'vek demo CA'), server):
        subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return names


# ---- settings ----------------------------------------------------------------------------------

def demo_settings(folder, certs, maker_port, live_port, reader_link, relay_link, drinks=False, account=True):
    """(section, key, value) of every setting the demo writes; section global, local or
    global-scrambled. Without the account the terminal asks for it at start-up."""
    settings = [
        ('global', 'MakerHost', f'127.0.0.1:{maker_port}'),
        ('global', 'LiveServiceHost', f'127.0.0.1:{live_port}'),
        ('global', 'HttpCaFile', certs['ca.pem']),
        ('global-scrambled' if account else 'global', 'user', ACCOUNT['username'] if account else ''),
        ('global-scrambled' if account else 'global', 'pw', ACCOUNT['password'] if account else ''),
        ('global', 'TerminalTyp', '1' if drinks else '0'),
        ('global', 'CorvanUebertragen', '1'),
        ('global', 'Relais', str(RELAY_PORT)),
        ('global', 'RelaisTyp', '0'),
        ('global', 'RelaisAnzahl', '1'),
        ('global', 'RelaisWdh', '0'),
        ('global', 'GebuehrSolar', '150'),
        ('global', 'ProMinute', '0'),
        ('global', 'UstSolar', '2'),
        ('global', 'GebuehrGetraenk', '100'),
        ('global', 'SperrenGetraenk', '30'),
        ('global', 'UstGetraenk', '2'),
        ('local', 'Leser', str(READER_PORT)),
        ('local', 'Baudrate', '9600'),
        ('local', f'ComPfad{READER_PORT}', reader_link),
        ('local', f'ComPfad{RELAY_PORT}', relay_link),
        ('local', 'NfcId', NFC_ID),
    ]
    channels = DRINKS_CHANNELS if drinks else CHANNELS
    for index in range(8):
        settings.append(('global', f'Relais{index}', channels[index] if index < len(channels) else ''))
    return settings


def write_settings(tool, data_ini, settings):
    """Through vek_settings, which writes them as the terminal's settings store does."""
    lines = ''.join(f'{section}\t{key}\t{value}\n' for section, key, value in settings)
    subprocess.run([tool, data_ini], input=lines.encode('utf-8'), check=True)


# ---- simulators --------------------------------------------------------------------------------

class Simulator:
    """A simulator script from tools/ under this python, its port read from "PORT <n>"."""

    def __init__(self, script, args, log_file):
        self.name = script
        self.log = open(log_file, 'ab')
        self.process = subprocess.Popen([sys.executable, os.path.join(TOOLS, script)] + args,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=self.log,
                                        start_new_session=True, preexec_fn=dies_with_launcher(signal.SIGKILL))
        first = self.process.stdout.readline().decode('ascii', 'replace').split()
        if len(first) != 2 or first[0] != 'PORT':
            self.stop()
            raise SystemExit(f'{script} did not start; see {log_file}')
        self.port = int(first[1])
        threading.Thread(target=self.drain, daemon=True).start()

    def drain(self):
        for line in self.process.stdout:
            self.log.write(line)
            self.log.flush()
            text = line.decode('utf-8', 'replace').rstrip()
            if text.startswith('booking: '):
                log(f'member service {text}')

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=3)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def member_service_commands():
    return [
        {'op': 'reset'},
        dict(ACCOUNT, op='account'),
        {'op': 'member_fields', 'names': MEMBER_FIELDS},
        {'op': 'members', 'rows': MEMBERS},
        {'op': 'groups', 'typ': 'gruppen', 'rows': GROUPS},
        {'op': 'groups', 'typ': 'standorte', 'rows': LOCATIONS},
        {'op': 'options', 'values': OPTIONS},
    ]


def app_check_in(live_port, app_user_id):
    """The live service tells every terminal of the account that a member's app touched the tag."""
    event = {'channelName': ACCOUNT['user'],
             'data': {'from': 'DEMO-PHONE', 'class': 'nfc', 'op': NFC_ID, 'ids': [app_user_id]}}
    request = urllib.request.Request(f'http://127.0.0.1:{live_port}/control/send',
                                     data=json.dumps({'text': json.dumps(event)}).encode('utf-8'), method='POST')
    with urllib.request.urlopen(request, timeout=3) as reply:
        reply.read()


def console(reader, live_port, end_terminal, crash_terminal):
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == 'quit':
            end_terminal()
            return
        if words[0] == 'crash':
            crash_terminal()
            continue
        if words[0] == 'app':
            app_user_id = words[1] if len(words) > 1 else MEMBERS[0]['parseid']
            try:
                app_check_in(live_port, app_user_id)
                log(f'app check-in of {app_user_id} at tag {NFC_ID}')
            except OSError as error:
                log(f'app check-in failed: {error}')
        elif pty_devices.is_card_number(words[0]) and len(words[0]) <= 8:
            reader.present(words[0])
            log(f'card {words[0].upper()} at the reader')
        else:
            log('type a card number (up to 8 hex digits), "app [ID]", "crash" or "quit"')


def print_welcome(folder):
    log(f'program folder {folder}')
    log(f'account "{ACCOUNT["username"]}", password "{ACCOUNT["password"]}" (id {ACCOUNT["user"]})')
    for member in MEMBERS:
        app = f', app {member["parseid"]}' if member['parseid'] else ''
        log(f'  card {member["ausweis"]}: {member["name"]} (group {member["grp"]}, type {member["typ"]}{app})')
    log('console: a card number, "app [ID]", "crash" or "quit"')


# ---- main ----------------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', default=os.path.join(ROOT, 'build', 'release'), help='the build folder')
    parser.add_argument('--folder', default=os.path.join(ROOT, 'build', 'demo'), help='the demo program folder')
    parser.add_argument('--vek', help='the program to start (default: <build>/terminal/vek)')
    parser.add_argument('--settings-tool', help='vek_settings (default: <build>/tools/vek_settings)')
    parser.add_argument('--reader', choices=('binary', 'text'), default='binary', help='the kind of card reader')
    parser.add_argument('--prepare-only', action='store_true', help='write the folder, start nothing')
    parser.add_argument('--drinks', action='store_true', help='a drinks dispenser in place of the sunbeds')
    parser.add_argument('--no-account', action='store_true',
                        help='no web API account in the settings: vek asks for it at start-up')
    parser.add_argument('--maker-port', type=int, default=0, help='with --prepare-only: the MakerHost port')
    parser.add_argument('--live-port', type=int, default=0, help='with --prepare-only: the LiveServiceHost port')
    parser.add_argument('vek_args', nargs='*', help='arguments for vek (after --)')
    args = parser.parse_args()

    folder = os.path.abspath(args.folder)
    for sub in ('daten', 'logs', 'dev'):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    data_ini = os.path.join(folder, 'daten', 'data.ini')
    build = os.path.abspath(args.build)
    tool = os.path.abspath(args.settings_tool or os.path.join(build, 'tools', 'vek_settings'))
    vek = os.path.abspath(args.vek or os.path.join(build, 'terminal', 'vek'))
    certs = make_certificates(os.path.join(folder, 'certs'))
    reader_link = os.path.join(folder, 'dev', 'leser')
    relay_link = os.path.join(folder, 'dev', 'relais')

    if args.prepare_only:
        write_settings(tool, data_ini, demo_settings(folder, certs, args.maker_port, args.live_port,
                                                     reader_link, relay_link, args.drinks, not args.no_account))
        return 0

    logs = os.path.join(folder, 'logs')
    commands_file = os.path.join(folder, 'member_service.json')
    with open(commands_file, 'w', encoding='utf-8') as out:
        json.dump(member_service_commands(), out, ensure_ascii=False, indent=1)
    started = []
    devices = []
    try:
        started.append(Simulator('member_service.py',
                                 ['--cert', certs['server.pem'], '--key', certs['server.key'],
                                  '--commands', commands_file,
                                  '--control-port-file', os.path.join(folder, 'member_service.control'),
                                  '--print-bookings'],
                                 os.path.join(logs, 'member_service.log')))
        started.append(Simulator('live_service.py', [], os.path.join(logs, 'live_service.log')))
        maker, live = started
        reader = pty_devices.CardReader(reader_link, binary=args.reader == 'binary')
        devices.append(reader)
        devices.append(pty_devices.RelayBoard(relay_link, report=log))
        write_settings(tool, data_ini,
                       demo_settings(folder, certs, maker.port, live.port, reader_link, relay_link, args.drinks,
                                     not args.no_account))
        print_welcome(folder)

        def start_terminal():
            return subprocess.Popen([vek] + args.vek_args, cwd=folder,
                                    preexec_fn=dies_with_launcher(signal.SIGTERM))

        state = {'terminal': start_terminal(), 'crashed': False}
        lock = threading.RLock()  # the signal handler may run while the main thread holds it

        def end_terminal(*_):
            with lock:
                if state['terminal'].poll() is None:
                    state['terminal'].send_signal(signal.SIGTERM)

        def crash_terminal():
            with lock:
                if state['terminal'].poll() is None:
                    state['crashed'] = True
                    state['terminal'].kill()

        signal.signal(signal.SIGTERM, end_terminal)
        signal.signal(signal.SIGINT, end_terminal)
        threading.Thread(target=console, args=(reader, live.port, end_terminal, crash_terminal),
                         daemon=True).start()
        while True:
            code = state['terminal'].wait()
            with lock:
                if not state['crashed']:
                    break
                state['crashed'] = False
                log(f'vek killed ({code}); starting it again')
                state['terminal'] = start_terminal()
        log(f'vek ended ({code})')
        return code if code >= 0 else 128 - code
    finally:
        for device in devices:
            device.close()
        for simulator in reversed(started):
            simulator.stop()


if __name__ == '__main__':
    # The console thread may still be blocked reading the terminal: leave without waiting for it
    # (at interpreter shutdown it holds the input's lock).
    exit_code = main()
    sys.stdout.flush()
    sys.stderr.flush()
    os._exit(exit_code)
