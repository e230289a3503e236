#!/usr/bin/env python3
"""Draws the event panel's title-bar button under etc/IM/Picture/Skin/Event:
"新增事件" as a white plus in a rounded green square on the title's dark
gradient. Run from the source root; writes a 24-bit BMP file."""
import os
import sys
from imagefiles import write_bmp

ROOT = sys.argv[1] if len(sys.argv) > 1 else "etc/IM"
W = H = 20


def event_add(x, y):
    # Rounded corners: the background's dark grey shows there.
    corner = (x in (0, W - 1)) and (y in (0, H - 1))
    if corner:
        return (48, 48, 48)
    if 9 <= x <= 10 and 4 <= y <= 15 or 9 <= y <= 10 and 4 <= x <= 15:
        return (255, 255, 255)
    shade = 150 + (H - y) * 3
    return (40, shade, 70)


folder = os.path.join(ROOT, "Picture", "Skin", "Event")
os.makedirs(folder, exist_ok=True)
write_bmp(os.path.join(folder, "event_add.bmp"), W, H, event_add)
