#!/usr/bin/env python3
"""Draws the resource library's pictures once into pictures/ as PNG files.

Each picture is a strip of same-sized images at the size its image list
fixes. Strips on magenta (or the text flags' red) show their background
through the list's mask colour; the 32-bit strips carry alpha instead.
Run it again only to change a picture; the files are kept in the tree.
"""
import os
import struct
import zlib

MAGENTA = (255, 0, 255, 255)
CLEAR = (0, 0, 0, 0)
TEXTFLAG_MASK = (240, 23, 23, 255)
GREY = (128, 128, 128, 255)
DARK = (64, 64, 64, 255)
BLUE = (32, 96, 192, 255)
RED = (208, 32, 32, 255)
GREEN = (32, 160, 64, 255)
GOLD = (224, 176, 32, 255)
WHITE = (255, 255, 255, 255)


class Strip:
    def __init__(self, w, h, count, bg):
        self.w, self.h, self.count = w, h, count
        self.width = w * count
        self.px = [[bg] * self.width for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, k, l, t, r, b, c):
        for y in range(t, b):
            for x in range(l, r):
                self.set(k * self.w + x, y, c)

    def frame(self, k, l, t, r, b, c):
        for x in range(l, r):
            self.set(k * self.w + x, t, c)
            self.set(k * self.w + x, b - 1, c)
        for y in range(t, b):
            self.set(k * self.w + l, y, c)
            self.set(k * self.w + r - 1, y, c)

    def triangle(self, k, direction, c, inset=1):
        """A filled arrow pointing left, right, up or down inside image k."""
        w, h = self.w - 2 * inset, self.h - 2 * inset
        for y in range(h):
            for x in range(w):
                if direction in ("left", "right"):
                    half = h / 2.0
                    reach = (x + 1) / w * half if direction == "left" else (w - x) / w * half
                else:
                    half = w / 2.0
                    reach = (y + 1) / h * half if direction == "up" else (h - y) / h * half
                centre = half - 0.5
                d = abs((y if direction in ("left", "right") else x) - centre)
                if d < reach:
                    self.set(k * self.w + inset + x, inset + y, c)

    def write(self, path):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)
        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def glyphs(w, h, count, bg, palette):
    s = Strip(w, h, count, bg)
    for k in range(count):
        c = palette[k % len(palette)]
        s.rect(k, 3, 3, w - 3, h - 3, c)
        s.frame(k, 2, 2, w - 2, h - 2, DARK)
    return s


def arrows(w, h, directions, bg, c):
    s = Strip(w, h, len(directions), bg)
    for k, d in enumerate(directions):
        s.triangle(k, d, c)
    return s


def handles(w, h, directions):
    """Collapse handles: a light bar with a small arrow at its middle."""
    s = Strip(w, h, len(directions), MAGENTA)
    for k, d in enumerate(directions):
        s.rect(k, 0, 0, w, h, (208, 208, 216, 255))
        small = Strip(w, 10, 1, CLEAR) if d in ("left", "right") else Strip(10, h, 1, CLEAR)
        small.triangle(0, d, DARK)
        ox, oy = (0, (h - 10) // 2) if d in ("left", "right") else ((w - 10) // 2, 0)
        for y in range(small.h):
            for x in range(small.width):
                if small.px[y][x][3]:
                    s.set(k * w + ox + x, oy + y, small.px[y][x])
    return s


def tab_pieces(w, h, vertical):
    # Three pieces (start cap, middle, end cap) for each orientation at
    # 0-2 and 6-8; 3-5 are unused.
    s = Strip(w, h, 9, MAGENTA)
    for base in (0, 6):
        for k in range(base, base + 3):
            s.rect(k, 0, 0, w, h, (200, 208, 224, 255))
            if vertical:
                s.rect(k, 0, 0, 1, h, DARK)
                if k == base:
                    s.rect(k, 0, 0, w, 1, DARK)
                if k == base + 2:
                    s.rect(k, 0, h - 1, w, h, DARK)
            else:
                s.rect(k, 0, h - 1 if base == 0 else 0, w, h if base == 0 else 1, DARK)
                if k == base:
                    s.rect(k, 0, 0, 1, h, DARK)
                if k == base + 2:
                    s.rect(k, w - 1, 0, w, h, DARK)
    return s


def pictures():
    p = {}
    p["IDB_HQ_TOOLBAR"] = glyphs(16, 16, 8, MAGENTA, [BLUE, RED, GREEN, GOLD])
    p["IDB_HQ_UPDOWN"] = arrows(10, 10, ["up", "down"], MAGENTA, RED)
    p["IDB_HQ_OFFICEHELP"] = glyphs(14, 14, 1, MAGENTA, [BLUE])
    p["IDB_HQ_ORVANEFLAG"] = glyphs(16, 16, 4, MAGENTA, [RED, GREEN, BLUE, GOLD])
    normal = Strip(100, 40, 1, MAGENTA)
    normal.rect(0, 1, 1, 99, 39, (224, 224, 232, 255))
    normal.frame(0, 0, 0, 100, 40, DARK)
    p["IDB_HQ_BUTTONNORAML"] = normal
    down = Strip(100, 40, 1, MAGENTA)
    down.rect(0, 1, 1, 99, 39, (176, 184, 200, 255))
    down.frame(0, 0, 0, 100, 40, DARK)
    p["IDB_HQ_BUTTONDOWN"] = down
    p["IDB_HQ_LEFTRIGHT"] = handles(6, 175, ["left", "right"])
    p["IDB_HQ_SHRINK_TOP"] = handles(175, 6, ["up"])
    p["IDB_HQ_SHRINK_BOTTOM"] = handles(175, 6, ["down"])
    p["IDB_HQ_TABBOTTOMANDTOP"] = tab_pieces(5, 17, False)
    p["IDB_HQ_TABLEFTANDRIGHT"] = tab_pieces(17, 5, True)
    bkgnd = Strip(2, 21, 1, MAGENTA)
    for y in range(21):
        shade = 240 - y * 3
        bkgnd.rect(0, 0, y, 2, y + 1, (shade, shade, shade + 8, 255))
    p["IDB_TOOLBAR_BKGND1"] = bkgnd
    sep = Strip(2, 21, 1, MAGENTA)
    sep.rect(0, 0, 2, 1, 19, GREY)
    sep.rect(0, 1, 2, 2, 19, WHITE)
    p["IDB_TOOLBAR_SEPARATE"] = sep
    p["IDB_TOOLBAR_DROPDOWN1"] = arrows(10, 21, ["down", "down"], MAGENTA, DARK)
    p["IDB_CELVIS_RESEARCHERORD"] = glyphs(16, 16, 3, CLEAR, [GOLD, (192, 192, 200, 255), (176, 112, 48, 255)])
    p["IDB_HQ_CUSTOMLIST"] = glyphs(16, 16, 2, CLEAR, [BLUE, GREEN])
    p["IDB_F7_TARGETPRICE"] = arrows(10, 10, ["up", "down"], CLEAR, RED)
    p["IDB_HQ_TEXTFLAG"] = glyphs(16, 16, 4, TEXTFLAG_MASK, [BLUE, GREEN, GOLD, DARK])
    logo = Strip(139, 41, 1, MAGENTA)
    logo.rect(0, 4, 8, 36, 34, BLUE)
    logo.rect(0, 42, 14, 134, 28, DARK)
    p["IDB_HQ_LOGO"] = logo
    for k, name in enumerate(["HELP", "ATTACH", "AUTHORITY", "DRAW", "TECHANALYZE", "DAY", "REFERENCE",
                              "REFRESH", "TOTAL", "FORWARD_AUTHORITY"]):
        p["IDB_TOOLBAR_" + name] = glyphs(15, 16, 4, MAGENTA, [[BLUE, RED, GREEN, GOLD][k % 4], GREY])
    etn = Strip(60, 20, 1, WHITE)
    etn.frame(0, 0, 0, 60, 20, DARK)
    etn.rect(0, 6, 6, 54, 14, BLUE)
    p["IDB_HQ_ETN"] = etn
    return p


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")
    os.makedirs(out, exist_ok=True)
    for name, strip in sorted(pictures().items()):
        strip.write(os.path.join(out, name + ".png"))
