#!/usr/bin/python3
r"""Simulated cloud drive of the framework (start-up and TLS: simserver.py; log, faults and control:
cloudsim.py).

A REST service with UTF-8 JSON bodies, answered in compact JSON:
  POST /drive/login   {"user": U, "password": P, "from": F} -> 200 {"token": T, "drive": {"id": N,
                      "url": D}} for an account (POST /control/account); 401 {"error": ...} for an
                      unknown user or a wrong password; 400 {"error": ...} for a body that is not
                      a JSON object
  below a drive URL's path (D, by default "<scheme>://127.0.0.1:<port>/d/"), each request with the
  header "apikey:<T>" of the token its account's last login handed out, else 408
  {"error": "login expired"}:
  GET  health         200 {"success": 1}
  GET  files/<folder> 200 [{"name": N, "size": S, "stamp": T}, ...] (names in order; an unknown
                      folder has none)
  GET  files/<folder>/<name>
                      200 {"name": N, "data64": B, "stamp": T} (standard Base64), 404 for an
                      unknown file; the name's percent escapes are read as Windows-1252 bytes
  POST tables         {table: schema, ...} -> 200 {table: {"status": {"rows", "size", "time",
                      "next"}}, ...}, each table made when it is new
  GET  items/<table>/<id>
                      200 the row, 404 for an unknown row
  GET  items/<table>[?q=C&limit=O,N&fields=F]
                      200 {"found": rows matching C, "rows": the table's rows, "now": T,
                      "items": [rows]} in the order of their ids; C is a JSON object whose members are
                      values (equal) or {"gte"|"gt"|"lte"|"lt"|"eq"|"ne": value}; O,N the offset
                      and the number of rows; F the members to answer, by comma
  PUT  items/<table>  [rows] -> 200 [{"id", "stamp"}, ...]: the rows of those ids updated; a row
                      without a known id answers {"error": "unknown id"}
  POST items/<table>  [rows] -> 200 [{"id", "stamp"}, ...]: new rows with new ids
  DELETE items/<table> [ids] -> 200 [the ids deleted]; without a body every row, 200
                      {"deleted": N}
A write sets "stamp" to the service's time ("%Y-%m-%d %H:%M:%S", fixed with /control/time), for
a row whose "stamp" is "now()" as for any other. Anything else below a drive is 404 {"error":
"not found"}.
Routes: "login", "health", "files", "tables", "items", "unknown" (any other path). Each record of
GET /control/requests has "apikey" (the header as sent, empty without one) before its body.

Control commands of this service (POST /control/<op>, JSON):
  account  {"user": U, "password": P, "token": T, "id": N, "url": D}   an account that may log in;
           given again, its values are replaced (the next login hands out the new token, the one
           handed out before stays valid until then). Defaults: token "token-<U>", id 1, url the
           default drive URL.
           The drive's files and tables stay.
  file     {"user": U, "folder": F, "name": N, "data_hex": H, "stamp": T}   a file of U's drive
  rows     {"user": U, "table": X, "rows": [rows]}   rows added as by POST (a row's own "id" and
           "stamp" kept where given)
  time     {"now": T}   the service's time from now on (empty: the clock's again)
  reset    {} forgets accounts, faults and requests
Fault mode of this service: "found" with "value" N: the query's own answer with "found" N.
"""
import base64
import datetime
import json
import urllib.parse

import cloudsim

LOGIN_PATH = '/drive/login'
DRIVE_ROUTES = ('health', 'files', 'tables', 'items')


def compact(value):
    return json.dumps(value, separators=(',', ':')).encode('utf-8')


def url_path(url):
    """The path of an absolute URL ("/" when it has none)."""
    rest = url.split('://', 1)[-1]
    slash = rest.find('/')
    return rest[slash:] if slash >= 0 else '/'


def path_text(escaped):
    """A path piece with its percent escapes read as Windows-1252 (here: Latin-1) bytes."""
    return urllib.parse.unquote_to_bytes(escaped).decode('latin-1')


def query_parts(query):
    """The "name=value" parts of a query string, values unescaped to bytes."""
    parts = {}
    for part in query.split('&') if query else []:
        name, _, value = part.partition('=')
        parts[name] = urllib.parse.unquote_to_bytes(value)
    return parts


def comparable(a, b):
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return a, b
    return str(a), str(b)


OPERATORS = {
    'eq': lambda a, b: a == b, 'ne': lambda a, b: a != b, 'gt': lambda a, b: a > b,
    'gte': lambda a, b: a >= b, 'lt': lambda a, b: a < b, 'lte': lambda a, b: a <= b,
}


def matches(row, condition):
    for field, wanted in condition.items():
        if field not in row:
            return False
        tests = wanted.items() if isinstance(wanted, dict) else [('eq', wanted)]
        for op, value in tests:
            if op not in OPERATORS or not OPERATORS[op](*comparable(row[field], value)):
                return False
    return True


class Drive:
    """The files and tables of one account's drive."""

    def __init__(self):
        self.files = {}    # folder -> {name: {'data': bytes, 'stamp': text}}
        self.tables = {}   # name -> {'schema': value, 'rows': {id: row}, 'next': id}

    def table(self, name):
        return self.tables.setdefault(name, {'schema': None, 'rows': {}, 'next': 1})


class DriveState(cloudsim.ServiceState):
    def __init__(self):
        self.accounts = {}   # user -> {'password', 'token', 'id', 'url', 'issued', 'drive'}
        self.fixed_now = ''
        super().__init__()

    def reset(self):
        self.clear()
        self.accounts = {}
        self.fixed_now = ''

    def now(self):
        return self.fixed_now or datetime.datetime.now().strftime('%Y-%m-%d %H:%M:%S')

    def insert(self, table, row):
        """A new row of the table under its own "id" or the next one; its id."""
        row = dict(row)
        row_id = row.get('id')
        if not isinstance(row_id, int) or row_id <= 0 or row_id in table['rows']:
            row_id = table['next']
        row['id'] = row_id
        if 'stamp' not in row or row['stamp'] == 'now()':
            row['stamp'] = self.now()
        table['rows'][row_id] = row
        table['next'] = max(table['next'], row_id + 1)
        return row_id

    def account_of_path(self, path):
        """(account, the path below its drive URL) of a request path; (None, None) outside every drive."""
        for account in self.accounts.values():
            prefix = url_path(account['url'])
            if path.startswith(prefix):
                return account, path[len(prefix):]
        return None, None


def json_of(body):
    try:
        return json.loads(body.decode('utf-8'))
    except (UnicodeDecodeError, ValueError):
        return None


class Handler(cloudsim.CloudHandler):
    service_modes = ('found',)

    def default_drive_url(self):
        scheme = 'https' if self.server.tls_context is not None else 'http'
        return f'{scheme}://127.0.0.1:{self.server.server_address[1]}/d/'

    def record_fields(self):
        return {'apikey': self.headers.get('apikey', '')}

    def route_of(self, method, path, body):
        path = path.split('?', 1)[0]
        if path == LOGIN_PATH:
            return 'login'
        with self.state.lock:
            _, rest = self.state.account_of_path(path)
        if rest is None:
            return 'unknown'
        first = rest.split('/', 1)[0]
        return first if first in DRIVE_ROUTES else 'unknown'

    def answer(self, route, method, path, body):
        if route == 'login':
            return self.login(method, body)
        if route == 'unknown':
            return 404, compact({'error': 'not found'})
        with self.state.lock:
            account, _ = self.state.account_of_path(path.split('?', 1)[0])
            issued = account['issued'] if account else None
        if issued is None or self.headers.get('apikey') != issued:
            return 408, compact({'error': 'login expired'})
        if route == 'health' and method == 'GET':
            return 200, compact({'success': 1})
        path, _, query = path.partition('?')
        with self.state.lock:
            _, rest = self.state.account_of_path(path)
            drive = account['drive']
            if route == 'files' and method == 'GET':
                return self.files(drive, rest[len('files/'):])
            if route == 'tables' and method == 'POST':
                return self.post_tables(drive, body)
            if route == 'items':
                return self.items(drive, method, rest[len('items/'):], query, body)
        return 404, compact({'error': 'not found'})

    def files(self, drive, escaped):
        folder, _, name = escaped.rpartition('/')
        folder, name = path_text(folder), path_text(name)
        found = drive.files.get(folder, {}).get(name)
        if found is not None:
            return 200, compact({'name': name, 'data64': base64.b64encode(found['data']).decode('ascii'),
                                 'stamp': found['stamp']})
        whole = path_text(escaped)
        if whole in drive.files or '/' not in escaped:
            listed = drive.files.get(whole, {})
            return 200, compact([{'name': n, 'size': len(f['data']), 'stamp': f['stamp']}
                                 for n, f in sorted(listed.items())])
        return 404, compact({'error': 'not found'})

    def post_tables(self, drive, body):
        schemas = json_of(body)
        if not isinstance(schemas, dict):
            return 400, compact({'error': 'bad request'})
        answer = {}
        for name, schema in schemas.items():
            table = drive.table(name)
            table['schema'] = schema
            rows = table['rows'].values()
            answer[name] = {'status': {'rows': len(rows), 'size': len(compact(list(rows))),
                                       'time': max((r.get('stamp', '') for r in rows), default=''),
                                       'next': table['next']}}
        return 200, compact(answer)

    def items(self, drive, method, rest, query, body):
        name, _, row_id = rest.partition('/')
        table = drive.table(path_text(name))
        if method == 'GET' and row_id:
            row = table['rows'].get(int(row_id)) if row_id.isdigit() else None
            return (200, compact(row)) if row is not None else (404, compact({'error': 'not found'}))
        if row_id:
            return 404, compact({'error': 'not found'})
        if method == 'GET':
            return self.query(table, query_parts(query))
        if method in ('POST', 'PUT'):
            rows = json_of(body)
            if not isinstance(rows, list):
                return 400, compact({'error': 'bad request'})
            write = self.insert_row if method == 'POST' else self.update_row
            return 200, compact([write(table, row if isinstance(row, dict) else {}) for row in rows])
        if method == 'DELETE':
            if not body:
                deleted = len(table['rows'])
                table['rows'].clear()
                return 200, compact({'deleted': deleted})
            ids = json_of(body)
            if not isinstance(ids, list):
                return 400, compact({'error': 'bad request'})
            gone = [i for i in ids if isinstance(i, int) and table['rows'].pop(i, None) is not None]
            return 200, compact(gone)
        return 404, compact({'error': 'not found'})

    def insert_row(self, table, row):
        fresh = {name: value for name, value in row.items() if name not in ('id', 'stamp')}
        new_id = self.state.insert(table, fresh)
        return {'id': new_id, 'stamp': table['rows'][new_id]['stamp']}

    def update_row(self, table, row):
        row_id = row.get('id')
        known = table['rows'].get(row_id) if isinstance(row_id, int) else None
        if known is None:
            return {'error': 'unknown id'}
        known.update(row)
        known['stamp'] = self.state.now()
        return {'id': known['id'], 'stamp': known['stamp']}

    def query(self, table, parts):
        try:
            condition = json.loads(parts['q'].decode('utf-8')) if 'q' in parts else {}
            offset, count = (int(n) for n in parts['limit'].decode('ascii').split(',')) if 'limit' in parts \
                else (0, None)
        except (UnicodeDecodeError, ValueError):
            return 400, compact({'error': 'bad query'})
        if not isinstance(condition, dict):
            return 400, compact({'error': 'bad query'})
        found = [table['rows'][i] for i in sorted(table['rows']) if matches(table['rows'][i], condition)]
        page = found[offset:] if count is None else found[offset:offset + count]
        if 'fields' in parts:
            wanted = parts['fields'].decode('latin-1').split(',')
            page = [{f: row[f] for f in wanted if f in row} for row in page]
        return 200, compact({'found': len(found), 'rows': len(table['rows']), 'now': self.state.now(), 'items': page})

    def answer_fault(self, fault, route, method, path, body):
        status, reply = self.answer(route, method, path, body)
        if status == 200 and route == 'items':
            value = json.loads(reply)
            if isinstance(value, dict) and 'found' in value:
                value['found'] = int(fault['value'])
                reply = compact(value)
        return status, reply

    def login(self, method, body):
        if method != 'POST':
            return 404, compact({'error': 'not found'})
        try:
            request = json.loads(body.decode('utf-8'))
        except (UnicodeDecodeError, ValueError):
            request = None
        if not isinstance(request, dict):
            return 400, compact({'error': 'bad request'})
        with self.state.lock:
            account = self.state.accounts.get(request.get('user'))
            if account is None or request.get('password') != account['password']:
                return 401, compact({'error': 'wrong user or password'})
            account['issued'] = account['token']
            return 200, compact({'token': account['token'], 'drive': {'id': account['id'], 'url': account['url']}})

    def control(self, op, command):
        if op == 'reset':
            self.state.reset()
            return True
        if op == 'time':
            self.state.fixed_now = str(command.get('now', ''))
            return True
        if op in ('file', 'rows'):
            account = self.state.accounts.get(str(command.get('user')))
            if account is None:
                return False
            drive = account['drive']
            if op == 'file':
                drive.files.setdefault(str(command['folder']), {})[str(command['name'])] = {
                    'data': bytes.fromhex(command.get('data_hex', '')), 'stamp': str(command.get('stamp', ''))}
            else:
                table = drive.table(str(command['table']))
                for row in command['rows']:
                    self.state.insert(table, row)
            return True
        if op == 'account':
            user = str(command['user'])
            before = self.state.accounts.get(user, {})
            issued = before.get('issued')
            self.state.accounts[user] = {
                'password': str(command.get('password', '')),
                'token': command.get('token', 'token-' + user),
                'id': command.get('id', 1),
                'url': command.get('url') or self.default_drive_url(),
                'issued': issued,
                'drive': before.get('drive') or Drive(),
            }
            return True
        return False


if __name__ == '__main__':
    parser = cloudsim.simserver.argument_parser(__doc__.splitlines()[0])
    cloudsim.serve(Handler, DriveState(), parser.parse_args())
