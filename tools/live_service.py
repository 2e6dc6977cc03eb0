"""Simulated live service: login, web socket and push notifications, for the tests.

Runs on Debian's /usr/bin/python3 with python3-websockets, on wssim.py (the web socket, the shared
control routes, TLS and the start-up: see there). With --cert and --key it speaks TLS (for the
notification endpoint, which is HTTPS).

Routes (every HTTP connection serves one request and is closed):
  POST /login                   {"user": u, "key": k} -> {"success": 1, "token": t}
  GET  /wss (Upgrade)           the web socket; the client subscribes with {"op": "subscribe",
                                "token": t} and is answered {"operation": "subscribe"}; a token
                                this service did not give out is answered
                                {"operation": "error"} and the socket is closed (code 1008)
  POST .../sendUserNotification a push notification: recorded, answered with the set status

Control interface for the tests (POST with a JSON body, answered "ok"), beside wssim.py's
(handshake, send, binary, ping, raw, close, mute and GET /control/events):
  /control/login      {"mode": m}   ok | fail (success 0) | notoken | error500 | successtext
                                    (success "1") | successtrue (success true) | silent (never
                                    answers)
  /control/subscribe  {"mode": m}   confirm | ignore (no answer to a subscription)
  /control/notify     {"status": n} the status of notification answers (200)
  /control/forget     {}              forgets every token given out (a restarted service)
Event kinds beside wssim.py's: login "<user> <key>", subscribe "<token>", badtoken "<token>",
notify "<x-api-key>|<content-type>|<body>".
"""

import json

import wssim

LOGIN_ANSWERS = {
    'ok': lambda token: (200, {'success': 1, 'token': token}),
    'successtext': lambda token: (200, {'success': '1', 'token': token}),
    'successtrue': lambda token: (200, {'success': True, 'token': token}),
    'fail': lambda token: (200, {'success': 0}),
    'notoken': lambda token: (200, {'success': 1}),
    'error500': lambda token: (500, {'success': 0}),
}


class LiveService(wssim.WebSocketService):
    def __init__(self):
        super().__init__()
        self.login_mode = 'ok'
        self.subscribe_mode = 'confirm'
        self.notify_status = 200
        self.tokens = set()
        self.issued = 0

    def new_token(self):
        self.issued += 1
        token = f'token-{self.issued}'
        self.tokens.add(token)
        return token

    def on_text(self, socket, text):
        message = wssim.subscription(text)
        if message is None:
            self.record('text', text)
            return
        token = str(message.get('token', ''))
        if token not in self.tokens:
            self.record('badtoken', token)
            socket.send_json({'operation': 'error'})
            socket.connection.send_close(1008, 'invalid token')
            socket.flush()
            return
        self.record('subscribe', token)
        if self.subscribe_mode == 'confirm':
            socket.send_json({'operation': 'subscribe'})

    async def hold(self, reader, method, path, body):
        if method == 'POST' and path == '/login' and self.login_mode == 'silent':
            self.record_login(body)
            return True
        return False

    def route(self, writer, method, path, headers, body):
        text = body.decode('utf-8', 'replace')
        if method == 'POST' and path == '/login':
            self.record_login(body)
            status, answer = LOGIN_ANSWERS[self.login_mode](self.new_token())
            wssim.http_answer(writer, status, answer)
        elif method == 'POST' and path.endswith('/sendUserNotification'):
            self.record('notify', f'{headers.get("x-api-key", "")}|{headers.get("content-type", "")}|{text}')
            wssim.http_answer(writer, self.notify_status, {'success': self.notify_status < 400})
        else:
            return False
        return True

    def record_login(self, body):
        try:
            login = json.loads(body.decode('utf-8', 'replace'))
            self.record('login', f'{login.get("user", "")} {login.get("key", "")}')
        except ValueError:
            self.record('login', '(not JSON)')

    def control(self, command, arguments):
        if command == 'login':
            self.login_mode = arguments['mode']
        elif command == 'subscribe':
            self.subscribe_mode = arguments['mode']
        elif command == 'notify':
            self.notify_status = int(arguments['status'])
        elif command == 'forget':
            self.tokens.clear()
        else:
            return False
        return True


if __name__ == '__main__':
    wssim.run(LiveService(), __doc__.splitlines()[0])
