#!/usr/bin/env python3
"""Draws the terminal page's two default pictures into resources/pictures/.

Usage: default_pictures.py [OUTPUT_FOLDER]

- vek_sky.jpg: a summer sky, deep blue above, a bright haze at the horizon and a soft sun.
- orangejuice.jpg: a glass of orange juice seen close up, with rising bubbles and a highlight.

Both are drawn from nothing but gradients and circles, with a fixed random seed, so every run
gives the same pictures. Needs Debian's python3-pil (run with /usr/bin/python3); the pictures
are kept in the repository, so the build does not run this.
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

WIDTH, HEIGHT = 1920, 1080


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def vertical_gradient(stops):
    """stops: (position 0..1, colour) in ascending order."""
    image = Image.new("RGB", (WIDTH, HEIGHT))
    draw = ImageDraw.Draw(image)
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                draw.line([(0, y), (WIDTH, y)], fill=lerp(c0, c1, (t - p0) / (p1 - p0)))
                break
    return image


def glow(image, centre, radius, colour, strength):
    layer = Image.new("RGB", image.size, colour)
    mask = Image.new("L", image.size, 0)
    ImageDraw.Draw(mask).ellipse(
        [centre[0] - radius, centre[1] - radius, centre[0] + radius, centre[1] + radius], fill=strength)
    mask = mask.filter(ImageFilter.GaussianBlur(radius / 2))
    return Image.composite(layer, image, mask)


def sky():
    image = vertical_gradient([
        (0.0, (18, 62, 146)),
        (0.45, (52, 126, 210)),
        (0.8, (150, 200, 240)),
        (1.0, (232, 240, 246)),
    ])
    image = glow(image, (WIDTH * 0.72, HEIGHT * 0.3), 360, (255, 244, 214), 120)
    image = glow(image, (WIDTH * 0.72, HEIGHT * 0.3), 90, (255, 252, 240), 255)
    rng = random.Random(7)
    clouds = Image.new("L", image.size, 0)
    draw = ImageDraw.Draw(clouds)
    for _ in range(5):
        cx, cy = rng.uniform(0, WIDTH), rng.uniform(HEIGHT * 0.55, HEIGHT * 0.85)
        for _ in range(14):
            r = rng.uniform(40, 110)
            x, y = cx + rng.uniform(-220, 220), cy + rng.uniform(-30, 30)
            draw.ellipse([x - r * 1.8, y - r, x + r * 1.8, y + r], fill=90)
    clouds = clouds.filter(ImageFilter.GaussianBlur(40))
    return Image.composite(Image.new("RGB", image.size, (255, 255, 255)), image, clouds)


def orange_juice():
    image = vertical_gradient([
        (0.0, (255, 196, 64)),
        (0.35, (250, 150, 22)),
        (1.0, (214, 92, 8)),
    ])
    image = glow(image, (WIDTH * 0.3, HEIGHT * 0.25), 420, (255, 226, 140), 110)
    rng = random.Random(11)
    bubbles = Image.new("RGBA", image.size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(bubbles)
    for _ in range(260):
        r = rng.uniform(3, 26)
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        draw.ellipse([x - r, y - r, x + r, y + r], outline=(255, 236, 180, 150), width=max(1, round(r / 8)))
        hr = r * 0.3
        draw.ellipse([x - r * 0.45 - hr, y - r * 0.45 - hr, x - r * 0.45 + hr, y - r * 0.45 + hr],
                     fill=(255, 250, 230, 170))
    bubbles = bubbles.filter(ImageFilter.GaussianBlur(1.2))
    image = Image.alpha_composite(image.convert("RGBA"), bubbles).convert("RGB")
    # the glass's rim light along the left edge
    shine = Image.new("L", image.size, 0)
    ImageDraw.Draw(shine).rectangle([int(WIDTH * 0.06), 0, int(WIDTH * 0.09), HEIGHT], fill=110)
    shine = shine.filter(ImageFilter.GaussianBlur(30))
    return Image.composite(Image.new("RGB", image.size, (255, 246, 220)), image, shine)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "pictures")
    os.makedirs(out, exist_ok=True)
    sky().save(os.path.join(out, "vek_sky.jpg"), quality=85, optimize=True)
    orange_juice().save(os.path.join(out, "orangejuice.jpg"), quality=85, optimize=True)


if __name__ == "__main__":
    main()
