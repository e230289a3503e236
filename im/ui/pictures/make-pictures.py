#!/usr/bin/env python3
"""Draws the IM pictures shipped under etc/IM: 24 portraits, 40 emoticons,
the chat header's frame, divider and buttons and the friend tree's team
background. Run from the source root; writes 24-bit BMP files."""
import math
import sys
from imagefiles import write_bmp

ROOT = sys.argv[1] if len(sys.argv) > 1 else "etc/IM"


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return int(r * 255), int(g * 255), int(b * 255)


def portrait(n):
    bg = hsv(n / 24.0, 0.35, 0.95)
    shirt = hsv((n * 7 % 24) / 24.0, 0.6, 0.7)
    skin = [(250, 214, 180), (230, 190, 150), (200, 160, 120)][n % 3]
    hair = [(40, 30, 20), (90, 60, 30), (20, 20, 20), (130, 90, 50)][n % 4]

    def px(x, y):
        cx, cy = 20, 16
        if (x - cx) ** 2 + (y - 44) ** 2 < 17 ** 2:
            return shirt
        d = (x - cx) ** 2 + (y - cy) ** 2
        if d < 9 ** 2:
            if y < cy - 3 - (n % 3) and d > 5 ** 2 or y < cy - 6:
                return hair
            if y == cy - 1 and (x == cx - 3 or x == cx + 3):
                return (30, 30, 30)
            if y == cy + 4 and abs(x - cx) <= 2:
                return (180, 60, 60)
            return skin
        return bg

    return px


def emoticon(n):
    face = (255, 214, 40) if n % 5 else (255, 170, 60)

    def px(x, y):
        cx = cy = 11.5
        d = math.hypot(x - cx, y - cy)
        if d > 11:
            return (255, 0, 255)
        if d > 10:
            return (160, 110, 0)
        ex = 3 + n % 2
        if (abs(x - (cx - ex)) < 1.2 or abs(x - (cx + ex)) < 1.2) and abs(y - 8.5 - (n % 3) * 0.5) < 1.5:
            return (60, 40, 0)
        mouth = n % 4
        dy = y - cy
        if mouth == 0 and abs(math.hypot(x - cx, y - 10) - 6) < 0.8 and y > 12:
            return (120, 40, 0)
        if mouth == 1 and abs(dy - 5) < 0.8 and abs(x - cx) < 4:
            return (120, 40, 0)
        if mouth == 2 and math.hypot(x - cx, y - 16) < 2.2:
            return (150, 30, 30)
        if mouth == 3 and abs(math.hypot(x - cx, y - 21) - 6) < 0.8 and y < 17:
            return (120, 40, 0)
        return face

    return px


for i in range(24):
    write_bmp(f"{ROOT}/Picture/Portraits/portrait{i}.bmp", 40, 40, portrait(i))
for i in range(40):
    write_bmp(f"{ROOT}/Picture/Emotion/emote{i}.bmp", 24, 24, emoticon(i))
skin = f"{ROOT}/Picture/Skin"
write_bmp(f"{skin}/headback.bmp", 80, 80,
          lambda x, y: (200, 210, 225) if min(x, y, 79 - x, 79 - y) < 6 else (248, 248, 248))
write_bmp(f"{skin}/division.bmp", 560, 2, lambda x, y: (200, 200, 200) if y == 0 else (255, 255, 255))
write_bmp(f"{skin}/teamback.bmp", 200, 24,
          lambda x, y: (int(201 - y * 1.2), int(211 - y * 1.0), int(221 - y * 0.8)))


def tool(kind):
    def px(x, y):
        if kind == "info":
            if math.hypot(x - 15, y - 10) < 5:
                return (70, 120, 200)
            if math.hypot(x - 15, y - 26) < 10 and y < 28:
                return (70, 120, 200)
        elif kind == "file":
            if 8 <= x <= 22 and 5 <= y <= 25 and not (x > 17 and y < 10 and x - 17 > y - 5):
                return (240, 240, 240) if 9 < x < 21 and 6 < y < 24 else (90, 90, 90)
        elif kind == "group":
            for cx in (7, 13):
                if math.hypot(x - cx, y - 9) < 3.5 or (math.hypot(x - cx, y - 22) < 6.5 and y < 24):
                    return (60, 160, 90)
        elif kind == "close":
            if abs(x - y) < 1.5 or abs(x + y - 11) < 1.5:
                return (110, 110, 110)
        return (248, 248, 248)

    return px


write_bmp(f"{skin}/btn_lookinfo.bmp", 30, 30, tool("info"))
write_bmp(f"{skin}/btn_sendfile.bmp", 30, 30, tool("file"))
write_bmp(f"{skin}/btn_groupchat.bmp", 20, 30, tool("group"))
write_bmp(f"{skin}/btn_close.bmp", 12, 12, tool("close"))

# The pop-up notices' body: a pale blue fading to white, a thin border.
write_bmp(f"{skin}/riserbody.bmp", 206, 101,
          lambda x, y: (170, 190, 215) if x in (0, 205) or y == 100
          else (int(214 + 41 * y / 100), int(230 + 25 * y / 100), 252))
