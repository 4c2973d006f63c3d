#!/usr/bin/env python3
"""Writes program_icon_pixels.h: the 16 and 32 pixel program icons as ARGB words, so the
launcher builds its window icon without loading an image decoder at start-up. Run it after
render-icons.sh and commit the header with the PNG files."""
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent


def read_rgba_png(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG file"
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.setdefault(kind, []).append(data[pos + 8:pos + 8 + length])
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
    assert (depth, colour, interlace) == (8, 6, 0), f"{path}: expected 8-bit RGBA, not interlaced"
    raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
    stride, rows, previous = width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = previous[x]
            c = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(line)
        previous = line
    return width, [(r[i + 3] << 24 | r[i] << 16 | r[i + 1] << 8 | r[i + 2]) for r in rows
                   for i in range(0, stride, 4)]


out = ["// Written by make-icon-pixels.py from fenmarch-16.png and fenmarch-32.png: do not edit.",
       "#pragma once", "", "#include <cstdint>", "", "namespace fenmarch {", "", "// clang-format off"]
for size in (16, 32):
    width, words = read_rgba_png(HERE / f"fenmarch-{size}.png")
    assert width == size
    out.append(f"// {size} x {size} pixels, rows top to bottom, each 0xAARRGGBB.")
    out.append(f"inline constexpr std::uint32_t kProgramIcon{size}[] = {{")
    for i in range(0, len(words), 8):
        out.append("    " + ", ".join(f"0x{w:08X}" for w in words[i:i + 8]) + ",")
    out.append("};")
    out.append("")
out.append("// clang-format on")
out.append("")
out.append("} // namespace fenmarch")
(HERE.parent / "program_icon_pixels.h").write_text("\n".join(out) + "\n")
