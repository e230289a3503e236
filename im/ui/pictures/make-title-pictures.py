#!/usr/bin/env python3
"""Draws the IM windows' title-strip buttons under etc/IM/Picture/Skin:
minimise and close with up, hot and down pictures, and the four glyphs of
the maximise/restore button (maximise hot and up, restore hot and up).
Fuchsia is the transparent colour. Run from the source root; writes 24-bit
BMP files."""
import os
import sys
from imagefiles import write_bmp

ROOT = sys.argv[1] if len(sys.argv) > 1 else "etc/IM"
FUCHSIA = (255, 0, 255)
GLYPH = (64, 64, 64)


def minimise(x, y, w, h):
    cx = w // 2
    return y in (11, 12) and cx - 4 <= x <= cx + 3


def maximise(x, y, w, h):
    cx = w // 2
    left, right, top, bottom = cx - 4, cx + 4, 4, 12
    if not (left <= x <= right and top <= y <= bottom):
        return False
    return x in (left, right) or y in (top, top + 1, bottom)


def restore(x, y, w, h):
    cx = w // 2
    # The front window, and the edge of the one behind it.
    left, right, top, bottom = cx - 4, cx + 2, 6, 12
    if left <= x <= right and top <= y <= bottom and (x in (left, right) or y in (top, top + 1, bottom)):
        return True
    back_left, back_right, back_top, back_bottom = cx - 2, cx + 4, 3, 9
    if y in (back_top, back_top + 1) and back_left <= x <= back_right:
        return True
    return x == back_right and back_top <= y <= back_bottom


def close(x, y, w, h):
    cx, cy = w / 2 - 0.5, 8
    dx, dy = x - cx, y - cy
    return abs(dx) <= 4 and abs(dy) <= 4 and (abs(dx - dy) < 1 or abs(dx + dy) < 1)


def button(glyph, w, h, state, danger=False):
    """state: up (glyph only), hot (a raised face) or down (a pressed face)."""

    def px(x, y):
        edge = x in (0, w - 1) or y in (0, h - 1)
        corner = (x in (0, w - 1)) and (y in (0, h - 1))
        if state != "up" and corner:
            return FUCHSIA
        if state == "hot":
            if danger:
                face, ink, border = (224, 67, 67), (255, 255, 255), (176, 40, 40)
            else:
                face, ink, border = (250, 250, 250), GLYPH, (150, 150, 150)
        elif state == "down":
            if danger:
                face, ink, border = (176, 40, 40), (255, 255, 255), (130, 24, 24)
            else:
                face, ink, border = (200, 200, 200), (32, 32, 32), (120, 120, 120)
        else:
            face, ink, border = FUCHSIA, GLYPH, FUCHSIA
        if glyph(x, y, w, h):
            return ink
        if edge:
            return border
        return face

    return px


def main():
    skin = os.path.join(ROOT, "Picture", "Skin")
    for state in ("up", "hot", "down"):
        write_bmp(os.path.join(skin, "title_min_%s.bmp" % state), 26, 17, button(minimise, 26, 17, state))
        write_bmp(os.path.join(skin, "title_close_%s.bmp" % state), 38, 17, button(close, 38, 17, state, True))
    write_bmp(os.path.join(skin, "title_max_hot.bmp"), 26, 17, button(maximise, 26, 17, "hot"))
    write_bmp(os.path.join(skin, "title_max_up.bmp"), 26, 17, button(maximise, 26, 17, "up"))
    write_bmp(os.path.join(skin, "title_restore_hot.bmp"), 26, 17, button(restore, 26, 17, "hot"))
    write_bmp(os.path.join(skin, "title_restore_up.bmp"), 26, 17, button(restore, 26, 17, "up"))


if __name__ == "__main__":
    main()
