#!/usr/bin/env python3
"""Draws the six 16 x 16 images of the main window's image list as RGBA PNG files.

Usage: make_images.py OUTPUT_FOLDER
Images: add (green plus), remove (red minus), edit (pencil), save (floppy disk), clear (red cross),
folder (open yellow folder). Only the standard library is needed.
"""
import os
import struct
import sys
import zlib

SIZE = 16


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def canvas():
    return [[(0, 0, 0, 0) for _ in range(SIZE)] for _ in range(SIZE)]


def rect(img, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = colour


def outlined(img, x0, y0, x1, y1, fill, edge):
    rect(img, x0, y0, x1, y1, edge)
    rect(img, x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)


def plus():
    img = canvas()
    outlined(img, 6, 2, 9, 13, (60, 180, 60, 255), (20, 110, 20, 255))
    outlined(img, 2, 6, 13, 9, (60, 180, 60, 255), (20, 110, 20, 255))
    rect(img, 7, 3, 8, 12, (60, 180, 60, 255))
    return img


def minus():
    img = canvas()
    outlined(img, 2, 6, 13, 9, (220, 50, 50, 255), (140, 20, 20, 255))
    return img


def pencil():
    img = canvas()
    for i in range(10):
        x, y = 3 + i, 12 - i
        rect(img, x, y - 1, min(x + 1, 15), y, (240, 190, 40, 255))
        img[y][x] = (150, 100, 20, 255)
    img[13][2] = img[12][2] = img[13][3] = (60, 60, 60, 255)
    rect(img, 13, 1, 14, 2, (230, 120, 140, 255))
    return img


def floppy():
    img = canvas()
    outlined(img, 1, 1, 14, 14, (50, 80, 160, 255), (20, 40, 100, 255))
    rect(img, 4, 2, 11, 6, (235, 235, 235, 255))
    rect(img, 9, 3, 10, 5, (50, 80, 160, 255))
    rect(img, 4, 9, 11, 13, (200, 200, 210, 255))
    return img


def cross():
    img = canvas()
    red, dark = (225, 40, 40, 255), (150, 20, 20, 255)
    for i in range(12):
        for x, y in ((2 + i, 2 + i), (13 - i, 2 + i)):
            img[y][x] = dark
            if x + 1 < SIZE:
                img[y][x + 1] = red
            if x - 1 >= 0 and img[y][x - 1][3] == 0:
                img[y][x - 1] = dark
    return img


def folder():
    img = canvas()
    outlined(img, 1, 3, 6, 5, (230, 180, 50, 255), (160, 110, 20, 255))
    outlined(img, 1, 5, 13, 13, (230, 180, 50, 255), (160, 110, 20, 255))
    for y in range(7, 14):
        shift = (13 - y) // 2
        rect(img, 3 + shift // 2, y, 14, y, (250, 215, 90, 255))
        img[y][14] = (160, 110, 20, 255)
    rect(img, 3, 7, 14, 7, (160, 110, 20, 255))
    return img


IMAGES = {"add": plus, "remove": minus, "edit": pencil, "save": floppy, "clear": cross, "folder": folder}

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    for name, draw in IMAGES.items():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(png(draw()))
