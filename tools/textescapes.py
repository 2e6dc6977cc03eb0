r"""The backslash escapes of the framework's line protocols over bytes, as the client's EscapeText and
UnescapeText (foundation/text/TextHelpers.h) make and read them, for the simulators in tools/: tab, line
feed and carriage return as \t \n \r, quotes and the backslash escaped, other control bytes, 127 and every
byte from 128 as \xhh. The option form (the web API's options, the cloud database's values) adds "=" as
"&#61;".
"""
import re

ESCAPES = {0x09: b'\\t', 0x0a: b'\\n', 0x0d: b'\\r', 0x22: b'\\"', 0x27: b"\\'", 0x5c: b'\\\\'}
UNESCAPES = {ord(e[1:]): b for b, e in ESCAPES.items()}
HEX_DIGITS = b'0123456789abcdefABCDEF'
NEEDS_ESCAPE = re.compile(rb'[\x00-\x1f"\'\\\x7f-\xff]')  # the bytes escape_text changes


def escape_text(raw):
    """The client's backslash escapes over bytes."""
    if not NEEDS_ESCAPE.search(raw):
        return bytes(raw)
    out = bytearray()
    for b in raw:
        if b in ESCAPES:
            out += ESCAPES[b]
        elif b < 0x20 or b >= 0x7f:
            out += b'\\x%02x' % b
        else:
            out.append(b)
    return bytes(out)


def unescape_text(raw):
    """The reverse of escape_text; a bad escape is dropped, as the client does."""
    out = bytearray()
    i = 0
    while i < len(raw):
        if raw[i] != 0x5c or i + 1 == len(raw):
            out.append(raw[i])
            i += 1
        elif raw[i + 1] in UNESCAPES:
            out.append(UNESCAPES[raw[i + 1]])
            i += 2
        elif raw[i + 1] == ord('x') and i + 3 < len(raw):
            digits = raw[i + 2:i + 4]
            if all(c in HEX_DIGITS for c in digits):
                out.append(int(digits, 16))
            i += 4
        else:
            i += 2
    return bytes(out)


def escape_option(raw):
    return escape_text(raw).replace(b'=', b'&#61;')


def unescape_option(raw):
    return unescape_text(raw.replace(b'&#61;', b'='))
