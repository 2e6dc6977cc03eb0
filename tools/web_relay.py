#!/usr/bin/python3
"""A simulated web relay with eight relays (see simserver.py for start-up and TLS).

GET /FFE0XX with XX two upper-case hexadecimal digits sets the relays to that mask (bit i:
relay i + 1 on) and answers the status page. Requests must carry basic credentials for the user
"admin" and the relay's password; otherwise the answer is status 401 with a page saying
"401 Unauthorized". Other objects: 404.

Options besides simserver's:
  --password PW   the relay's password (default: the factory password "pelzo")
  --record FILE   appends one line per request: "<object> <ok|refused|unknown> <User-Agent>"
  --silent        reads each request and never answers
  --fail-status N answers the first requests with status N and a body "status N" without
                  switching (recorded as "status<N>"); --fail-times K: the first K (default: all)
"""
import base64
import re
import threading

import simserver

OBJECT = re.compile(r'^/FFE0([0-9A-F]{2})$')


class Handler(simserver.QuietHandler):
    options = None  # the command line, set by main
    record_lock = threading.Lock()
    failures_left = None  # requests still to be answered with --fail-status; None: all

    def do_GET(self):
        options = self.options
        if options.silent:
            self.rfile.read(1)  # blocks until the client goes away
            self.close_connection = True
            return
        if options.fail_status and self.take_failure():
            self.record(f"{self.path.lstrip('/')} status{options.fail_status} {self.headers.get('User-Agent', '-')}")
            self.reply(options.fail_status, b'status %d\r\n' % options.fail_status)
            return
        match = OBJECT.match(self.path)
        expected = 'Basic ' + base64.b64encode(f'admin:{options.password}'.encode('latin-1')).decode()
        if self.headers.get('Authorization') != expected:
            outcome = 'refused'
        elif match:
            outcome = 'ok'
        else:
            outcome = 'unknown'
        self.record(f"{self.path.lstrip('/')} {outcome} {self.headers.get('User-Agent', '-')}")
        if outcome == 'refused':
            self.reply(401, b'<html><body><h1>401 Unauthorized</h1></body></html>\r\n',
                       [('WWW-Authenticate', 'Basic realm="relay"')])
        elif outcome == 'unknown':
            self.reply(404, b'404 Not Found\r\n')
        else:
            self.reply(200, self.status_page(int(match.group(1), 16)))

    @classmethod
    def take_failure(cls):
        with cls.record_lock:
            if cls.failures_left is None:
                return True
            if cls.failures_left <= 0:
                return False
            cls.failures_left -= 1
            return True

    def record(self, line):
        if not self.options.record:
            return
        with self.record_lock, open(self.options.record, 'a', encoding='latin-1') as out:
            out.write(line + '\n')

    @staticmethod
    def status_page(mask):
        relays = ''.join(f'\t<relay{i + 1}>{(mask >> i) & 1}</relay{i + 1}>\r\n' for i in range(8))
        # The temperature line carries a degree sign, as the device's own page does.
        return ('<response>\r\n' + relays + '\t<temp>21.5\xb0C</temp>\r\n</response>\r\n').encode('latin-1')


def main():
    parser = simserver.argument_parser('simulated web relay')
    parser.add_argument('--password', default='pelzo')
    parser.add_argument('--record')
    parser.add_argument('--silent', action='store_true')
    parser.add_argument('--fail-status', type=int, default=0)
    parser.add_argument('--fail-times', type=int)
    Handler.options = parser.parse_args()
    Handler.failures_left = Handler.options.fail_times
    simserver.serve(Handler, Handler.options)


if __name__ == '__main__':
    main()
