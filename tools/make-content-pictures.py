#!/usr/bin/env python3
"""Draws the pictures of the book templates, reproducibly, with the standard
library only:

- Template/background.bmp and Template/<type>/background.bmp: a quiet linen
  tile for the main window, one soft colour per book type;
- Template/<type>/cover-template.bmp: the background of the cover preview,
  308 x 432 pixels (the 4620 x 6480 twips of the preview box at 96 DPI).

The cover leaves room for what the program draws on it: three white title
lines at the top (centred on x = 167.5 px, from y = 32 to 138 px) and the photo
centred on (170, 295) px in at most 229 x 187 px. Their centre lies right of
the middle because a narrow band on the left stands for the book's hinge.

Run from anywhere:  python3 tools/make-content-pictures.py
"""

import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATE = os.path.join(HERE, "..", "data", "program", "Template")

TILE = 128
COVER_W, COVER_H = 308, 432

# Per type: the light tile colour and the deep cover colour (white text
# stays clearly readable on each: contrast ratio above 7:1).
COLOURS = {
    "Oma": ((240, 232, 226), (122, 46, 58)),    # rose linen, berry
    "Opa": ((230, 234, 238), (36, 60, 96)),     # blue-grey linen, navy
    "Mama": ((242, 234, 222), (140, 62, 40)),   # apricot linen, terracotta
    "Papa": ((228, 236, 230), (30, 84, 78)),    # sage linen, deep teal
    "Du": ((236, 232, 238), (76, 48, 92)),      # lilac linen, aubergine
}
SHARED_TILE = (234, 233, 228)                   # neutral linen while no book is open


def write_bmp(path, width, height, pixel):
    """24-bit uncompressed Windows bitmap, bottom-up rows padded to 4 bytes."""
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        data += row
    ppm = 3780  # 96 DPI in pixels per metre
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), ppm, ppm, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + info + data)


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(c, d, t):
    return tuple(a + (b - a) * t for a, b in zip(c, d))


def linen(seed, size):
    """Per-row and per-column thread shades plus a fine grain. Each value
    depends only on the row or column index inside the tile, so the tile
    repeats without a seam."""
    rnd = random.Random(seed)
    rows = [rnd.uniform(-1, 1) for _ in range(size)]
    cols = [rnd.uniform(-1, 1) for _ in range(size)]
    grain = [[rnd.uniform(-1, 1) for _ in range(size)] for _ in range(size)]
    return lambda x, y: 2.2 * rows[y % size] + 2.2 * cols[x % size] + 1.2 * grain[y % size][x % size]


def tile(colour, seed):
    tex = linen(seed, TILE)

    def pixel(x, y):
        d = tex(x, y)
        return tuple(clamp(c + d) for c in colour)
    return pixel


def rounded_inside(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def cover(deep, seed):
    tex = linen(seed, 64)
    white = (255, 255, 255)
    hinge = 24

    def pixel(x, y):
        # A gentle light from the top left keeps the large area from looking flat.
        c = mix(deep, white, 0.07 * (1 - y / COVER_H) + 0.03 * (1 - x / COVER_W))
        if x < hinge:
            c = mix(c, (0, 0, 0), 0.18)
        elif x < hinge + 2:
            c = mix(c, white, 0.28)
        # Mat behind the photo: a touch lighter, with rounded corners.
        if rounded_inside(x, y, 44, 190, 296, 400, 6):
            c = mix(c, white, 0.10)
        # Thin rules below the title and at the foot.
        if (y in (164, 167) and 88 <= x <= 248) or (y == 416 and 120 <= x <= 216):
            c = mix(c, white, 0.45)
        d = tex(x, y) * 0.6
        return tuple(clamp(v + d) for v in c)
    return pixel


def main():
    write_bmp(os.path.join(TEMPLATE, "background.bmp"), TILE, TILE, tile(SHARED_TILE, 1))
    for n, (name, (light, deep)) in enumerate(COLOURS.items(), 2):
        folder = os.path.join(TEMPLATE, name)
        write_bmp(os.path.join(folder, "background.bmp"), TILE, TILE, tile(light, n))
        write_bmp(os.path.join(folder, "cover-template.bmp"), COVER_W, COVER_H, cover(deep, 10 + n))
    print("written")


if __name__ == "__main__":
    main()
