#!/usr/bin/env python3
"""Draws the group chat header's tool pictures under etc/IM/Picture/Skin:
leaving or dismissing the group (a door with an arrow going out) and the
member list of a chat shown in place (three people), 30 x 30 each on the
header's background. Run from the source root; writes 24-bit BMPs."""
import math
import os
import sys
from imagefiles import write_bmp

ROOT = sys.argv[1] if len(sys.argv) > 1 else "etc/IM"
BACK = (248, 248, 248)
DOOR = (120, 90, 60)
ARROW = (200, 60, 50)
PEOPLE = ((60, 120, 200), (60, 160, 90), (70, 120, 200))


def fire(x, y):
    # The door frame and its panel on the left, the arrow pointing right.
    if 5 <= x <= 16 and 4 <= y <= 26:
        if x in (5, 16) or y in (4, 26):
            return DOOR
        if x == 13 and 14 <= y <= 16:
            return DOOR
        return (225, 205, 170)
    if 15 <= y <= 16 and 12 <= x <= 24:
        return ARROW
    if 20 <= x <= 26 and abs(y - 15.5) <= 26 - x:
        return ARROW
    return BACK


def members(x, y):
    # Two behind, one in front: a head over shoulders each.
    for i, (cx, cy) in enumerate(((9, 9), (21, 9), (15, 13))):
        head = math.hypot(x - cx, y - cy) < 3.6
        body = math.hypot(x - cx, y - cy - 11) < 6.5 and y < cy + 12
        if head or body:
            return PEOPLE[i]
    return BACK


skin = os.path.join(ROOT, "Picture", "Skin")
write_bmp(os.path.join(skin, "btn_groupfire.bmp"), 30, 30, fire)
write_bmp(os.path.join(skin, "btn_groupmember.bmp"), 30, 30, members)
