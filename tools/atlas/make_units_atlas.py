#!/usr/bin/env python3
"""Draws the "Atlas/Units" sprite atlas: every fish kind and the bubbles, frame by frame.

Writes assets/atlas/Units.png (RGBA) and assets/atlas/Units.json (pixel rectangles, rows counted
from the top). Standard library only, so it runs anywhere python3 does:

    python3 tools/atlas/make_units_atlas.py [output-dir]

Every sprite is seen from above with its head at the top of the cell. The bodies are white and the
fins light grey because the game multiplies each fish by its kind's colour; a soft dark rim keeps
the silhouette readable on a sea of any colour. The output is a pure function of this file.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from pngfile import write_png  # noqa: E402

CELL = 64        # every sprite is square: the renderer draws each quad at one scale on both axes
GUTTER = 2       # empty pixels around each cell, so smooth sampling never bleeds into a neighbour
COLUMNS = 10
SAMPLES = 2      # supersampling per axis

BODY = (1.0, 1.0, 1.0)
FIN = (0.80, 0.80, 0.82)
STRIPE = (0.88, 0.88, 0.90)
RIM = (0.22, 0.22, 0.26)
EYE = (0.06, 0.06, 0.08)
RIM_WIDTH = 1.6


def clamp01(v):
    return 0.0 if v < 0.0 else (1.0 if v > 1.0 else v)


# --- distance functions in cell pixels (negative inside) -------------------------------------

def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_ellipse(x, y, cx, cy, rx, ry):
    # Scaled circle distance: exact enough for soft edges of a few pixels.
    dx, dy = (x - cx) / rx, (y - cy) / ry
    k = math.hypot(dx, dy)
    return (k - 1.0) * min(rx, ry)


def sd_triangle(x, y, a, b, c):
    def edge(p, q):
        ex, ey = q[0] - p[0], q[1] - p[1]
        wx, wy = x - p[0], y - p[1]
        t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey))
        dx, dy = wx - ex * t, wy - ey * t
        return dx * dx + dy * dy, ex * wy - ey * wx
    d0, s0 = edge(a, b)
    d1, s1 = edge(b, c)
    d2, s2 = edge(c, a)
    d = math.sqrt(min(d0, d1, d2))
    inside = (s0 >= 0 and s1 >= 0 and s2 >= 0) or (s0 <= 0 and s1 <= 0 and s2 <= 0)
    return -d if inside else d


def sd_segment(x, y, ax, ay, bx, by, r):
    ex, ey = bx - ax, by - ay
    t = clamp01(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey))
    return math.hypot(x - ax - ex * t, y - ay - ey * t) - r


class Spine:
    """A body along a swaying centre line from the head (v = 0) to the tail end (v = 1).

    The sway grows towards the tail like a swimming fish; `phase` runs one cycle over the frames."""

    def __init__(self, top, length, amplitude, waves, phase, stiff_head=0.25):
        self.top, self.length, self.amplitude = top, length, amplitude
        self.waves, self.phase, self.stiff_head = waves, phase, stiff_head

    def offset(self, v):
        reach = clamp01((v - self.stiff_head) / (1.0 - self.stiff_head))
        return self.amplitude * reach * reach * math.sin(2 * math.pi * (self.waves * v - self.phase))

    def centre(self, v):
        return CELL / 2 + self.offset(v), self.top + v * self.length

    def heading(self, v):
        x0, y0 = self.centre(max(0.0, v - 0.01))
        x1, y1 = self.centre(min(1.0, v + 0.01))
        return math.atan2(x1 - x0, y1 - y0)

    def body(self, x, y, width_at):
        v = (y - self.top) / self.length
        if v < 0.0 or v > 1.0:
            end = 0.0 if v < 0.0 else 1.0
            cx, cy = self.centre(end)
            return math.hypot(x - cx, y - cy) - width_at(end)
        cx, _ = self.centre(v)
        # Horizontal distance, scaled back to a true distance by the body's local slope.
        w = width_at(v)
        dv = 0.02
        slope = (width_at(min(1.0, v + dv)) - width_at(max(0.0, v - dv))) / (2 * dv * self.length)
        return (abs(x - cx) - w) / math.sqrt(1.0 + slope * slope)

    def fin_triangle(self, x, y, v, side, span, sweep, root):
        """A fin on the body at v, sticking out to `side` (±1) and swept back."""
        cx, cy = self.centre(v)
        a = self.heading(v)
        ca, sa = math.cos(a), math.sin(a)

        def local(dx, dy):
            return cx + dx * ca + dy * sa, cy - dx * sa + dy * ca
        p0 = local(0, -root)
        p1 = local(side * span, sweep)
        p2 = local(0, root)
        return sd_triangle(x, y, p0, p1, p2)

    def tail_fork(self, x, y, spread, depth, notch):
        """A forked tail at the spine's end, turned with the last stretch of the body."""
        cx, cy = self.centre(1.0)
        a = self.heading(1.0)
        ca, sa = math.cos(a), math.sin(a)

        def local(dx, dy):
            return cx + dx * ca + dy * sa, cy - dx * sa + dy * ca
        root = local(0, -2.0)
        left = local(-spread, depth)
        right = local(spread, depth)
        mid = local(0, depth - notch)
        return min(sd_triangle(x, y, root, left, mid), sd_triangle(x, y, root, mid, right))


# --- sprites: each returns a list of (distance function, colour) layers, drawn in order ---------

def ellipse_profile(width, head_round=0.35, tail_thin=0.12):
    def w(v):
        if v < head_round:
            t = v / head_round
            return width * math.sqrt(max(0.0, 1 - (1 - t) ** 2))
        t = (v - head_round) / (1 - head_round)
        return width * (1 - t) + width * tail_thin * t
    return w


def eyes(spine, v, apart, radius):
    cx, cy = spine.centre(v)
    a = spine.heading(v)
    ca, sa = math.cos(a), math.sin(a)
    pts = [(cx + d * ca, cy - d * sa) for d in (-apart, apart)]
    return lambda x, y: min(sd_circle(x, y, px, py, radius) for px, py in pts)


def simple_fish(frame, frames):
    s = Spine(top=8, length=38, amplitude=5.0, waves=0.9, phase=frame / frames)
    w = ellipse_profile(11.0)
    flap = 0.5 + 0.5 * math.sin(2 * math.pi * frame / frames)
    fins = lambda x, y: min(s.fin_triangle(x, y, 0.38, -1, 9 + 3 * flap, 7, 3),
                            s.fin_triangle(x, y, 0.38, 1, 12 - 3 * flap, 7, 3))
    tail = lambda x, y: s.tail_fork(x, y, 10, 14, 6)
    body = lambda x, y: s.body(x, y, w)
    return [(fins, FIN), (tail, FIN), (body, BODY), (eyes(s, 0.13, 4.2, 1.7), EYE)]


def marlin(frame, frames):
    # Long and slim with a spear of a bill and a tall crescent tail.
    s = Spine(top=13, length=38, amplitude=4.0, waves=0.7, phase=frame / frames, stiff_head=0.35)
    w = ellipse_profile(6.5, head_round=0.25, tail_thin=0.15)
    bx, by = s.centre(0.0)
    bill = lambda x, y: sd_segment(x, y, bx, by + 2, CELL / 2, 1.5, 1.1)
    fins = lambda x, y: min(s.fin_triangle(x, y, 0.3, -1, 10, 9, 2.5), s.fin_triangle(x, y, 0.3, 1, 10, 9, 2.5))
    tail = lambda x, y: s.tail_fork(x, y, 13, 10, 8)
    body = lambda x, y: s.body(x, y, w)
    sail_v = 0.3
    sail = lambda x, y: s.body(x, y, lambda v: 1.6 if 0.1 < v < 0.75 else 0.0) + 0.0 * sail_v
    return [(fins, FIN), (tail, FIN), (bill, BODY), (body, BODY), (sail, STRIPE), (eyes(s, 0.1, 3.0, 1.4), EYE)]


def bob(frame, frames):
    # A stubby box of a fish that rows with big side fins.
    s = Spine(top=12, length=32, amplitude=2.5, waves=0.6, phase=frame / frames, stiff_head=0.5)
    w = ellipse_profile(12.0, head_round=0.45, tail_thin=0.35)
    row = math.sin(2 * math.pi * frame / frames)
    fins = lambda x, y: min(s.fin_triangle(x, y, 0.45, -1, 13, 4 + 6 * row, 5),
                            s.fin_triangle(x, y, 0.45, 1, 13, 4 - 6 * row, 5))
    tail = lambda x, y: s.tail_fork(x, y, 8, 12, 2)
    body = lambda x, y: s.body(x, y, w)
    spot = lambda x, y: sd_circle(x, y, *s.centre(0.55), 4.0)
    return [(fins, FIN), (tail, FIN), (body, BODY), (spot, STRIPE), (eyes(s, 0.18, 6.0, 2.0), EYE)]


def manta(frame, frames):
    # A ray: wide wings that beat up and down (seen from above: their span breathes) and a whip tail.
    beat = math.sin(2 * math.pi * frame / frames)
    span = 26 + 4 * beat
    sweep = 6 - 5 * beat
    cx, top = CELL / 2, 12

    def wings(x, y):
        left = sd_triangle(x, y, (cx, top), (cx - span, top + 18 + sweep), (cx, top + 34))
        right = sd_triangle(x, y, (cx, top), (cx + span, top + 18 + sweep), (cx, top + 34))
        return min(left, right) - 1.0

    body = lambda x, y: sd_ellipse(x, y, cx, top + 17, 7, 17)
    tail_x = cx + 3 * math.sin(2 * math.pi * frame / frames + 1.0)
    tail = lambda x, y: sd_segment(x, y, cx, top + 32, tail_x, CELL - 4, 0.9)
    horns = lambda x, y: min(sd_ellipse(x, y, cx - 5, top + 1, 1.8, 4), sd_ellipse(x, y, cx + 5, top + 1, 1.8, 4))
    stripe = lambda x, y: sd_ellipse(x, y, cx, top + 18, 3, 11)
    return [(tail, FIN), (wings, BODY), (horns, FIN), (body, BODY), (stripe, STRIPE),
            (lambda x, y: min(sd_circle(x, y, cx - 5, top + 5, 1.5), sd_circle(x, y, cx + 5, top + 5, 1.5)), EYE)]


def eel(frame, frames):
    # Long and thin, the whole body in one travelling wave.
    s = Spine(top=4, length=55, amplitude=5.5, waves=1.4, phase=frame / frames, stiff_head=0.05)
    w = lambda v: 4.2 * (1.0 - 0.75 * v) if v > 0.08 else 4.2 * math.sqrt(max(0.0, v / 0.08))
    body = lambda x, y: s.body(x, y, w)
    fin = lambda x, y: s.body(x, y, lambda v: w(v) + (1.6 if v > 0.3 else 0.0))
    return [(fin, FIN), (body, BODY), (eyes(s, 0.05, 2.2, 1.1), EYE)]


def puffer(frame, frames):
    # Round, spiny, with tiny fins: the renderer pulses its size instead of flipping frames.
    cx, cy, r = CELL / 2, CELL / 2 + 2, 19
    spikes = []
    for k in range(14):
        a = 2 * math.pi * k / 14
        spikes.append((cx + (r - 1) * math.sin(a), cy - (r - 1) * math.cos(a), cx + (r + 6) * math.sin(a),
                       cy - (r + 6) * math.cos(a)))
    spiny = lambda x, y: min(sd_segment(x, y, ax, ay, bx, by, 1.0) for ax, ay, bx, by in spikes)
    body = lambda x, y: sd_circle(x, y, cx, cy, r)
    tail = lambda x, y: sd_triangle(x, y, (cx, cy + r - 3), (cx - 6, cy + r + 8), (cx + 6, cy + r + 8))
    fins = lambda x, y: min(sd_ellipse(x, y, cx - r, cy - 2, 4, 2.5), sd_ellipse(x, y, cx + r, cy - 2, 4, 2.5))
    belly = lambda x, y: sd_circle(x, y, cx, cy + 3, r - 7)
    eye = lambda x, y: min(sd_circle(x, y, cx - 8, cy - 11, 2.4), sd_circle(x, y, cx + 8, cy - 11, 2.4))
    return [(spiny, FIN), (tail, FIN), (fins, FIN), (body, BODY), (belly, STRIPE), (eye, EYE)]


def crescent(frame, frames):
    # A crescent moon of a fish: the arc bends one way and the other as it swims.
    bend = 0.7 + 0.2 * math.sin(2 * math.pi * frame / frames)
    cx, cy, r = CELL / 2 - 6, CELL / 2, 24

    def arc_point(t):
        # t in [-1, 1] from head to tail; the middle bulges sideways by `bend`.
        return cx + bend * r * (1 - t * t), cy + t * r

    pts = [arc_point(-1 + 2 * k / 24) for k in range(25)]

    def body(x, y):
        best = 1e9
        for k in range(24):
            t = k / 24
            width = 6.5 * math.sin(math.pi * (t + 0.5 / 24)) + 0.8
            d = sd_segment(x, y, pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1], width)
            best = min(best, d)
        return best

    hx, hy = pts[2]
    tx, ty = pts[-1]
    tail = lambda x, y: sd_triangle(x, y, (tx, ty - 3), (tx - 7, ty + 5), (tx + 7, ty + 5))
    eye = lambda x, y: min(sd_circle(x, y, hx - 3.5, hy + 2, 1.5), sd_circle(x, y, hx + 3.5, hy + 2, 1.5))
    return [(tail, FIN), (body, BODY), (eye, EYE)]


def flounder(frame, frames):
    # Flat and oval with a frill of fin all round that ripples from head to tail.
    cx, cy, rx, ry = CELL / 2, CELL / 2 - 2, 15, 22
    phase = 2 * math.pi * frame / frames

    def frill(x, y):
        a = math.atan2(x - cx, -(y - cy))
        ripple = 3.5 + 1.8 * math.sin(6 * abs(a) - phase)
        return sd_ellipse(x, y, cx, cy, rx + ripple, ry + ripple * 0.6)

    body = lambda x, y: sd_ellipse(x, y, cx, cy, rx, ry)
    tail_sway = 3 * math.sin(phase)
    tail = lambda x, y: sd_triangle(x, y, (cx, cy + ry - 2), (cx - 8 + tail_sway, cy + ry + 11),
                                    (cx + 8 + tail_sway, cy + ry + 11))
    spots = lambda x, y: min(sd_circle(x, y, cx - 6, cy + 4, 2.5), sd_circle(x, y, cx + 5, cy + 9, 2.0),
                             sd_circle(x, y, cx + 2, cy - 2, 2.2))
    eye = lambda x, y: min(sd_circle(x, y, cx - 2.5, cy - 13, 2.0), sd_circle(x, y, cx + 3.5, cy - 11, 2.0))
    return [(tail, FIN), (frill, FIN), (body, BODY), (spots, STRIPE), (eye, EYE)]


def bubble(frame, frames):
    # A bubble that grows and wobbles (frames 1 to 6); drawn as a ring with a highlight.
    k = frame / (frames - 1)
    r = 9 + 14 * k
    wob = 1 + 0.08 * math.sin(frame * 2.1)
    cx, cy = CELL / 2, CELL / 2
    ring = lambda x, y: abs(sd_ellipse(x, y, cx, cy, r * wob, r / wob)) - 1.6
    shine = lambda x, y: sd_ellipse(x, y, cx - r * 0.4, cy - r * 0.45, r * 0.22, r * 0.13)
    return [(ring, BODY), (shine, BODY)]


KINDS = [
    ("simple_{}", range(0, 8), simple_fish),
    ("marlin_{}", range(0, 8), marlin),
    ("bob_{}", range(0, 10), bob),
    ("m_{}", range(0, 19), manta),
    ("eel_{}", range(0, 14), eel),
    ("r_{}", range(0, 1), puffer),
    ("c_{}", range(0, 7), crescent),
    ("flo_{}", range(0, 8), flounder),
    ("d_{}", range(1, 7), bubble),
]


# --- rendering ----------------------------------------------------------------------------------

def render_cell(layers, rim):
    """RGBA floats for one cell: the layers composited over a dark rim around their union."""
    pixels = []
    step = 1.0 / SAMPLES
    for py in range(CELL):
        for px in range(CELL):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    y = py + (sy + 0.5) * step
                    r = g = b = a = 0.0
                    dists = [f(x, y) for f, _ in layers]
                    if rim:
                        union = min(d for d, (_, col) in zip(dists, layers) if col is not EYE)
                        cov = clamp01(0.5 - (union - RIM_WIDTH))
                        r, g, b, a = RIM[0] * cov, RIM[1] * cov, RIM[2] * cov, cov
                    for d, (_, col) in zip(dists, layers):
                        cov = clamp01(0.5 - d)
                        if cov <= 0:
                            continue
                        r = col[0] * cov + r * (1 - cov)
                        g = col[1] * cov + g * (1 - cov)
                        b = col[2] * cov + b * (1 - cov)
                        a = cov + a * (1 - cov)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a > 0:
                # Straight alpha: the colour of the covered part.
                pixels.append((acc[0] / n / a, acc[1] / n / a, acc[2] / n / a, a))
            else:
                pixels.append((0.0, 0.0, 0.0, 0.0))
    return pixels


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "atlas")
    os.makedirs(out_dir, exist_ok=True)

    sprites = []
    for pattern, frames, draw in KINDS:
        count = len(frames)
        for i, number in enumerate(frames):
            sprites.append((pattern.format(number), draw, i, count))

    stride = CELL + 2 * GUTTER
    rows = (len(sprites) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * stride, rows * stride
    image = bytearray(width * height * 4)
    rects = []
    for n, (name, draw, frame, count) in enumerate(sprites):
        ox = (n % COLUMNS) * stride + GUTTER
        oy = (n // COLUMNS) * stride + GUTTER
        layers = draw(frame, count)
        cell = render_cell(layers, rim=not name.startswith("d_"))
        for y in range(CELL):
            for x in range(CELL):
                r, g, b, a = cell[y * CELL + x]
                at = ((oy + y) * width + ox + x) * 4
                image[at:at + 4] = bytes(int(round(clamp01(c) * 255)) for c in (r, g, b, a))
        rects.append({"name": name, "x": ox, "y": oy, "w": CELL, "h": CELL})

    write_png(os.path.join(out_dir, "Units.png"), width, height, image)
    with open(os.path.join(out_dir, "Units.json"), "w") as f:
        json.dump({"atlas": "Atlas/Units", "width": width, "height": height, "sprites": rects}, f, indent=1)
        f.write("\n")
    print(f"{len(sprites)} sprites, {width}x{height}, in {out_dir}")


if __name__ == "__main__":
    main()
