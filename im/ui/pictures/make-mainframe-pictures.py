#!/usr/bin/env python3
"""Draws the IM main frame's pictures under etc/IM/Picture/Skin/Main: the
page buttons (48 x 30: a person for the friends, two people for the groups,
a clock for the recent contacts; normal on the strip's gray, focus on white
with a blue bar below) and the tool buttons (30 x 30: a gear for the
settings, a person with a plus to add a contact, two people with a plus to
create a group, an envelope for the system messages). Run from the source
root; writes PNGs."""
import math
import os
import sys
from imagefiles import write_png

ROOT = sys.argv[1] if len(sys.argv) > 1 else "etc/IM"
STRIP = (232, 234, 238)
WHITE = (255, 255, 255)
BAR = (40, 110, 200)
DIM = (110, 120, 140)
LIT = (30, 100, 200)
TOOL_BACK = (189, 199, 209)
INK = (45, 60, 90)
PLUS = (40, 150, 70)


def person(x, y, cx, cy, s=1.0):
    """A head and shoulders centred at (cx, cy)."""
    if math.hypot(x - cx, y - (cy - 5 * s)) <= 4 * s:
        return True
    dy = y - (cy + 6 * s)
    return dy <= 0 and math.hypot((x - cx) / 1.3, dy) <= 6.5 * s and y >= cy + 1 * s


def clock(x, y, cx, cy):
    d = math.hypot(x - cx, y - cy)
    if 8 <= d <= 9.6:
        return True
    if x == cx and cy - 6 <= y <= cy:
        return True
    return y == cy and cx <= x <= cx + 5


def page(shape, focus):
    def pixel(x, y):
        if focus and y >= 27:
            return BAR
        ink = LIT if focus else DIM
        if shape(x, y):
            return ink
        return WHITE if focus else STRIP

    return pixel


def gear(x, y):
    cx, cy = 14.5, 14.5
    d = math.hypot(x - cx, y - cy)
    a = math.atan2(y - cy, x - cx)
    tooth = 10.5 if (math.cos(8 * a) > 0.3) else 8.5
    if d <= 3:
        return TOOL_BACK
    if d <= tooth:
        return INK
    return TOOL_BACK


def with_plus(shape):
    def pixel(x, y):
        if (x in (23, 24) and 17 <= y <= 26) or (y in (21, 22) and 19 <= x <= 28):
            return PLUS
        return INK if shape(x, y) else TOOL_BACK

    return pixel


def envelope(x, y):
    if 4 <= x <= 25 and 8 <= y <= 22:
        if x in (4, 25) or y in (8, 22):
            return INK
        # The flap's two edges meeting in the middle.
        if abs((y - 8) - (10.5 - abs(x - 14.5)) * 0.6) < 0.8:
            return INK
        return (250, 246, 230)
    return TOOL_BACK


skin = f"{ROOT}/Picture/Skin/Main"
os.makedirs(skin, exist_ok=True)
shapes = {
    "person": lambda x, y: person(x, y, 24, 14),
    "group": lambda x, y: person(x, y, 19, 14) or person(x, y, 29, 15, 0.85),
    "circle": lambda x, y: clock(x, y, 24, 14),
}
for name, shape in shapes.items():
    write_png(f"{skin}/page_{name}_normal.png", page(shape, False), 48, 30)
    write_png(f"{skin}/page_{name}_focus.png", page(shape, True), 48, 30)
write_png(f"{skin}/tool_set.png", gear, 30, 30)
write_png(f"{skin}/tool_addfriend.png", with_plus(lambda x, y: person(x, y, 13, 13)), 30, 30)
write_png(f"{skin}/tool_creategroup.png",
          with_plus(lambda x, y: person(x, y, 9, 13, 0.8) or person(x, y, 17, 13, 0.8)), 30, 30)
write_png(f"{skin}/tool_sysmsg.png", envelope, 30, 30)
