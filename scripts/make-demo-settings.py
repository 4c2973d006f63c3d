#!/usr/bin/env python3
"""Writes the demo's settings file, demo/fenmarch.ini, in the launcher's binary format.

The file holds eighteen fields back to back, no header: each text is a length prefix (one
byte below 255; 0xFF and a 16-bit little-endian length up to 65533; 0xFF 0xFFFF and a 32-bit
little-endian length beyond) followed by its bytes, each flag is a 32-bit little-endian
integer. Run from anywhere; the output is committed.
"""
import pathlib
import struct

DEMO = pathlib.Path(__file__).resolve().parent.parent / "demo"

# In file order. Paths are written the Windows way, as a player would enter them.
SETTINGS = [
    ("vgaExe", "qwcl.sh"),
    ("vgaCmdLine", "-mem 16"),
    ("glExe", "glqwcl.sh"),
    ("glCmdLine", "-width 1024 -height 768"),
    ("skinOriginal", "skins\\original.pcx"),
    ("skinModified1", "skins\\white.pcx"),
    ("skinModified2", "skins\\bright.pcx"),
    ("skinTarget", "qw\\skins\\base.pcx"),
    ("proxyExe", "dorvin.sh"),
    ("proxyCmdLine", "-n"),
    ("proxyHost", "localhost"),
    ("autoProxyStart", 0),
    ("askConfirm", 1),
    ("closeOnStart", 0),
    ("vgaExe2", "qwcl-secondary.sh"),
    ("glExe2", "glqwcl-secondary.sh"),
    ("autoAddressSetting", 0),
    ("proxyCommands", "echo Connected through the proxy"),
]


def text(value):
    data = value.encode("latin-1")
    if len(data) < 255:
        prefix = struct.pack("<B", len(data))
    elif len(data) <= 65533:
        prefix = struct.pack("<BH", 0xFF, len(data))
    else:
        prefix = struct.pack("<BHI", 0xFF, 0xFFFF, len(data))
    return prefix + data


def field(value):
    return struct.pack("<i", value) if isinstance(value, int) else text(value)


def main():
    assert len(SETTINGS) == 18
    (DEMO / "fenmarch.ini").write_bytes(b"".join(field(value) for _, value in SETTINGS))


if __name__ == "__main__":
    main()
