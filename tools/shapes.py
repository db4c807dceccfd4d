"""Signed-distance shapes shared by the atlas generators: a shape is a distance function with its
bounding box (negative inside), combined by union, intersection and difference. Standard library only."""

import math

INF = 1e9


def hexc(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(3))


def clamp01(v):
    return 0.0 if v < 0.0 else (1.0 if v > 1.0 else v)


class S:
    __slots__ = ("f", "bb")

    def __init__(self, f, bb):
        self.f, self.bb = f, bb


def circle(cx, cy, r):
    return S(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def poly(pts):
    """Any simple polygon, exact distance."""
    n = len(pts)

    def f(x, y):
        d = INF
        s = 1.0
        j = n - 1
        for i in range(n):
            vi, vj = pts[i], pts[j]
            ex, ey = vj[0] - vi[0], vj[1] - vi[1]
            wx, wy = x - vi[0], y - vi[1]
            t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey or 1e-9))
            bx, by = wx - ex * t, wy - ey * t
            d = min(d, bx * bx + by * by)
            c1 = y >= vi[1]
            c2 = y < vj[1]
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return S(f, (min(xs), min(ys), max(xs), max(ys)))


def grow(s, r):
    b = s.bb
    return S(lambda x, y: s.f(x, y) - r, (b[0] - r, b[1] - r, b[2] + r, b[3] + r))


def inter(a, b):
    bb = (max(a.bb[0], b.bb[0]), max(a.bb[1], b.bb[1]), min(a.bb[2], b.bb[2]), min(a.bb[3], b.bb[3]))
    return S(lambda x, y: max(a.f(x, y), b.f(x, y)), bb)


def sub(a, b):
    return S(lambda x, y: max(a.f(x, y), -b.f(x, y)), a.bb)


def ring(s, width):
    b = s.bb
    return S(lambda x, y: abs(s.f(x, y)) - width, (b[0] - width, b[1] - width, b[2] + width, b[3] + width))


def star(cx, cy, r_out, r_in, points, turn=0.0):
    pts = []
    for k in range(points * 2):
        a = turn + math.pi * k / points
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return poly(pts)
