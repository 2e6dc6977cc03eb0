#!/usr/bin/python3
"""HTTP(S) server for the HTTP client's tests (see simserver.py for start-up and TLS).

Routes, for any method:
  /echo... and any other path
                      200; body: the request line, the header lines as received followed by
                      "X-Peer-Port: <the client's port>", an empty line and the request body
                      (lines ended by CR LF)
  /status/N           status N, body "status N"
  /bytes/N            N bytes of a repeating a-z pattern, with Content-Length
  /chunked/N          the same N bytes in chunks of growing size (Transfer-Encoding: chunked)
  /silent             reads the request and never answers; returns when the client goes away
  /silent-count       200; body: how many /silent requests have been read whole so far
  /redirect/N?to=URL  status N with Location: URL
  /garbage            a reply without a status line, then the connection is closed
Every answer carries the header X-Peer-Port, the client's port, so that a test can tell
connections apart.
"""
import threading
import urllib.parse

import simserver

PATTERN = b'abcdefghijklmnopqrstuvwxyz'


def pattern(size):
    return (PATTERN * (size // len(PATTERN) + 1))[:size]


class Handler(simserver.QuietHandler):
    silent_requests = 0
    silent_lock = threading.Lock()

    def handle_any(self):
        body = self.read_body()
        url = urllib.parse.urlsplit(self.path)
        parts = url.path.strip('/').split('/')
        peer = ('X-Peer-Port', str(self.client_address[1]))
        route = parts[0]
        number = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 0
        if route not in ('status', 'bytes', 'chunked', 'silent', 'silent-count', 'redirect', 'garbage'):
            lines = [self.requestline] + [f'{k}: {v}' for k, v in self.headers.items()] + [': '.join(peer)]
            head = ''.join(line + '\r\n' for line in lines)
            self.reply(200, head.encode('latin-1') + b'\r\n' + body, [peer])
        elif route == 'status':
            self.reply(number, f'status {number}'.encode(), [peer])
        elif route == 'bytes':
            self.reply(200, pattern(number), [peer])
        elif route == 'chunked':
            self.send_chunked(pattern(number), peer)
        elif route == 'silent':
            with Handler.silent_lock:
                Handler.silent_requests += 1
            self.rfile.read(1)  # blocks until the client closes the connection
            self.close_connection = True
        elif route == 'silent-count':
            with Handler.silent_lock:
                count = Handler.silent_requests
            self.reply(200, str(count).encode(), [peer])
        elif route == 'redirect':
            target = urllib.parse.parse_qs(url.query).get('to', [''])[0]
            self.reply(number, f'moved to {target}'.encode(), [peer, ('Location', target)])
        else:  # garbage
            self.wfile.write(b'this is no HTTP\r\n\r\n')
            self.close_connection = True

    def send_chunked(self, data, peer):
        self.send_response(200)
        self.send_header(*peer)
        self.send_header('Transfer-Encoding', 'chunked')
        self.end_headers()
        position, size = 0, 1
        while position < len(data):
            chunk = data[position:position + size]
            self.wfile.write(b'%x\r\n' % len(chunk) + chunk + b'\r\n')
            position += len(chunk)
            size = min(size * 2, 65536)
        self.wfile.write(b'0\r\n\r\n')

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = handle_any


if __name__ == '__main__':
    simserver.serve(Handler, simserver.argument_parser(__doc__.splitlines()[0]).parse_args())
