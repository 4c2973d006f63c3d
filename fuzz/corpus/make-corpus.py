#!/usr/bin/env python3
"""Writes the fuzzers' seed inputs beside this file; the output is committed.

settings/: records in the settings file's format (texts with a length prefix, flags as
32-bit little-endian numbers); gamespy/: connect files as GameSpy leaves them, and the
awkward variants the address split must survive; servers/: master lists and status replies as
QuakeWorld masters, servers and proxies send them, and damaged ones.
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
FLAGS = {12, 13, 14, 17}


def text(value: bytes) -> bytes:
    n = len(value)
    if n < 255:
        return bytes([n]) + value
    if n <= 65533:
        return b"\xff" + struct.pack("<H", n) + value
    return b"\xff\xff\xff" + struct.pack("<I", n) + value


def record(values: dict) -> bytes:
    out = b""
    for field in range(1, 19):
        value = values.get(field, 0 if field in FLAGS else b"")
        out += struct.pack("<i", value) if field in FLAGS else text(value)
    return out


SETTINGS = {
    "empty": record({}),
    "one-exe": record({1: b"qwcl.exe"}),
    "realistic": record({
        1: b"qwcl.exe", 2: b"-mem 16", 3: b"glqwcl.exe", 4: b"-width 1024 -height 768",
        5: b"skins\\original.pcx", 6: b"skins\\white.pcx", 7: b"skins\\bright.pcx",
        8: b"qw\\skins\\base.pcx", 9: b"dorvin.exe", 10: b"-n", 11: b"localhost",
        12: 1, 13: 1, 14: 0, 15: b"qwcl2.exe", 16: b"glqwcl2.exe", 17: 1,
        18: b"bind x \"say hi\"",
    }),
    "long-text": record({2: b"-x " * 100, 18: b"\xe9" * 254}),
    "odd-flags": record({12: 2, 13: -1, 17: 0x7FFFFFFF}) + b"trailing bytes",
    "wide-text": b"\x00\xff\xfe\xff\x02a\x00b\x00",
}

GAMESPY = {
    "example": b"name x\nconnect 192.0.2.7:27500\nskin y\n",
    "crlf": b"name x\r\nconnect 192.0.2.7:27500\r\nskin y\r\n",
    "short-port": b"connect 192.0.2.7:2750\nskin y\n",
    "earlier-colon": b"say time 12:30\nreconnect\nconnect\thost.example.org:27500\n",
    "hostile": b"connect 192.0.2.7:27500;quit\"$x//y\n",
    "zero-byte": b"connect 192.0.2.7:27500\n\x00connect 198.51.100.1:27500\n",
    "no-colon": b"color 4\nconnect localhost\n",
}



def entry(ip: str, port: int) -> bytes:
    return bytes(int(part) for part in ip.split(".")) + struct.pack(">H", port)


def ping(ip: str, port: int, ms: int) -> bytes:
    return bytes(int(part) for part in ip.split(".")) + struct.pack("<Hh", port, ms)


PINGSTATUS = b"\xff\xff\xff\xffn" + b"".join(
    ping(ip, port, ms) for ip, port, ms in (
        ("192.0.2.5", 30000, 0), ("198.51.100.7", 30000, 12), ("203.0.113.9", 27500, 25),
        ("192.0.2.40", 27501, 48), ("198.51.100.200", 28000, 7)))

STATUS = (b"\xff\xff\xff\xffn\\hostname\\\xc6en \x10\x12\x11\\map\\dm2\\maxclients\\16"
          b"\\*gamedir\\ktx\\*version\\QWSV 2.40\n"
          b'12 3 14 40 "\xf2eed" "base" 4 11 "red"\n'
          b'13 -9999 0 30 "\\s\\watcher" "" 0 0\n'
          b'14 S 2 S "viewer" "" 0 0\n')
SERVERS = {
    "master-list": b"\xff\xff\xff\xffd\n" + entry("192.0.2.5", 27500) + entry("198.51.100.7", 27501),
    "master-junk": b"\xff\xff\xff\xffd\n" + entry("0.0.0.0", 27500) + entry("255.255.255.255", 1)
                   + entry("224.0.0.1", 27500) + entry("192.0.2.5", 0) + b"\x01\x02",
    "status": STATUS,
    "status-cut": STATUS[:60],
    "status-nul": STATUS[:40] + b"\x00" + STATUS[41:],
    "status-garbled": STATUS + b'x y z\n7\n8 nine ten 11 "open\n"""\n',
    "status-header": b"\xff\xff\xff\xffn",
    "status-today": b"\xff\xff\xff\xffn\\hostname\\Fen\\*gamedir\\ktx\\maxspectators\\8"
                    b"\\maxclients\\8\\status\\Standby\\ktxmode\\2on2\n"
                    b'1 0 0 999 "Alice" "" 4 4 "blue"\n'
                    b'2 -9999 0 -999 "\\s\\Watcher" "" 0 0 ""\n'
                    b'3 S 0 12 "Viewer" "" 0 0 ""\n'
                    b'4 -9999 0 -10 "\\s\\[ServeMe]" "" 0 0 ""\n\x00',
    "status-proxy": b"\xff\xff\xff\xffn\\*version\\qwfwd 1.40-dev\\maxclients\\128"
                    b'\\hostname\\Relay\n5 0 0 666 "Alice" "" 0 0\n\x00',
    "ping-reply": b"l",
    "master-loopback": b"\xff\xff\xff\xffd\n" + entry("127.0.0.1", 27500)
                       + entry("127.255.255.254", 1) + entry("128.0.0.1", 27500),
    "pingstatus": PINGSTATUS,
    "status-qtv": b"\xff\xff\xff\xffn\\hostname\\Fen\\*version\\MVDSV 0.35\n"
                  b'1 0 0 999 "Alice" "" 4 4 "blue"\n'
                  b'qtv 1 "Fen QTV" "3@127.0.0.1:28000" 2\nqtv 2 "Final: a vs b" "" 0\n\x00',
    "status-relay": b"\xff\xff\xff\xffn\\*version\\QTVGO 1.15\\hostname\\Reedbed QTV\n\x00",
    "qtvusers": b"\xff\xff\xff\xffnqtvusers 1 \"bob\" \"\xe1nn\"\nqtvusers 2\n\x00",
    "sourcelist": b"QTVSV 1.3\nASOURCE: 1:  tcp:10.0.0.1:27500: Final: reed vs heron\n"
                  b"ASOURCE:   12:   tcp:h:1:   Practice\n\n",
    "sourcelist-error": b"QTVSV 1.3\nPERROR: authentication failure\n\n",
    "qtv-link": b"file:cup-final.mvd@qtv.example.net:28000",
    "pingstatus-junk": PINGSTATUS[:13] + ping("203.0.113.9", 27500, -1) + ping("0.1.2.3", 1, 5)
                       + ping("192.0.2.5", 0, 5) + b"\xff\xff" + ping("192.0.2.40", 65535, 32767)[:5],
}

for folder, files in (("settings", SETTINGS), ("gamespy", GAMESPY), ("servers", SERVERS)):
    (HERE / folder).mkdir(exist_ok=True)
    for name, data in files.items():
        (HERE / folder / name).write_bytes(data)
