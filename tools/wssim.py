"""The web-socket side shared by the simulated live services (live_service.py, live_channel.py).

Runs on Debian's /usr/bin/python3 with python3-websockets: its sans-I/O server connection does the
web-socket protocol (and answers pings); the HTTP around it is read here, so that one port serves
the web socket, the service's own HTTP routes and the control interface of the tests. Binds --host
(127.0.0.1) on --port (0: a free port) and writes "PORT <n>" first on stdout; with --cert and --key
(PEM files) it speaks TLS, the web socket included.

A service derives from WebSocketService: route() answers its own HTTP requests, control() its own
control commands, on_text() the text messages of its sockets; hold() may keep a request unanswered.
Every HTTP connection serves one request and is closed; any path with "Upgrade: websocket" is a web
socket.

Control interface (POST with a JSON body, answered "ok"):
  /control/handshake  {"mode": m}   accept | 403 | silent (never answers) | close (drops TCP) |
                                    badaccept (101 with a Sec-WebSocket-Accept of another key) |
                                    garbage (bytes that are no HTTP answer, then TCP closed)
  /control/send       {"text": s, "fragments": n, "pingBetween": b}
                      a text message to every open socket, in n frames (1), with a ping
                      between the first two frames when pingBetween is true
  /control/binary     {"hex": h}      a binary message to every open socket
  /control/ping       {"payload": s}  a ping to every open socket
  /control/raw        {"hex": h}      bytes as they stand to every open socket
  /control/close      {"mode": m}     frame (a close frame, then TCP once the client answered)
                                      | tcp (drops TCP at once)
  /control/mute       {}              every open socket stops sending anything (no pongs either)
                                      and keeps its TCP connection: a peer gone half-open
  GET /control/events  every event so far, one line each, oldest first:
                       "<ms since start> <kind> <payload>"
Event kinds of every service: attempt "<request line>|<Host header>", open, rejected "<status>",
text "<message>", ping "<payload>", pong "<payload>", close "<status> <reason>" (a close frame from
the client; status 1005 when it carries none), error
"<reason>" (the client broke the protocol, e.g. an unmasked frame), end (a socket's TCP connection
ended), muted (the open sockets fell silent).
"""
import argparse
import asyncio
import http
import json
import ssl
import time

from websockets.frames import Close, Frame, Opcode
from websockets.http11 import Request
from websockets.server import ServerConnection

HEAD_LIMIT = 65536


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
            self.service.on_text(self, payload.decode('utf-8', 'replace'))
        elif frame.opcode == Opcode.PING:
            self.service.record('ping', payload.decode('latin-1'))
        elif frame.opcode == Opcode.PONG:
            self.service.record('pong', payload.decode('latin-1'))
        elif frame.opcode == Opcode.CLOSE:
            try:
                close = Close.parse(payload)
                self.service.record('close', f'{close.code} {close.reason}')
            except Exception:  # websockets' ProtocolError: a status no peer may send
                self.service.record('close', 'invalid')


def subscription(text):
    """The message as an object when it is a subscription ({"op": "subscribe", ...}); else None."""
    try:
        message = json.loads(text)
    except ValueError:
        return None
    return message if isinstance(message, dict) and message.get('op') == 'subscribe' else None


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


class WebSocketService:
    def __init__(self):
        self.start = time.monotonic()
        self.events = []
        self.handshake_mode = 'accept'
        self.sockets = set()

    def record(self, kind, payload=''):
        ms = int((time.monotonic() - self.start) * 1000)
        text = str(payload).replace('\r', '\\r').replace('\n', '\\n')
        self.events.append(f'{ms} {kind} {text}'.rstrip())

    def open_sockets(self):
        return [socket for socket in self.sockets if socket.is_open()]

    # What a service adds.

    def route(self, writer, method, path, headers, body):
        """Answers a request of the service's own; False when it is none."""
        return False

    async def hold(self, reader, method, path, body):
        """True when the request is kept unanswered (the connection read until the client leaves)."""
        return False

    def control(self, command, arguments):
        """A control command of the service's own; False when it is none."""
        return False

    def on_text(self, socket, text):
        self.record('text', text)

    # The shared part.

    async def handle(self, reader, writer):
        try:
            head = await reader.readuntil(b'\r\n\r\n')
            request_line, method, path, headers = parse_head(head)
            if headers.get('upgrade', '').lower() == 'websocket':
                await self.web_socket(reader, writer, head, request_line, headers)
                return
            length = int(headers.get('content-length') or 0)
            body = await reader.readexactly(length) if length > 0 else b''
            if await self.hold(reader, method, path, body):
                while await reader.read(65536):
                    pass
                return
            self.answer(writer, method, path, headers, body)
            await writer.drain()
        except (asyncio.IncompleteReadError, asyncio.LimitOverrunError, ConnectionError, ssl.SSLError):
            pass
        finally:
            if not writer.is_closing():
                writer.close()

    def answer(self, writer, method, path, headers, body):
        text = body.decode('utf-8', 'replace')
        if self.route(writer, method, path, headers, body):
            return
        if method == 'GET' and path == '/control/events':
            http_answer(writer, 200, ''.join(line + '\n' for line in self.events), 'text/plain')
        elif method == 'POST' and path.startswith('/control/'):
            command = path[len('/control/'):]
            arguments = json.loads(text or '{}')
            if self.control(command, arguments) or self.socket_control(command, arguments):
                http_answer(writer, 200, 'ok', 'text/plain')
            else:
                http_answer(writer, 404, 'no such command', 'text/plain')
        else:
            http_answer(writer, 404, 'no such route', 'text/plain')

    def socket_control(self, command, arguments):
        open_sockets = self.open_sockets()
        if command == 'handshake':
            self.handshake_mode = arguments['mode']
        elif command == 'mute':
            for socket in open_sockets:
                socket.muted = True
            self.record('muted')
        elif command == 'send':
            for socket in open_sockets:
                self.send_text(socket, arguments['text'].encode(), int(arguments.get('fragments', 1)),
                               bool(arguments.get('pingBetween')))
        elif command == 'binary':
            for socket in open_sockets:
                socket.connection.send_binary(bytes.fromhex(arguments['hex']))
                socket.flush()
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
        else:
            return False
        return True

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
        self.record('attempt', f'{request_line}|{headers.get("host", "")}')
        mode = self.handshake_mode
        if mode == 'close':
            writer.transport.abort()
            return
        if mode == 'garbage':
            writer.write(b'\x00\x01 this is no answer \xff\r\n\r\n')
            await writer.drain()
            writer.close()
            return
        if mode == 'silent':
            while await reader.read(65536):
                pass
            return
        connection = ServerConnection(max_size=None)
        connection.receive_data(head)
        request = next((event for event in connection.events_received() if isinstance(event, Request)), None)
        socket = Socket(self, connection, writer)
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
            self.record('rejected', response.status_code)
            return
        self.record('open')
        self.sockets.add(socket)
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
                    self.record('error', failure)
                socket.flush()
                if not data or writer.is_closing():
                    break
        finally:
            self.sockets.discard(socket)
            self.record('end')


def run(service, description):
    """Parses the command line, serves the service until the process is ended."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--cert', help='server certificate (PEM); with --key: serve TLS')
    parser.add_argument('--key', help='private key of the certificate (PEM)')
    args = parser.parse_args()

    async def main():
        context = None
        if args.cert:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.minimum_version = ssl.TLSVersion.TLSv1_2
            context.load_cert_chain(args.cert, args.key)
        listener = await asyncio.start_server(service.handle, args.host, args.port, ssl=context, limit=HEAD_LIMIT)
        print(f'PORT {listener.sockets[0].getsockname()[1]}', flush=True)
        async with listener:
            await listener.serve_forever()

    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
