#!/usr/bin/env python3
"""Draws the logo of the own-user band in the event/notice panel under
etc/IM/Picture/Skin: a 36 x 36 speech bubble, light blue on the band's dark
gray, with three dots. Run from the source root; writes a 24-bit BMP."""
import os
import sys
from imagefiles import write_bmp

ROOT = sys.argv[1] if len(sys.argv) > 1 else "etc/IM"
BACK = (50, 50, 50)
BUBBLE = (110, 190, 240)
DOT = (255, 255, 255)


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
