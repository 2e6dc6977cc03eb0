"""Common start-up of the HTTP(S) simulators in tools/ (Debian's /usr/bin/python3).

A simulator builds an argument parser with argument_parser(), adds its own options, and hands
its http.server request handler class to serve(). serve() then:
  - binds --host (default 127.0.0.1) on --port (default 0: a free port the system chooses),
  - serves TLS 1.2 or newer when --cert and --key (PEM files) are given, plain HTTP otherwise,
    with each TLS handshake done in the connection's own thread, so that a client that never
    completes one holds up nobody else,
  - writes "PORT <n>" as the first line on stdout once it accepts connections,
  - serves until the process is ended (SIGTERM or SIGKILL).
make_server() gives a bound server of the same kind to simulators that run several listeners.
"""
import argparse
import http.server
import socket
import ssl
import sys


def argument_parser(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--cert', help='server certificate (PEM); with --key: serve TLS')
    parser.add_argument('--key', help='private key of the certificate (PEM)')
    return parser


class QuietHandler(http.server.BaseHTTPRequestHandler):
    """HTTP/1.1 (keep-alive) request handler that logs nothing per request.

    A reply leaves in one write on a socket without Nagle's delay: a body written after its
    headers would otherwise wait for the client's delayed acknowledgement of them (some 40 ms).
    """
    protocol_version = 'HTTP/1.1'
    disable_nagle_algorithm = True

    def log_message(self, format, *args):
        pass

    def read_body(self):
        length = int(self.headers.get('Content-Length') or 0)
        return self.rfile.read(length) if length > 0 else b''

    def reply(self, status, body=b'', headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header('Content-Length', str(len(body)))
        # end_headers() without its own write: the blank line and the body go with the headers.
        self._headers_buffer.extend((b'\r\n', bytes(body)))
        self.flush_headers()


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    tls_context = None
    handshake_timeout = 10

    def finish_request(self, request, client_address):
        if self.tls_context is None:
            return super().finish_request(request, client_address)
        request.settimeout(self.handshake_timeout)
        try:
            tls = self.tls_context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return  # e.g. the client refused the certificate
        try:
            tls.settimeout(None)
            self.RequestHandlerClass(tls, client_address, self)
        finally:
            tls.close()

    def handle_error(self, request, client_address):
        # A client that goes away in mid-exchange is not the simulator's fault.
        if isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError, TimeoutError)):
            return
        super().handle_error(request, client_address)


def make_server(handler_class, host, port, cert=None, key=None):
    """A bound server (TLS 1.2+ when cert and key are given) that the caller runs and closes."""
    server = _Server((host, port), handler_class)
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(cert, key)
        server.tls_context = context
    return server


def serve(handler_class, args):
    server = make_server(handler_class, args.host, args.port, args.cert, args.key)
    print(f'PORT {server.server_address[1]}', flush=True)
    server.serve_forever()
