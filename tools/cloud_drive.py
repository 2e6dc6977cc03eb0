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
  files..., tables, items...
                      404 {"error": "not found"} (routes named, not served)
Routes: "login", "health", "files", "tables", "items", "unknown" (any other path). Each record of
GET /control/requests has "apikey" (the header as sent, empty without one) before its body.

Control commands of this service (POST /control/<op>, JSON):
  account  {"user": U, "password": P, "token": T, "id": N, "url": D}   an account that may log in;
           given again, its values are replaced (the next login hands out the new token, the one
           handed out before stays valid until then). Defaults: token "token-<U>", id 1, url the
           default drive URL.
  reset    {} forgets accounts, faults and requests
"""
import json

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


class DriveState(cloudsim.ServiceState):
    def __init__(self):
        self.accounts = {}   # user -> {'password', 'token', 'id', 'url', 'issued'}
        super().__init__()

    def reset(self):
        self.clear()
        self.accounts = {}

    def account_of_path(self, path):
        """(account, the path below its drive URL) of a request path; (None, None) outside every drive."""
        for account in self.accounts.values():
            prefix = url_path(account['url'])
            if path.startswith(prefix):
                return account, path[len(prefix):]
        return None, None


class Handler(cloudsim.CloudHandler):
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
        return 404, compact({'error': 'not found'})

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
        if op == 'account':
            user = str(command['user'])
            issued = self.state.accounts.get(user, {}).get('issued')
            self.state.accounts[user] = {
                'password': str(command.get('password', '')),
                'token': command.get('token', 'token-' + user),
                'id': command.get('id', 1),
                'url': command.get('url') or self.default_drive_url(),
                'issued': issued,
            }
            return True
        return False


if __name__ == '__main__':
    parser = cloudsim.simserver.argument_parser(__doc__.splitlines()[0])
    cloudsim.serve(Handler, DriveState(), parser.parse_args())
