#!/usr/bin/env python3
"""Draws the six images of the main window's image list as RGBA PNG files, one set per scale.

Usage: make_images.py OUTPUT_FOLDER  -> OUTPUT_FOLDER/<size>x<size>/<name>.png for 16, 24 and 32
pixels (the 16 x 16 image list at 1x, 1.5x and 2x).
Images: add (green plus), remove (red minus), edit (pencil), save (floppy disk), clear (red cross),
folder (open yellow folder). Each is drawn at its own size from the same shapes, on a 16 x 16 grid:
straight edges fall on whole pixels and outlines are whole pixels wide at every size, so none is a
scaled copy of another. Edges that are not straight are smoothed by sampling each pixel 4 x 4
times. Only the standard library is needed.
"""
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32)
SAMPLES = 4
GRID = 16


def png(size, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


class Canvas:
    """Shapes in grid units, painted in order, each over the last; tested per sample in pixels."""

    def __init__(self, size):
        self.size = size
        self.scale = size / GRID
        self.line = max(1, round(self.scale))  # an outline's width in pixels
        self.shapes = []

    def snap(self, v):
        return round(v * self.scale)

    def rect(self, x0, y0, x1, y1, colour):
        """The grid cells x0..x1, y0..y1 (inclusive), edges on whole pixels."""
        a, b, c, d = self.snap(x0), self.snap(y0), self.snap(x1 + 1), self.snap(y1 + 1)
        self.shapes.append((lambda x, y: a <= x < c and b <= y < d, colour))

    def outlined(self, x0, y0, x1, y1, fill, edge):
        a, b, c, d = self.snap(x0), self.snap(y0), self.snap(x1 + 1), self.snap(y1 + 1)
        w = self.line
        self.shapes.append((lambda x, y: a <= x < c and b <= y < d, edge))
        self.shapes.append((lambda x, y: a + w <= x < c - w and b + w <= y < d - w, fill))

    def polygon(self, points, colour):
        pts = [(px * self.scale, py * self.scale) for px, py in points]

        def inside(x, y):
            hit = False
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[i - 1]
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit

        self.shapes.append((inside, colour))

    def stroke(self, x0, y0, x1, y1, width, colour):
        """A straight band of the given width (grid units) between two points, with square ends."""
        dx, dy = x1 - x0, y1 - y0
        length = (dx * dx + dy * dy) ** 0.5
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour)

    def render(self):
        rows = []
        n = SAMPLES * SAMPLES
        for py in range(self.size):
            row = []
            for px in range(self.size):
                r = g = b = a = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x, y = px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES
                        colour = None
                        for test, c in self.shapes:
                            if test(x, y):
                                colour = c
                        if colour:
                            r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
                row.append((r // a, g // a, b // a, 255 * a // n) if a else (0, 0, 0, 0))
            rows.append(row)
        return rows


GREEN, DARK_GREEN = (60, 180, 60), (20, 110, 20)
RED, DARK_RED = (225, 40, 40), (150, 20, 20)


def plus(c):
    c.outlined(6, 2, 9, 13, GREEN, DARK_GREEN)
    c.outlined(2, 6, 13, 9, GREEN, DARK_GREEN)
    # The crossing is one shape: the vertical bar's outline does not cut the horizontal one.
    w = c.line / c.scale
    c.rect(6 + w, 6 + w, 9 - w, 9 - w, GREEN)


def minus(c):
    c.outlined(2, 6, 13, 9, RED, DARK_RED)


def pencil(c):
    c.stroke(4.2, 11.8, 13.2, 2.8, 4.2, (150, 100, 20))  # the edge
    c.stroke(4.9, 11.1, 12.5, 3.5, 2.6, (240, 190, 40))  # the body
    c.stroke(12.0, 4.0, 13.8, 2.2, 4.2, (230, 120, 140))  # the eraser
    c.polygon([(1.5, 14.5), (2.7, 10.3), (5.7, 13.3)], (245, 215, 170))  # the sharpened wood
    c.polygon([(1.5, 14.5), (2.0, 12.7), (3.3, 14.0)], (60, 60, 60))  # the lead


def floppy(c):
    c.outlined(1, 1, 14, 14, (50, 80, 160), (20, 40, 100))
    c.rect(4, 2, 11, 6, (235, 235, 235))
    c.rect(9, 3, 10, 5, (50, 80, 160))
    c.rect(4, 9, 11, 13, (200, 200, 210))


def cross(c):
    arms = ((2.5, 2.5, 13.5, 13.5), (13.5, 2.5, 2.5, 13.5))
    for x0, y0, x1, y1 in arms:
        c.stroke(x0, y0, x1, y1, 4.0, DARK_RED)
    inset = 0.6  # the dark edge at the arms' ends too
    for x0, y0, x1, y1 in arms:
        ux, uy = (x1 - x0) / abs(x1 - x0) * inset, (y1 - y0) / abs(y1 - y0) * inset
        c.stroke(x0 + ux, y0 + uy, x1 - ux, y1 - uy, 2.2, RED)


def folder(c):
    edge = (160, 110, 20)
    c.outlined(1, 3, 6, 5, (230, 180, 50), edge)
    c.outlined(1, 5, 13, 13, (230, 180, 50), edge)
    # The open flap in front, leaning right.
    c.polygon([(3.0, 7.0), (15.5, 7.0), (13.5, 14.0), (1.0, 14.0)], edge)
    w = c.line / c.scale
    c.polygon([(3.0 + w * 1.3, 7.0 + w), (15.5 - w * 1.3, 7.0 + w), (13.5 - w * 0.4, 14.0 - w),
               (1.0 + w * 1.6, 14.0 - w)], (250, 215, 90))


IMAGES = {"add": plus, "remove": minus, "edit": pencil, "save": floppy, "clear": cross, "folder": folder}

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    for size in SIZES:
        folder_path = os.path.join(out, f"{size}x{size}")
        os.makedirs(folder_path, exist_ok=True)
        for name, draw in IMAGES.items():
            canvas = Canvas(size)
            draw(canvas)
            with open(os.path.join(folder_path, name + ".png"), "wb") as f:
                f.write(png(size, canvas.render()))
