#!/usr/bin/env python3
"""Draws the "Atlas/Env" sprite atlas: the sea floor under the fish and the map's two markers.

Writes assets/atlas/Env.png (RGBA), assets/atlas/Env.json (pixel rectangles, rows counted from the
top, the format of Units.json) and the catalogue data/env.json (each template's sprite and its size
in world units). Standard library only:

    python3 tools/env/make_env_atlas.py [assets-dir data-dir]

What is drawn, all seen from straight above, flat, with a dark rim and a soft shadow so that each
thing stands off the sand:
  E0..E2     the warm-water set (brain coral, a red sea fan, amphorae)
  E3..E21    rocks, corals, weed, shells, wrecks
  G0..G4     the grounds schools live over (sand hollow, reef, meadow, rock ring, kelp bed)
  P0..P2     wide ground under every cell (a sand bank, a field of pebbles, a rock ridge)
  Bermuda    a whirlpool in a triangle of standing stones, a lost plane on its rim
  Atlantis   the sunken city: rings of canals, columns and a domed temple
  fx_chunk_spawn   the chevron around the shark that points to a school (tip at the picture's bottom:
                   the marker looks at the shark, so its top faces it)
  fx_fish_spawn    the burst of a cleared school under its "+50"
The game draws the floor through the water's colour (darker, tinted by the theme), so the colours
here are bright; the markers are drawn as they are. The output is a pure function of this file.
ENV_ONLY=E3,G1 draws only those, for a quick look while drawing (into a dir given to it).
"""

import json
import math
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from pngfile import write_png  # noqa: E402
from shapes import INF, S, circle, clamp01, grow, hexc, inter, mix, poly, ring, star, sub  # noqa: E402,F401

GUTTER = 2
ATLAS_WIDTH = 2048
RIM = (0.09, 0.13, 0.22)
RIM_WIDTH = 1.6
SHADOW = (0.05, 0.08, 0.16)

def hash01(ix, iy, seed=0):
    """A repeatable pseudo-random number in [0, 1) for integer coordinates."""
    h = (ix * 374761393 + iy * 668265263 + seed * 982451653) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0x1000000)


def rng(seed):
    """A small repeatable random source: next() in [0, 1)."""
    state = [seed * 2654435761 % 4294967296 or 1]

    def nxt():
        x = state[0]
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        state[0] = x & 0xFFFFFFFF
        return state[0] / 4294967296.0
    return nxt


# --- shapes: a signed distance in pixels (negative inside) and a bounding box ------------------

def ellipse(cx, cy, rx, ry, turn=0.0):
    m = min(rx, ry)
    ca, sa = math.cos(turn), math.sin(turn)
    e = max(rx, ry)

    def f(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * ca + dy * sa, -dx * sa + dy * ca
        return (math.hypot(u / rx, v / ry) - 1.0) * m
    return S(f, (cx - e, cy - e, cx + e, cy + e))


def capsule(ax, ay, bx, by, r, r2=None):
    """A stroke from a to b, radius r at a and r2 (default r) at b."""
    r2 = r if r2 is None else r2
    ex, ey = bx - ax, by - ay
    ll = ex * ex + ey * ey or 1e-9

    def f(x, y):
        t = clamp01(((x - ax) * ex + (y - ay) * ey) / ll)
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - (r + (r2 - r) * t)
    rr = max(r, r2)
    return S(f, (min(ax, bx) - rr, min(ay, by) - rr, max(ax, bx) + rr, max(ay, by) + rr))


def union(*ss):
    ss = [s for s in ss if s is not None]
    bb = (min(s.bb[0] for s in ss), min(s.bb[1] for s in ss), max(s.bb[2] for s in ss), max(s.bb[3] for s in ss))

    def f(x, y):
        best = INF
        for s in ss:
            b = s.bb
            # A shape far outside its box cannot be the nearest inside one: skip its exact distance.
            if x < b[0] - 40 or x > b[2] + 40 or y < b[1] - 40 or y > b[3] + 40:
                continue
            v = s.f(x, y)
            if v < best:
                best = v
        return best if best < INF else 40.0
    return S(f, bb)


def wobbly(cx, cy, r, amount, lobes, seed, turn=0.0):
    """A rounded blob: a circle whose radius waves by `amount` with a few lobes."""
    rnd = rng(seed)
    phases = [rnd() * 6.283 for _ in range(3)]

    def radius(a):
        return r * (1 + amount * (0.6 * math.sin(lobes * a + phases[0]) + 0.3 * math.sin((lobes + 2) * a + phases[1])
                                  + 0.2 * math.sin((lobes * 2 + 1) * a + phases[2])))

    def f(x, y):
        dx, dy = x - cx, y - cy
        a = math.atan2(dy, dx) + turn
        return (math.hypot(dx, dy) - radius(a)) * 0.85
    e = r * (1 + amount * 1.1)
    return S(f, (cx - e, cy - e, cx + e, cy + e))


def stripes(s, period, width, angle=0.0, offset=0.0):
    """The parts of `s` on parallel bands (for ribs, planks and ripples)."""
    ca, sa = math.cos(angle), math.sin(angle)

    def f(x, y):
        u = x * ca + y * sa + offset
        m = (u % period) - period / 2
        return abs(m) - width / 2
    band = S(f, s.bb)
    return inter(s, band)


# --- a layer: a shape and its colour; `sil` layers make the outline and the shadow --------------

class L:
    __slots__ = ("s", "c", "sil", "a")

    def __init__(self, s, c, sil=True, a=1.0):
        self.s, self.c, self.sil, self.a = s, c, sil, a


def detail(s, c, a=1.0):
    return L(s, c, False, a)


class Art:
    def __init__(self, size, layers, world, shadow=3.0, rim=True, blur=4.0):
        self.size = size        # pixels (w, h); the art is centred on (0, 0)
        self.layers = layers
        self.world = world      # world units across the picture's width
        self.shadow = shadow    # shadow offset in pixels (0: none)
        self.rim = rim
        self.blur = blur


def render(art):
    w, h = art.size
    x0, y0 = -w / 2.0, -h / 2.0
    sil = [l for l in art.layers if l.sil]
    out = bytearray(w * h * 4)
    margin = RIM_WIDTH + 2 + art.shadow + art.blur
    for py in range(h):
        y = y0 + py + 0.5
        row = [l for l in art.layers if l.s.bb[1] - margin <= y <= l.s.bb[3] + margin]
        row_sil = [l for l in sil if l.s.bb[1] - margin <= y <= l.s.bb[3] + margin]
        if not row:
            continue
        for px in range(w):
            x = x0 + px + 0.5
            r = g = b = a = 0.0
            near_sil = [l for l in row_sil if l.s.bb[0] - margin <= x <= l.s.bb[2] + margin]
            if art.shadow > 0 and near_sil:
                # The silhouette moved down and right, blurred: light from the upper left.
                sx, sy = x - art.shadow, y - art.shadow
                ds = min(l.s.f(sx, sy) for l in near_sil)
                sa = 0.32 * clamp01(0.5 - ds / art.blur)
                r, g, b, a = SHADOW[0], SHADOW[1], SHADOW[2], sa
            if art.rim and near_sil:
                d = min(l.s.f(x, y) for l in near_sil)
                cov = clamp01(0.5 - (d - RIM_WIDTH))
                if cov > 0:
                    r, g, b = mix((r, g, b), RIM, cov / max(1e-6, cov + a * (1 - cov)))
                    a = cov + a * (1 - cov)
            for l in row:
                bb = l.s.bb
                if x < bb[0] - 1 or x > bb[2] + 1:
                    continue
                cov = clamp01(0.5 - l.s.f(x, y)) * l.a
                if cov <= 0:
                    continue
                na = cov + a * (1 - cov)
                t = cov / na
                r, g, b = r + (l.c[0] - r) * t, g + (l.c[1] - g) * t, b + (l.c[2] - b) * t
                a = na
            if a > 0.002:
                at = (py * w + px) * 4
                out[at] = int(round(clamp01(r) * 255))
                out[at + 1] = int(round(clamp01(g) * 255))
                out[at + 2] = int(round(clamp01(b) * 255))
                out[at + 3] = int(round(clamp01(a) * 255))
    return out


# --- colours ----------------------------------------------------------------------------------

SAND = hexc("#F3DDA8")
SAND_DARK = hexc("#D9BC82")
ROCK = hexc("#8C9BB4")
ROCK_DARK = hexc("#66768F")
ROCK_LIGHT = hexc("#B4C2D6")
CORAL_PINK = hexc("#FF7C96")
CORAL_ORANGE = hexc("#FF9A3C")
CORAL_RED = hexc("#E8484E")
CORAL_PURPLE = hexc("#B07CFF")
CORAL_TEAL = hexc("#3CC8B4")
WEED = hexc("#3FBF7F")
WEED_DARK = hexc("#2A8F5E")
KELP = hexc("#A8B83A")
KELP_DARK = hexc("#7A8A22")
SHELL = hexc("#FFF1DC")
SHELL_PINK = hexc("#FFC2B4")
GOLD = hexc("#FFA100")
WOOD = hexc("#A0683E")
WOOD_DARK = hexc("#6E4426")
RUST = hexc("#B5603A")
MARBLE = hexc("#EEF4F6")
MARBLE_SHADE = hexc("#BFD3DA")
WHITE = (1.0, 1.0, 1.0)


def highlight(s, c, dx=-0.18, dy=-0.22, k=0.55):
    """A lighter top-left part of a round thing: the shape cut by itself moved down-right."""
    b = s.bb
    w, h = b[2] - b[0], b[3] - b[1]
    moved = S(lambda x, y: s.f(x - dx * w, y - dy * h), b)
    return detail(inter(grow(s, -2), moved), mix(c, WHITE, 0.35), k)


# --- the warm-water set ------------------------------------------------------------------------

def e0_brain_coral():
    body = wobbly(0, 0, 46, 0.08, 5, 1)
    grooves = []
    for k in range(7):
        y = -36 + k * 12
        grooves.append(capsule(-40, y + 6 * math.sin(k), 40, y - 5 * math.cos(k * 1.3), 1.6))
    maze = inter(grow(body, -5), S(lambda x, y: abs(math.sin(x * 0.16 + 2.5 * math.sin(y * 0.11)) * 6.0) - 1.4,
                                   body.bb))
    col = hexc("#F5B85A")
    return Art((112, 112), [L(body, col), detail(maze, mix(col, RIM, 0.35)), highlight(body, col)], 40)


def e1_sea_fan():
    col = CORAL_RED
    branches = []
    rnd = rng(7)

    def branch(x, y, a, length, r, depth):
        ex, ey = x + math.sin(a) * length, y - math.cos(a) * length
        branches.append(capsule(x, y, ex, ey, r, r * 0.7))
        if depth > 0:
            for da in (-0.45, 0.45):
                branch(ex, ey, a + da + (rnd() - 0.5) * 0.3, length * 0.72, r * 0.7, depth - 1)
    for a in (-0.9, -0.3, 0.3, 0.9):
        branch(0, 40, a, 26, 4.0, 3)
    fan = union(*branches)
    web = inter(grow(fan, 6), S(lambda x, y: abs(math.sin(x * 0.5) * math.sin(y * 0.5)) - 0.25, fan.bb))
    return Art((120, 110), [L(fan, col), detail(web, mix(col, WHITE, 0.3), 0.5), L(circle(0, 42, 7), ROCK)], 40)


def amphora(cx, cy, turn, col):
    ca, sa = math.cos(turn), math.sin(turn)

    def tr(s):
        b = s.bb
        e = max(abs(b[0]), abs(b[1]), abs(b[2]), abs(b[3])) + 2

        def f(x, y):
            dx, dy = x - cx, y - cy
            return s.f(dx * ca + dy * sa, -dx * sa + dy * ca)
        return S(f, (cx - e, cy - e, cx + e, cy + e))
    body = ellipse(0, 4, 12, 22)
    neck = capsule(0, -16, 0, -26, 5)
    handles = union(ring(ellipse(-8, -18, 5, 6), 1.6), ring(ellipse(8, -18, 5, 6), 1.6))
    foot = capsule(0, 24, 0, 30, 3, 1.5)
    shape = union(body, neck, foot)
    bands = stripes(body, 14, 2.2, math.pi / 2, 4)
    return [L(tr(handles), mix(col, RIM, 0.2)), L(tr(shape), col), detail(tr(bands), mix(col, RIM, 0.3)),
            detail(tr(circle(0, -26, 3)), mix(col, RIM, 0.6)), highlight(tr(body), col)]


def e2_amphorae():
    col = hexc("#E08A4E")
    return Art((112, 96), amphora(-18, 0, 0.5, col) + amphora(22, 6, -1.9, mix(col, SAND, 0.3)), 40)


# --- rocks ---------------------------------------------------------------------------------------

def rock(cx, cy, r, seed, col=ROCK, turn=0.0):
    s = wobbly(cx, cy, r, 0.12, 3, seed, turn)
    return [L(s, col), detail(inter(s, S(lambda x, y: -(s.f(x + r * 0.3, y + r * 0.35)) - r * 0.15, s.bb)),
                              mix(col, ROCK_DARK, 0.6), 0.7), highlight(s, col)]


def e3_boulder():
    return Art((104, 104), rock(0, 0, 42, 3), 40)


def e4_rock_cluster():
    return Art((120, 104), rock(-22, 10, 24, 4) + rock(20, 14, 20, 5, mix(ROCK, SAND, 0.2)) + rock(2, -20, 18, 6),
               44)


def e5_slab():
    slab = grow(poly([(-44, -18), (30, -30), (48, 6), (20, 30), (-40, 22)]), 4)
    crack = union(capsule(-10, -22, -2, -2, 1.3), capsule(-2, -2, 10, 10, 1.3), capsule(10, 10, 8, 26, 1.2),
                  capsule(-2, -2, -24, 6, 1.1))
    return Art((112, 80), [L(slab, ROCK_LIGHT), detail(crack, ROCK_DARK), highlight(slab, ROCK_LIGHT, k=0.4)], 44)


# --- corals ----------------------------------------------------------------------------------------

def e6_staghorn():
    col = CORAL_PINK
    parts = []
    rnd = rng(11)

    def branch(x, y, a, length, r, depth):
        ex, ey = x + math.cos(a) * length, y + math.sin(a) * length
        parts.append(capsule(x, y, ex, ey, r, r * 0.8))
        if depth > 0:
            branch(ex, ey, a + 0.3 + rnd() * 0.5, length * (0.6 + rnd() * 0.3), r * 0.8, depth - 1)
            branch(ex, ey, a - 0.3 - rnd() * 0.5, length * (0.6 + rnd() * 0.3), r * 0.8, depth - 1)
    # Branches of uneven length and spread, so it grows rather than shines.
    for k in range(7):
        branch(0, 0, k * 0.9 + rnd() * 0.5, 11 + rnd() * 9, 4.6, 2)
    coral = union(*parts)
    return Art((116, 116), [L(coral, col), L(circle(0, 0, 8), mix(col, RIM, 0.15)),
                            detail(inter(coral, S(lambda x, y: math.hypot(x, y) - 38, coral.bb)), mix(col, WHITE, 0.4))], 40)


def e7_table_coral():
    col = CORAL_TEAL
    plate = wobbly(0, 0, 44, 0.1, 7, 13)
    rings = inter(grow(plate, -3), S(lambda x, y: abs((math.hypot(x, y) % 9) - 4.5) - 1.0, plate.bb))
    return Art((108, 108), [L(plate, col), detail(rings, mix(col, WHITE, 0.35), 0.8),
                            detail(circle(0, 0, 6), mix(col, RIM, 0.3))], 40)


def e8_mushroom_coral():
    col = CORAL_PURPLE
    disc = ellipse(0, 0, 40, 30, 0.3)
    ribs = []
    for k in range(24):
        a = k * math.pi / 12
        ribs.append(capsule(math.cos(a) * 6, math.sin(a) * 5, math.cos(a) * 38, math.sin(a) * 29, 1.1))
    return Art((96, 80), [L(disc, col), detail(inter(disc, union(*ribs)), mix(col, RIM, 0.35), 0.9),
                          detail(ellipse(0, 0, 8, 4, 0.3), mix(col, RIM, 0.6)), highlight(disc, col, k=0.4)], 34)


def e11_anemone():
    col = hexc("#FF5CB8")
    tent = []
    for k in range(18):
        a = k * math.pi / 9
        tent.append(capsule(math.cos(a) * 10, math.sin(a) * 10, math.cos(a + 0.2) * 36, math.sin(a + 0.2) * 36, 4, 2.4))
    body = union(*tent, circle(0, 0, 14))
    tips = union(*[circle(math.cos(k * math.pi / 9 + 0.2) * 36, math.sin(k * math.pi / 9 + 0.2) * 36, 3.4)
                   for k in range(18)])
    return Art((96, 96), [L(body, col), detail(tips, hexc("#FFE066")), L(circle(0, 0, 11), hexc("#C2348A")),
                          detail(circle(0, 0, 4), RIM)], 32)


def e16_sponges():
    col = hexc("#FFD23C")
    tubes = [(-16, -10, 13), (10, -16, 11), (16, 10, 14), (-8, 16, 10), (-26, 8, 8)]
    layers = []
    for x, y, r in tubes:
        c = circle(x, y, r)
        layers.append(L(c, col))
        layers.append(highlight(c, col))
        layers.append(detail(circle(x, y, r * 0.5), mix(col, RIM, 0.45)))
    return Art((96, 96), layers, 34)


# --- weed ----------------------------------------------------------------------------------------

def blade(x, y, a, length, width, bend):
    pts = []
    n = 6
    for k in range(n + 1):
        t = k / n
        aa = a + bend * t
        pts.append((x + math.cos(aa) * length * t, y + math.sin(aa) * length * t, width * (1 - t * 0.85)))
    return union(*[capsule(pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1], pts[k][2], pts[k + 1][2])
                   for k in range(n)])


def e9_kelp():
    col = KELP
    stalks = []
    leaves = []
    for k, (a, length) in enumerate(((-1.9, 70), (-1.4, 82), (-1.1, 66))):
        stalks.append(blade(0, 36, a, length, 2.2, 0.4 * (k - 1)))
        for j in range(4):
            t = 0.3 + 0.18 * j
            aa = a + 0.4 * (k - 1) * t
            px, py = math.cos(aa) * length * t, 36 + math.sin(aa) * length * t
            side = 1 if j % 2 else -1
            leaves.append(ellipse(px + side * 7, py, 9, 4, aa + side * 0.9))
    return Art((100, 128), [L(union(*leaves), KELP_DARK), L(union(*stalks), col),
                            L(circle(0, 36, 6), ROCK)], 40)


def e10_seagrass():
    blades = []
    rnd = rng(21)
    for k in range(13):
        a = -math.pi / 2 + (k - 6) * 0.26 + (rnd() - 0.5) * 0.2
        blades.append(blade(0, 24, a, 40 + rnd() * 26, 3.0, (rnd() - 0.5) * 0.8))
    grass = union(*blades)
    return Art((104, 96), [L(grass, WEED), detail(inter(grass, S(lambda x, y: 20 - y, grass.bb)), WEED_DARK, 0.7)], 38)


# --- shells and animals -------------------------------------------------------------------------

def e12_starfish():
    col = CORAL_ORANGE
    s = grow(star(0, 0, 40, 15, 5, 0.2), 5)
    dots = union(*[circle(math.sin(0.2 + k * 1.2566) * r, -math.cos(0.2 + k * 1.2566) * r, 2.2)
                   for k in range(5) for r in (10, 20, 30)])
    return Art((100, 100), [L(s, col), detail(dots, hexc("#FFE2A8")), highlight(s, col, k=0.35)], 30)


def e13_scallop():
    col = SHELL_PINK
    fan = grow(poly([(0, 30)] + [(math.sin(a) * 38, 30 - math.cos(a) * 46) for a in
                                 [(-1.2 + k * 0.1) for k in range(25)]]), 2)
    ribs = union(*[capsule(0, 30, math.sin(-1.1 + k * 0.22) * 40, 30 - math.cos(-1.1 + k * 0.22) * 48, 1.1)
                   for k in range(11)])
    hinge = grow(poly([(-12, 26), (12, 26), (8, 36), (-8, 36)]), 2)
    return Art((96, 96), [L(hinge, mix(col, RIM, 0.1)), L(fan, col), detail(inter(fan, ribs), mix(col, RIM, 0.3), 0.8),
                          highlight(fan, col, k=0.35)], 26)


def e14_conch():
    col = SHELL
    body = union(ellipse(0, 6, 22, 30, 0.4), capsule(-6, -20, 12, -34, 8, 3))
    whorls = union(*[ring(circle(-4 + k * 2, -2 - k * 6, 16 - k * 3.5), 1.2) for k in range(4)])
    spikes = union(*[capsule(math.cos(a) * 18 - 4, math.sin(a) * 18 - 2, math.cos(a) * 26 - 4, math.sin(a) * 26 - 2,
                             3, 0.8) for a in (-2.6, -1.9, -1.2, -0.5)])
    lip = ellipse(8, 14, 12, 18, 0.4)
    return Art((80, 96), [L(spikes, col), L(body, col), detail(inter(body, whorls), mix(col, RIM, 0.35)),
                          L(lip, SHELL_PINK), detail(ellipse(8, 16, 6, 12, 0.4), hexc("#FF9C8A"))], 28)


def e15_urchin():
    spines = []
    for k in range(28):
        a = k * math.pi / 14
        spines.append(capsule(0, 0, math.cos(a) * 40, math.sin(a) * 40, 2.6, 0.6))
    col = hexc("#5B3C8C")
    return Art((96, 96), [L(union(*spines), mix(col, RIM, 0.25)), L(circle(0, 0, 17), col),
                          detail(union(*[circle(math.cos(k * 1.047) * 9, math.sin(k * 1.047) * 9, 2) for k in range(6)]),
                                 hexc("#B48CF0")), highlight(circle(0, 0, 17), col)], 26)


def e20_giant_clam():
    col = hexc("#46B4E6")
    shell = wobbly(0, 0, 40, 0.05, 6, 31, 0.0)
    shell = inter(ellipse(0, 0, 46, 30), grow(shell, 6))
    waves = inter(shell, S(lambda x, y: abs(((x + 4 * math.sin(y * 0.3)) % 12) - 6) - 1.5, shell.bb))
    mantle = S(lambda x, y: abs(y - 4 * math.sin(x * 0.18)) - 5 + abs(x) * 0.06, (-40, -10, 40, 10))
    return Art((108, 76), [L(shell, SHELL), detail(waves, mix(SHELL, RIM, 0.2), 0.7),
                           detail(inter(grow(shell, -4), mantle), col),
                           detail(inter(grow(shell, -4), grow(mantle, -2.5)), hexc("#9AE6FF"))], 40)


def e21_sand_dollars():
    layers = []
    for k, (x, y, r) in enumerate(((-20, -8, 15), (16, -14, 12), (6, 18, 13))):
        c = circle(x, y, r)
        layers.append(L(c, hexc("#EDE4D0")))
        petals = union(*[ellipse(x + math.sin(a) * r * 0.45, y - math.cos(a) * r * 0.45, r * 0.12, r * 0.3,
                                 -a + math.pi / 2) for a in [j * 1.2566 + k for j in range(5)]])
        layers.append(detail(petals, hexc("#B9A98A")))
    return Art((84, 76), layers, 26)


# --- wrecks ----------------------------------------------------------------------------------------

def e17_anchor():
    col = RUST
    shank = capsule(0, -36, 0, 30, 4)
    ring_top = ring(circle(0, -42, 7), 2.4)
    stock = capsule(-18, -26, 18, -26, 3)
    arms = union(capsule(0, 30, -24, 16, 4, 3), capsule(0, 30, 24, 16, 4, 3))
    flukes = union(grow(poly([(-24, 16), (-32, 20), (-26, 6)]), 2), grow(poly([(24, 16), (32, 20), (26, 6)]), 2))
    chain = union(*[ring(ellipse(10 + k * 9, -48 - k * 4, 5, 3, 0.4), 1.3) for k in range(4)])
    a = union(shank, ring_top, stock, arms, flukes)
    spots = union(*[circle(hash01(k, 1) * 30 - 15, hash01(k, 2) * 60 - 34, 2.0) for k in range(10)])
    return Art((96, 112), [L(chain, ROCK_DARK), L(a, col), detail(inter(a, spots), hexc("#7A3A1E"), 0.8)], 34)


def e18_boat_wreck():
    hull = grow(poly([(0, -52), (20, -30), (22, 30), (12, 50), (-12, 50), (-22, 30), (-20, -30)]), 3)
    inside = grow(hull, -6)
    planks = stripes(inside, 9, 1.4, math.pi / 2, 3)
    ribs = stripes(inside, 16, 2.6, 0.0, 0)
    hole = wobbly(8, 16, 9, 0.25, 3, 41)
    mast = capsule(-4, -8, -30, 36, 3)
    layers = [L(hull, WOOD_DARK), detail(inside, WOOD), detail(planks, WOOD_DARK, 0.6), detail(ribs, WOOD_DARK, 0.9),
              detail(hole, SAND_DARK), L(mast, mix(WOOD, WOOD_DARK, 0.5))]
    return Art((80, 120), layers, 60)


def e19_barrels():
    layers = []
    for x, y, r in ((-14, -6, 15), (14, 10, 13)):
        c = circle(x, y, r)
        layers += [L(c, WOOD), detail(ring(circle(x, y, r * 0.72), 1.6), hexc("#585C66")),
                   detail(ring(circle(x, y, r - 2.0), 1.4), hexc("#585C66")), highlight(c, WOOD)]
    crate = grow(poly([(4, -30), (28, -24), (24, -6), (0, -12)]), 1.5)
    layers += [L(crate, mix(WOOD, SAND, 0.3)), detail(union(capsule(4, -30, 24, -6, 1.2), capsule(28, -24, 0, -12, 1.2)),
                                                      WOOD_DARK)]
    return Art((84, 80), layers, 30)


# --- grounds: where the schools live --------------------------------------------------------------

def ripples(s, period=9, width=1.6, angle=0.3, seed=0):
    def f(x, y):
        u = x * math.cos(angle) + y * math.sin(angle) + 3.0 * math.sin(x * 0.05 + y * 0.07 + seed)
        return abs((u % period) - period / 2) - width / 2
    return inter(s, S(f, s.bb))


def pebbles(n, rx, ry, seed, rmin=2.5, rmax=6.0, cols=(ROCK, ROCK_LIGHT, SHELL)):
    rnd = rng(seed)
    out = []
    for k in range(n):
        a = rnd() * 6.283
        d = math.sqrt(rnd())
        x, y = math.cos(a) * rx * d, math.sin(a) * ry * d
        r = rmin + rnd() * (rmax - rmin)
        c = ellipse(x, y, r, r * (0.6 + 0.4 * rnd()), rnd() * 3)
        out.append(L(c, cols[k % len(cols)]))
    return out


def g0_sand_hollow():
    base = wobbly(0, 0, 130, 0.1, 4, 51)
    return Art((300, 300), [L(base, SAND, False, 0.6), detail(ripples(grow(base, -8), 13, 2.6, 0.4), SAND_DARK, 0.8)]
               + pebbles(26, 110, 110, 52), 130, shadow=0, rim=False)


def g1_reef():
    base = wobbly(0, 0, 128, 0.14, 5, 61)
    layers = [L(base, hexc("#F0D49A"), False, 0.6), detail(ripples(grow(base, -10), 15, 2.2, 1.1), SAND_DARK, 0.6)]
    rnd = rng(62)
    cols = [CORAL_PINK, CORAL_ORANGE, CORAL_PURPLE, CORAL_TEAL, hexc("#FFD23C"), CORAL_RED]
    for k in range(16):
        a = rnd() * 6.283
        d = 30 + rnd() * 80
        x, y = math.cos(a) * d, math.sin(a) * d
        r = 9 + rnd() * 12
        c = cols[k % len(cols)]
        blob = wobbly(x, y, r, 0.2, 4 + k % 3, 63 + k)
        layers.append(L(blob, c))
        layers.append(detail(inter(blob, S(lambda xx, yy, x=x, y=y, r=r: abs(math.hypot(xx - x, yy - y) % (r * 0.5)
                                                                              - r * 0.25) - 1.0, blob.bb)),
                             mix(c, WHITE, 0.35), 0.8))
    return Art((300, 300), layers, 130, shadow=3, rim=True)


def g2_meadow():
    base = wobbly(0, 0, 126, 0.12, 3, 71)
    layers = [L(base, hexc("#CBE39A"), False, 0.55)]
    rnd = rng(72)
    tufts = []
    for k in range(40):
        a = rnd() * 6.283
        d = math.sqrt(rnd()) * 108
        x, y = math.cos(a) * d, math.sin(a) * d
        for j in range(5):
            aa = -math.pi / 2 + (j - 2) * 0.4 + (rnd() - 0.5) * 0.3
            tufts.append(blade(x, y + 8, aa, 14 + rnd() * 10, 1.8, (rnd() - 0.5) * 0.6))
    grass = union(*tufts)
    layers += [L(grass, WEED), detail(inter(grass, S(lambda x, y: abs(((x * 0.3 + y) % 22) - 11) - 4, grass.bb)),
                                      WEED_DARK, 0.6)]
    return Art((300, 300), layers, 130, shadow=2, rim=True)


def g3_rock_ring():
    base = circle(0, 0, 118)
    layers = [L(base, hexc("#E8D3A4"), False, 0.6), detail(ripples(circle(0, 0, 80), 11, 2.0, -0.3), SAND_DARK, 0.6)]
    for k in range(11):
        a = k * 6.283 / 11 + 0.2
        d = 100 + 10 * math.sin(k * 2.3)
        layers += rock(math.cos(a) * d, math.sin(a) * d, 16 + 6 * hash01(k, 5), 80 + k,
                       mix(ROCK, ROCK_LIGHT, hash01(k, 6)))
    return Art((300, 300), layers, 130, shadow=3, rim=True)


def g4_kelp_bed():
    base = wobbly(0, 0, 124, 0.12, 4, 91)
    layers = [L(base, hexc("#D6D29A"), False, 0.55)]
    rnd = rng(92)
    stalks = []
    leaves = []
    for k in range(14):
        a = rnd() * 6.283
        d = math.sqrt(rnd()) * 96
        x, y = math.cos(a) * d, math.sin(a) * d
        ang = rnd() * 6.283
        length = 34 + rnd() * 20
        stalks.append(blade(x, y, ang, length, 2.0, (rnd() - 0.5) * 1.0))
        for j in range(3):
            t = 0.35 + 0.25 * j
            px, py = x + math.cos(ang) * length * t, y + math.sin(ang) * length * t
            side = 1 if j % 2 else -1
            leaves.append(ellipse(px + side * 5, py, 8, 3.5, ang + side * 0.9))
    layers += [L(union(*leaves), KELP_DARK), L(union(*stalks), KELP)]
    layers += pebbles(14, 110, 110, 93, 3, 7, (ROCK,))
    return Art((300, 300), layers, 130, shadow=2, rim=True)


# --- wide ground under each cell -----------------------------------------------------------------

def p0_sand_bank():
    # Faint drifts of sand with ripples: the sea's colour stays the ground's colour between them.
    layers = []
    for k, (x, y, r) in enumerate(((-90, -60, 120), (110, 40, 105), (-20, 130, 80), (60, -150, 70))):
        drift = wobbly(x, y, r, 0.18, 3, 101 + k)
        layers.append(L(drift, SAND, False, 0.42))
        layers.append(detail(ripples(grow(drift, -12), 18, 2.6, 0.5, k), SAND_DARK, 0.35))
    return Art((512, 512), layers, 440, shadow=0, rim=False)


def p1_pebble_field():
    layers = pebbles(60, 230, 230, 111, 4, 10, (ROCK, ROCK_LIGHT, SHELL, SAND_DARK))
    return Art((512, 512), layers, 440, shadow=2, rim=True)


def p2_ridge():
    # A low ridge of stones winding across the cell.
    layers = []
    for k in range(15):
        t = (k - 7) / 7.0
        x = t * 210
        y = 60 * math.sin(t * 2.0) - 40 * t + 10 * math.sin(k * 1.7)
        layers += rock(x, y, 11 + 7 * hash01(k, 9), 120 + k, mix(ROCK, ROCK_LIGHT, hash01(k, 10) * 0.6))
    layers += pebbles(24, 230, 90, 121, 3, 6, (ROCK_LIGHT, SAND_DARK))
    return Art((512, 320), layers, 440, shadow=3, rim=True)


# --- special places --------------------------------------------------------------------------------

def bermuda():
    layers = []
    sea = circle(0, 0, 150)
    layers.append(L(sea, hexc("#DCCB9C"), False, 0.9))
    # The whirlpool: arms winding into a dark eye.
    arms = S(lambda x, y: abs(((math.atan2(y, x) * 3 + math.hypot(x, y) * 0.06) % 6.283) - 3.14) * 4 - 3.5,
             (-120, -120, 120, 120))
    pool = circle(0, 0, 110)
    layers.append(L(pool, hexc("#2E5C8A")))
    layers.append(detail(inter(pool, arms), hexc("#5FA8E0"), 0.9))
    layers.append(detail(circle(0, 0, 18), hexc("#0E1E36")))
    layers.append(detail(ring(circle(0, 0, 110), 3), hexc("#9AD4FF"), 0.9))
    # The triangle of standing stones.
    for k in range(3):
        a = -math.pi / 2 + k * 2 * math.pi / 3
        x, y = math.cos(a) * 132, math.sin(a) * 132
        stone = grow(poly([(x - 10, y - 12), (x + 12, y - 8), (x + 9, y + 12), (x - 11, y + 9)]), 3)
        layers += [L(stone, ROCK_DARK), highlight(stone, ROCK_DARK), detail(circle(x, y, 4), GOLD)]
        b = -math.pi / 2 + (k + 1) * 2 * math.pi / 3
        layers.append(detail(capsule(x, y, math.cos(b) * 132, math.sin(b) * 132, 1.6), GOLD, 0.55))
    # A lost plane on the sand by the rim, nose towards the eye.
    px, py, k = 92, 96, 0.62
    body = capsule(px - 24 * k, py + 24 * k, px + 24 * k, py - 24 * k, 5 * k)
    wings = capsule(px - 30 * k, py - 30 * k, px + 30 * k, py + 30 * k, 7 * k, 4 * k)
    tail = capsule(px - 28 * k, py + 12 * k, px - 12 * k, py + 28 * k, 3.5 * k)
    plane = union(body, wings, tail)
    layers += [L(plane, hexc("#C9D2DC")), detail(circle(px + 20 * k, py - 20 * k, 2.6), hexc("#3A4A5E"))]
    return Art((320, 320), layers, 300, shadow=3, rim=True)


def atlantis():
    layers = [L(circle(0, 0, 170), hexc("#DCD2B0"), False, 0.9)]
    # Rings of land and water, the old city's plan.
    for r, c in ((160, MARBLE_SHADE), (140, hexc("#3FA8C8")), (118, MARBLE), (96, hexc("#3FA8C8")), (74, MARBLE),
                 (52, hexc("#3FA8C8")), (34, MARBLE)):
        layers.append(L(circle(0, 0, r), c, r == 160))
    # Canals through the rings.
    for k in range(4):
        a = k * math.pi / 2 + math.pi / 4
        layers.append(detail(capsule(math.cos(a) * 30, math.sin(a) * 30, math.cos(a) * 160, math.sin(a) * 160, 5),
                             hexc("#3FA8C8")))
    # Columns on the rings, some fallen.
    for ring_r, n in ((129, 18), (85, 12)):
        for k in range(n):
            a = k * 2 * math.pi / n
            x, y = math.cos(a) * ring_r, math.sin(a) * ring_r
            if hash01(k, ring_r) < 0.25:
                layers.append(L(capsule(x - 6, y - 2, x + 6, y + 3, 2.6), MARBLE))
            else:
                layers += [L(circle(x, y, 4.6), MARBLE), detail(circle(x, y, 2.2), MARBLE_SHADE)]
    # The temple: a domed square in the middle.
    temple = grow(poly([(-22, -22), (22, -22), (22, 22), (-22, 22)]), 2)
    layers += [L(temple, MARBLE), detail(ring(grow(poly([(-18, -18), (18, -18), (18, 18), (-18, 18)]), 1), 1.2),
                                         MARBLE_SHADE),
               L(circle(0, 0, 13), hexc("#F6D070")), highlight(circle(0, 0, 13), hexc("#F6D070"))]
    weed = union(*[blade(math.cos(a) * 150, math.sin(a) * 150, a + 2.4, 18, 2.0, 0.6) for a in
                   [k * 0.7 for k in range(9)]])
    layers.append(L(weed, WEED))
    return Art((352, 352), layers, 340, shadow=3, rim=True)


# --- the map's markers (drawn as they are, over the fish) ----------------------------------------

def fx_chunk_spawn():
    # A chevron pointing down the picture, away from the shark it faces.
    chev = union(capsule(-18, -8, 0, 12, 5), capsule(18, -8, 0, 12, 5))
    layers = [L(grow(chev, 2.5), hexc("#0E2A46"), False, 0.35), L(chev, WHITE, False), detail(grow(chev, -2.6), GOLD)]
    return Art((56, 40), layers, 4.5, shadow=0, rim=False)


def fx_fish_spawn():
    layers = [L(ring(circle(0, 0, 24), 3.2), GOLD, False, 0.9), L(ring(circle(0, 0, 16), 1.6), WHITE, False, 0.8)]
    for k in range(8):
        a = k * math.pi / 4
        layers.append(L(star(math.cos(a) * 28, math.sin(a) * 28, 5, 2, 4, a), WHITE, False))
    return Art((72, 72), layers, 14, shadow=0, rim=False)


ARTS = [
    ("E0", e0_brain_coral), ("E1", e1_sea_fan), ("E2", e2_amphorae),
    ("E3", e3_boulder), ("E4", e4_rock_cluster), ("E5", e5_slab),
    ("E6", e6_staghorn), ("E7", e7_table_coral), ("E8", e8_mushroom_coral),
    ("E9", e9_kelp), ("E10", e10_seagrass), ("E11", e11_anemone),
    ("E12", e12_starfish), ("E13", e13_scallop), ("E14", e14_conch),
    ("E15", e15_urchin), ("E16", e16_sponges), ("E17", e17_anchor),
    ("E18", e18_boat_wreck), ("E19", e19_barrels), ("E20", e20_giant_clam),
    ("E21", e21_sand_dollars),
    ("G0", g0_sand_hollow), ("G1", g1_reef), ("G2", g2_meadow), ("G3", g3_rock_ring), ("G4", g4_kelp_bed),
    ("P0", p0_sand_bank), ("P1", p1_pebble_field), ("P2", p2_ridge),
    ("Bermuda", bermuda), ("Atlantis", atlantis),
    ("fx_chunk_spawn", fx_chunk_spawn), ("fx_fish_spawn", fx_fish_spawn),
]


# World sizes by kind, on top of each drawing's own: a cell holds up to thirty things and eleven
# grounds, so they stay small enough that the fish above them still read first.
KIND_SCALE = {"E": 0.78, "G": 0.72, "P": 0.9}


def make(name):
    art = dict(ARTS)[name]()
    w, h = art.size
    kind = name[0] if name[0] in KIND_SCALE and name[1:].isdigit() else None
    return name, render(art), w, h, art.world * KIND_SCALE.get(kind, 1.0)


def pack(sprites):
    """Shelf packing, tallest first; returns the rectangles and the picture's height."""
    order = sorted(range(len(sprites)), key=lambda i: (-sprites[i][3], -sprites[i][2], sprites[i][0]))
    x = y = shelf = 0
    rects = {}
    for i in order:
        name, _, w, h, _ = sprites[i]
        if x + w + 2 * GUTTER > ATLAS_WIDTH:
            x, y, shelf = 0, y + shelf, 0
        rects[name] = (x + GUTTER, y + GUTTER, w, h)
        x += w + 2 * GUTTER
        shelf = max(shelf, h + 2 * GUTTER)
    return rects, (y + shelf + 3) // 4 * 4


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "atlas")
    data_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "data")
    only = os.environ.get("ENV_ONLY")
    names = [n for n, _ in ARTS if not only or n in only.split(",")]
    if only and len(sys.argv) < 2:
        sys.exit("ENV_ONLY draws into a directory given to it")
    os.makedirs(out_dir, exist_ok=True)
    with multiprocessing.get_context("fork").Pool(min(4, os.cpu_count() or 1)) as pool:
        sprites = pool.map(make, names)

    rects, height = pack(sprites)
    image = bytearray(ATLAS_WIDTH * height * 4)
    for name, pixels, w, h, _ in sprites:
        ox, oy, _, _ = rects[name]
        for y in range(h):
            at = ((oy + y) * ATLAS_WIDTH + ox) * 4
            image[at:at + w * 4] = pixels[y * w * 4:(y + 1) * w * 4]
    write_png(os.path.join(out_dir, "Env.png"), ATLAS_WIDTH, height, image)
    listed = [{"name": n, "x": rects[n][0], "y": rects[n][1], "w": rects[n][2], "h": rects[n][3]}
              for n, _, _, _, _ in sprites]
    with open(os.path.join(out_dir, "Env.json"), "w") as f:
        json.dump({"atlas": "Atlas/Env", "width": ATLAS_WIDTH, "height": height, "sprites": listed}, f, indent=1)
        f.write("\n")
    objects = [{"id": n, "sprite": n, "size": [round(world, 3), round(world * h / w, 3)]}
               for n, _, w, h, world in sprites]
    with open(os.path.join(data_dir, "env.json"), "w") as f:
        json.dump({"atlas": "Atlas/Env", "objects": objects}, f, indent=1)
        f.write("\n")
    print(f"{len(sprites)} sprites, {ATLAS_WIDTH}x{height}, in {out_dir}")


if __name__ == "__main__":
    main()
