#!/usr/bin/env python3
"""Draws Shoal's application icon at every size of the desktop's icon theme: a shark seen from
above, nose up, over the sea, with three gold fish ahead of it, in the palette of the themes.

    python3 tools/icons/make_icons.py [out-dir]     (default packaging/icons)

Writes shoal-<N>.png for N in 16 … 512. Each size is drawn from the shapes themselves (signed
distances, supersampled), not scaled from another size, so small icons stay sharp. Standard
library only; the output is a pure function of this file.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from pngfile import write_png  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def hexc(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


SEA = hexc("#44AFF2")       # the palette's sea
DEEP = hexc("#1F6FB2")
GOLD = hexc("#FFA100")      # the palette's gold
SHARK = hexc("#7A93A8")
BELLY = hexc("#C9D6E0")
RIM = (0.10, 0.12, 0.18)
EYE = (0.04, 0.05, 0.08)


# Shapes are functions (x, y) -> signed distance in icon units (the icon spans -1 … 1, y down).
def rounded_square(half, radius):
    def f(x, y):
        qx, qy = abs(x) - half + radius, abs(y) - half + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return f


def ellipse(cx, cy, rx, ry):
    def f(x, y):
        dx, dy = (x - cx) / rx, (y - cy) / ry
        return (math.hypot(dx, dy) - 1.0) * min(rx, ry)
    return f


def poly(points):
    def f(x, y):
        d = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            if ex == 0 and ey == 0:
                continue
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-12):
                inside = not inside
        return -d if inside else d
    return f


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def mirror(points):
    return points + [(-px, py) for px, py in reversed(points)]


# The shark: a torpedo body, pectoral fins, a forked tail; nose up, a little to the right.
BODY = ellipse(0.0, 0.05, 0.19, 0.62)
FINS = poly(mirror([(0.0, -0.05), (0.17, -0.08), (0.52, 0.22), (0.44, 0.27), (0.12, 0.14)]))
TAIL = poly(mirror([(0.0, 0.55), (0.05, 0.62), (0.17, 0.93), (0.11, 0.96), (0.0, 0.80)]))
SHARK_SHAPE = union(BODY, FINS, TAIL)
BELLY_SHAPE = ellipse(0.0, 0.02, 0.07, 0.40)
EYES = union(ellipse(-0.1, -0.38, 0.035, 0.045), ellipse(0.1, -0.38, 0.035, 0.045))
FISH = [(0.40, -0.56, 0.75), (0.66, -0.30, 0.85), (0.64, -0.66, 0.70)]  # centre and turn of each fish


def fish_shape(cx, cy, turn):
    c, s = math.cos(turn), math.sin(turn)
    body = ellipse(0.0, 0.0, 0.055, 0.11)
    tail = poly([(0.0, 0.08), (0.07, 0.19), (-0.07, 0.19)])

    def f(x, y):
        dx, dy = x - cx, y - cy
        lx, ly = c * dx + s * dy, -s * dx + c * dy
        return min(body(lx, ly), tail(lx, ly))
    return f


FISH_SHAPES = union(*(fish_shape(*f) for f in FISH))
BACKGROUND = rounded_square(0.94, 0.26)
SHARK_TURN = 0.35
SHARK_AT = (-0.16, 0.14)
SHARK_SCALE = 0.80


def shark_local(x, y):
    c, s = math.cos(SHARK_TURN), math.sin(SHARK_TURN)
    dx, dy = (x - SHARK_AT[0]) / SHARK_SCALE, (y - SHARK_AT[1]) / SHARK_SCALE
    return c * dx + s * dy, -s * dx + c * dy


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def colour_at(x, y, px):
    """Colour and alpha of one sample; px is one pixel in icon units, for the rims."""
    bg = BACKGROUND(x, y)
    if bg > 0:
        return (0.0, 0.0, 0.0), 0.0
    col = mix(SEA, DEEP, max(0.0, min(1.0, (y + 1.0) / 2.0)) * 0.7)
    rim = max(px * 1.2, 0.018)
    d = FISH_SHAPES(x, y)
    if d < rim:
        col = RIM if d > 0 else GOLD
    lx, ly = shark_local(x, y)
    d = SHARK_SHAPE(lx, ly) * SHARK_SCALE
    if d < rim:
        col = RIM if d > 0 else SHARK
        if d <= 0 and BELLY_SHAPE(lx, ly) < 0:
            col = BELLY
        if d <= 0 and EYES(lx, ly) < 0:
            col = EYE
    return col, 1.0


def draw(size):
    samples = 4 if size <= 64 else (3 if size <= 128 else 2)
    px = 2.0 / size
    rgba = bytearray(size * size * 4)
    for j in range(size):
        for i in range(size):
            r = g = b = a = 0.0
            for sj in range(samples):
                for si in range(samples):
                    x = -1.0 + (i + (si + 0.5) / samples) * px
                    y = -1.0 + (j + (sj + 0.5) / samples) * px
                    col, alpha = colour_at(x, y, px)
                    r += col[0] * alpha
                    g += col[1] * alpha
                    b += col[2] * alpha
                    a += alpha
            o = (j * size + i) * 4
            if a > 0:
                rgba[o:o + 4] = bytes((round(r / a * 255), round(g / a * 255), round(b / a * 255),
                                       round(a / samples / samples * 255)))
    return rgba


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "packaging", "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        write_png(os.path.join(out, f"shoal-{size}.png"), size, size, draw(size))


if __name__ == "__main__":
    main()
