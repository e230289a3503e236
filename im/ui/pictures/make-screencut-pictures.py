#!/usr/bin/env python3
"""Draws the screen capture's tool glyphs under etc/IM/Picture/Skin/ScreenCut:
16 x 16 pictures on the skin's key colour (fuchsia, left undrawn): undo (a
curved arrow), mail (an envelope), save (a disk), exit (a red cross) and
done (a green tick). Run from the source root."""
import math
import os
import sys
import imagefiles

ROOT = sys.argv[1] if len(sys.argv) > 1 else "etc/IM"
KEY = (255, 0, 255)
DARK = (60, 60, 60)


def write_png(path, pixel, w=16, h=16):
    imagefiles.write_png(path, pixel, w, h)

def near_segment(x, y, a, b, width):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width


def undo(x, y):
    d = math.hypot(x - 8.5, y - 8.5)
    if 4.0 <= d <= 5.5 and not (x < 8 and y < 8):
        return DARK
    # the arrow head at the arc's open end, pointing left
    if 2 <= x <= 6 and abs(y - 4) <= (x - 2) * 0.8:
        return DARK
    if 6 <= x <= 9 and 3 <= y <= 5:
        return DARK
    return KEY


def mail(x, y):
    if 1 <= x <= 14 and 3 <= y <= 12:
        if x in (1, 14) or y in (3, 12) or near_segment(x, y, (1, 3), (7.5, 8), 0.6) or near_segment(
                x, y, (14, 3), (7.5, 8), 0.6):
            return DARK
        return (250, 250, 250)
    return KEY


def save(x, y):
    if 2 <= x <= 13 and 2 <= y <= 13:
        if x in (2, 13) or y in (2, 13):
            return (30, 70, 140)
        if 5 <= x <= 10 and 3 <= y <= 6:
            return (255, 255, 255)
        if 4 <= x <= 11 and 9 <= y <= 12:
            return (220, 220, 220)
        return (70, 130, 210)
    return KEY


def leave(x, y):
    if near_segment(x, y, (3, 3), (12, 12), 1.0) or near_segment(x, y, (12, 3), (3, 12), 1.0):
        return (214, 48, 49)
    return KEY


def done(x, y):
    if near_segment(x, y, (2, 8), (6, 12), 1.0) or near_segment(x, y, (6, 12), (14, 3), 1.0):
        return (46, 160, 46)
    return KEY


def main():
    folder = os.path.join(ROOT, "Picture", "Skin", "ScreenCut")
    os.makedirs(folder, exist_ok=True)
    for name, pixel in (("undo", undo), ("mail", mail), ("save", save), ("exit", leave), ("done", done)):
        write_png(os.path.join(folder, name + ".png"), pixel)


if __name__ == "__main__":
    main()
