#!/usr/bin/python3
r"""Simulated member service behind the terminal's web API (start-up and TLS: see simserver.py).

Web API port (the one announced as "PORT <n>"): every request is a POST; bodies are Windows-1252
text of "name=value" lines ended by LF, replies the same.
  /apilogin.php        apiid=8001, username=<name, escaped as option values>,
                       key=md5hex(md5hex(password) + "KDRQNX@3")
                       -> result=1, url=<base URL>, user=<account id>
  <base>/ping.php      the body "ping", no account -> result=1
  <base>/<script>      apiid=8001, user=<account id>, key=<the login key>, then the script's lines:
    member.php         typ=<list> [stamp=YYYY-MM-DD hh:mm:ss] -> names=<member fields>, one item per
                       member changed after the stamp (all without one), now=<server time>, count=<members>
    getids.php         typ=<list> -> ids=<every member id, comma-separated>
    groups.php         typ=gruppen|standorte -> names=id;name, one item per entry
    addbon.php         id, aid, preis, ust, anzahl, standort -> result=1 and a booking, or result=0
                       when no member has that id
    getopt.php         names=<comma list> -> names=name;value, one item per stored option asked for;
                       the value escaped twice (option escape, then row escape)
    setopt.php         name=<option>, section=GLOBAL, section=<option-escaped value> -> result=1
  The base URL is <scheme>://127.0.0.1:<port>/api unless the control sets another. A wrong apiid,
  account id or key gives result=0 with error=<reason>; an unknown path status 404.
  Row values are escaped as the client unescapes them: backslash escapes (\\ \n \r \t \" \' \xhh
  for control bytes and bytes from 127), ";" as \x3b.

Control: plain HTTP on 127.0.0.1, a port of its own that is written (as decimal text) to the file
named by --control-port-file before "PORT <n>" appears. See tools/README.md for its commands.
"""
import datetime
import hashlib
import json
import os
import socket
import sys
import threading
import time
import urllib.parse

import simserver
from textescapes import escape_option, escape_text, unescape_option, unescape_text

API_ID = '8001'
LOGIN_SALT = 'KDRQNX@3'
SCRIPTS = ('member.php', 'getids.php', 'groups.php', 'addbon.php', 'getopt.php', 'setopt.php')
DEFAULT_MEMBER_FIELDS = ['id', 'ausweis', 'parseid', 'standort', 'typ', 'grp', 'name']
FAULT_MODES = ('status500', 'noresult', 'result0', 'slow', 'crlf', 'nourl', 'nocount', 'close', 'raw')
TIME_FORMAT = '%Y-%m-%d %H:%M:%S'


def ansi(text):
    return str(text).encode('cp1252', errors='replace')


def escape_row_value(raw):
    return escape_text(raw).replace(b';', b'\\x3b')


def login_key(password):
    inner = hashlib.md5(ansi(password)).hexdigest()
    return hashlib.md5((inner + LOGIN_SALT).encode('ascii')).hexdigest()


def parse_lines(body):
    """(name, value) pairs of a request body, in order; lines without "=" are skipped."""
    pairs = []
    for line in body.split(b'\n'):
        name, sep, value = line.partition(b'=')
        if sep and name:
            pairs.append((name.decode('cp1252', errors='replace'), value))
    return pairs


class Service:
    """Everything the service keeps; every access holds the lock."""

    def __init__(self):
        self.lock = threading.Lock()
        self.reset()

    def reset(self):
        self.accounts = {}            # user name -> {'password', 'user'}
        self.member_fields = list(DEFAULT_MEMBER_FIELDS)
        self.members = []             # {'row': {field: text}, 'changed': datetime}
        self.groups = {'gruppen': [], 'standorte': []}
        self.options = {}             # name -> plain text
        self.bookings = []
        self.requests = []
        self.faults = []              # {'script', 'mode', 'times', 'delay_ms', 'body'}
        self.fixed_now = None
        self.base_url = None

    def now(self):
        return self.fixed_now or datetime.datetime.now().replace(microsecond=0)

    def take_fault(self, script):
        for fault in self.faults:
            if fault['script'] in (script, '*'):
                if fault['times'] > 0:
                    fault['times'] -= 1
                if fault['times'] == 0:
                    self.faults.remove(fault)
                return fault
        return None

    def account_by_id(self, user_id):
        for account in self.accounts.values():
            if str(account['user']) == user_id:
                return account
        return None

    def member_index(self, member_id):
        for i, member in enumerate(self.members):
            if str(member['row'].get('id', '')) == str(member_id):
                return i
        return -1

    def put_member(self, row):
        row = {str(k): str(v) for k, v in row.items()}
        entry = {'row': row, 'changed': self.now()}
        i = self.member_index(row.get('id', ''))
        if i < 0:
            self.members.append(entry)
        else:
            self.members[i] = entry


SERVICE = Service()
SERVERS = {}                          # 'api' -> the running API server, 'args' -> the parsed arguments
CONNECTIONS = set()                   # open API connections, closed when the service goes down
CONNECTIONS_LOCK = threading.Lock()


def table(names, rows):
    lines = [b'names=' + ';'.join(names).encode('ascii')]
    for row in rows:
        lines.append(b'item=' + b';'.join(escape_row_value(ansi(row.get(n, ''))) for n in names))
    return lines


def answer_script(script, fields):
    """The reply lines of a script whose account was checked."""
    first = dict(fields)
    if script == 'member.php':
        stamp = None
        if 'stamp' in first and first['stamp']:
            try:
                stamp = datetime.datetime.strptime(first['stamp'].decode('ascii'), TIME_FORMAT)
            except (UnicodeDecodeError, ValueError):
                return [b'result=0', b'error=stamp']
        changed = [m['row'] for m in SERVICE.members if stamp is None or m['changed'] > stamp]
        return ([b'result=1'] + table(SERVICE.member_fields, changed) +
                [b'now=' + SERVICE.now().strftime(TIME_FORMAT).encode('ascii'),
                 b'count=%d' % len(SERVICE.members)])
    if script == 'getids.php':
        ids = ','.join(m['row'].get('id', '') for m in SERVICE.members)
        return [b'result=1', b'ids=' + ids.encode('ascii', errors='replace')]
    if script == 'groups.php':
        kind = first.get('typ', b'').decode('cp1252')
        if kind not in SERVICE.groups:
            return [b'result=0', b'error=typ']
        rows = [{'id': str(i), 'name': name} for i, name in SERVICE.groups[kind]]
        return [b'result=1'] + table(['id', 'name'], rows)
    if script == 'addbon.php':
        booking = {name: value.decode('cp1252') for name, value in fields}
        if SERVICE.member_index(booking.get('id', '')) < 0:
            return [b'result=0', b'error=member']
        SERVICE.bookings.append(booking)
        if SERVERS['args'].print_bookings:
            print('booking: member {} article {} price {} (VAT {}, location {})'.format(
                booking.get('id', ''), booking.get('aid', ''), booking.get('preis', ''), booking.get('ust', ''),
                booking.get('standort', '')), flush=True)
        return [b'result=1', b'bon=%d' % len(SERVICE.bookings)]
    if script == 'getopt.php':
        asked = first.get('names', b'').decode('cp1252').split(',')
        rows = []
        for name in asked:
            if name in SERVICE.options:
                rows.append({'name': name, 'value': escape_option(ansi(SERVICE.options[name])).decode('cp1252')})
        return [b'result=1'] + table(['name', 'value'], rows)
    if script == 'setopt.php':
        sections = [value for name, value in fields if name == 'section']
        name = first.get('name', b'').decode('cp1252')
        if not name or len(sections) < 2 or sections[0] != b'GLOBAL':
            return [b'result=0', b'error=setopt']
        SERVICE.options[name] = unescape_option(sections[1]).decode('cp1252')
        return [b'result=1']
    return None


def check_account(fields):
    first = dict(fields)
    if first.get('apiid') != API_ID.encode():
        return b'apiid'
    account = SERVICE.account_by_id(first.get('user', b'').decode('ascii', errors='replace'))
    if account is None or first.get('key', b'').decode('ascii', errors='replace') != login_key(account['password']):
        return b'login'
    return None


class ApiHandler(simserver.QuietHandler):
    def setup(self):
        super().setup()
        with CONNECTIONS_LOCK:
            CONNECTIONS.add(self.connection)

    def finish(self):
        with CONNECTIONS_LOCK:
            CONNECTIONS.discard(self.connection)
        try:
            super().finish()
        except OSError:
            pass

    def do_GET(self):
        self.reply(405, b'POST only')

    def do_POST(self):
        body = self.read_body()
        path = urllib.parse.urlsplit(self.path).path
        script = path.rsplit('/', 1)[-1]
        with SERVICE.lock:
            record = {'script': script, 'path': path, 'content-type': self.headers.get('Content-type', ''),
                      'user-agent': self.headers.get('User-Agent', ''), 'body': body, 'status': '200',
                      'connection': str(self.client_address[1])}
            SERVICE.requests.append(record)
            known = path == '/apilogin.php' or (path == self.base_path() + '/' + script and
                                                (script == 'ping.php' or script in SCRIPTS))
            if not known:
                record['status'] = '404'
                lines, fault = None, None
            else:
                fault = SERVICE.take_fault(script)
                lines = self.answer(script, body)
        if lines is None:
            return self.reply(404, b'no such script')
        self.send_lines(lines, fault, record)

    def base_path(self):
        if SERVICE.base_url:
            return urllib.parse.urlsplit(SERVICE.base_url).path.rstrip('/')
        return '/api'

    def base_url(self):
        if SERVICE.base_url:
            return SERVICE.base_url
        scheme = 'https' if SERVERS['args'].cert else 'http'
        return f'{scheme}://127.0.0.1:{self.server.server_address[1]}/api'

    def answer(self, script, body):
        if script == 'ping.php':
            return [b'result=1']
        fields = parse_lines(body)
        if script == 'apilogin.php':
            first = dict(fields)
            account = SERVICE.accounts.get(unescape_option(first.get('username', b'')).decode('cp1252'))
            if first.get('apiid') != API_ID.encode():
                return [b'result=0', b'error=apiid']
            if account is None or first.get('key', b'').decode('ascii', errors='replace') != login_key(account['password']):
                return [b'result=0', b'error=login']
            return [b'result=1', b'url=' + ansi(self.base_url()), b'user=%d' % int(account['user'])]
        refused = check_account(fields)
        if refused:
            return [b'result=0', b'error=' + refused]
        return answer_script(script, fields)

    def send_lines(self, lines, fault, record):
        mode = fault['mode'] if fault else None
        separator = b'\n'
        if mode == 'slow':
            time.sleep(fault['delay_ms'] / 1000.0)
        elif mode == 'status500':
            record['status'] = '500'
            return self.reply(500, b'result=0\nerror=internal\n')
        elif mode == 'close':
            record['status'] = 'closed'
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return None
        elif mode == 'raw':
            return self.reply(200, fault['body'].encode('latin-1', errors='replace'))
        elif mode == 'noresult':
            lines = [line for line in lines if not line.startswith(b'result=')]
        elif mode == 'result0':
            lines = [b'result=0' if line.startswith(b'result=') else line for line in lines]
        elif mode == 'nourl':
            lines = [line for line in lines if not line.startswith(b'url=')]
        elif mode == 'nocount':
            lines = [line for line in lines if not line.startswith(b'count=')]
        elif mode == 'crlf':
            separator = b'\r\n'
        return self.reply(200, b''.join(line + separator for line in lines),
                          [('Content-Type', 'text/plain; charset=windows-1252')])


def record_block(record):
    return b''.join(name.encode('ascii') + b'=' + escape_text(value if isinstance(value, bytes) else ansi(value)) + b'\n'
                    for name, value in record.items()) + b'\n'


def api_up():
    if 'api' in SERVERS:
        return True
    args = SERVERS['args']
    port = SERVERS.get('port', args.port)
    try:
        server = simserver.make_server(ApiHandler, args.host, port, args.cert, args.key)
    except OSError:
        return False
    SERVERS['api'] = server
    SERVERS['port'] = server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return True


def api_down():
    server = SERVERS.pop('api', None)
    if server is None:
        return
    server.shutdown()
    server.server_close()
    with CONNECTIONS_LOCK:
        for connection in list(CONNECTIONS):
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def run_command(command):
    """One control command (a dict); raises ValueError with the reason for a bad one."""
    op = command.get('op')
    if op == 'reset':
        SERVICE.reset()
    elif op == 'account':
        SERVICE.accounts[command['username']] = {'password': command['password'], 'user': int(command['user'])}
    elif op == 'member_fields':
        SERVICE.member_fields = [str(name) for name in command['names']]
    elif op == 'members':
        # by id in one pass (a later row of the same id replaces the earlier in its place)
        members = {}
        for row in command['rows']:
            row = {str(k): str(v) for k, v in row.items()}
            members[row.get('id', '')] = {'row': row, 'changed': SERVICE.now()}
        SERVICE.members = list(members.values())
    elif op == 'member':
        SERVICE.put_member(command['row'])
    elif op == 'delete_member':
        i = SERVICE.member_index(command['id'])
        if i >= 0:
            del SERVICE.members[i]
    elif op == 'groups':
        if command['typ'] not in SERVICE.groups:
            raise ValueError('typ')
        SERVICE.groups[command['typ']] = [(int(i), str(name)) for i, name in command['rows']]
    elif op == 'options':
        SERVICE.options.update({str(k): str(v) for k, v in command['values'].items()})
    elif op == 'now':
        value = command.get('value')
        SERVICE.fixed_now = datetime.datetime.strptime(value, TIME_FORMAT) if value else None
    elif op == 'url':
        SERVICE.base_url = command.get('value') or None
    elif op == 'fail':
        mode = command['mode']
        if mode not in FAULT_MODES:
            raise ValueError('mode')
        SERVICE.faults.append({'script': command.get('script', '*'), 'mode': mode,
                               'times': int(command.get('times', 1)),
                               'delay_ms': int(command.get('delay_ms', 2000)), 'body': command.get('body', '')})
    elif op == 'clear_faults':
        SERVICE.faults = []
    elif op == 'clear_requests':
        SERVICE.requests = []
    else:
        raise ValueError('op')


class ControlHandler(simserver.QuietHandler):
    def do_POST(self):
        try:
            commands = json.loads(self.read_body().decode('utf-8'))
            if isinstance(commands, dict):
                commands = [commands]
            # up and down wait for the API server's thread, so they run outside the lock
            for command in commands:
                if command.get('op') == 'down':
                    api_down()
                elif command.get('op') == 'up':
                    if not api_up():
                        raise ValueError('port')
                else:
                    with SERVICE.lock:
                        run_command(command)
        except (ValueError, KeyError, TypeError, AttributeError) as error:
            return self.reply(200, b'result=0\nerror=' + ansi(error).replace(b'\n', b' ') + b'\n')
        self.reply(200, b'result=1\n')

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(path.query)
        with SERVICE.lock:
            if path.path == '/requests':
                wanted = query.get('script', [None])[0]
                body = b''.join(record_block(r) for r in SERVICE.requests if wanted in (None, r['script']))
            elif path.path == '/bookings':
                body = b''.join(record_block(b) for b in SERVICE.bookings)
            elif path.path == '/options':
                body = b''.join(record_block({'name': k, 'value': v}) for k, v in sorted(SERVICE.options.items()))
            elif path.path == '/state':
                body = record_block({'port': str(SERVERS.get('port', 0)), 'up': '1' if 'api' in SERVERS else '0',
                                     'members': str(len(SERVICE.members)), 'requests': str(len(SERVICE.requests))})
            else:
                return self.reply(404, b'unknown')
        self.reply(200, body)


def main():
    parser = simserver.argument_parser(__doc__.split('\n')[0])
    parser.add_argument('--control-port-file', help='file that receives the control port')
    parser.add_argument('--commands', help='JSON file with a list of control commands run at start')
    parser.add_argument('--print-bookings', action='store_true',
                        help='print a "booking ..." line on stdout for every accepted booking')
    args = parser.parse_args()
    SERVERS['args'] = args
    if args.commands:
        with open(args.commands, encoding='utf-8') as commands:
            for command in json.load(commands):
                run_command(command)
    control = simserver.make_server(ControlHandler, '127.0.0.1', 0, None, None)
    control_port = control.server_address[1]
    if args.control_port_file:
        partial = args.control_port_file + '.part'
        with open(partial, 'w', encoding='ascii') as out:
            out.write(str(control_port))
        os.replace(partial, args.control_port_file)
    if not api_up():
        raise SystemExit('cannot bind the API port')
    if not args.control_port_file:
        print(f'CONTROL {control_port}', file=sys.stderr, flush=True)
    print(f'PORT {SERVERS["port"]}', flush=True)
    control.serve_forever()


if __name__ == '__main__':
    main()
