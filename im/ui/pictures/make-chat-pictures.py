#!/usr/bin/env python3
"""Draws the chat view's two stand-in pictures under etc/IM/Picture/Emotion:
wait.gif (a picture still on its way: an hourglass) and unKnown.png (a
picture that never came or may not be shown: a question mark). Run from the
source root."""
import math
import os
import struct
import sys
import zlib

ROOT = sys.argv[1] if len(sys.argv) > 1 else "etc/IM"
W = H = 32


def hourglass(x, y):
    if y in (3, 4, 27, 28) and 7 <= x <= 24:
        return 1  # frame
    if 5 <= y <= 26:
        half = abs(y - 15.5)
        width = 1 + half * 0.75
        if abs(x - 15.5) <= width:
            if abs(abs(x - 15.5) - width) < 1:
                return 1
            return 2 if (y > 18 or (y < 12 and half > 6)) else 0
    return 0


def question(x, y):
    if min(x, y, W - 1 - x, H - 1 - y) < 2:
        return (150, 150, 150)
    d = math.hypot(x - 15.5, y - 11)
    if 4.5 < d < 7.5 and (y < 11 or x > 15.5):
        return (200, 60, 60)
    if 14 <= x <= 17 and 15 <= y <= 20:
        return (200, 60, 60)
    if 14 <= x <= 17 and 23 <= y <= 26:
        return (200, 60, 60)
    return (245, 245, 245)


def write_png(path, pixel):
    raw = b"".join(b"\0" + bytes(c for x in range(W) for c in pixel(x, y)) for y in range(H))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_gif(path, index):
    # 8-colour palette, codes of a fixed 4+1 bits: a clear code before the
    # table would grow, so no code ever needs more bits.
    palette = [(255, 255, 255), (90, 90, 90), (230, 180, 60)] + [(0, 0, 0)] * 5
    clear, end = 8, 9
    codes = []
    pixels = [index(x, y) for y in range(H) for x in range(W)]
    for i, p in enumerate(pixels):
        if i % 6 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += 4
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255]) for i in range(0, len(out), 255))
    gif = b"GIF89a" + struct.pack("<HHBBB", W, H, 0xF2, 0, 0)
    gif += bytes(c for rgb in palette for c in rgb)
    gif += b"\x2c" + struct.pack("<HHHHB", 0, 0, W, H, 0) + bytes([3]) + blocks + b"\0;"
    with open(path, "wb") as f:
        f.write(gif)


folder = f"{ROOT}/Picture/Emotion"
os.makedirs(folder, exist_ok=True)
write_gif(f"{folder}/wait.gif", hourglass)
write_png(f"{folder}/unKnown.png", question)
