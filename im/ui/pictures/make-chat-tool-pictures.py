#!/usr/bin/env python3
"""Draws the person chat's tool strip buttons under etc/IM/Picture/Skin/Chat
(30 x 30 on the strip's light background): send a picture (a framed
landscape), the message log (a page with lines), clear the view (an
eraser) and the screen capture (a dashed frame with a corner mark). Run
from the source root."""
import math
import os
import sys
import imagefiles

ROOT = sys.argv[1] if len(sys.argv) > 1 else "etc/IM"
BACK = (248, 248, 248)
INK = (50, 60, 90)


def picture(x, y):
    if 5 <= x <= 24 and 7 <= y <= 22:
        if x in (5, 24) or y in (7, 22):
            return INK
        if math.hypot(x - 19, y - 11) < 2.2:
            return (240, 180, 40)  # the sun
        if y >= 21 - (abs(x - 11) if x < 17 else 6 - abs(x - 20)):
            return (70, 150, 80)  # the hills
        return (190, 220, 245)
    return BACK


def log(x, y):
    if 7 <= x <= 22 and 4 <= y <= 25:
        if x in (7, 22) or y in (4, 25):
            return INK
        if y in (9, 13, 17, 21) and 10 <= x <= 19:
            return (90, 120, 180)
        return (255, 255, 255)
    return BACK


def clear(x, y):
    # An eraser lying at a slant, its lower half red.
    u, v = (x - y) / math.sqrt(2), (x + y - 30) / math.sqrt(2)
    if abs(u) <= 9 and abs(v) <= 4.5:
        if abs(abs(u) - 9) < 1 or abs(abs(v) - 4.5) < 1:
            return INK
        return (220, 70, 60) if u < -1 else (245, 245, 250)
    if y == 25 and 4 <= x <= 25:
        return (150, 150, 160)
    return BACK


def cut(x, y):
    on_edge = (x in (5, 24) and 5 <= y <= 24) or (y in (5, 24) and 5 <= x <= 24)
    if on_edge and (x + y) % 4 < 2:
        return INK
    if (x == 20 and 16 <= y <= 24) or (y == 20 and 16 <= x <= 24):
        return (200, 40, 40)
    return BACK


skin = f"{ROOT}/Picture/Skin/Chat"
os.makedirs(skin, exist_ok=True)
for name, pixel in (("btn_sendpic", picture), ("btn_log", log), ("btn_clear", clear), ("btn_cut", cut)):
    imagefiles.write_png(f"{skin}/{name}.png", pixel, 30, 30)
