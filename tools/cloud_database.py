#!/usr/bin/python3
r"""Simulated cloud database of the framework (start-up and TLS: simserver.py; log, faults and
control: cloudsim.py).

The login script at "/sqlphp_m1/sqlphplogin.php" (and the older "/sqlphp/sqlphplogin.php")
takes POST bodies of single-byte "key==value" lines ended by LF: first "count==" with the whole
body's length as ten digits and a line end, then the command, its last line "cmd==<name>"
without a line end. The bare body "cmd==ping\n" is the ping. Values travel escaped: "=" as
"&#61;", control bytes, quotes and the backslash as backslash escapes. Replies are lines
"key==value\n":
  ping        result==1
  login       user, pw, ver==2 -> result==1, now==<server time>, names==<fields of the account's
              row>, data==<its values, TAB-separated, escaped as the request's values>;
              an unknown user result==502, a wrong password result==503, another protocol
              version result==501 with errormsg
  anything    result==501 with errormsg==unknown command <name>
A body whose count line does not give its length is answered result==508 (transmission error).
Requests count under their command's name as route ("login", "ping"; "framing" for a body that
could not be read).

Control commands of this service (POST /control/<op>, JSON):
  account  {"user": U, "pw": P, "row": {field: value, ...}}   an account that may log in, the
           password compared as sent; the row defaults to {"id": 1, "user": U}
  reset    {} forgets accounts, faults and requests
Its own fault mode: result {"value": N}, the reply "result==N".
"""
import datetime
import re

import cloudsim
from textescapes import escape_option, unescape_option

LOGIN_PATHS = ('/sqlphp_m1/sqlphplogin.php', '/sqlphp/sqlphplogin.php')
PROTOCOL_VERSION = '2'
COUNT_LINE = re.compile(rb'count==(\d{10})\n')


def read_command(body):
    """(name, {key: raw value}) of a body; name None when its framing is wrong."""
    if body == b'cmd==ping\n':
        return 'ping', {}
    head = COUNT_LINE.match(body)
    if not head or int(head.group(1)) != len(body):
        return None, {}
    fields = {}
    for line in body[head.end():].split(b'\n'):
        key, sep, value = line.partition(b'==')
        if sep and key:
            fields[key.decode('latin-1')] = unescape_option(value)
    name = fields.pop('cmd', b'').decode('latin-1')
    return name, fields


def lines(*pairs):
    return b''.join(key.encode('ascii') + b'==' + value + b'\n' for key, value in pairs)


class DatabaseState(cloudsim.ServiceState):
    def __init__(self):
        self.accounts = {}            # user name (bytes) -> {'pw': bytes, 'row': {field: value}}
        super().__init__()

    def reset(self):
        self.clear()
        self.accounts = {}


class Handler(cloudsim.CloudHandler):
    service_modes = ('result',)

    def route_of(self, method, path, body):
        name, _ = read_command(body)
        return 'framing' if name is None else name

    def answer(self, route, method, path, body):
        if method != 'POST' or path not in LOGIN_PATHS:
            return 404, b'not found'
        name, fields = read_command(body)
        if name is None:
            return 200, lines(('result', b'508'))
        if name == 'ping':
            return 200, lines(('result', b'1'))
        if name == 'login':
            return 200, self.login(fields)
        return 200, lines(('result', b'501'), ('errormsg', b'unknown command ' + name.encode('latin-1')))

    def login(self, fields):
        if fields.get('ver', b'') != PROTOCOL_VERSION.encode('ascii'):
            return lines(('result', b'501'), ('errormsg', b'protocol version'))
        with self.state.lock:
            account = self.state.accounts.get(fields.get('user', b''))
        if account is None:
            return lines(('result', b'502'))
        if fields.get('pw', b'') != account['pw']:
            return lines(('result', b'503'))
        row = account['row']
        now = datetime.datetime.now().strftime('%Y-%m-%d %H:%M:%S').encode('ascii')
        return lines(('result', b'1'), ('now', now), ('names', b','.join(row.keys())),
                     ('data', b'\t'.join(escape_option(v) for v in row.values())))

    def answer_fault(self, fault, route, method, path, body):
        return 200, lines(('result', str(fault['value'] or 0).encode('ascii')))

    def control(self, op, command):
        if op == 'reset':
            self.state.reset()
            return True
        if op == 'account':
            user = str(command.get('user', '')).encode('cp1252', errors='replace')
            pw = str(command.get('pw', '')).encode('cp1252', errors='replace')
            row = command.get('row') or {'id': 1, 'user': command.get('user', '')}
            encoded = {str(k).encode('cp1252', errors='replace'): str(v).encode('cp1252', errors='replace')
                       for k, v in row.items()}
            self.state.accounts[user] = {'pw': pw, 'row': encoded}
            return True
        return False


if __name__ == '__main__':
    parser = cloudsim.simserver.argument_parser(__doc__.splitlines()[0])
    cloudsim.serve(Handler, DatabaseState(), parser.parse_args())
