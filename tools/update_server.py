#!/usr/bin/python3
"""The maker's update server for the update's tests (see simserver.py for start-up and TLS).

Serves the files below --root by their URL path, read at each request, so that a test may
write them while the server runs: "/getversion.php?pid=vek" answers the file "getversion.php",
"/download/vekupd.exe" the file "download/vekupd.exe". A missing file (or a path leading out
of the root) is answered 404 with a small HTML page.

Query parameters change how a file is answered:
  status=N      the status N in place of 200, with the same body
  chunk=B       the body is sent in pieces of B bytes (Content-Length still gives the whole),
  delay_ms=D    with D ms before each piece after the first
  hold=B        the body stops after its first B bytes until the file named by until= exists
  until=NAME    below the root (at most 60 s), so that a test sees a download half done

  GET /control/requests   one line per request served before, oldest first:
                          "<path with query> <User-Agent>"; control requests are not counted
"""
import os
import threading
import time
import urllib.parse

import simserver

NOT_FOUND = b'<html><body>not found</body></html>'


class Handler(simserver.QuietHandler):
    root = '.'
    lock = threading.Lock()
    requests = []

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path == '/control/requests':
            with self.lock:
                lines = list(self.requests)
            self.reply(200, ''.join(line + '\n' for line in lines).encode('latin-1'))
            return
        with self.lock:
            self.requests.append(f'{self.path} {self.headers.get("User-Agent", "")}')
        query = urllib.parse.parse_qs(url.query)
        number = lambda name, default: int(query.get(name, [default])[0])
        body = self.file_body(urllib.parse.unquote(url.path))
        if body is None:
            self.reply(404, NOT_FOUND)
            return
        self.send_response(number('status', 200))
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        chunk = number('chunk', 0) or len(body) or 1
        hold = number('hold', -1)
        for position in range(0, len(body), chunk):
            if position:
                self.wfile.flush()
                time.sleep(number('delay_ms', 0) / 1000)
            if 0 <= hold <= position:
                self.wait_for_file(query.get('until', [''])[0])
                hold = -1
            self.wfile.write(body[position:position + chunk])

    def wait_for_file(self, name):
        path = os.path.join(os.path.realpath(self.root), name.lstrip('/'))
        deadline = time.monotonic() + 60
        while name and not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.01)

    def file_body(self, path):
        root = os.path.realpath(self.root)
        name = os.path.realpath(os.path.join(root, path.lstrip('/')))
        if not name.startswith(root + os.sep) or not os.path.isfile(name):
            return None
        with open(name, 'rb') as file:
            return file.read()


if __name__ == '__main__':
    parser = simserver.argument_parser(__doc__.splitlines()[0])
    parser.add_argument('--root', required=True, help='folder whose files are served')
    args = parser.parse_args()
    Handler.root = args.root
    simserver.serve(Handler, args)
