"""Simulated live service: login, web socket and push notifications, for the tests.

Runs on Debian's /usr/bin/python3 with python3-websockets (its sans-I/O server connection does the
web-socket protocol; the HTTP around it is read here, so that one port serves everything).
Binds --host (127.0.0.1) on --port (0: a free port) and writes "PORT <n>" first on stdout; with
--cert and --key (PEM files) it speaks TLS (for the notification endpoint, which is HTTPS).

Routes (every HTTP connection serves one request and is closed):
  POST /login                   {"user": u, "key": k} -> {"success": 1, "token": t}
  GET  /wss (Upgrade)           the web socket; the client subscribes with {"op": "subscribe",
                                "token": t} and is answered {"operation": "subscribe"}; a token
                                this service did not give out is answered
                                {"operation": "error"} and the socket is closed (code 1008)
  POST .../sendUserNotification a push notification: recorded, answered with the set status

Control interface for the tests (POST with a JSON body, answered "ok"):
  /control/login      {"mode": m}   ok | fail (success 0) | notoken | error500 | successtext
                                    (success "1") | successtrue (success true) | silent (never
                                    answers)
  /control/handshake  {"mode": m}   accept | 403 | silent (never answers) | close (drops TCP) |
                                    badaccept (101 with a Sec-WebSocket-Accept of another key)
  /control/subscribe  {"mode": m}   confirm | ignore (no answer to a subscription)
  /control/notify     {"status": n} the status of notification answers (200)
  /control/send       {"text": s, "fragments": n, "pingBetween": b}
                      a text message to every open socket, in n frames (1), with a ping
                      between the first two frames when pingBetween is true
  /control/ping       {"payload": s}  a ping to every open socket
  /control/raw        {"hex": h}      bytes as they stand to every open socket
  /control/close      {"mode": m}     frame (a close frame, then TCP once the client answered)
                                      | tcp (drops TCP at once)
  /control/forget     {}              forgets every token given out (a restarted service)
  /control/mute       {}              every open socket stops sending anything (no pongs either)
                                      and keeps its TCP connection: a peer gone half-open
  GET /control/events  every event so far, one line each, oldest first:
                       "<ms since start> <kind> <payload>"
Event kinds: login "<user> <key>", attempt "<request line>|<Host header>", open, rejected
"<status>", subscribe "<token>", badtoken "<token>", text "<message>", ping "<payload>",
pong "<payload>", close (a close frame from the client), error "<reason>" (the client broke the
protocol, e.g. an unmasked frame), end (a socket's TCP connection ended),
notify "<x-api-key>|<content-type>|<body>", muted (the open sockets fell silent).
"""
import argparse
import asyncio
import http
import json
import ssl
import time

from websockets.frames import Frame, Opcode
from websockets.http11 import Request
from websockets.server import ServerConnection

HEAD_LIMIT = 65536
LOGIN_ANSWERS = {
    'ok': lambda token: (200, {'success': 1, 'token': token}),
    'successtext': lambda token: (200, {'success': '1', 'token': token}),
    'successtrue': lambda token: (200, {'success': True, 'token': token}),
    'fail': lambda token: (200, {'success': 0}),
    'notoken': lambda token: (200, {'success': 1}),
    'error500': lambda token: (500, {'success': 0}),
}


class Service:
    def __init__(self):
        self.start = time.monotonic()
        self.events = []
        self.login_mode = 'ok'
        self.handshake_mode = 'accept'
        self.subscribe_mode = 'confirm'
        self.notify_status = 200
        self.tokens = set()
        self.issued = 0
        self.sockets = set()

    def record(self, kind, payload=''):
        ms = int((time.monotonic() - self.start) * 1000)
        text = str(payload).replace('\r', '\\r').replace('\n', '\\n')
        self.events.append(f'{ms} {kind} {text}'.rstrip())

    def new_token(self):
        self.issued += 1
        token = f'token-{self.issued}'
        self.tokens.add(token)
        return token


class Socket:
    """One accepted web socket: the protocol state and its TCP stream."""

    def __init__(self, service, connection, writer):
        self.service = service
        self.connection = connection
        self.writer = writer
        self.failed = False
        self.muted = False

    def flush(self):
        for data in self.connection.data_to_send():
            if self.muted:
                continue
            if data:
                self.writer.write(data)
            elif not self.writer.is_closing():
                self.writer.close()

    def is_open(self):
        return self.connection.state.name == 'OPEN'

    def send_json(self, value):
        self.connection.send_text(json.dumps(value).encode())
        self.flush()

    def on_frame(self, frame):
        payload = bytes(frame.data)
        if frame.opcode == Opcode.TEXT or frame.opcode == Opcode.CONT:
            self.on_text(payload.decode('utf-8', 'replace'))
        elif frame.opcode == Opcode.PING:
            self.service.record('ping', payload.decode('latin-1'))
        elif frame.opcode == Opcode.PONG:
            self.service.record('pong', payload.decode('latin-1'))
        elif frame.opcode == Opcode.CLOSE:
            self.service.record('close')

    def on_text(self, text):
        try:
            message = json.loads(text)
        except ValueError:
            message = None
        if not isinstance(message, dict) or message.get('op') != 'subscribe':
            self.service.record('text', text)
            return
        token = str(message.get('token', ''))
        if token not in self.service.tokens:
            self.service.record('badtoken', token)
            self.send_json({'operation': 'error'})
            self.connection.send_close(1008, 'invalid token')
            self.flush()
            return
        self.service.record('subscribe', token)
        if self.service.subscribe_mode == 'confirm':
            self.send_json({'operation': 'subscribe'})


def http_answer(writer, status, body, content_type='application/json'):
    if isinstance(body, (dict, list)):
        body = json.dumps(body)
    data = body.encode() if isinstance(body, str) else body
    reasons = {200: 'OK', 403: 'Forbidden', 404: 'Not Found', 500: 'Internal Server Error'}
    head = (f'HTTP/1.1 {status} {reasons.get(status, "Status")}\r\n'
            f'Content-Type: {content_type}\r\nContent-Length: {len(data)}\r\nConnection: close\r\n\r\n')
    writer.write(head.encode() + data)


def parse_head(head):
    lines = head.decode('latin-1').split('\r\n')
    parts = lines[0].split(' ')
    headers = {}
    for line in lines[1:]:
        name, colon, value = line.partition(':')
        if colon:
            headers[name.strip().lower()] = value.strip()
    method = parts[0] if parts else ''
    path = parts[1] if len(parts) > 1 else ''
    return lines[0], method, path, headers


class Server:
    def __init__(self, service):
        self.service = service

    async def handle(self, reader, writer):
        try:
            head = await reader.readuntil(b'\r\n\r\n')
            request_line, method, path, headers = parse_head(head)
            if headers.get('upgrade', '').lower() == 'websocket':
                await self.web_socket(reader, writer, head, request_line, headers)
                return
            length = int(headers.get('content-length') or 0)
            body = await reader.readexactly(length) if length > 0 else b''
            if method == 'POST' and path == '/login' and self.service.login_mode == 'silent':
                self.record_login(body)
                while await reader.read(65536):
                    pass
                return
            self.route(writer, method, path, headers, body)
            await writer.drain()
        except (asyncio.IncompleteReadError, asyncio.LimitOverrunError, ConnectionError, ssl.SSLError):
            pass
        finally:
            if not writer.is_closing():
                writer.close()

    def route(self, writer, method, path, headers, body):
        service = self.service
        text = body.decode('utf-8', 'replace')
        if method == 'POST' and path == '/login':
            self.record_login(body)
            status, answer = LOGIN_ANSWERS[service.login_mode](service.new_token())
            http_answer(writer, status, answer)
        elif method == 'POST' and path.endswith('/sendUserNotification'):
            service.record('notify', f'{headers.get("x-api-key", "")}|{headers.get("content-type", "")}|{text}')
            http_answer(writer, service.notify_status, {'success': service.notify_status < 400})
        elif method == 'GET' and path == '/control/events':
            http_answer(writer, 200, ''.join(line + '\n' for line in service.events), 'text/plain')
        elif method == 'POST' and path.startswith('/control/'):
            self.control(path[len('/control/'):], json.loads(text or '{}'))
            http_answer(writer, 200, 'ok', 'text/plain')
        else:
            http_answer(writer, 404, 'no such route', 'text/plain')

    def record_login(self, body):
        try:
            login = json.loads(body.decode('utf-8', 'replace'))
            self.service.record('login', f'{login.get("user", "")} {login.get("key", "")}')
        except ValueError:
            self.service.record('login', '(not JSON)')

    def control(self, command, arguments):
        service = self.service
        open_sockets = [socket for socket in service.sockets if socket.is_open()]
        if command == 'login':
            service.login_mode = arguments['mode']
        elif command == 'handshake':
            service.handshake_mode = arguments['mode']
        elif command == 'subscribe':
            service.subscribe_mode = arguments['mode']
        elif command == 'notify':
            service.notify_status = int(arguments['status'])
        elif command == 'forget':
            service.tokens.clear()
        elif command == 'mute':
            for socket in open_sockets:
                socket.muted = True
            service.record('muted')
        elif command == 'send':
            for socket in open_sockets:
                self.send_text(socket, arguments['text'].encode(), int(arguments.get('fragments', 1)),
                               bool(arguments.get('pingBetween')))
        elif command == 'ping':
            for socket in open_sockets:
                socket.connection.send_ping(arguments.get('payload', '').encode('latin-1'))
                socket.flush()
        elif command == 'raw':
            for socket in open_sockets:
                socket.writer.write(bytes.fromhex(arguments['hex']))
        elif command == 'close':
            for socket in open_sockets:
                if arguments.get('mode') == 'tcp':
                    socket.writer.transport.abort()
                else:
                    socket.connection.send_close()
                    socket.flush()

    @staticmethod
    def send_text(socket, data, fragments, ping_between):
        size = max(1, -(-len(data) // max(1, fragments)))
        pieces = [data[i:i + size] for i in range(0, len(data), size)] or [b'']
        connection = socket.connection
        for index, piece in enumerate(pieces):
            last = index == len(pieces) - 1
            if index == 0:
                connection.send_text(piece, fin=last)
            else:
                connection.send_continuation(piece, fin=last)
            if index == 0 and ping_between and not last:
                connection.send_ping(b'between')
        socket.flush()

    async def web_socket(self, reader, writer, head, request_line, headers):
        service = self.service
        service.record('attempt', f'{request_line}|{headers.get("host", "")}')
        mode = service.handshake_mode
        if mode == 'close':
            writer.transport.abort()
            return
        if mode == 'silent':
            while await reader.read(65536):
                pass
            return
        connection = ServerConnection(max_size=None)
        connection.receive_data(head)
        request = next((event for event in connection.events_received() if isinstance(event, Request)), None)
        socket = Socket(service, connection, writer)
        if request is None:
            return
        if mode == '403':
            response = connection.reject(http.HTTPStatus.FORBIDDEN, 'Forbidden\n')
        else:
            response = connection.accept(request)
            if mode == 'badaccept':  # the accept value of the RFC's sample key, not of this one
                del response.headers['Sec-WebSocket-Accept']
                response.headers['Sec-WebSocket-Accept'] = 's3pPLMBiTxaQ9kYGzzhZRbK+xOo='
        connection.send_response(response)
        socket.flush()
        if response.status_code != 101:
            service.record('rejected', response.status_code)
            return
        service.record('open')
        service.sockets.add(socket)
        try:
            while True:
                data = await reader.read(65536)
                if data:
                    connection.receive_data(data)
                else:
                    connection.receive_eof()
                for event in connection.events_received():
                    if isinstance(event, Frame):
                        socket.on_frame(event)
                failure = connection.parser_exc
                if failure is not None and not isinstance(failure, EOFError) and not socket.failed:
                    socket.failed = True
                    service.record('error', failure)
                socket.flush()
                if not data or writer.is_closing():
                    break
        finally:
            service.sockets.discard(socket)
            service.record('end')


async def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--cert', help='server certificate (PEM); with --key: serve TLS')
    parser.add_argument('--key', help='private key of the certificate (PEM)')
    args = parser.parse_args()
    context = None
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(args.cert, args.key)
    server = Server(Service())
    listener = await asyncio.start_server(server.handle, args.host, args.port, ssl=context, limit=HEAD_LIMIT)
    print(f'PORT {listener.sockets[0].getsockname()[1]}', flush=True)
    async with listener:
        await listener.serve_forever()


if __name__ == '__main__':
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
