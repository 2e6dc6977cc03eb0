"""Simulated live channel of the cloud drive: subscriptions and table changes, for the tests.

Runs on Debian's /usr/bin/python3 with python3-websockets, on wssim.py (the web socket at any path,
the shared control routes, TLS with --cert/--key and the start-up: see there).

The client subscribes with {"op": "subscribe", "token": t} (any token that is not empty) and is
answered {"operation": "subscribe"}; the service publishes a change of a drive's tables to every
open socket as {"channelName": <drive id>, "data": <change>}.

Control interface for the tests (POST with a JSON body, answered "ok"), beside wssim.py's
(handshake, send, binary, ping, raw, close, mute and GET /control/events):
  /control/subscribe    {"mode": m}   confirm | ignore (no answer) | refuse (answered
                                      {"operation": "unsubscribe"})
  /control/unsubscribe  {}            {"operation": "unsubscribe"} to every open socket
  /control/publish      {"channel": c, "data": d}
                                      {"channelName": c, "data": d} to every open socket (c as
                                      given: a number or a text)
Event kinds beside wssim.py's: subscribe "<token>", badtoken (an empty or missing token).
"""
import wssim


class LiveChannel(wssim.WebSocketService):
    def __init__(self):
        super().__init__()
        self.subscribe_mode = 'confirm'

    def on_text(self, socket, text):
        message = wssim.subscription(text)
        if message is None:
            self.record('text', text)
            return
        token = message.get('token')
        if not isinstance(token, str) or not token:
            self.record('badtoken')
            return
        self.record('subscribe', token)
        if self.subscribe_mode == 'confirm':
            socket.send_json({'operation': 'subscribe'})
        elif self.subscribe_mode == 'refuse':
            socket.send_json({'operation': 'unsubscribe'})

    def control(self, command, arguments):
        if command == 'subscribe':
            self.subscribe_mode = arguments['mode']
        elif command == 'unsubscribe':
            for socket in self.open_sockets():
                socket.send_json({'operation': 'unsubscribe'})
        elif command == 'publish':
            for socket in self.open_sockets():
                socket.send_json({'channelName': arguments['channel'], 'data': arguments['data']})
        else:
            return False
        return True


if __name__ == '__main__':
    wssim.run(LiveChannel(), __doc__.splitlines()[0])
