#!/usr/bin/env python3
"""Draws the chat view's two stand-in pictures under etc/IM/Picture/Emotion:
wait.gif (a picture still on its way: an hourglass) and unKnown.png (a
picture that never came or may not be shown: a question mark); and the chat
windows' skin under etc/IM/Picture/Skin/Chat: the container's tabs, arrows
and empty background, the tool strip's background and buttons, the close
and send buttons. Run from the source root."""
import math
import os
import struct
import sys
import imagefiles

ROOT = sys.argv[1] if len(sys.argv) > 1 else "etc/IM"
W = H = 32


def write_png(path, pixel, w=W, h=H):
    imagefiles.write_png(path, pixel, w, h)

def hourglass(x, y):
    if y in (3, 4, 27, 28) and 7 <= x <= 24:
        return 1  # frame
    if 5 <= y <= 26:
        half = abs(y - 15.5)
        width = 1 + half * 0.75
        if abs(x - 15.5) <= width:
            if abs(abs(x - 15.5) - width) < 1:
                return 1
            return 2 if (y > 18 or (y < 12 and half > 6)) else 0
    return 0


def question(x, y):
    if min(x, y, W - 1 - x, H - 1 - y) < 2:
        return (150, 150, 150)
    d = math.hypot(x - 15.5, y - 11)
    if 4.5 < d < 7.5 and (y < 11 or x > 15.5):
        return (200, 60, 60)
    if 14 <= x <= 17 and 15 <= y <= 20:
        return (200, 60, 60)
    if 14 <= x <= 17 and 23 <= y <= 26:
        return (200, 60, 60)
    return (245, 245, 245)


def write_gif(path, index):
    # 8-colour palette, codes of a fixed 4+1 bits: a clear code before the
    # table would grow, so no code ever needs more bits.
    palette = [(255, 255, 255), (90, 90, 90), (230, 180, 60)] + [(0, 0, 0)] * 5
    clear, end = 8, 9
    codes = []
    pixels = [index(x, y) for y in range(H) for x in range(W)]
    for i, p in enumerate(pixels):
        if i % 6 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += 4
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255]) for i in range(0, len(out), 255))
    gif = b"GIF89a" + struct.pack("<HHBBB", W, H, 0xF2, 0, 0)
    gif += bytes(c for rgb in palette for c in rgb)
    gif += b"\x2c" + struct.pack("<HHHHB", 0, 0, W, H, 0) + bytes([3]) + blocks + b"\0;"
    with open(path, "wb") as f:
        f.write(gif)


folder = f"{ROOT}/Picture/Emotion"
os.makedirs(folder, exist_ok=True)
write_gif(f"{folder}/wait.gif", hourglass)
write_png(f"{folder}/unKnown.png", question)


# --- the chat windows' skin ---------------------------------------------------------

skin = f"{ROOT}/Picture/Skin/Chat"
os.makedirs(skin, exist_ok=True)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def tab(top, bottom, edge):
    def px(x, y):
        if x == 0 or y in (0, 69) or x == 59:
            return edge
        return mix(top, bottom, y / 69)
    return px


write_png(f"{skin}/tab_sel.png", tab((255, 255, 255), (236, 240, 246), (150, 170, 200)), 60, 70)
write_png(f"{skin}/tab_normal.png", tab((228, 223, 220), (214, 209, 206), (190, 185, 182)), 60, 70)
write_png(f"{skin}/tab_focus.png", tab((244, 248, 255), (220, 232, 248), (120, 150, 200)), 60, 70)


def badge(x, y):
    d = math.hypot(x - 7.5, y - 7.5)
    return (220, 50, 40) if d < 7 else (228, 223, 220)


write_png(f"{skin}/tab_message.png", badge, 16, 16)


def arrow(up, hot):
    def px(x, y):
        yy = y if up else 17 - y
        if abs(x - 29.5) <= yy * 0.8 - 3 and 4 <= yy <= 13:
            return (60, 90, 150) if hot else (120, 130, 150)
        return (236, 240, 246) if hot else (228, 223, 220)
    return px


for up in (True, False):
    for hot in (0, 1):
        write_png(f"{skin}/arrow{'up' if up else 'down'}_{hot}.png", arrow(up, hot), 60, 18)


def back(x, y):
    base = mix((236, 233, 230), (214, 220, 230), y / 599)
    # A faint speech bubble in the middle: the place of the chats to come.
    d = math.hypot((x - 350) / 1.6, y - 280)
    if 58 < d < 62 or (330 <= x <= 345 and 330 <= y <= 352 and x - 330 > (y - 330) * 0.6):
        return mix(base, (150, 165, 190), 0.5)
    return base


write_png(f"{skin}/chatback.png", back, 700, 600)
write_png(f"{skin}/toolback.png", lambda x, y: mix((250, 250, 250), (236, 238, 242), y / 29), 600, 30)


def font_button(x, y):
    # An "A" with a bar under it.
    if 22 <= y <= 24 and 7 <= x <= 22:
        return (200, 40, 40)
    if 5 <= y <= 20:
        half = (y - 5) * 0.45
        if abs(abs(x - 14.5) - half) < 1.3 or (y == 15 and abs(x - 14.5) < half):
            return (50, 60, 90)
    return (248, 248, 248)


def smile_button(x, y):
    d = math.hypot(x - 14.5, y - 14.5)
    if d < 10:
        if d > 9 or (y == 11 and x in (11, 12, 17, 18)) or (abs(math.hypot(x - 14.5, y - 13) - 5.5) < 0.8 and y > 15):
            return (140, 90, 0)
        return (255, 214, 40)
    return (248, 248, 248)


write_png(f"{skin}/btn_font.png", font_button, 30, 30)
write_png(f"{skin}/btn_emotion.png", smile_button, 30, 30)


def chat_button(label, top, bottom):
    glyphs = {"close": [(x, 11) for x in range(28, 42)], "send": [(28 + i, 7 + i // 2) for i in range(10)] +
              [(28 + i, 16 - i // 2) for i in range(10)] + [(38 + i, 11) for i in range(4)]}

    def px(x, y):
        if x in (0, 68) or y in (0, 21):
            return mix(bottom, (0, 0, 0), 0.25)
        if (x, y) in glyphs[label] or (x, y - 1) in glyphs[label]:
            return (255, 255, 255)
        return mix(top, bottom, y / 21)
    return px


write_png(f"{skin}/chat_close.png", chat_button("close", (200, 200, 205), (160, 160, 170)), 69, 22)
write_png(f"{skin}/chat_send.png", chat_button("send", (110, 170, 240), (50, 110, 200)), 69, 22)
