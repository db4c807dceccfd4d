#!/usr/bin/env python3
"""Draws the "Atlas/Actors" sprite atlas: every shark skin, the roaming creatures, the submarine
and the effect particles, each cut into the parts the game moves.

Writes assets/atlas/Actors.png (RGBA), assets/atlas/Actors.json (pixel rectangles, rows counted
from the top, the format of Units.json) and the catalogues data/skins.json and data/creatures.json
(which sprite is which part, where it sits and turns). Standard library only:

    python3 tools/actors/make_actors_atlas.py [assets-dir data-dir]

A model is drawn once in model space, seen from above with its head up, and then cut up:
  <id>_body    the head and trunk (everything ahead of the tail) with the mouth drawn open
  <id>_jaw     the snout that closes over that mouth; the game swings it about its hinge to bite
  <id>_tail0.. the back part in bands from front to back, chained by the tail wave
  <id>_<fin>   creatures' flippers, each turning about its root
  <id>_icon    a 128 x 128 portrait of the whole model for the shop
  fx_puff, fx_star, fx_spark, fx_bubble, fx_coin: white particles for the particle system to tint
Tail bands overlap their neighbours by a few pixels so a bent tail shows no gaps. Unlike the fish,
the actors are coloured: each skin has its own colours, and the game draws them untinted (white).
The output is a pure function of this file. ACTORS_ONLY=shark,Whale draws only those models, for a
quick look while drawing; such a run writes its catalogues only into a data-dir given to it.
"""

import json
import math
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from pngfile import write_png  # noqa: E402
from shapes import INF, S, circle, clamp01, grow, hexc, inter, mix, poly, ring, star, sub  # noqa: E402,F401

PPU = 100.0       # model pixels per world unit of the model (before the game's scale)
SAMPLES = 2       # supersampling per axis
GUTTER = 2        # empty pixels around each sprite in the atlas
OVERLAP = 5       # pixels each tail band reaches into its neighbours
RIM_WIDTH = 2.0
JAW_LAP = 2.0     # pixels the jaw reaches past its hinge, over the body
ICON = 128
ATLAS_WIDTH = 2048

RIM = (0.10, 0.12, 0.18)
EYE = (0.04, 0.05, 0.08)
WHITE = (1.0, 1.0, 1.0)
MOUTH = (0.36, 0.06, 0.12)
GOLD = (1.0, 0.63, 0.0)        # the themes' gold


# --- shapes: a distance function in model pixels (negative inside) and a bounding box ----------


def ellipse(cx, cy, rx, ry):
    m = min(rx, ry)
    return S(lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * m, (cx - rx, cy - ry, cx + rx, cy + ry))


def capsule(ax, ay, bx, by, r):
    ex, ey = bx - ax, by - ay
    ll = ex * ex + ey * ey or 1e-9

    def f(x, y):
        t = clamp01(((x - ax) * ex + (y - ay) * ey) / ll)
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - r
    return S(f, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def smooth_poly(pts, r):
    """A polygon with its corners rounded by r (grown by r: draw it r smaller)."""
    return grow(poly(pts), r)


def union(*ss):
    bb = (min(s.bb[0] for s in ss), min(s.bb[1] for s in ss), max(s.bb[2] for s in ss), max(s.bb[3] for s in ss))
    return S(lambda x, y: min(s.f(x, y) for s in ss), bb)


def mirror(s):
    b = s.bb
    return S(lambda x, y: s.f(-x, y), (-b[2], b[1], -b[0], b[3]))


def sym(s):
    """The shape and its mirror image across the model's centre line."""
    return union(s, mirror(s))


def half_plane_above(y0):
    """Everything ahead of (above) y0."""
    return S(lambda x, y: y - y0, (-INF, -INF, INF, y0))


def rotated(s, angle, cx, cy):
    """The shape turned by angle (radians, clockwise on screen) about (cx, cy)."""
    ca, sa = math.cos(angle), math.sin(angle)
    b = s.bb
    corners = [(b[0], b[1]), (b[2], b[1]), (b[0], b[3]), (b[2], b[3])]
    pts = [(cx + (px - cx) * ca - (py - cy) * sa, cy + (px - cx) * sa + (py - cy) * ca) for px, py in corners]

    def f(x, y):
        dx, dy = x - cx, y - cy
        return s.f(cx + dx * ca + dy * sa, cy - dx * sa + dy * ca)
    return S(f, (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts)))


def flukes_at(y, span):
    """A whale's tail: two swept lobes either side of the tail stock at y."""
    lobe = rotated(ellipse(span * 0.5, y + span * 0.22, span * 0.52, span * 0.17), 0.42, span * 0.1, y)
    return sym(lobe)


def body_along(length, width_at, top=0.0):
    """A body along the straight centre line x = 0 from y = top (v = 0) to top + length (v = 1)."""
    wmax = max(width_at(k / 50) for k in range(51))

    w0, w1 = width_at(0.0), width_at(1.0)

    def f(x, y):
        v = (y - top) / length
        if v < 0.0 or v > 1.0:
            # A blunt end is closed by a flat half ellipse, a pointed one is its point.
            rx = w0 if v < 0.0 else w1
            cy = top if v < 0.0 else top + length
            if rx < 0.5:
                return math.hypot(x, y - cy) - rx
            ry = rx * 0.35
            return (math.hypot(x / rx, (y - cy) / ry) - 1.0) * ry
        w = width_at(v)
        dv = 0.02
        slope = (width_at(min(1.0, v + dv)) - width_at(max(0.0, v - dv))) / (2 * dv * length)
        return (abs(x) - w) / math.sqrt(1.0 + slope * slope)
    return S(f, (-wmax, top - w0 * 0.35 - 1, wmax, top + length + w1 * 0.35 + 1))


def torpedo(width, nose=0.3, tail=0.12, bluntness=0.0):
    """Half-widths of a fish body: round to its widest at `nose`, then straight down to `tail`."""
    def w(v):
        if v < nose:
            t = v / nose
            return width * (bluntness + (1 - bluntness) * math.sqrt(max(0.0, 1 - (1 - t) ** 2)))
        t = (v - nose) / (1 - nose)
        return width * (1 - t) + width * tail * t
    return w


# --- a layer: a shape, its colour and what it belongs to ------------------------------------------
# part None: the main silhouette (body and tail bands); a name: its own sprite ("jaw", fins).
# sil False: surface detail that does not widen the rim.

class L:
    __slots__ = ("s", "c", "part", "sil")

    def __init__(self, s, c, part=None, sil=True):
        self.s, self.c, self.part, self.sil = s, c, part, sil


def detail(s, c, part=None):
    return L(s, c, part, sil=False)


def eye_pair(x, y, r, part=None, shine=True):
    out = [detail(sym(circle(x, y, r)), EYE, part)]
    if shine:
        out.append(detail(sym(circle(x + r * 0.3, y - r * 0.35, r * 0.38)), WHITE, part))
    return out


# --- a model: layers, its length, where the jaw hinges and how the tail is banded --------------

class Model:
    def __init__(self, layers, length, jaw_y=None, tail_from=None, tail_bands=3, bite=10.0, fins=None, swing=0.0):
        self.layers = layers
        self.length = length          # model pixels from snout (y = 0) to the tip of the tail
        self.jaw_y = jaw_y            # hinge line of the jaw, or None
        self.tail_from = tail_from    # where the tail bands start, or None
        self.tail_bands = tail_bands
        self.bite = bite
        self.fins = fins or []        # (part name, root x, root y) turning about the root
        self.swing = swing


def shark_model(length=240, width=34, nose=0.28, colour="#7A93A8", fin=None, back=None, belly=None,
                pect=(0.34, 44, 30, 12), dorsal=True, tail="fork", tail_size=1.0, jaw=0.13, head=None,
                decor=None, bands=3, tail_from=0.56, blunt=0.0, body_tail=0.14, bite=10.0, teeth=True,
                pelvic=True, eyes_at=(0.10, 0.62), shape=None, fangs=0):
    """The common shark: a torpedo with swept pectoral fins, a dorsal fin seen from above as a darker
    blade on the back, small pelvic fins and a forked tail; `head`, `decor` and `shape` change it."""
    col = hexc(colour)
    fin_c = hexc(fin) if fin else mix(col, RIM, 0.22)
    back_c = hexc(back) if back else mix(col, RIM, 0.35)
    belly_c = hexc(belly) if belly else mix(col, WHITE, 0.35)
    fork_len = 0.20 * length * tail_size
    lb = length - fork_len
    w = shape or torpedo(width, nose=nose, tail=body_tail, bluntness=blunt)
    body = body_along(lb, w)
    layers = []

    pv, span, sweep, root = pect
    py = pv * lb
    pw = w(pv)
    # Swept back with a hollow trailing edge, as sharks' are.
    pect_fin = sym(grow(poly([(pw - 5, py - root), (pw + span * 0.55, py + sweep * 0.35), (pw + span, py + sweep + root),
                              (pw + span * 0.45, py + root + sweep * 0.5), (pw - 5, py + root)]), 2))
    layers.append(L(pect_fin, fin_c))
    if pelvic:
        vv = 0.63
        ppw = w(vv)
        layers.append(L(sym(grow(poly([(ppw - 4, lb * vv - 5), (ppw + 9, lb * vv + 12), (ppw - 2, lb * vv + 7)]), 1.5)),
                        fin_c))

    # The tail fin, flat as seen from above so it reads at a glance.
    ty = lb - 4
    if tail == "fork":
        spread, depth = 34 * tail_size, fork_len + 4
        layers.append(L(grow(poly([(0, ty - 10), (-spread, ty + depth), (-spread * 0.45, ty + depth * 0.78),
                                   (0, ty + depth * 0.45), (spread * 0.45, ty + depth * 0.78),
                                   (spread * 0.8, ty + depth * 0.95), (0, ty - 10)]), 2), fin_c))
    elif tail == "fluke":
        fl = union(flukes_at(ty + fork_len * 0.25, 40 * tail_size), capsule(0, ty - 6, 0, ty + fork_len * 0.3, 6))
        layers.append(L(fl, fin_c))
    layers.append(L(body, col))
    # A lighter flank and a darker back make the body round.
    layers.append(detail(inter(body, S(lambda x, y: (abs(x) - w(clamp01(y / lb)) * 0.62) * -1 + 0.0,
                                       body.bb)), belly_c))
    layers.append(detail(inter(body, S(lambda x, y: abs(x) - w(clamp01(y / lb)) * 0.62, body.bb)), col))
    layers.append(detail(inter(body, S(lambda x, y: abs(x) - w(clamp01(y / lb)) * 0.30, body.bb)),
                         mix(col, back_c, 0.45)))
    if dorsal:
        dy = 0.42 * lb
        layers.append(detail(grow(poly([(0, dy - 16), (4, dy + 10), (0, dy + 30), (-4, dy + 10)]), 1.5), back_c))
    if decor:
        layers.extend(decor(lb, w, col))
    if fangs:
        # Teeth that show past the lips, on the snout so they snap with it.
        jy_ = jaw * lb
        teeth = []
        for n in range(fangs):
            v = (jy_ - 3 - n * (jy_ - 8) / max(1, fangs - 1) * 0.8) / lb
            y = v * lb
            x = w(v)
            teeth.append(sym(poly([(x - 2.5, y - 3), (x + 4.5, y + 0.5), (x - 2.5, y + 3.5)])))
        layers.append(L(union(*teeth), WHITE))
    if eyes_at is not None:
        ex, ey = eyes_at
        layers.extend(eye_pair(w(ex) * ey, ex * lb, 3.2))
    # The tail starts behind the pectoral fins, so they stay whole on the body.
    split = max(tail_from * lb, py + sweep + root + 2 + RIM_WIDTH + OVERLAP + 2)
    if jaw is None:
        return Model(layers, length, tail_from=split, tail_bands=bands)

    # The jaw: the snout over an open mouth; both stop at the hinge line.
    jy = jaw * lb
    head_shape = body if head is None else union(body, head[0])
    if head is not None:
        layers.extend(head[1])
    model = Model(layers, length, jaw_y=jy, tail_from=split, tail_bands=bands, bite=bite)
    attach_jaw(model, head_shape, col, teeth)
    return model


def attach_jaw(model, head_shape, col, teeth=True, jaw_extra=()):
    """Moves everything ahead of the hinge into the jaw and draws the open mouth under it."""
    jy = model.jaw_y
    # The snout reaches a little past the hinge and the mouth stops short of it, so a closed jaw
    # leaves no dark line where the two sprites meet.
    front = half_plane_above(jy + JAW_LAP)
    mouth_front = half_plane_above(jy - 0.5)
    moved = []
    kept = []
    for layer in model.layers:
        if layer.part is None and layer.s.bb[1] < jy:
            # A layer crossing the hinge splits: its front half goes to the jaw.
            if layer.s.bb[3] > jy:
                kept.append(L(inter(layer.s, S(lambda x, y: jy - y, (-INF, jy, INF, INF))), layer.c, None, layer.sil))
            moved.append(L(inter(layer.s, front), layer.c, "jaw", layer.sil))
        else:
            kept.append(layer)
    inside = inter(grow(head_shape, -1.0), mouth_front)
    mouth = [detail(inside, MOUTH)]
    if teeth:
        band = S(lambda x, y: max(-head_shape.f(x, y) - 5.0 - 1.6 * math.sin(y * 1.1 + x * 0.9),
                                  head_shape.f(x, y) + 1.0), head_shape.bb)
        mouth.append(detail(inter(band, mouth_front), WHITE))
    model.layers = mouth + kept + moved + [L(l.s, l.c, "jaw", l.sil) for l in jaw_extra]


# --- the skins ---------------------------------------------------------------------------------

def skin_shark():
    return shark_model()


def skin_megalodon():
    def decor(lb, w, col):
        scars = [capsule(-14, lb * 0.30, -2, lb * 0.36, 1.2), capsule(6, lb * 0.44, 16, lb * 0.40, 1.2),
                 capsule(-10, lb * 0.52, 2, lb * 0.55, 1.0)]
        return [detail(union(*scars), mix(col, WHITE, 0.45))]
    return shark_model(length=300, width=50, nose=0.27, colour="#4B5866", pect=(0.33, 56, 38, 16), tail_size=1.3,
                       decor=decor, blunt=0.25, jaw=0.15, fangs=4)


def skin_hammerhead():
    bar = smooth_poly([(-58, 8), (58, 8), (62, 18), (40, 26), (10, 30), (-10, 30), (-40, 26), (-62, 18)], 4)
    eyes = eye_pair(60, 15, 3.4)
    col = hexc("#8A9AA2")
    head = (bar, [L(bar, col)] + eyes + [detail(sym(capsule(14, 12, 44, 13, 1.0)), mix(col, RIM, 0.3))])
    return shark_model(colour="#8A9AA2", head=head, nose=0.3, jaw=0.18, eyes_at=None, bite=6.0)


def skin_bonnethead():
    col = hexc("#B0A184")
    spade = ellipse(0, 24, 36, 22)
    head = (spade, [L(spade, col)] + eye_pair(32, 26, 3.0))
    return shark_model(length=200, width=30, colour="#B0A184", head=head, nose=0.3, jaw=0.18, eyes_at=None,
                       pect=(0.36, 38, 26, 10))


def skin_tigershark():
    def decor(lb, w, col):
        stripes = []
        for k in range(9):
            v = 0.24 + k * 0.085
            y = v * lb
            ww = w(v)
            stripes.append(sym(poly([(0, y - 5), (ww * 0.95, y - 1 + (k % 2) * 3), (ww * 0.95, y + 3 + (k % 2) * 3),
                                     (0, y + 4)])))
        return [detail(inter(body_along(lb, w), union(*stripes)), hexc("#3A2A1E"))]
    return shark_model(length=250, width=36, colour="#D08A3C", back="#8C5526", decor=decor, dorsal=False)


def skin_whaleshark():
    def decor(lb, w, col):
        spots = []
        for k in range(13):
            v = 0.16 + k * 0.052
            ww = w(v)
            for side in (-1, 1):
                for j in range(3):
                    x = side * ww * (0.22 + 0.28 * j + 0.08 * (k % 2))
                    if abs(x) < ww - 5:
                        spots.append(circle(x, v * lb, 2.6 - 0.4 * j))
            spots.append(circle(0, v * lb + 8, 2.2))
        lines = [sym(capsule(ww * 0.5, v * lb, ww * 0.5, v * lb + 26, 0.9)) for v, ww in ((0.3, w(0.3)),)]
        return [detail(union(*spots), hexc("#F4F7FA")), detail(union(*lines), hexc("#C9D8E8"))]
    return shark_model(length=320, width=58, nose=0.22, blunt=0.55, colour="#3D5E8C", decor=decor,
                       pect=(0.32, 60, 40, 18), tail_size=1.35, bands=4, jaw=0.09, eyes_at=(0.06, 0.92), teeth=False)


def skin_foxshark():
    # A fox of a shark: orange, pointed ears, a white muzzle and a bushy tail with a white tip.
    cream = hexc("#FFF4E6")

    def decor(lb, w, col):
        muzzle = inter(body_along(lb, w), half_plane_above(0.065 * lb))
        ears = sym(grow(poly([(w(0.16) * 0.35, 0.15 * lb), (w(0.16) * 1.05, 0.04 * lb), (w(0.16) * 0.9, 0.2 * lb)]), 1.5))
        inner = sym(poly([(w(0.16) * 0.55, 0.155 * lb), (w(0.16) * 0.95, 0.08 * lb), (w(0.16) * 0.85, 0.18 * lb)]))
        return [detail(muzzle, cream), L(ears, hexc("#C25A1C")), detail(inner, hexc("#5A2A10"))]
    m = shark_model(length=250, width=30, colour="#E8772A", back="#A84A14", belly="#F6B27A", tail="none",
                    decor=decor, tail_from=0.6, bands=4, eyes_at=(0.13, 0.55))
    lb = 250 * 0.8
    brush = body_along(120, lambda v: 24 * math.sqrt(max(0.0, math.sin(math.pi * min(1.0, 0.12 + 0.88 * v)))) + 3,
                       top=lb - 40)
    tip = inter(brush, S(lambda x, y: (lb + 48) - y, (-INF, lb + 48, INF, INF)))
    fur = inter(brush, S(lambda x, y: abs(math.sin(y * 0.25 + abs(x) * 0.2)) - 0.18, brush.bb))
    m.layers.insert(0, L(brush, hexc("#E07026")))
    m.layers.insert(1, detail(fur, hexc("#C25A1C")))
    m.layers.insert(2, detail(tip, cream))
    m.length = lb + 82
    return m


def skin_sawfish():
    col = hexc("#BCA27A")
    saw = poly([(-7, 0), (7, 0), (9, 78), (-9, 78)])
    teeth = []
    for k in range(10):
        y = 4 + k * 7.5
        teeth.append(poly([(6.5, y), (14, y + 2), (7, y + 5)]))
    saw_layers = [L(grow(saw, 1), mix(col, WHITE, 0.15), "jaw"), L(sym(union(*teeth)), hexc("#F3EBD8"), "jaw")]
    m = shark_model(length=300, width=30, colour="#BCA27A", nose=0.4, jaw=0.08,
                    pect=(0.42, 40, 22, 16), tail_size=0.9, teeth=False, eyes_at=(0.16, 0.55))
    # The shark moves back so the saw leads it; the saw swings with the snout.
    shift = 70
    moved = [L(translated(layer.s, 0, shift), layer.c, layer.part, layer.sil) for layer in m.layers]
    m.layers = moved + saw_layers
    m.length += shift
    m.jaw_y += shift
    m.tail_from += shift
    return m


def translated(s, dx, dy):
    b = s.bb
    return S(lambda x, y: s.f(x - dx, y - dy), (b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy))


def skin_threshershark():
    m = shark_model(length=230, width=30, colour="#7D6BA6", back="#4E3F78", tail="none", tail_from=0.5, bands=4)
    lb = 230 * 0.8
    whip = body_along(190, lambda v: 9 * (1 - v) ** 1.3 + 1.0, top=lb - 20)
    lower = grow(poly([(0, lb - 10), (-16, lb + 12), (-4, lb + 4)]), 2)
    m.layers.insert(0, L(union(whip, lower), hexc("#6A5994")))
    m.length = lb + 172
    m.tail_from = max(m.tail_from, lb * 0.62)
    return m


def skin_seal(baby=False):
    # A seal: a sausage of a body, a round head with whiskers, front flippers and hind flippers.
    col = hexc("#F4F2EC") if baby else hexc("#8C8F9A")
    k = 0.55 if baby else 1.0
    length = 210 * k
    lb = length * 0.8

    def w(v):
        if v < 0.2:
            return 27 * k * math.sqrt(max(0.0, math.sin(math.pi * min(1.0, v / 0.2 * 0.5 + 0.02))))
        if v < 0.26:
            return 27 * k - 5 * k * math.sin(math.pi * (v - 0.2) / 0.06)
        t = (v - 0.26) / 0.74
        return k * (27 + 12 * math.sin(math.pi * min(1.0, t * 1.3)) * (1 - t) - 18 * t * t)
    body = body_along(lb, w)
    flip_c = mix(col, RIM, 0.28)
    front = sym(grow(poly([(w(0.36) - 6 * k, 0.34 * lb), (w(0.36) + 26 * k, 0.50 * lb), (w(0.36) + 16 * k, 0.56 * lb),
                           (w(0.36) - 4 * k, 0.48 * lb)]), 3 * k))
    hind = sym(grow(poly([(2 * k, lb - 8 * k), (20 * k, length - 4 * k), (8 * k, length), (1 * k, lb + 6 * k)]), 3 * k))
    layers = [L(front, flip_c), L(hind, flip_c), L(body, col)]
    if not baby:
        spots = [circle(((n * 37) % 36) - 18, 60 + ((n * 53) % 90), 2.2 + (n % 3) * 0.7) for n in range(16)]
        layers.append(detail(inter(body, union(*spots)), mix(col, RIM, 0.35)))
    else:
        layers.append(detail(inter(body, S(lambda x, y: abs(x) - 6 * k, body.bb)), hexc("#FFFFFF")))
    layers.append(detail(ellipse(0, 0.055 * lb, 4 * k, 3 * k), EYE))
    whiskers = union(*[sym(capsule(6 * k, 0.09 * lb, 26 * k, 0.09 * lb + a * 26 * k, 0.7)) for a in (-0.3, 0.0, 0.3)])
    layers.append(detail(whiskers, mix(col, RIM, 0.6) if not baby else hexc("#8C8F9A")))
    layers.extend(eye_pair(w(0.12) * 0.55, 0.12 * lb, 4.4 * k))
    m = Model(layers, length, jaw_y=0.08 * lb, tail_from=0.66 * lb, tail_bands=3, bite=8.0)
    attach_jaw(m, body, col, teeth=False)
    return m


def skin_croco():
    col = hexc("#5E8C3A")
    dark = hexc("#3C5E24")
    length = 320
    snout = body_along(100, lambda v: 9 + 6 * v, top=0)
    trunk = body_along(150, lambda v: 30 * math.sin(math.pi * (0.25 + 0.7 * v)) if v < 0.8 else 30 * math.sin(
        math.pi * (0.25 + 0.7 * 0.8)) * (1 - (v - 0.8) / 0.2 * 0.6), top=85)
    tail = body_along(170, lambda v: 14 * (1 - v) + 1.5, top=215)
    legs = []
    for y, dy in ((120, -1), (200, 1)):
        legs.append(sym(grow(poly([(24, y - 6), (48, y + 10 * dy), (58, y + 4 * dy + 6), (54, y + 16),
                                   (26, y + 8)]), 3)))
    teeth = []
    for k in range(9):
        ty = 8 + k * 9
        teeth.append(sym(poly([(9 + 6 * ty / 100, ty), (14 + 6 * ty / 100, ty + 3), (9 + 6 * ty / 100, ty + 5)])))
    layers = [L(union(*legs), dark), L(tail, col), L(trunk, col), L(snout, col),
              L(sym(circle(12, 72, 8)), col)]
    ridge = []
    for k in range(14):
        y = 100 + k * 18
        ridge.append(sym(poly([(5, y), (9, y + 6), (5, y + 10)])))
    scales = S(lambda x, y: math.sin(x * 0.5) * math.sin(y * 0.5) - 0.55, (-40, 90, 40, 240))
    layers.append(detail(inter(trunk, scales), dark))
    layers.append(detail(union(*ridge), dark))
    layers.append(detail(sym(circle(4, 5, 1.8)), EYE))
    layers.extend(eye_pair(12, 72, 4.0))
    m = Model(layers, length, jaw_y=60, tail_from=226, tail_bands=4, bite=12.0)
    attach_jaw(m, snout, col, teeth=False, jaw_extra=[L(union(*teeth), WHITE)])
    # The teeth sit on the snout's edge, so they go in front of it.
    jaw = [l for l in m.layers if l.part == "jaw"]
    rest = [l for l in m.layers if l.part != "jaw"]
    m.layers = rest + jaw[-1:] + jaw[:-1]
    return m


def skin_dyno():
    # A stegosaur: a big head, four sturdy legs, a double row of plates down the back, spikes on the tail.
    col = hexc("#6CC24A")
    plate = hexc("#FF8A2A")
    length = 330
    head = body_along(62, lambda v: 24 * math.sqrt(max(0.0, math.sin(math.pi * min(1.0, v * 0.95 + 0.05)))), top=0)
    neck = body_along(50, lambda v: 13 + 12 * v, top=48)
    trunk = body_along(125, lambda v: 42 * math.sqrt(max(0.0, math.sin(math.pi * (0.08 + 0.84 * v)))), top=88)
    tail = body_along(135, lambda v: 20 * (1 - v) + 2, top=195)
    legs = []
    for y in (112, 186):
        legs.append(sym(grow(poly([(30, y - 9), (58, y - 6), (60, y + 10), (30, y + 10)]), 5)))
    claws = []
    for y in (112, 186):
        for n in range(3):
            claws.append(sym(circle(66, y - 5 + n * 6, 2.2)))
    plates = []
    for n in range(9):
        y = 84 + n * 19
        r = 19 - abs(n - 4) * 2.0
        side = 1 if n % 2 == 0 else -1
        plates.append(poly([(side * 2, y - r), (side * (r * 1.5 + 3), y + r * 0.1), (side * 2, y + r)]))
    spikes = sym(union(*[poly([(3, 276 + n * 16), (30, 266 + n * 16), (6, 286 + n * 16)]) for n in range(2)]))
    layers = [L(union(*legs), mix(col, RIM, 0.2)), detail(union(*claws), WHITE), L(spikes, plate),
              L(tail, col), L(trunk, col), L(neck, col), L(head, col)]
    layers.append(detail(inter(trunk, S(lambda x, y: abs(x) - 14, trunk.bb)), mix(col, RIM, 0.12)))
    layers.append(L(union(*plates), plate))
    layers.append(detail(union(*[grow(p, -3.5) for p in plates]), hexc("#FFC04A")))
    layers.extend(eye_pair(15, 24, 4.2))
    layers.append(detail(sym(circle(5, 4, 1.6)), EYE))
    m = Model(layers, length, jaw_y=16, tail_from=212, tail_bands=4, bite=12.0)
    attach_jaw(m, head, col, teeth=True)
    return m


def skin_crescshark():
    moon = hexc("#FFD23F")

    def decor(lb, w, col):
        c = sub(circle(0, lb * 0.42, 20), circle(9, lb * 0.40, 17))
        stars = union(star(-16, lb * 0.25, 5, 2, 4), star(14, lb * 0.58, 4, 1.6, 4), star(10, lb * 0.22, 3, 1.2, 4))
        return [detail(c, moon), detail(stars, hexc("#FFF3B0"))]
    m = shark_model(colour="#2C3E8C", back="#1B2760", belly="#5A70C8", decor=decor, dorsal=False, tail="none")
    lb = 240 * 0.8
    tail = sub(circle(0, lb + 12, 40), circle(0, lb + 42, 40))
    m.layers.insert(0, L(grow(tail, 1), moon))
    return m


def skin_worca(jaw=0.13):
    # Black above, big white eye patches, a grey saddle, white flanks showing behind the flippers.
    def decor(lb, w, col):
        patches = sym(rotated(ellipse(w(0.17) * 0.52, 0.18 * lb, 8, 16), -0.3, w(0.17) * 0.52, 0.18 * lb))
        saddle = ellipse(0, 0.56 * lb, 14, 18)
        flank = inter(body_along(lb, w), sym(rotated(ellipse(w(0.6) * 1.05, 0.62 * lb, 9, 26), 0.25, w(0.6), 0.62 * lb)))
        return [detail(flank, WHITE), detail(saddle, hexc("#A4ABBA")), detail(patches, WHITE)]
    m = shark_model(length=260, width=40, nose=0.3, blunt=0.4, colour="#16181F", fin="#16181F", back="#000000",
                    belly="#16181F", tail="fluke", decor=decor, pect=(0.30, 40, 24, 14), pelvic=False,
                    eyes_at=(0.16, 0.2), jaw=jaw)
    return m


def skin_ancient():
    col = hexc("#8A7A5C")
    plate = hexc("#5E5040")

    def decor(lb, w, col):
        head = inter(body_along(lb, w), half_plane_above(0.30 * lb))
        seams = ring(union(grow(poly([(-2, 0.05 * lb), (-w(0.2) * 0.6, 0.2 * lb), (0, 0.29 * lb)]), 0),
                           grow(poly([(2, 0.05 * lb), (w(0.2) * 0.6, 0.2 * lb), (0, 0.29 * lb)]), 0)), 1.0)
        bands = []
        for k in range(6):
            y = (0.36 + k * 0.07) * lb
            bands.append(capsule(-w(y / lb) * 0.9, y, w(y / lb) * 0.9, y + 4, 1.2))
        runes = union(circle(0, 0.45 * lb, 5), capsule(0, 0.40 * lb, 0, 0.58 * lb, 1.4))
        return [detail(head, plate), detail(inter(body_along(lb, w), seams), hexc("#3A3128")),
                detail(inter(body_along(lb, w), union(*bands)), plate), detail(ring(runes, 1.2), hexc("#7FF0D0"))]
    return shark_model(length=250, width=38, nose=0.3, blunt=0.45, colour="#8A7A5C", back="#5E5040", decor=decor,
                       dorsal=False, eyes_at=(0.15, 0.6), jaw=0.12, bite=12.0)


def skin_dragon():
    col = hexc("#D8402E")
    wing = hexc("#8E1E24")
    membrane = hexc("#F07A3E")
    gold = hexc("#FFC43A")
    length = 330
    head = body_along(70, lambda v: 22 * math.sqrt(max(0.0, math.sin(math.pi * min(1.0, 0.08 + v * 0.9)))), top=0)
    neck = body_along(60, lambda v: 12 + 8 * v, top=55)
    trunk = body_along(100, lambda v: 30 * math.sqrt(max(0.0, math.sin(math.pi * (0.06 + 0.88 * v)))), top=105)
    tail = body_along(130, lambda v: 14 * (1 - v) + 1.5, top=195)
    spade = poly([(0, 312), (14, 322), (0, 332), (-14, 322)])
    wing_pts = [(18, 120), (60, 92), (100, 86), (92, 118), (104, 140), (78, 150), (74, 176), (50, 170), (24, 168)]
    wings = sym(grow(poly(wing_pts), 2))
    ribs = sym(union(capsule(20, 124, 98, 88, 1.6), capsule(22, 132, 100, 140, 1.4), capsule(22, 140, 74, 174, 1.4)))
    memb = sym(grow(poly([(28, 128), (86, 100), (90, 128), (68, 158), (30, 160)]), 0))
    horns = sym(poly([(10, 30), (26, 6), (16, 34)]))
    layers = [L(wings, wing), detail(memb, membrane), detail(ribs, wing), L(horns, gold), L(spade, col), L(tail, col),
              L(trunk, col), L(neck, col), L(head, col)]
    belly = []
    for k in range(16):
        y = 60 + k * 16
        belly.append(poly([(0, y - 5), (5, y + 2), (0, y + 7), (-5, y + 2)]))
    layers.append(detail(union(*belly), gold))
    layers.extend(eye_pair(13, 30, 4.0))
    layers.append(detail(sym(circle(6, 6, 1.8)), EYE))
    m = Model(layers, length, jaw_y=22, tail_from=200, tail_bands=4, bite=12.0)
    attach_jaw(m, head, col, teeth=True)
    return m


def skin_silver():
    def decor(lb, w, col):
        shine = union(capsule(-w(0.3) * 0.45, 0.18 * lb, -w(0.4) * 0.45, 0.55 * lb, 3.0),
                      capsule(w(0.3) * 0.35, 0.3 * lb, w(0.4) * 0.3, 0.4 * lb, 1.8))
        glints = union(star(-12, 0.22 * lb, 7, 2, 4), star(16, 0.62 * lb, 5, 1.6, 4))
        return [detail(shine, WHITE), detail(glints, WHITE)]
    return shark_model(colour="#C4CDD6", fin="#9AA6B2", back="#7E8A98", belly="#EEF2F6", decor=decor)


def coin(cx, cy, r):
    return [detail(circle(cx, cy, r + 1.5), hexc("#B86E00")), detail(circle(cx, cy, r), GOLD),
            detail(ring(circle(cx, cy, r * 0.7), 1.2), hexc("#FFD36A")),
            detail(poly([(cx - r * 0.28, cy - r * 0.28), (cx + r * 0.28, cy - r * 0.28), (cx + r * 0.28, cy + r * 0.28),
                         (cx - r * 0.28, cy + r * 0.28)]), hexc("#B86E00"))]


def skin_bonus_coins():
    def decor(lb, w, col):
        return coin(0, 0.42 * lb, 19)
    return shark_model(colour="#2FA58E", decor=decor, dorsal=False)


def skin_bonus_stop():
    def decor(lb, w, col):
        cy = 0.42 * lb
        octo = [(22 * math.sin(math.pi / 8 + k * math.pi / 4), cy - 22 * math.cos(math.pi / 8 + k * math.pi / 4))
                for k in range(8)]
        inner = [(18.5 * x_ / 22, cy + (y_ - cy) * 18.5 / 22) for x_, y_ in octo]
        return [detail(poly(octo), WHITE), detail(poly(inner), hexc("#E02828")),
                detail(poly([(-12, cy - 3.5), (12, cy - 3.5), (12, cy + 3.5), (-12, cy + 3.5)]), WHITE)]
    return shark_model(colour="#5C7FA6", decor=decor, dorsal=False)


def skin_bonus_fat():
    # Round as a ball, with small fins and a stubby tail.
    def decor(lb, w, col):
        cheeks = sym(circle(w(0.2) * 0.72, 0.2 * lb, 7))
        belly = ellipse(0, 0.47 * lb, 30, 36)
        return [detail(belly, hexc("#FFD7E4")), detail(cheeks, hexc("#FF8FB0"))]

    def fat(v):
        if v < 0.78:
            t = v / 0.78
            return 64 * math.sqrt(max(0.0, math.sin(math.pi * min(1.0, 0.02 + t))))
        return 10 * (1 - (v - 0.78) / 0.22) + 8
    return shark_model(length=210, colour="#F47FA2", shape=fat, decor=decor, pect=(0.48, 22, 14, 9), dorsal=False,
                       tail_from=0.8, eyes_at=(0.14, 0.55), jaw=0.09, pelvic=False, tail_size=0.9)


SKINS = [
    ("shark", skin_shark), ("megalodon", skin_megalodon), ("hammerhead", skin_hammerhead),
    ("bonnethead", skin_bonnethead), ("tigershark", skin_tigershark), ("whaleshark", skin_whaleshark),
    ("foxshark", skin_foxshark), ("sawfish", skin_sawfish), ("threshershark", skin_threshershark),
    ("seal", skin_seal), ("seal_baby", lambda: skin_seal(baby=True)), ("croco", skin_croco), ("dyno", skin_dyno),
    ("crescshark", skin_crescshark), ("worca", skin_worca), ("ancient", skin_ancient), ("dragon", skin_dragon),
    ("silver", skin_silver), ("bonus_coins", skin_bonus_coins), ("bonus_stop", skin_bonus_stop),
    ("bonus_fat", skin_bonus_fat),
]
COMPANIONS = {"seal": "seal_baby"}


# --- the creatures -------------------------------------------------------------------------------

def creature_stingray():
    col = hexc("#9A7B5E")
    disc = grow(poly([(0, 0), (70, 60), (0, 120), (-70, 60)]), 8)
    tail = body_along(150, lambda v: 5 * (1 - v) + 1.2, top=110)
    sting = poly([(0, 240), (6, 250), (0, 262), (-6, 250)])
    spots = [circle(((k * 41) % 70) - 35, 30 + ((k * 29) % 70), 3 + k % 2) for k in range(12)]
    layers = [L(tail, mix(col, RIM, 0.3)), L(sting, mix(col, RIM, 0.5)), L(disc, col),
              detail(inter(disc, union(*spots)), hexc("#D8C3A0")), detail(ellipse(0, 60, 14, 34), mix(col, RIM, 0.15))]
    layers.extend(eye_pair(10, 28, 3.2))
    return Model(layers, 262, tail_from=136, tail_bands=3)


def creature_turtle():
    shell = hexc("#4E8A3A")
    skin = hexc("#9CC86A")
    shell_s = ellipse(0, 95, 46, 56)
    headp = ellipse(0, 26, 16, 20)
    tail = poly([(-7, 150), (7, 150), (0, 172)])
    plates = [grow(poly([(0, 62), (14, 76), (14, 96), (0, 108), (-14, 96), (-14, 76)]), 2)]
    for sx in (-1, 1):
        for k, (cx, cy) in enumerate(((26, 70), (28, 104), (16, 134))):
            plates.append(ellipse(sx * cx, cy, 10, 12))
    plates.append(ellipse(0, 130, 10, 10))
    layers = [L(grow(tail, 1), skin), L(headp, skin), L(shell_s, shell),
              detail(union(*[grow(p, -1.5) for p in plates]), hexc("#7AB85A")),
              detail(ring(shell_s, 1.5), hexc("#2F5C24"))]
    layers.extend(eye_pair(8, 18, 3.0))
    fins = []
    for name, (rx, ry, tip_x, tip_y, w) in (("fin_fl", (38, 66, 86, 96, 14)), ("fin_bl", (34, 130, 56, 160, 10))):
        fl = grow(poly([(-rx, ry - w * 0.5), (-tip_x, tip_y - w), (-tip_x + 10, tip_y + 4), (-rx, ry + w * 0.6)]), 3)
        layers.append(L(fl, skin, part=name))
        layers.append(L(mirror(fl), skin, part=name[:-1] + "r"))
        fins.append((name, -rx, ry))
        fins.append((name[:-1] + "r", rx, ry))
    return Model(layers, 172, fins=fins, swing=25.0)


def creature_squid():
    col = hexc("#F08A7A")
    mantle = body_along(130, lambda v: 28 * math.sqrt(max(0.0, math.sin(math.pi * min(1.0, 0.1 + 0.9 * v)))) if v < 0.6
                        else 28 * (1 - (v - 0.6) / 0.4 * 0.45), top=0)
    fins = grow(poly([(0, -4), (36, 20), (0, 40), (-36, 20)]), 2)
    head = ellipse(0, 140, 18, 14)
    arms = []
    for k in range(8):
        x = -15 + k * 30 / 7
        arms.append(capsule(x, 145, x * 1.6, 240 - abs(k - 3.5) * 6, 2.4))
    long_arms = sym(capsule(5, 148, 18, 270, 1.6))
    dots = [circle(((k * 13) % 30) - 15, 20 + ((k * 23) % 100), 2.2) for k in range(14)]
    layers = [L(union(*arms), mix(col, RIM, 0.15)), L(long_arms, mix(col, RIM, 0.15)), L(fins, mix(col, WHITE, 0.2)),
              L(mantle, col), L(head, col), detail(inter(mantle, union(*dots)), hexc("#C0405A"))]
    layers.extend(eye_pair(13, 140, 4.5))
    return Model(layers, 272, tail_from=150, tail_bands=3)


def creature_orca():
    return skin_worca(jaw=None)


def creature_whale():
    col = hexc("#3F6FB5")
    length = 420
    w = torpedo(62, nose=0.25, tail=0.10, bluntness=0.5)
    lb = 340
    body = body_along(lb, w)
    grooves = union(*[sym(capsule(6 + k * 7, 30, 6 + k * 8, 110, 1.0)) for k in range(3)])
    # Long, pale flippers as a humpback's: a whale at a glance.
    fx, fy = w(0.3) - 6, 0.3 * lb
    flipper = union(*[capsule(fx + (k / 6) * 82, fy + (k / 6) * 70, fx + ((k + 1) / 6) * 82, fy + ((k + 1) / 6) * 70,
                              9 - k * 0.9 + (1.2 if k % 2 else 0)) for k in range(6)])
    fl = sym(flipper)
    flukes = union(flukes_at(lb + 6, 74), capsule(0, lb - 20, 0, lb + 14, 10))
    layers = [L(fl, mix(col, WHITE, 0.55)), L(flukes, mix(col, RIM, 0.2)), L(body, col),
              detail(inter(body, S(lambda x, y: abs(x) - w(clamp01(y / lb)) * 0.4, body.bb)), mix(col, RIM, 0.15)),
              detail(inter(body, grooves), mix(col, WHITE, 0.25)), detail(sym(ellipse(4, 62, 2, 4)), mix(col, RIM, 0.6))]
    layers.extend(eye_pair(w(0.14) * 0.85, 0.14 * lb, 3.6))
    return Model(layers, length, tail_from=0.57 * lb, tail_bands=4)


def creature_butterfly():
    yellow = hexc("#FFD21F")
    disc = ellipse(0, 50, 34, 44)
    snout = capsule(0, 6, 0, 20, 4)
    band = inter(disc, S(lambda x, y: abs(y - 30) - 6, (-40, 20, 40, 40)))
    stripes = inter(disc, S(lambda x, y: abs(math.sin((x + y) * 0.18)) - 0.28, disc.bb))
    spot = circle(0, 74, 7)
    tail = grow(poly([(0, 88), (-16, 112), (16, 112)]), 2)
    fin_edge = ring(disc, 2.0)
    layers = [L(tail, hexc("#FFE873")), L(snout, yellow), L(disc, yellow),
              detail(stripes, hexc("#F2A81A")), detail(inter(disc, fin_edge), hexc("#F2A81A")),
              detail(band, hexc("#1A1A22")), detail(ring(spot, 2.0), WHITE), detail(spot, hexc("#1A1A22"))]
    layers.extend(eye_pair(10, 30, 2.6))
    return Model(layers, 114, tail_from=97, tail_bands=2)


def creature_jelly():
    pink = hexc("#F49AD8")
    bell = ellipse(0, 44, 44, 40)
    rim_scallop = S(lambda x, y: ellipse(0, 44, 44, 40).f(x, y) - 2.0 * math.sin(math.atan2(x, y - 44) * 10), bell.bb)
    tentacles = []
    for k in range(6):
        a = (k + 0.5) / 6 * 2 * math.pi
        x0, y0 = 26 * math.sin(a), 44 - 22 * math.cos(a)
        tentacles.append(capsule(x0, y0, x0 * 1.1 + 3 * math.sin(k), 150 - (k % 3) * 10, 2.0))
    oral = union(*[capsule(s * 5, 60, s * 9, 120, 4) for s in (-1, 1)])
    layers = [L(union(*tentacles), mix(pink, WHITE, 0.3)), L(oral, mix(pink, RIM, 0.1)), L(rim_scallop, pink),
              detail(ellipse(0, 44, 30, 26), mix(pink, WHITE, 0.45)),
              detail(union(*[ellipse(12 * math.sin(k * 1.57), 44 - 12 * math.cos(k * 1.57), 5, 5) for k in range(4)]),
                     hexc("#D45AB0"))]
    return Model(layers, 152, tail_from=92, tail_bands=3)


def creature_submarine():
    hull_c = hexc("#FFC21A")
    hull = body_along(260, lambda v: 34 * math.sqrt(max(0.0, math.sin(math.pi * min(1.0, 0.04 + 0.96 * v)))), top=0)
    tower = grow(poly([(-11, 80), (11, 80), (11, 130), (-11, 130)]), 6)
    planes = sym(grow(poly([(30, 64), (54, 70), (54, 80), (30, 80)]), 2))
    rudders = sym(grow(poly([(10, 236), (36, 248), (36, 256), (10, 252)]), 2))
    portholes = union(*[circle(0, 40 + k * 40, 5) for k in (0, 3, 4)])
    layers = [L(planes, hexc("#E09A10")), L(rudders, hexc("#E09A10")), L(hull, hull_c),
              detail(inter(hull, S(lambda x, y: abs(x) - 10, hull.bb)), hexc("#FFD95A")),
              L(tower, hexc("#E8A812")), detail(grow(tower, -6), hexc("#FFD95A")),
              detail(ring(portholes, 1.6), hexc("#8A5A00")), detail(portholes, hexc("#9AD8FF")),
              detail(circle(0, 105, 4), hexc("#3A3A44"))]
    blades = union(*[rotated(ellipse(0, 272, 5, 13), k * math.pi * 2 / 3, 0, 272 + 0) for k in range(3)])
    layers.append(L(union(blades, circle(0, 272, 4)), hexc("#9AA4B0"), part="prop"))
    return Model(layers, 290, fins=[("prop", 0, 272)], swing=360.0)


CREATURES = [
    ("Stingray", creature_stingray), ("Turtle0", creature_turtle), ("Squid0", creature_squid),
    ("Orca", creature_orca), ("Whale", creature_whale), ("Buterfly", creature_butterfly), ("Jelly", creature_jelly),
    ("Submarine", creature_submarine),
]


# --- effects: white, so the particle system tints them --------------------------------------------

def fx_layers(name):
    c = 32
    if name == "fx_puff":
        return [L(S(lambda x, y: 0.0, (0, 0, 64, 64)), WHITE)], lambda x, y: clamp01(1 - math.hypot(x - c, y - c) / 30) ** 1.6
    if name == "fx_star":
        return [L(grow(star(c, c, 28, 9, 5), 1.5), WHITE), detail(star(c, c, 14, 5, 5), (1.0, 0.98, 0.85))], None
    if name == "fx_spark":
        ray = union(grow(poly([(c, 2), (c + 4, c), (c, 62), (c - 4, c)]), 0.5),
                    grow(poly([(2, c), (c, c - 4), (62, c), (c, c + 4)]), 0.5))
        return [L(ray, WHITE), detail(circle(c, c, 6), WHITE)], None
    if name == "fx_bubble":
        return [L(ring(circle(c, c, 24), 2.2), WHITE), detail(ellipse(c - 9, c - 10, 6, 3.5), WHITE),
                L(circle(c, c, 22), (0.85, 0.93, 1.0))], "bubble"
    if name == "fx_coin":
        return [L(circle(c, c, 24), (0.92, 0.92, 0.92)), detail(ring(circle(c, c, 17), 2.0), WHITE),
                detail(poly([(c - 6, c - 6), (c + 6, c - 6), (c + 6, c + 6), (c - 6, c + 6)]), (0.62, 0.62, 0.62))], None
    raise KeyError(name)


EFFECTS = ["fx_puff", "fx_star", "fx_spark", "fx_bubble", "fx_coin"]


# --- rendering -------------------------------------------------------------------------------------

def render(layers, x0, y0, w, h, rim=True, to_model=None, rim_clip=None, alpha=None, scale=1.0):
    """RGBA floats for the w x h pixels whose top-left corner is model point (x0, y0); `to_model`
    maps a pixel centre to model space instead (icons)."""
    out = [(0.0, 0.0, 0.0, 0.0)] * (w * h)
    step = 1.0 / SAMPLES
    margin = (RIM_WIDTH + 2.0) * scale
    for py in range(h):
        row_layers = None
        if to_model is None:
            ylo, yhi = y0 + py - margin, y0 + py + 1 + margin
            row_layers = [l for l in layers if l.s.bb[1] <= yhi and l.s.bb[3] >= ylo]
            if not row_layers:
                continue
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if to_model is None:
                        x, y = x0 + px + (sx + 0.5) * step, y0 + py + (sy + 0.5) * step
                        cand = row_layers
                    else:
                        x, y = to_model(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                        cand = layers
                    r = g = b = a = 0.0
                    near = [l for l in cand if l.s.bb[0] - margin <= x <= l.s.bb[2] + margin
                            and l.s.bb[1] - margin <= y <= l.s.bb[3] + margin]
                    if not near:
                        continue
                    dists = [l.s.f(x, y) / scale for l in near]
                    if alpha is not None:
                        a_only = alpha(x, y)
                        acc[0] += a_only
                        acc[1] += a_only
                        acc[2] += a_only
                        acc[3] += a_only
                        continue
                    if rim:
                        sd = [d for d, l in zip(dists, near) if l.sil]
                        if sd:
                            cov = clamp01(0.5 - (min(sd) - RIM_WIDTH))
                            if rim_clip is not None:
                                cov *= rim_clip(x, y)
                            r, g, b, a = RIM[0] * cov, RIM[1] * cov, RIM[2] * cov, cov
                    for d, l in zip(dists, near):
                        cov = clamp01(0.5 - d)
                        if cov <= 0:
                            continue
                        col = l.c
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
            if a > 0.002:
                out[py * w + px] = (acc[0] / n / a, acc[1] / n / a, acc[2] / n / a, a)
    return out


def bounds(layers, pad=RIM_WIDTH + 2):
    xs0 = min(l.s.bb[0] for l in layers if l.sil)
    ys0 = min(l.s.bb[1] for l in layers if l.sil)
    xs1 = max(l.s.bb[2] for l in layers if l.sil)
    ys1 = max(l.s.bb[3] for l in layers if l.sil)
    return math.floor(xs0 - pad), math.floor(ys0 - pad), math.ceil(xs1 + pad), math.ceil(ys1 + pad)


def alpha_box(pixels, w, h):
    """The rows and columns with any coverage: (x0, y0, x1, y1), exclusive ends."""
    rows = [y for y in range(h) if any(pixels[y * w + x][3] > 0.004 for x in range(w))]
    cols = [x for x in range(w) if any(pixels[y * w + x][3] > 0.004 for y in range(h))]
    if not rows:
        return 0, 0, 1, 1
    return cols[0], rows[0], cols[-1] + 1, rows[-1] + 1


def crop(pixels, w, x0, y0, x1, y1):
    return [pixels[y * w + x] for y in range(y0, y1) for x in range(x0, x1)], x1 - x0, y1 - y0


def part_record(name, pixels, w, h, cx, cy, mid, pivot=None, length=0.0):
    """A sprite and its place: centre and pivot in model units, y forward from the model's middle."""
    rec = {"sprite": name, "size": [round(w / PPU, 4), round(h / PPU, 4)],
           "offset": [round(cx / PPU, 4), round((mid - cy) / PPU, 4)]}
    if pivot is not None:
        rec["pivot"] = [round(pivot[0] / PPU, 4), round((mid - pivot[1]) / PPU, 4)]
    if length:
        rec["length"] = round(length / PPU, 4)
    return rec, (name, pixels, w, h)


def cut_model(name, model):
    """Every sprite of a model and the catalogue entry that places them."""
    sprites = []
    main = [l for l in model.layers if l.part is None]
    bx0, by0, bx1, by1 = bounds(main)
    half = max(-bx0, bx1)
    bx0, bx1 = -half, half
    w, h = bx1 - bx0, by1 - by0
    full = render(main, bx0, by0, w, h)
    # The model's length is what is drawn, snout to tail tip; its origin is the middle of that.
    y_min = min(l.s.bb[1] for l in model.layers if l.sil)
    y_max = max(l.s.bb[3] for l in model.layers if l.sil)
    mid = (y_min + y_max) / 2.0
    entry = {"length": round((y_max - y_min) / PPU, 4), "width": round(w / PPU, 4)}

    def band(ya, yb, label, pivot=None, length=0.0, feather=True):
        ra, rb = max(0, int(ya - by0)), min(h, int(yb - by0))
        pix, cw, ch = crop(full, w, 0, ra, w, rb)
        if feather:
            # The back edge fades over the overlap, drawn over the next band: a bent joint shows no seam.
            for y in range(max(0, ch - 2 * OVERLAP), ch):
                k = (ch - y - 0.5) / (2 * OVERLAP)
                for x in range(cw):
                    r, g, b, a = pix[y * cw + x]
                    pix[y * cw + x] = (r, g, b, a * k)
        # Trim empty columns evenly so the band stays centred on the spine.
        ax0, _, ax1, _ = alpha_box(pix, cw, ch)
        trim = max(0, min(ax0, cw - ax1) - 1)
        pix, cw, ch = crop(pix, cw, trim, 0, cw - trim, ch)
        cy = by0 + (ra + rb) / 2.0
        rec, sprite = part_record(label, pix, cw, ch, 0.0, cy, mid, pivot, length)
        sprites.append(sprite)
        return rec

    if model.tail_from is not None:
        split = model.tail_from
        entry["body"] = band(by0, split + OVERLAP, f"{name}_body")
        tail_end = by1
        step = (tail_end - split) / model.tail_bands
        entry["tail"] = []
        for k in range(model.tail_bands):
            ya = split + k * step
            yb = ya + step
            entry["tail"].append(band(ya - OVERLAP, yb + OVERLAP, f"{name}_tail{k}", pivot=(0.0, ya), length=step,
                                      feather=k + 1 < model.tail_bands))
    else:
        entry["body"] = band(by0, by1, f"{name}_body", feather=False)
        entry["tail"] = []

    for part in sorted({l.part for l in model.layers if l.part is not None}):
        layers = [l for l in model.layers if l.part == part]
        px0, py0, px1, py1 = bounds(layers)
        pw, ph = px1 - px0, py1 - py0
        clip = None
        if part == "jaw":
            jy = model.jaw_y
            # Its rim stops at the hinge: the lap behind it is plain body over body.
            clip = lambda x, y, jy=jy: clamp01(0.5 - (y - jy))
        pix = render(layers, px0, py0, pw, ph, rim_clip=clip)
        cx, cy = px0 + pw / 2.0, py0 + ph / 2.0
        if part == "jaw":
            rec, sprite = part_record(f"{name}_jaw", pix, pw, ph, cx, cy, mid, pivot=(0.0, model.jaw_y))
            entry["jaw"] = rec
            entry["jawBiteDegrees"] = model.bite
        else:
            root = next(((fx, fy) for fn, fx, fy in model.fins if fn == part), (cx, cy))
            rec, sprite = part_record(f"{name}_{part}", pix, pw, ph, cx, cy, mid, pivot=root)
            rec["name"] = part
            entry.setdefault("fins", []).append(rec)
            entry["finSwingDegrees"] = model.swing
        sprites.append(sprite)

    sprites.append((f"{name}_icon", icon(model), ICON, ICON))
    entry["icon"] = f"{name}_icon"
    return sprites, entry


def icon(model):
    """The whole model turned a little, filling a 128 x 128 portrait."""
    layers = model.layers
    x0, y0, x1, y1 = bounds(layers, pad=0)
    angle = math.radians(-45)
    ca, sa = math.cos(angle), math.sin(angle)
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    corners = [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]
    ext = max(max(abs((px - cx) * ca - (py - cy) * sa), abs((px - cx) * sa + (py - cy) * ca)) for px, py in corners)
    scale = (ICON / 2 - 6) / ext

    def to_model(px, py):
        dx, dy = (px - ICON / 2) / scale, (py - ICON / 2) / scale
        return cx + dx * ca + dy * sa, cy - dx * sa + dy * ca
    return render(layers, 0, 0, ICON, ICON, to_model=to_model, scale=1.0 / scale)


def make_skin(name):
    return cut_model(name, dict(SKINS)[name]())


def make_creature(name):
    return cut_model(name, dict(CREATURES)[name]())


def make_effect(name):
    layers, special = fx_layers(name)
    alpha = special if callable(special) else None
    return [(name, render(layers, 0, 0, 64, 64, rim=False, alpha=alpha), 64, 64)]


# --- packing and writing ---------------------------------------------------------------------------

def pack(sprites):
    """Shelf packing, tallest first; returns the rectangles and the picture's size."""
    order = sorted(range(len(sprites)), key=lambda i: (-sprites[i][3], -sprites[i][2], sprites[i][0]))
    x = y = shelf = 0
    rects = {}
    for i in order:
        name, _, w, h = sprites[i]
        if x + w + 2 * GUTTER > ATLAS_WIDTH:
            x, y, shelf = 0, y + shelf, 0
        rects[name] = (x + GUTTER, y + GUTTER, w, h)
        x += w + 2 * GUTTER
        shelf = max(shelf, h + 2 * GUTTER)
    height = y + shelf
    height = (height + 3) // 4 * 4
    return rects, height


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "atlas")
    data_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "data")
    os.makedirs(out_dir, exist_ok=True)
    only = os.environ.get("ACTORS_ONLY")

    skins = [s for s in SKINS if not only or s[0] in only.split(",")]
    creatures = [c for c in CREATURES if not only or c[0] in only.split(",")]
    with multiprocessing.get_context("fork").Pool(min(4, os.cpu_count() or 1)) as pool:
        skin_out = pool.map(make_skin, [s[0] for s in skins])
        creature_out = pool.map(make_creature, [c[0] for c in creatures])
        fx_out = pool.map(make_effect, EFFECTS)

    sprites = []
    skin_entries = {}
    for (name, _), (spr, entry) in zip(skins, skin_out):
        sprites.extend(spr)
        if name in COMPANIONS:
            entry["companion"] = COMPANIONS[name]
        skin_entries[name] = entry
    creature_entries = {}
    for (name, _), (spr, entry) in zip(creatures, creature_out):
        sprites.extend(spr)
        creature_entries[name] = entry
    for spr in fx_out:
        sprites.extend(spr)

    rects, height = pack(sprites)
    width = ATLAS_WIDTH
    image = bytearray(width * height * 4)
    for name, pixels, w, h in sprites:
        ox, oy, _, _ = rects[name]
        for y in range(h):
            at = ((oy + y) * width + ox) * 4
            row = bytearray()
            for x in range(w):
                r, g, b, a = pixels[y * w + x]
                row.extend((int(round(clamp01(r) * 255)), int(round(clamp01(g) * 255)), int(round(clamp01(b) * 255)),
                            int(round(clamp01(a) * 255))))
            image[at:at + w * 4] = row

    write_png(os.path.join(out_dir, "Actors.png"), width, height, image)
    listed = [{"name": n, "x": rects[n][0], "y": rects[n][1], "w": rects[n][2], "h": rects[n][3]}
              for n, _, _, _ in sprites]
    with open(os.path.join(out_dir, "Actors.json"), "w") as f:
        json.dump({"atlas": "Atlas/Actors", "width": width, "height": height, "sprites": listed}, f, indent=1)
        f.write("\n")
    # A partial run (ACTORS_ONLY) writes its catalogues only where it was told to.
    if not only or len(sys.argv) > 2:
        with open(os.path.join(data_dir, "skins.json"), "w") as f:
            json.dump({"atlas": "Atlas/Actors", "skins": [dict(id=k, **v) for k, v in skin_entries.items()]}, f,
                      indent=1)
            f.write("\n")
        with open(os.path.join(data_dir, "creatures.json"), "w") as f:
            json.dump({"atlas": "Atlas/Actors", "creatures": [dict(id=k, **v) for k, v in creature_entries.items()]},
                      f, indent=1)
            f.write("\n")
    print(f"{len(sprites)} sprites, {width}x{height}, in {out_dir}")


if __name__ == "__main__":
    main()
