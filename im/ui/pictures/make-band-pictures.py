#!/usr/bin/env python3
"""Draws the logo of the own-user band in the event/notice panel under
etc/IM/Picture/Skin: a 36 x 36 speech bubble, light blue on the band's dark
gray, with three dots. Run from the source root; writes a 24-bit BMP."""
import os
import struct
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "etc/IM"
BACK = (50, 50, 50)
BUBBLE = (110, 190, 240)
DOT = (255, 255, 255)


def write_bmp(path, w, h, pixel):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - w * 3)
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + info + data)


def logo(x, y):
    # The bubble: an ellipse over the upper part, its tail at the lower left.
    cx, cy, rx, ry = 18, 15, 15, 11
    inside = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0
    tail = 8 <= x <= 14 and 24 <= y <= 31 and x - 8 <= 31 - y
    if not (inside or tail):
        return BACK
    for dx in (10, 18, 26):
        if (x - dx) ** 2 + (y - 15) ** 2 <= 4:
            return DOT
    return BUBBLE


write_bmp(os.path.join(ROOT, "Picture", "Skin", "lumo_logo.bmp"), 36, 36, logo)
