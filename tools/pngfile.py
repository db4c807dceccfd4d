"""Writes an 8-bit RGBA PNG with the standard library only; shared by the atlas generators."""

import struct
import zlib


def write_png(path, width, height, rgba):
    """rgba: width * height * 4 bytes, rows top to bottom."""
    row = width * 4
    raw = b"".join(b"\x00" + bytes(rgba[y * row:(y + 1) * row]) for y in range(height))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
