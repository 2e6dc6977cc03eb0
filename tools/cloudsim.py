"""The common part of the simulated cloud services (start-up and TLS: see simserver.py).

A service derives its handler from CloudHandler, names the route of each request (route_of) and
answers it (answer); CloudHandler keeps the request log and the switchable answers, and serves
the control routes below "/control/" on the same port. Control requests are neither logged nor
subject to the switched answers.

Control (POST bodies and answers are JSON):
  POST /control/fault  {"route": R, "mode": M, "times": N, "delay_ms": D, "status": S,
                        "body": B | "body_hex": H, "value": V}
                       the next N requests of route R ("*": any; N -1: until cleared; default 1)
                       are answered in mode M
  POST /control/clear  {} forgets faults and requests
  POST /control/<op>   a service's own commands (control), e.g. accounts
  GET  /control/requests
                       records of "name=value" lines, each record ended by an empty line, values
                       in backslash escapes (\\xhh for a byte outside printable ASCII, \\\\ for the
                       backslash): route, method, path, answer ("200", "500", "closed",
                       "silent"), a service's own fields (record_fields), body (the raw
                       request body)

Modes every service has:
  status  HTTP status S (default 500) with body B
  raw     status 200 with body B
B is sent as the bytes of its code points (0-255); H gives the bytes in hexadecimal instead.
  close   the connection closed after the request, without an answer
  silent  no answer: the connection is held until the client gives up (or D ms, default 60000)
  slow    the service's own answer after D ms (default 2000)
A service adds modes of its own through answer_fault. A fault counts for each request it
answers, retries included.
"""
import json
import select
import threading
import time

import simserver

GENERIC_MODES = ('status', 'raw', 'close', 'silent', 'slow')


def escape_record_value(raw):
    out = []
    for b in raw:
        if b == 0x5c:
            out.append('\\\\')
        elif 0x20 <= b < 0x7f:
            out.append(chr(b))
        else:
            out.append('\\x%02x' % b)
    return ''.join(out)


def records_text(records):
    """Records of "name=value" lines (bytes values escaped), each ended by an empty line."""
    lines = []
    for record in records:
        for name, value in record.items():
            raw = value if isinstance(value, bytes) else str(value).encode('latin-1', errors='replace')
            lines.append(f'{name}={escape_record_value(raw)}')
        lines.append('')
    return ''.join(line + '\n' for line in lines).encode('ascii')


def body_bytes(command):
    if 'body_hex' in command:
        return bytes.fromhex(command['body_hex'])
    return str(command.get('body', '')).encode('latin-1', errors='replace')


class ServiceState:
    """The log and the faults of one service; a service keeps its own data in a subclass.
    Every access holds the lock."""

    def __init__(self):
        self.lock = threading.Lock()
        self.clear()

    def clear(self):
        self.requests = []
        self.faults = []

    def take_fault(self, route):
        for fault in self.faults:
            if fault['route'] in (route, '*'):
                if fault['times'] > 0:
                    fault['times'] -= 1
                if fault['times'] == 0:
                    self.faults.remove(fault)
                return fault
        return None

    def add_fault(self, command):
        fault = {'route': command.get('route', '*'), 'mode': command.get('mode', ''),
                 'times': int(command.get('times', 1)), 'delay_ms': int(command.get('delay_ms') or 0),
                 'status': int(command.get('status', 500)), 'body': body_bytes(command),
                 'value': command.get('value')}
        if fault['times'] == 0:
            return
        self.faults.append(fault)


class CloudHandler(simserver.QuietHandler):
    state = None          # the service's ServiceState, set by the simulator
    service_modes = ()    # the service's own fault modes

    # ---- what a service provides ----
    def route_of(self, method, path, body):
        """The route a request counts under for faults and in the log."""
        return path

    def answer(self, route, method, path, body):
        """(status, body bytes) of the service's own answer."""
        return 404, b''

    def answer_fault(self, fault, route, method, path, body):
        """(status, body bytes) for one of service_modes."""
        return 500, b''

    def control(self, op, command):
        """A service's own control command; False for an unknown one."""
        return False

    def record_fields(self):
        """Further fields of the request's record in the log (e.g. a header), by name."""
        return {}

    # ---- the common part ----
    def do_GET(self):
        self.dispatch('GET')

    def do_POST(self):
        self.dispatch('POST')

    def do_PUT(self):
        self.dispatch('PUT')

    def do_DELETE(self):
        self.dispatch('DELETE')

    def dispatch(self, method):
        body = self.read_body()
        path = self.path
        if path.startswith('/control/'):
            self.serve_control(method, path[len('/control/'):], body)
            return
        route = self.route_of(method, path, body)
        with self.state.lock:
            fault = self.state.take_fault(route)
            record = {'route': route, 'method': method, 'path': path, 'answer': '200'}
            record.update(self.record_fields())
            record['body'] = body
            self.state.requests.append(record)
        mode = fault['mode'] if fault else ''
        if mode == 'close':
            self.set_answer(record, 'closed')
            self.close_connection = True
            return
        if mode == 'silent':
            self.set_answer(record, 'silent')
            self.hold(fault['delay_ms'] or 60000)
            self.close_connection = True
            return
        if mode == 'slow':
            time.sleep((fault['delay_ms'] or 2000) / 1000)
        if mode == 'status':
            status, reply = fault['status'], fault['body']
        elif mode == 'raw':
            status, reply = 200, fault['body']
        elif mode in self.service_modes:
            status, reply = self.answer_fault(fault, route, method, path, body)
        else:
            status, reply = self.answer(route, method, path, body)
        self.set_answer(record, str(status))
        self.reply(status, reply)

    def set_answer(self, record, answer):
        with self.state.lock:
            record['answer'] = answer

    def hold(self, delay_ms):
        """Waits without answering until the client closes the connection or the time is up."""
        end = time.monotonic() + delay_ms / 1000
        while time.monotonic() < end:
            readable, _, _ = select.select([self.connection], [], [], min(0.1, max(0, end - time.monotonic())))
            if readable:
                try:
                    if not self.connection.recv(1):
                        return
                except OSError:
                    return

    def serve_control(self, method, op, body):
        if method == 'GET' and op == 'requests':
            with self.state.lock:
                records = [dict(r) for r in self.state.requests]
            self.reply(200, records_text(records))
            return
        try:
            command = json.loads(body.decode('utf-8')) if body else {}
        except (UnicodeDecodeError, ValueError):
            self.reply(400, b'{"result":0,"error":"json"}')
            return
        try:
            with self.state.lock:
                if op == 'clear':
                    self.state.clear()
                    done = True
                elif op == 'fault':
                    done = command.get('mode') in GENERIC_MODES + tuple(self.service_modes)
                    if done:
                        self.state.add_fault(command)
                else:
                    done = self.control(op, command)
        except (AttributeError, TypeError, ValueError):
            done = False
        self.reply(200 if done else 400, b'{"result":1}' if done else b'{"result":0}')


def serve(handler_class, state, args):
    handler_class.state = state
    simserver.serve(handler_class, args)
