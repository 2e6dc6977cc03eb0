#!/usr/bin/env python3
"""Draws the framework's bitmaps into resources/bitmaps/ as <id>-<name>.bmp.

Usage: framework_bitmaps.py [OUTPUT_FOLDER]

One table (BITMAPS) lists every bitmap: its id and name, the size and number of its images
(square, or width and height), its form, and which image shows which glyph. Forms:

- mono: white glyphs on black, recoloured when loaded (no pixel is the mask colour);
- color: coloured glyphs on the mask colour 0x800080, hard-edged against it; "glossy" adds a
  highlight over the upper half (the classic command images);
- white: coloured glyphs on a white ground;
- pair: one image twice as wide as high, the left half coloured on the mask colour, the right
  half the same glyph white on black (its top-left pixel black marks the pair).

An image without a glyph of its own shows its number (its index in the joined strip where the
strip continues another) in a thin frame, so that a wrong index is seen at once.

Glyphs are drawn four times larger and scaled down. Each file is written in the smallest BMP
form that holds its pixels: 1, 4 or 8 bits with a palette, else 24 bits. Needs Debian's
python3-pil and fonts-dejavu-core (run with /usr/bin/python3). The bitmaps are kept in the
repository, so the build does not run this; run it again after changing the table.
"""
import math
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

SUPER = 4
MASK = (128, 0, 128)
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

COLOURS = {
    "ink": (60, 60, 60),
    "paper": (255, 255, 255),
    "on": (255, 255, 255),  # text and marks on a coloured shape
    "blue": (36, 112, 196),
    "sky": (66, 150, 230),
    "red": (208, 40, 36),
    "green": (40, 150, 60),
    "yellow": (244, 196, 30),
    "grey": (120, 120, 120),
    "dim": (150, 150, 150),  # the numbered placeholders
    "off-frame": (190, 190, 190),  # disabled check boxes
    "off-face": (244, 244, 244),
    "off-mark": (170, 170, 170),
}


class Palette:
    """Colours by role; in monochrome every mark is white and paper and cut-outs are black."""

    def __init__(self, mono):
        self.mono = mono

    def __call__(self, role):
        if self.mono:
            if role == "dim":
                return (160, 160, 160, 255)
            return (0, 0, 0, 255) if role in ("paper", "on") else (255, 255, 255, 255)
        return COLOURS[role] + (255,)


# ---- glyphs: each draws into a square of side s (the image side times SUPER) ------------------

def font(size):
    return ImageFont.truetype(FONT_BOLD, max(1, int(size)))


def text(d, s, label, fill, cx=0.5, cy=0.5, height=0.62):
    f = font(s * height)
    box = d.textbbox((0, 0), label, font=f)
    w, h = box[2] - box[0], box[3] - box[1]
    d.text((s * cx - w / 2 - box[0], s * cy - h / 2 - box[1]), label, font=f, fill=fill)


def disc(d, s, fill, inset=0.06):
    d.ellipse([s * inset, s * inset, s * (1 - inset), s * (1 - inset)], fill=fill)


def page(d, s, c, box=(0.2, 0.06, 0.8, 0.94), fold=0.2):
    x0, y0, x1, y1 = (v * s for v in box)
    f = fold * s
    outline = [(x0, y0), (x1 - f, y0), (x1, y0 + f), (x1, y1), (x0, y1)]
    d.polygon(outline, fill=c("paper"), outline=c("ink"), width=max(1, int(s * 0.05)))
    d.line([(x1 - f, y0), (x1 - f, y0 + f), (x1, y0 + f)], fill=c("ink"), width=max(1, int(s * 0.05)))


def g_back(d, s, c):
    d.polygon([(0.08 * s, 0.5 * s), (0.48 * s, 0.14 * s), (0.48 * s, 0.36 * s), (0.9 * s, 0.36 * s),
               (0.9 * s, 0.64 * s), (0.48 * s, 0.64 * s), (0.48 * s, 0.86 * s)], fill=c("blue"))


def g_info(d, s, c):
    disc(d, s, c("blue"))
    text(d, s, "i", c("on"), height=0.6)


def g_question(d, s, c):
    disc(d, s, c("sky"))
    text(d, s, "?", c("on"), height=0.62)


def g_stop(d, s, c):
    disc(d, s, c("red"))
    w = int(s * 0.13)
    d.line([(0.3 * s, 0.3 * s), (0.7 * s, 0.7 * s)], fill=c("on"), width=w)
    d.line([(0.3 * s, 0.7 * s), (0.7 * s, 0.3 * s)], fill=c("on"), width=w)


def g_exclamation(d, s, c):
    d.polygon([(0.5 * s, 0.05 * s), (0.96 * s, 0.9 * s), (0.04 * s, 0.9 * s)], fill=c("yellow"))
    if not c.mono:
        d.line([(0.5 * s, 0.05 * s), (0.96 * s, 0.9 * s), (0.04 * s, 0.9 * s), (0.5 * s, 0.05 * s)],
               fill=c("ink"), width=max(1, int(s * 0.04)))
    text(d, s, "!", (0, 0, 0, 255) if c.mono else c("ink"), cy=0.6, height=0.5)


def g_check(d, s, c):
    d.line([(0.12 * s, 0.52 * s), (0.4 * s, 0.8 * s), (0.9 * s, 0.2 * s)], fill=c("green"),
           width=int(s * 0.16), joint="curve")


def star(colour):
    """A five-pointed star over the square."""
    def draw(d, s, c):
        points = []
        for i in range(10):
            r = 0.47 if i % 2 == 0 else 0.2
            a = math.pi * (i / 5 - 0.5)
            points.append((s * (0.5 + r * math.cos(a)), s * (0.53 + r * math.sin(a))))
        d.polygon(points, fill=c(colour))
    return draw


def g_exit(d, s, c):
    w = max(1, int(s * 0.08))
    d.rectangle([0.12 * s, 0.1 * s, 0.56 * s, 0.9 * s], outline=c("ink"), width=w)
    d.polygon([(0.12 * s, 0.1 * s), (0.42 * s, 0.2 * s), (0.42 * s, 0.98 * s), (0.12 * s, 0.9 * s)],
              fill=c("grey"))
    d.line([(0.48 * s, 0.5 * s), (0.86 * s, 0.5 * s)], fill=c("red"), width=int(s * 0.12))
    d.polygon([(0.96 * s, 0.5 * s), (0.76 * s, 0.3 * s), (0.76 * s, 0.7 * s)], fill=c("red"))


def window(d, s, c, box, title=True):
    x0, y0, x1, y1 = (v * s for v in box)
    d.rectangle([x0, y0, x1, y1], fill=c("paper"), outline=c("ink"), width=max(1, int(s * 0.06)))
    if title:
        d.rectangle([x0, y0, x1, y0 + 0.16 * s], fill=c("blue"))


def g_normal_size(d, s, c):
    window(d, s, c, (0.32, 0.08, 0.92, 0.6))
    window(d, s, c, (0.08, 0.36, 0.68, 0.92))


def g_minimise(d, s, c):
    window(d, s, c, (0.14, 0.06, 0.86, 0.52))
    d.polygon([(0.5 * s, 0.78 * s), (0.3 * s, 0.58 * s), (0.7 * s, 0.58 * s)], fill=c("blue"))
    d.rectangle([0.14 * s, 0.82 * s, 0.86 * s, 0.94 * s], fill=c("ink"))


def g_print(d, s, c):
    w = max(1, int(s * 0.05))
    d.rectangle([0.28 * s, 0.06 * s, 0.72 * s, 0.4 * s], fill=c("paper"), outline=c("ink"), width=w)
    d.rounded_rectangle([0.06 * s, 0.34 * s, 0.94 * s, 0.74 * s], radius=0.08 * s, fill=c("grey"))
    d.ellipse([0.76 * s, 0.42 * s, 0.86 * s, 0.52 * s], fill=c("green"))
    d.rectangle([0.24 * s, 0.6 * s, 0.76 * s, 0.94 * s], fill=c("paper"), outline=c("ink"), width=w)
    for y in (0.72, 0.82):
        d.line([(0.32 * s, y * s), (0.68 * s, y * s)], fill=c("ink"), width=w)


def g_zoom(d, s, c):
    d.ellipse([0.08 * s, 0.08 * s, 0.64 * s, 0.64 * s], fill=None if c.mono else c("paper"),
              outline=c("blue"), width=int(s * 0.1))
    d.line([(0.56 * s, 0.56 * s), (0.9 * s, 0.9 * s)], fill=c("ink"), width=int(s * 0.16))


def g_pdf(d, s, c):
    page(d, s, c)
    d.rectangle([0.1 * s, 0.5 * s, 0.9 * s, 0.82 * s], fill=c("red"))
    if s >= 24 * SUPER:
        text(d, s, "PDF", c("on"), cy=0.66, height=0.24)


def g_pdf_mail(d, s, c):
    w = max(1, int(s * 0.05))
    d.rectangle([0.04 * s, 0.22 * s, 0.8 * s, 0.78 * s], fill=c("paper"), outline=c("ink"), width=w)
    d.line([(0.04 * s, 0.22 * s), (0.42 * s, 0.54 * s), (0.8 * s, 0.22 * s)], fill=c("ink"), width=w)
    d.rectangle([0.56 * s, 0.56 * s, 0.98 * s, 0.94 * s], fill=c("red"))
    if s >= 24 * SUPER:
        text(d, s, "PDF", c("on"), cx=0.77, cy=0.75, height=0.14)


def g_landscape(d, s, c):
    w = max(1, int(s * 0.05))
    d.rectangle([0.04 * s, 0.2 * s, 0.96 * s, 0.8 * s], fill=c("paper"), outline=c("ink"), width=w)
    for y in (0.36, 0.5, 0.64):
        d.line([(0.16 * s, y * s), (0.84 * s, y * s)], fill=c("blue"), width=max(1, int(s * 0.06)))


def g_minus(d, s, c):
    d.rectangle([0.2 * s, 0.42 * s, 0.8 * s, 0.58 * s], fill=c("ink"))


def g_plus(d, s, c):
    g_minus(d, s, c)
    d.rectangle([0.42 * s, 0.2 * s, 0.58 * s, 0.8 * s], fill=c("ink"))


def g_start(d, s, c):
    """A play triangle, its weight a little right of centre so that it looks centred."""
    d.polygon([(0.3 * s, 0.18 * s), (0.84 * s, 0.5 * s), (0.3 * s, 0.82 * s)], fill=c("ink"))


def g_view(d, s, c):
    d.ellipse([0.04 * s, 0.24 * s, 0.96 * s, 0.76 * s], fill=c("ink"))
    d.ellipse([0.12 * s, 0.3 * s, 0.88 * s, 0.7 * s], fill=c("paper"))
    d.ellipse([0.34 * s, 0.28 * s, 0.66 * s, 0.72 * s], fill=c("ink"))


def g_gear(d, s, c):
    import math
    points = []
    for i in range(16):
        a = i * math.pi / 8
        r = 0.46 if i % 2 == 0 else 0.34
        for da in (-0.12, 0.12):
            points.append((0.5 * s + r * s * math.cos(a + da), 0.5 * s + r * s * math.sin(a + da)))
    d.polygon(points, fill=c("ink"))
    d.ellipse([0.36 * s, 0.36 * s, 0.64 * s, 0.64 * s], fill=c("paper"))


def g_tablet(d, s, c):
    d.rounded_rectangle([0.18 * s, 0.04 * s, 0.82 * s, 0.96 * s], radius=0.1 * s, fill=c("ink"))
    d.rectangle([0.26 * s, 0.14 * s, 0.74 * s, 0.8 * s], fill=c("paper"))
    d.ellipse([0.45 * s, 0.84 * s, 0.55 * s, 0.92 * s], fill=c("paper"))


def g_close(d, s, c):
    d.rounded_rectangle([0.08 * s, 0.08 * s, 0.92 * s, 0.92 * s], radius=0.14 * s, fill=c("red"))
    w = int(s * 0.13)
    d.line([(0.3 * s, 0.3 * s), (0.7 * s, 0.7 * s)], fill=c("on"), width=w)
    d.line([(0.3 * s, 0.7 * s), (0.7 * s, 0.3 * s)], fill=c("on"), width=w)


def g_arrow_down(d, s, c):
    d.polygon([(0.2 * s, 0.34 * s), (0.8 * s, 0.34 * s), (0.5 * s, 0.7 * s)], fill=c("ink"))


def g_download(d, s, c):
    disc(d, s, c("blue"))
    w = int(s * 0.1)
    d.line([(0.5 * s, 0.2 * s), (0.5 * s, 0.56 * s)], fill=c("on"), width=w)
    d.polygon([(0.3 * s, 0.48 * s), (0.7 * s, 0.48 * s), (0.5 * s, 0.7 * s)], fill=c("on"))
    d.line([(0.28 * s, 0.78 * s), (0.72 * s, 0.78 * s)], fill=c("on"), width=w)


def g_arrow_up(d, s, c):
    d.polygon([(0.2 * s, 0.66 * s), (0.8 * s, 0.66 * s), (0.5 * s, 0.3 * s)], fill=c("ink"))


def sunbed(d, s, bed, lid):
    """A sunbed from the side: the bed on two feet with its lid open above it."""
    w = max(1, int(s * 0.06))
    d.rounded_rectangle([0.08 * s, 0.56 * s, 0.92 * s, 0.7 * s], radius=0.05 * s, fill=bed)
    d.rectangle([0.16 * s, 0.7 * s, 0.24 * s, 0.86 * s], fill=bed)
    d.rectangle([0.76 * s, 0.7 * s, 0.84 * s, 0.86 * s], fill=bed)
    d.line([(0.12 * s, 0.5 * s), (0.66 * s, 0.3 * s)], fill=lid, width=w * 2)


def g_device_unnamed(d, s, c):
    sunbed(d, s, c("dim"), c("dim"))


def g_device_named(d, s, c):
    d.ellipse([0.7 * s, 0.02 * s, 0.92 * s, 0.24 * s], fill=c("yellow"))
    sunbed(d, s, c("blue"), c("sky"))


# The check boxes: a square with a frame, empty, ticked or with a filled square for the third
# state, in three looks: classic, disabled and flat (a ticked flat box is filled).
CHECK_LOOKS = {
    "classic": {"frame": "ink", "face": "paper", "mark": "ink", "filled": False},
    "disabled": {"frame": "off-frame", "face": "off-face", "mark": "off-mark", "filled": False},
    "flat": {"frame": "grey", "face": "paper", "mark": "blue", "filled": True},
}


def g_check_box(look, state):
    def draw(d, s, c):
        colours = CHECK_LOOKS[look]
        frame, face, mark = c(colours["frame"]), c(colours["face"]), c(colours["mark"])
        filled = colours["filled"] and state == 1
        if filled:
            frame, face, mark = mark, mark, c("on")
        if colours["filled"] and state == 2:
            frame = mark
        d.rectangle([0.0625 * s, 0.0625 * s, 0.9375 * s - 1, 0.9375 * s - 1], fill=face, outline=frame,
                    width=max(1, int(s * 0.0625)))
        if state == 1:
            d.line([(0.24 * s, 0.5 * s), (0.43 * s, 0.69 * s), (0.77 * s, 0.3 * s)], fill=mark,
                   width=int(s * 0.14), joint="curve")
        elif state == 2:
            d.rectangle([0.3125 * s, 0.3125 * s, 0.6875 * s - 1, 0.6875 * s - 1], fill=mark)
    return draw


CHECK_BOXES = {group * 3 + state: g_check_box(look, state)
               for group, look in enumerate(("classic", "disabled", "flat")) for state in range(3)}


# ---- language flags: stripes in a box a little lower than the image, so that the top-left
# pixel stays the mask colour (the strip is not taken for a white-on-black glyph). Their white
# is a shade off pure white: scaling a strip on a white ground turns pure white into the mask.

FLAG_BOX = (0.02, 0.16, 0.98, 0.84)
FLAG_EDGE = (90, 90, 90, 255)
FLAG_WHITE = (250, 250, 250)


def stripes(colours, vertical=False):
    def draw(d, s, c):
        x0, y0, x1, y1 = (v * s for v in FLAG_BOX)
        n = len(colours)
        for i, colour in enumerate(colours):
            if vertical:
                box = [x0 + (x1 - x0) * i / n, y0, x0 + (x1 - x0) * (i + 1) / n, y1]
            else:
                box = [x0, y0 + (y1 - y0) * i / n, x1, y0 + (y1 - y0) * (i + 1) / n]
            d.rectangle(box, fill=colour + (255,))
        d.rectangle([x0, y0, x1, y1], outline=FLAG_EDGE, width=max(1, int(s * 0.04)))
    return draw


def g_flag_crosses(d, s, c):
    """Blue with a white and a red cross over white diagonals."""
    x0, y0, x1, y1 = (v * s for v in FLAG_BOX)
    white, red = FLAG_WHITE + (255,), (200, 16, 46, 255)
    d.rectangle([x0, y0, x1, y1], fill=(1, 33, 105, 255))
    d.line([(x0, y0), (x1, y1)], fill=white, width=int(s * 0.12))
    d.line([(x0, y1), (x1, y0)], fill=white, width=int(s * 0.12))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    d.rectangle([cx - 0.12 * s, y0, cx + 0.12 * s, y1], fill=white)
    d.rectangle([x0, cy - 0.12 * s, x1, cy + 0.12 * s], fill=white)
    d.rectangle([cx - 0.06 * s, y0, cx + 0.06 * s, y1], fill=red)
    d.rectangle([x0, cy - 0.06 * s, x1, cy + 0.06 * s], fill=red)
    d.rectangle([x0, y0, x1, y1], outline=FLAG_EDGE, width=max(1, int(s * 0.04)))


# ---- pictures of the terminal's settings dialogs ----------------------------------------------

def g_card(d, s, c, box=(0.08, 0.22, 0.92, 0.78)):
    """A member card with its chip and two lines of print."""
    x0, y0, x1, y1 = (v * s for v in box)
    w = x1 - x0
    d.rounded_rectangle([x0, y0, x1, y1], radius=0.08 * s, fill=c("sky"), outline=c("blue"),
                        width=max(1, int(s * 0.04)))
    d.rounded_rectangle([x0 + 0.1 * w, y0 + 0.22 * (y1 - y0), x0 + 0.3 * w, y0 + 0.5 * (y1 - y0)],
                        radius=0.02 * s, fill=c("yellow"))
    for k, (a, b) in enumerate(((0.1, 0.85), (0.1, 0.6))):
        y = y0 + (0.68 + 0.16 * k) * (y1 - y0)
        d.line([(x0 + a * w, y), (x0 + b * w, y)], fill=c("on"), width=max(1, int(s * 0.05)))


def g_card_reader(d, s, c):
    """A desk reader with a card held over it."""
    d.rounded_rectangle([0.1 * s, 0.55 * s, 0.9 * s, 0.92 * s], radius=0.08 * s, fill=c("grey"),
                        outline=c("ink"), width=max(1, int(s * 0.04)))
    d.ellipse([0.7 * s, 0.68 * s, 0.8 * s, 0.78 * s], fill=c("green"))
    g_card(d, s, c, box=(0.2, 0.08, 0.8, 0.46))


def g_nfc_phone(d, s, c):
    """A phone beside the waves of a tag being read."""
    w = max(1, int(s * 0.05))
    d.rounded_rectangle([0.12 * s, 0.08 * s, 0.5 * s, 0.92 * s], radius=0.07 * s, fill=c("ink"))
    d.rectangle([0.16 * s, 0.18 * s, 0.46 * s, 0.78 * s], fill=c("sky"))
    d.ellipse([0.28 * s, 0.82 * s, 0.34 * s, 0.88 * s], fill=c("paper"))
    for k, r in enumerate((0.14, 0.25, 0.36)):
        d.arc([0.52 * s - r * s, 0.5 * s - r * s, 0.52 * s + r * s, 0.5 * s + r * s], -50, 50,
              fill=c("blue"), width=w)


def g_cloud(d, s, c):
    """A cloud with a key on it: the account of the member service."""
    fill = c("sky")
    for box in ((0.08, 0.42, 0.42, 0.76), (0.26, 0.2, 0.68, 0.62), (0.52, 0.34, 0.92, 0.74)):
        d.ellipse([v * s for v in box], fill=fill)
    d.rectangle([0.25 * s, 0.5 * s, 0.75 * s, 0.76 * s], fill=fill)
    w = max(1, int(s * 0.06))
    d.ellipse([0.3 * s, 0.46 * s, 0.44 * s, 0.6 * s], outline=c("on"), width=w)
    d.line([(0.44 * s, 0.53 * s), (0.7 * s, 0.53 * s)], fill=c("on"), width=w)
    d.line([(0.64 * s, 0.53 * s), (0.64 * s, 0.62 * s)], fill=c("on"), width=w)


def g_cloud_drive(d, s, c):
    """A cloud over a drive with its light: the cloud store."""
    fill = c("sky")
    for box in ((0.06, 0.22, 0.4, 0.56), (0.24, 0.04, 0.66, 0.46), (0.5, 0.16, 0.92, 0.56)):
        d.ellipse([v * s for v in box], fill=fill)
    d.rectangle([0.23 * s, 0.3 * s, 0.73 * s, 0.56 * s], fill=fill)
    d.rounded_rectangle([0.14 * s, 0.62 * s, 0.86 * s, 0.9 * s], radius=0.06 * s, fill=c("grey"))
    d.rectangle([0.22 * s, 0.74 * s, 0.6 * s, 0.78 * s], fill=c("off-frame"))
    d.ellipse([0.7 * s, 0.71 * s, 0.78 * s, 0.79 * s], fill=c("green"))


# The languages in the order of their numbers: German, Dutch, English, French, Spanish,
# Italian, Polish.
LANGUAGES = {
    0: stripes([(20, 20, 20), (221, 0, 0), (255, 206, 0)]),
    1: stripes([(174, 28, 40), FLAG_WHITE, (33, 70, 139)]),
    2: g_flag_crosses,
    3: stripes([(0, 35, 149), FLAG_WHITE, (237, 41, 57)], vertical=True),
    4: stripes([(170, 21, 27), (241, 191, 0), (241, 191, 0), (170, 21, 27)]),
    5: stripes([(0, 146, 70), FLAG_WHITE, (206, 43, 55)], vertical=True),
    6: stripes([FLAG_WHITE, (220, 20, 60)]),
}


def g_globe(d, s, c):
    w = max(1, int(s * 0.07))
    d.ellipse([0.08 * s, 0.08 * s, 0.92 * s, 0.92 * s], fill=c("sky"), outline=c("blue"), width=w)
    d.ellipse([0.32 * s, 0.08 * s, 0.68 * s, 0.92 * s], outline=c("on"), width=w)
    d.line([(0.08 * s, 0.5 * s), (0.92 * s, 0.5 * s)], fill=c("on"), width=w)
    d.line([(0.5 * s, 0.08 * s), (0.5 * s, 0.92 * s)], fill=c("on"), width=w)


def g_calendar(d, s, c):
    w = max(1, int(s * 0.06))
    d.rectangle([0.1 * s, 0.16 * s, 0.9 * s, 0.9 * s], fill=c("paper"), outline=c("ink"), width=w)
    d.rectangle([0.1 * s, 0.16 * s, 0.9 * s, 0.36 * s], fill=c("red"))
    for row in range(2):
        for col in range(3):
            x, y = 0.22 + col * 0.22, 0.46 + row * 0.2
            d.rectangle([x * s, y * s, (x + 0.12) * s, (y + 0.12) * s], fill=c("grey"))


def g_product(d, s, c):
    window(d, s, c, (0.08, 0.14, 0.92, 0.86))
    text(d, s, "i", c("blue"), cy=0.56, height=0.42)


def g_sunbed(d, s, c):
    d.ellipse([0.56 * s, 0.06 * s, 0.9 * s, 0.4 * s], fill=c("yellow"))
    d.rounded_rectangle([0.06 * s, 0.6 * s, 0.94 * s, 0.78 * s], radius=0.08 * s, fill=c("blue"))
    d.rounded_rectangle([0.1 * s, 0.46 * s, 0.9 * s, 0.58 * s], radius=0.06 * s, fill=c("sky"))
    d.rectangle([0.16 * s, 0.78 * s, 0.24 * s, 0.94 * s], fill=c("grey"))
    d.rectangle([0.76 * s, 0.78 * s, 0.84 * s, 0.94 * s], fill=c("grey"))


def logo(label, colour):
    """A word mark over the whole (wider than high) image."""
    def draw(d, s, c):
        width = d.im.size[0]
        d.rounded_rectangle([0, 0.1 * s, 0.16 * width, 0.9 * s], radius=0.2 * s, fill=c(colour))
        f = font(s * 0.62)
        box = d.textbbox((0, 0), label, font=f)
        d.text((0.2 * width - box[0], s * 0.5 - (box[3] - box[1]) / 2 - box[1]), label, font=f, fill=c(colour))
    return draw


def placeholder(number):
    def draw(d, s, c):
        d.rounded_rectangle([0.04 * s, 0.04 * s, 0.96 * s, 0.96 * s], radius=0.12 * s,
                            outline=c("dim"), width=max(1, int(s * 0.05)))
        text(d, s, str(number), c("dim"), height=0.42 if number < 100 else 0.32)
    return draw


# The framework's commands in the touch strips (indexes of the command-image map's touch
# defaults) and the message box's pictures; the classic strips carry the classic defaults.
TOUCH = {2: g_info, 3: g_exit, 4: g_normal_size, 5: g_minimise, 9: g_print, 13: g_zoom, 14: g_pdf,
         25: g_back, 27: g_check, 28: g_question, 29: g_stop, 30: g_exclamation, 41: g_pdf_mail,
         51: g_landscape}
CLASSIC = {0: g_back, 1: g_pdf, 3: g_exit, 4: g_normal_size, 5: g_minimise, 14: g_landscape,
           19: g_info, 23: g_zoom, 25: g_pdf_mail, 32: g_print}

# id, name, image side, image count, form, glyphs by index, number of the first image
BITMAPS = [
    (24671, "command-mono", 32, 64, "mono", TOUCH, 0),
    (24692, "command-mono-more", 32, 17, "mono", {}, 64),
    (24721, "command-mono-last", 32, 7, "mono", {}, 81),
    (24676, "command-color", 32, 64, "glossy", TOUCH, 0),
    (24693, "command-color-more", 32, 17, "glossy", {}, 64),
    (24722, "command-color-last", 32, 7, "glossy", {}, 81),
    (24696, "flat-mono", 32, 64, "mono", TOUCH, 0),
    (24698, "flat-mono-more", 32, 64, "mono", {}, 64),
    (24697, "flat-color", 32, 64, "color", TOUCH, 0),
    (24699, "flat-color-more", 32, 64, "color", {}, 64),
    (24605, "classic-16", 16, 84, "glossy", CLASSIC, 0),
    (24624, "classic-18", 18, 84, "glossy", CLASSIC, 0),
    (24576, "classic-24", 24, 84, "glossy", CLASSIC, 0),
    (24634, "images-16", 16, 64, "color", {}, 0),
    (24633, "images-32", 32, 64, "color", {}, 0),
    (24701, "terminal-images-32", 32, 64, "color", {}, 0),
    (24607, "pictures-on-white", 32, 49, "white", {}, 0),
    (24700, "terminal-pictures-on-white", 32, 49, "white", {}, 0),
    (24577, "check", 16, 1, "pair", {0: g_check}, 0),
    # The check boxes of the check list and the check box: unchecked, checked and third state,
    # classic (0-2), disabled (3-5) and flat (6-8).
    (24694, "check-boxes", 16, 9, "color", CHECK_BOXES, 0),
    (24691, "spin", 32, 2, "mono", {0: g_minus, 1: g_plus}, 0),
    # The rating pictures of the owner-data list: a rating, and the same on a greyed row.
    (24710, "rating", 16, 2, "color", {0: star("yellow"), 1: star("dim")}, 0),
    (24695, "markup-pictures", 32, 3, "mono", {0: g_view, 1: g_gear, 2: g_tablet}, 0),
    (24660, "help-toggle", 32, 2, "color", {0: g_question, 1: g_close}, 0),
    (24675, "drop-arrow", 16, 1, "mono", {0: g_arrow_down}, 0),
    (24579, "menu-arrows", 10, 3, "color", {0: g_arrow_up, 1: g_arrow_down, 2: g_check}, 0),
    # The picture of the installer download dialog, on its white panel.
    (24601, "download", 32, 1, "white", {0: g_download}, 0),
    # One image per language, for the language choice.
    (24584, "languages", 16, 7, "color", LANGUAGES, 0),
    # The image buttons of the start confirmation: drawn large, since the buttons stretch them.
    (314, "start", 64, 1, "mono", {0: g_start}, 0),
    (316, "minus", 64, 1, "mono", {0: g_minus}, 0),
    (317, "plus", 64, 1, "mono", {0: g_plus}, 0),
    # The pictures of the card reader settings and of the web API account.
    (319, "card-reader", 48, 1, "white", {0: g_card_reader}, 0),
    (320, "card", 48, 1, "white", {0: g_card}, 0),
    (329, "nfc-phone", 48, 1, "white", {0: g_nfc_phone}, 0),
    (322, "cloud-account", 48, 1, "white", {0: g_cloud}, 0),
    # The picture of the cloud login dialog.
    (24684, "cloud-drive", 48, 1, "white", {0: g_cloud_drive}, 0),
    # The channel tiles of the device control dialog: 1 a channel without a name, 2 a named one.
    (323, "device-tiles", 48, 3, "color", {1: g_device_unnamed, 2: g_device_named}, 0),
    # The language dialog's headings and the about box's picture (the terminal's is 310), on the
    # white of their dialogs, and the logos above its web address (24669 for the maker's
    # editions); sides as (width, height).
    (24581, "language-heading", 24, 1, "white", {0: g_globe}, 0),
    (24583, "date-heading", 24, 1, "white", {0: g_calendar}, 0),
    (24589, "about-picture", 32, 1, "white", {0: g_product}, 0),
    (310, "about-terminal", 32, 1, "white", {0: g_sunbed}, 0),
    (24613, "portal-logo", (120, 24), 1, "color", {0: logo("nubilo", "sky")}, 0),
    (24669, "maker-logo", (120, 24), 1, "color", {0: logo("Kovel", "blue")}, 0),
    # The dialog bar's logo at its foot, a link to the portal (24670 for the maker's editions).
    (24615, "bar-portal-logo", (160, 32), 1, "color", {0: logo("nubilo", "sky")}, 0),
    (24670, "bar-maker-logo", (160, 32), 1, "color", {0: logo("Kovel", "blue")}, 0),
    # The start tiles of the options page.
    (324, "option-tiles", 64, 8, "color", {0: g_tablet, 1: g_card_reader, 2: g_gear, 3: g_cloud, 4: g_globe,
                                             5: g_start, 6: g_exit, 7: g_pdf}, 0),
]


# ---- rendering -------------------------------------------------------------------------------

def dimensions(side):
    return side if isinstance(side, tuple) else (side, side)


def render(glyph, side, mono):
    """The glyph as an RGBA image of the side (or width and height), anti-aliased, on a
    transparent ground; the glyph draws in units of the height."""
    width, height = dimensions(side)
    big = Image.new("RGBA", (width * SUPER, height * SUPER), (0, 0, 0, 0))
    glyph(ImageDraw.Draw(big), height * SUPER, Palette(mono))
    return big.convert("RGBa").resize((width, height), Image.Resampling.BOX).convert("RGBA")


def gloss(image):
    """A soft white highlight over the upper half of the glyph's pixels."""
    px = image.load()
    w, h = image.size
    for y in range(h // 2):
        t = 0.35 * (1 - y / (h / 2))
        for x in range(w):
            r, g, b, a = px[x, y]
            if a:
                px[x, y] = (round(r + (255 - r) * t), round(g + (255 - g) * t), round(b + (255 - b) * t), a)


def on_ground(rgba, ground):
    flat = Image.new("RGB", rgba.size, ground)
    flat.paste(rgba, mask=rgba.split()[3])
    return flat


def masked(rgba):
    """Pixels at least half covered keep their colour (never exactly the mask); the rest is mask."""
    out = Image.new("RGB", rgba.size, MASK)
    src, dst = rgba.load(), out.load()
    for y in range(rgba.size[1]):
        for x in range(rgba.size[0]):
            r, g, b, a = src[x, y]
            if a >= 128:
                dst[x, y] = (r, g, b) if (r, g, b) != MASK else (r + 1, g, b)
    return out


def draw_image(glyph, side, form):
    if form == "mono":
        return on_ground(render(glyph, side, True), (0, 0, 0))
    if form == "pair":
        pair = Image.new("RGB", (side * 2, side))
        pair.paste(draw_image(glyph, side, "color"), (0, 0))
        pair.paste(draw_image(glyph, side, "mono"), (side, 0))
        return pair
    rgba = render(glyph, side, False)
    if form == "glossy":
        gloss(rgba)
    if form == "white":
        return on_ground(rgba, (255, 255, 255))
    return masked(rgba)


def draw_bitmap(side, count, form, glyphs, first):
    image_width, height = dimensions(side)
    width = image_width * (2 if form == "pair" else 1) * count
    strip = Image.new("RGB", (width, height))
    step = width // count
    for i in range(count):
        glyph = glyphs.get(i) or placeholder(first + i)
        strip.paste(draw_image(glyph, side, form), (i * step, 0))
    return strip


# ---- BMP files -------------------------------------------------------------------------------

def bmp_bytes(image):
    width, height = image.size
    pixels = list(image.getdata())
    palette = sorted(set(pixels))
    if len(palette) > 256:
        palette = []
    bits = next((b for b in (1, 4, 8) if len(palette) <= 1 << b), 24) if palette else 24
    index = {colour: i for i, colour in enumerate(palette)}
    stride = ((width * bits + 31) // 32) * 4
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up
        row = bytearray()
        acc, filled = 0, 0
        for x in range(width):
            if bits == 24:
                r, g, b = pixels[y * width + x]
                row += bytes((b, g, r))
                continue
            acc = (acc << bits) | index[pixels[y * width + x]]
            filled += bits
            if filled == 8:
                row.append(acc)
                acc, filled = 0, 0
        if filled:
            row.append(acc << (8 - filled))
        rows.append(bytes(row.ljust(stride, b"\0")))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(table)
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 2835, 2835, len(palette),
                       len(palette))
    return header + info + table + data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "bitmaps")
    os.makedirs(out, exist_ok=True)
    for ident, name, side, count, form, glyphs, first in BITMAPS:
        image = draw_bitmap(side, count, form, glyphs, first)
        with open(os.path.join(out, f"{ident}-{name}.bmp"), "wb") as f:
            f.write(bmp_bytes(image))


if __name__ == "__main__":
    main()
