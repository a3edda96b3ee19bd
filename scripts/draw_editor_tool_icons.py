#!/usr/bin/python3
"""Draws the label editor's tool panel pictures into Images/: the background
fill swatches fill0..7.bmp, the pen widths line*pt.png and downloadfont.bmp."""
import os
from PIL import Image, ImageDraw

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Images")
N = 24

def swatch(kind):
    im = Image.new("RGB", (N, N), "white")
    d = ImageDraw.Draw(im)
    for i in range(-N, 2 * N, 4):
        if kind == "solid":
            d.rectangle([0, 0, N - 1, N - 1], fill="black")
        if kind in ("hor", "cross"):
            d.line([0, i, N, i], fill="black")
        if kind in ("ver", "cross"):
            d.line([i, 0, i, N], fill="black")
        if kind in ("fdiag", "diagcross"):
            d.line([i, 0, i + N, N], fill="black")
        if kind in ("bdiag", "diagcross"):
            d.line([i + N, 0, i, N], fill="black")
    d.rectangle([0, 0, N - 1, N - 1], outline=(90, 90, 90))
    return im

for n, kind in enumerate(["solid", "clear", "hor", "ver", "fdiag", "bdiag", "cross", "diagcross"]):
    swatch(kind).save(os.path.join(out, "fill%d.bmp" % n))

# Pen widths: a 48 x 16 stroke, 17pt filling almost the whole height.
for w in (1, 2, 3, 4, 6, 10, 17):
    im = Image.new("RGBA", (48, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    h = max(1, round(w * 15 / 17))
    top = (16 - h) // 2
    d.rectangle([2, top, 45, top + h - 1], fill="black")
    im.save(os.path.join(out, "line%dpt.png" % w))

im = Image.new("RGB", (N, N), "white")
d = ImageDraw.Draw(im)
d.text((3, 2), "A", fill=(0, 0, 160))
d.line([16, 4, 16, 18], fill=(0, 120, 0), width=3)
d.polygon([(11, 15), (21, 15), (16, 21)], fill=(0, 120, 0))
d.rectangle([2, 20, 21, 22], fill=(60, 60, 60))
im.save(os.path.join(out, "downloadfont.bmp"))
