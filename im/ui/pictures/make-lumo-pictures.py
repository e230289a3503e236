#!/usr/bin/env python3
"""Draws the event panel's pictures under etc/IM/Picture/Skin/Lumo: the left
background (a dark blue fall with faint diagonal lines), the function
buttons (60 x 64: a person for instant messaging, a calendar page for the
events; normal in gray-blue on the strip's dark blue, focus in white on a
lighter rounded plate), the collapse button (12 x 90: a small triangle
pointing right while the function area shows, left while it is collapsed)
and the two buttons above the event pages (56 x 30: a calendar grid and a
list; focus on white). Run from the source root; writes PNGs."""
import os
import sys
from imagefiles import write_png

ROOT = sys.argv[1] if len(sys.argv) > 1 else "etc/IM"
STRIP = (18, 37, 58)
PLATE = (52, 86, 120)
DIM = (150, 170, 195)
LIT = (255, 255, 255)
PAGE_BACK = (38, 71, 91)
PAGE_INK = (200, 215, 230)
FOCUS_BACK = (245, 247, 250)
FOCUS_INK = (38, 71, 91)


def back(x, y):
    t = y / 727.0
    r, g, b = (42 + (3 - 42) * t, 74 + (19 - 74) * t, 96 + (36 - 96) * t)
    if (x + y) % 23 == 0:
        r, g, b = r + 6, g + 6, b + 8
    return (int(r), int(g), int(b))


def person(x, y, cx, cy):
    if (x - cx) ** 2 + (y - (cy - 7)) ** 2 <= 36:
        return True
    dy = y - (cy + 9)
    return dy <= 0 and ((x - cx) / 1.4) ** 2 + dy ** 2 <= 81 and y >= cy + 1


def calendar(x, y, cx, cy):
    left, right, top, bottom = cx - 11, cx + 11, cy - 10, cy + 11
    if not (left <= x <= right and top <= y <= bottom):
        return False
    if y <= top + 4:
        return True  # the binding
    if x in (left, right) or y == bottom:
        return True
    # A grid of days.
    return (x - left) % 6 == 0 and y >= top + 7 or (y - top) % 5 == 0 and y > top + 4


def func_button(shape, focus):
    def pixel(x, y):
        plate = focus and 4 <= x <= 55 and 4 <= y <= 59 and not (
            (x in (4, 55)) and (y in (4, 59)))
        ink = LIT if focus else DIM
        if shape(x, y, 30, 32):
            return ink
        return PLATE if plate else STRIP

    return pixel


def resize(pointing_right, focus):
    def pixel(x, y):
        dy = abs(y - 45)
        # The apex on the side the arrow points to.
        if pointing_right:
            inside = 3 <= x <= 8 and dy <= (8 - x)
        else:
            inside = 3 <= x <= 8 and dy <= (x - 3)
        if inside and dy <= 5:
            return LIT if focus else DIM
        return PLATE if focus else STRIP

    return pixel


def grid(x, y, cx, cy):
    left, right, top, bottom = cx - 8, cx + 8, cy - 7, cy + 7
    if not (left <= x <= right and top <= y <= bottom):
        return False
    return x in (left, right) or y in (top, top + 1, bottom) or (x - left) % 4 == 0 or (y - top) % 4 == 0


def lines(x, y, cx, cy):
    if not (cx - 9 <= x <= cx + 9):
        return False
    for row in (cy - 6, cy - 1, cy + 4):
        if row <= y <= row + 1:
            return x <= cx - 6 or x >= cx - 3
    return False


def page_button(shape, focus):
    def pixel(x, y):
        if shape(x, y, 28, 15):
            return FOCUS_INK if focus else PAGE_INK
        return FOCUS_BACK if focus else PAGE_BACK

    return pixel


folder = os.path.join(ROOT, "Picture", "Skin", "Lumo")
os.makedirs(folder, exist_ok=True)
write_png(os.path.join(folder, "main_back.png"), back, 371, 728)
for name, shape in (("person", person), ("event", calendar)):
    write_png(os.path.join(folder, name + "_normal.png"), func_button(shape, False), 60, 64)
    write_png(os.path.join(folder, name + "_focus.png"), func_button(shape, True), 60, 64)
for name, right in (("resizeright", True), ("resizeleft", False)):
    write_png(os.path.join(folder, name + "_normal.png"), resize(right, False), 12, 90)
    write_png(os.path.join(folder, name + "_focus.png"), resize(right, True), 12, 90)
for name, shape in (("schedule", grid), ("allevent", lines)):
    write_png(os.path.join(folder, name + "_normal.png"), page_button(shape, False), 56, 30)
    write_png(os.path.join(folder, name + "_focus.png"), page_button(shape, True), 56, 30)
