#!/usr/bin/env python3
"""Renders the application icon (the shapes of brevimo.svg) as RGBA PNGs in the hicolor sizes.

Usage: make_icon.py OUTPUT_FOLDER  -> OUTPUT_FOLDER/<size>x<size>/brevimo.png
Only the standard library is needed; edges are smoothed by sampling each pixel 4 x 4 times.
"""
import math
import os
import struct
import sys
import zlib

NAVY = (0x1F, 0x2A, 0x6B)
WHITE = (0xFF, 0xFF, 0xFF)
RED = (0xE5, 0x39, 0x35)
SIZES = (16, 24, 32, 48, 64, 128, 256)
SAMPLES = 4


def in_round_rect(x, y, x0, y0, w, h, r):
    if not (x0 <= x <= x0 + w and y0 <= y <= y0 + h):
        return False
    cx = min(max(x, x0 + r), x0 + w - r)
    cy = min(max(y, y0 + r), y0 + h - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y):
    """The colour at a point of the 256 x 256 design, or None where it is transparent."""
    colour = None
    if in_round_rect(x, y, 108, 10, 40, 26, 6) or in_round_rect(x, y, 120, 30, 16, 20, 0):
        colour = NAVY
    d = math.hypot(x - 128, y - 144)
    if d <= 104:
        colour = NAVY
    if d <= 88:
        colour = WHITE
        # The wedge from twelve o'clock clockwise to 120 degrees, radius 80.
        angle = math.degrees(math.atan2(x - 128, 144 - y)) % 360
        if d <= 80 and angle <= 120:
            colour = RED
    if in_round_rect(x, y, 122, 76, 12, 72, 6) or d <= 12:
        colour = NAVY
    return colour


def render(size):
    scale = 256 / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) * scale, (py + (sy + 0.5) / SAMPLES) * scale)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            n = SAMPLES * SAMPLES
            row += bytes((r // a, g // a, b // a, 255 * a // n)) if a else bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    for size in SIZES:
        folder = os.path.join(out, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "brevimo.png"), "wb") as f:
            f.write(png(size, render(size)))
