#!/usr/bin/env python3
"""Writes the demo's sample skins: three skins to switch between and the target skin.

Each is a 296 x 194, 8-bit, run-length encoded PCX picture with its own palette, in the
size of a player's base skin. Run from the repository root; the output is committed.
"""
import pathlib
import struct

WIDTH, HEIGHT = 296, 194
DEMO = pathlib.Path(__file__).resolve().parent.parent / "demo"

# Sixteen ramps of sixteen shades, dark to light.
HUES = [
    (255, 255, 255), (139, 90, 43), (96, 128, 56), (200, 60, 40),
    (230, 200, 40), (40, 120, 220), (220, 60, 200), (40, 200, 200),
    (255, 140, 30), (120, 80, 200), (180, 180, 180), (90, 200, 90),
    (255, 90, 120), (70, 90, 110), (210, 170, 120), (150, 30, 30),
]
PALETTE = bytes(
    round(channel * (shade + 1) / 16) for hue in HUES for shade in range(16) for channel in hue
)


def ramp(hue, shade):
    return hue * 16 + shade


def original(x, y):
    # Brown body, green trousers, darker seams: a plain soldier's outfit.
    if y < 90:
        return ramp(1, 9 if (x // 37) % 2 else 7)
    if y < 100:
        return ramp(13, 4)
    return ramp(2, 8 if (y // 12) % 2 else 6)


def white(x, y):
    return ramp(0, 15 if (x + y) % 24 else 12)


def bright(x, y):
    return ramp((4, 5, 6, 7, 8, 11, 12)[((x + y) // 20) % 7], 14)


def target(x, y):
    return ramp(10, 6 if (x // 8 + y // 8) % 2 else 8)


def encode_line(pixels):
    out = bytearray()
    i = 0
    while i < len(pixels):
        run = 1
        while i + run < len(pixels) and run < 63 and pixels[i + run] == pixels[i]:
            run += 1
        if run > 1 or pixels[i] >= 0xC0:
            out += bytes((0xC0 | run, pixels[i]))
        else:
            out.append(pixels[i])
        i += run
    return out


def pcx(draw):
    header = struct.pack(
        "<BBBBHHHHHH48sBBHHHH54s",
        0x0A, 5, 1, 8,                   # maker, version, run-length encoding, bits per pixel
        0, 0, WIDTH - 1, HEIGHT - 1,     # window
        72, 72, bytes(48),               # resolution, unused 16-colour palette
        0, 1, WIDTH, 1,                  # reserved, planes, bytes per line, colour palette
        0, 0, bytes(54),
    )
    body = b"".join(encode_line([draw(x, y) for x in range(WIDTH)]) for y in range(HEIGHT))
    return header + body + b"\x0c" + PALETTE


def main():
    files = {
        "skins/original.pcx": original,
        "skins/white.pcx": white,
        "skins/bright.pcx": bright,
        "qw/skins/base.pcx": target,
    }
    for name, draw in files.items():
        path = DEMO / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(pcx(draw))


if __name__ == "__main__":
    main()
