#!/usr/bin/env python3
"""Draws the pad workspace's skin pictures once into pictures/ as PNG files.

Title-bar buttons are strips of frames at their image list's size: normal,
mouse over, pushed, disabled (the maximise strip's third frame is the
restore glyph). The link-group strip holds one frame per group number,
0 to 9. Buttons sit on magenta, the lists' mask colour; the title and logo
pictures are opaque and are stretched over their area.
Run it again only to change a picture; the files are kept in the tree.
"""
import os

from make_pictures import MAGENTA, WHITE, DARK, Strip

STATE_FILL = [(58, 74, 96, 255), (86, 128, 184, 255), (30, 44, 64, 255), (120, 120, 120, 255)]
GLYPH = [WHITE, WHITE, (255, 220, 120, 255), (180, 180, 180, 255)]
# The link groups' colours as the skinned group menu shows them (R, G, B).
GROUPS = [(160, 160, 160), (255, 0, 0), (255, 255, 0), (0, 0, 255), (78, 222, 0), (255, 132, 0),
          (0, 174, 255), (255, 48, 253), (152, 157, 255), (80, 17, 241)]


def button_base(w, h, count=4):
    s = Strip(w, h, count, MAGENTA)
    for k in range(count):
        s.rect(k, 1, 1, w - 1, h - 1, STATE_FILL[k % 4])
        s.frame(k, 0, 0, w, h, DARK)
    return s


def line(s, k, x0, y0, x1, y1, c):
    n = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(n + 1):
        s.set(k * s.w + x0 + round((x1 - x0) * i / max(n, 1)), y0 + round((y1 - y0) * i / max(n, 1)), c)


def close_strip():
    s = button_base(16, 16)
    for k in range(4):
        for d in (0, 1):
            line(s, k, 4 + d, 4, 11, 11 - d, GLYPH[k])
            line(s, k, 4 + d, 11, 11, 4 + d, GLYPH[k])
    return s


def max_strip():
    s = button_base(16, 16)
    for k in range(4):
        if k == 2:  # restore: two overlapping boxes
            s.frame(k, 6, 3, 13, 9, GLYPH[k])
            s.frame(k, 3, 6, 10, 13, GLYPH[k])
            s.rect(k, 4, 7, 9, 12, STATE_FILL[k])
        else:
            s.frame(k, 3, 3, 13, 13, GLYPH[k])
            s.rect(k, 3, 4, 13, 5, GLYPH[k])
    return s


def min_strip():
    s = button_base(16, 16)
    for k in range(4):
        s.rect(k, 4, 10, 12, 12, GLYPH[k])
    return s


def help_strip():
    s = button_base(17, 17)
    for k in range(4):
        c = GLYPH[k]
        s.rect(k, 6, 4, 11, 5, c)
        s.rect(k, 10, 5, 11, 8, c)
        s.rect(k, 8, 8, 10, 9, c)
        s.rect(k, 8, 9, 9, 11, c)
        s.rect(k, 8, 12, 9, 14, c)
    return s


def option_strip():
    s = button_base(17, 17)
    for k in range(4):
        for y in (5, 8, 11):
            s.rect(k, 4, y, 13, y + 1, GLYPH[k])
    return s


def file_strip():
    s = button_base(17, 17)
    for k in range(4):
        s.frame(k, 4, 3, 13, 14, GLYPH[k])
        s.rect(k, 6, 6, 11, 7, GLYPH[k])
        s.rect(k, 6, 9, 11, 10, GLYPH[k])
    return s


def group_strip():
    s = Strip(50, 14, 10, MAGENTA)
    for k, (r, g, b) in enumerate(GROUPS):
        s.rect(k, 1, 1, 49, 13, (230, 230, 230, 255))
        s.frame(k, 0, 0, 50, 14, DARK)
        s.rect(k, 2, 3, 8, 11, (r, g, b, 255))
    return s


def panel_strip(glyph):
    s = button_base(30, 31)
    for k in range(4):
        c = GLYPH[k]
        if glyph == "up":
            s.triangle(k, "up", c, inset=9)
        elif glyph == "down":
            s.triangle(k, "down", c, inset=9)
        elif glyph == "close":
            for d in (0, 1, 2):
                line(s, k, 9 + d, 9, 20, 20 - d, c)
                line(s, k, 9 + d, 21, 20, 10 + d, c)
        else:
            s.rect(k, 9, 19, 21, 22, c)
    return s


def title(w, h, top, bottom):
    s = Strip(w, h, 1, MAGENTA)
    for y in range(h):
        t = y / max(h - 1, 1)
        c = tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        s.rect(0, 0, y, w, y + 1, c)
    return s


def logo():
    s = Strip(120, 40, 1, MAGENTA)
    s.rect(0, 0, 0, 120, 40, (24, 36, 56, 255))
    s.rect(0, 6, 8, 30, 32, (224, 96, 32, 255))
    s.rect(0, 36, 12, 112, 18, WHITE)
    s.rect(0, 36, 22, 96, 28, (150, 170, 200, 255))
    return s


def pictures():
    return {
        "IDB_FP_CLOSE_DEFAULT": close_strip(),
        "IDB_FP_MAX_DEFAULT": max_strip(),
        "IDB_FP_MIN_DEFAULT": min_strip(),
        "IDB_FP_HELP_DEFAULT": help_strip(),
        "IDB_FP_OPTION_DEFAULT": option_strip(),
        "IDB_FP_FILE_DEFAULT": file_strip(),
        "IDB_FP_GROUP_DEFAULT": group_strip(),
        "IDB_FP_MAINPANEL_UP_DEFAULT": panel_strip("up"),
        "IDB_FP_MAINPANEL_DOWN_DEFAULT": panel_strip("down"),
        "IDB_FP_MAINPANEL_CLOSE_DEFAULT": panel_strip("close"),
        "IDB_FP_MAINPANEL_MIN_DEFAULT": panel_strip("min"),
        "IDB_FP_TITLE_DEFAULT": title(64, 22, (92, 100, 112), (44, 50, 60)),
        "IDB_FP_TITLE_ACTIVE_DEFAULT": title(64, 22, (236, 150, 60), (172, 84, 20)),
        "IDB_FP_TITLEHIGHLIGHT_DEFAULT": title(64, 22, (80, 130, 200), (28, 64, 128)),
        "IDB_FP_MAINPANEL_TITLE_DEFAULT": title(64, 31, (92, 100, 112), (44, 50, 60)),
        "IDB_FP_MAINPANEL_TITLE_ACTIVE_DEFAULT": title(64, 31, (236, 150, 60), (172, 84, 20)),
        "IDB_FP_MAINPANEL_TITLE_HIGHTLIGHT_DEFAULT": title(64, 31, (80, 130, 200), (28, 64, 128)),
        "IDB_FP_MAINPANEL_LOGO_MAIN_DEFAULT": logo(),
    }


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")
    os.makedirs(out, exist_ok=True)
    for name, strip in sorted(pictures().items()):
        strip.write(os.path.join(out, name + ".png"))
