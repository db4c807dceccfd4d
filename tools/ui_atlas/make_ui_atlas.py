#!/usr/bin/env python3
"""Draws the UI sprite sheet: panels, buttons, progress bar, coin, mission and upgrade icons, toggles.

One style throughout: soft rounded shapes, flat friendly colours with a darker rim and a small
highlight. Tintable pieces (panel, button, progress bar, toggle box, ring, circle, white) are drawn
in white and greys so the screens colour them. Standard library only.

    python3 tools/ui_atlas/make_ui_atlas.py [output_dir]   # default: assets/ui
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from pngfile import write_png  # noqa: E402

ATLAS = 512
PAD = 2

# ---------------------------------------------------------------- distance-field shapes


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def sd_circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def sd_round_rect(px, py, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def sd_segment(px, py, ax, ay, bx, by, r):
    pax, pay, bax, bay = px - ax, py - ay, bx - ax, by - ay
    h = clamp((pax * bax + pay * bay) / (bax * bax + bay * bay))
    return math.hypot(pax - bax * h, pay - bay * h) - r


def sd_polygon(px, py, pts):
    d = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        d = min(d, sd_segment(px, py, ax, ay, bx, by, 0))
        if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
            inside = not inside
    return -d if inside else d


def cover(d):
    """Anti-aliased coverage of a pixel whose centre is d pixels outside the edge."""
    return clamp(0.5 - d)


# ---------------------------------------------------------------- canvas


class Sprite:
    def __init__(self, name, w, h, border=(0, 0, 0, 0)):
        self.name, self.w, self.h, self.border = name, w, h, border
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def layer(self, sdf, color, alpha=1.0):
        """Paints colour (r, g, b) 0..255 or a function (x, y) -> (r, g, b) over the pixels inside sdf."""
        for y in range(self.h):
            for x in range(self.w):
                a = cover(sdf(x + 0.5, y + 0.5)) * alpha
                if a <= 0:
                    continue
                r, g, b = color(x + 0.5, y + 0.5) if callable(color) else color
                p = self.px[y * self.w + x]
                out_a = a + p[3] * (1 - a)
                for c, v in enumerate((r, g, b)):
                    p[c] = (v / 255 * a + p[c] * p[3] * (1 - a)) / out_a if out_a > 0 else 0
                p[3] = out_a

    def rgba(self, x, y):
        p = self.px[y * self.w + x]
        return bytes(int(round(clamp(v) * 255)) for v in p)


def vgrad(top, bottom, y0, y1):
    def f(_x, y):
        t = clamp((y - y0) / max(1e-6, y1 - y0))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return f


WHITE = (255, 255, 255)
GOLD = (255, 193, 37)
GOLD_DARK = (214, 138, 0)
GOLD_LIGHT = (255, 228, 120)
BLUE = (64, 160, 240)
BLUE_DARK = (28, 96, 170)
GREEN = (76, 196, 92)
GREEN_DARK = (38, 140, 56)
RED = (240, 84, 84)
RED_DARK = (176, 44, 52)
GREY = (150, 160, 172)
GREY_DARK = (92, 102, 116)
NAVY = (22, 44, 80)


def sprites():
    out = []

    s = Sprite("white", 8, 8)
    s.layer(lambda x, y: -10, WHITE)
    out.append(s)

    s = Sprite("circle", 64, 64)
    s.layer(lambda x, y: sd_circle(x, y, 32, 32, 30), WHITE)
    out.append(s)

    s = Sprite("ring", 128, 128)
    s.layer(lambda x, y: abs(sd_circle(x, y, 64, 64, 54)) - 8, WHITE)
    out.append(s)

    # Panel: white card with a soft grey rim; sliced.
    s = Sprite("panel", 96, 96, border=(32, 32, 32, 32))
    s.layer(lambda x, y: sd_round_rect(x, y, 2, 4, 94, 94, 26), (0, 0, 0), alpha=0.18)
    s.layer(lambda x, y: sd_round_rect(x, y, 2, 2, 94, 92, 26), (214, 222, 232))
    s.layer(lambda x, y: sd_round_rect(x, y, 5, 5, 91, 89, 23), WHITE)
    out.append(s)

    # Button: raised pill-ish block, light top, darker lip at the bottom; sliced; tint for colour.
    s = Sprite("button", 96, 96, border=(36, 36, 36, 36))
    s.layer(lambda x, y: sd_round_rect(x, y, 2, 8, 94, 94, 30), (168, 168, 168))
    s.layer(lambda x, y: sd_round_rect(x, y, 2, 2, 94, 88, 30), vgrad((255, 255, 255), (226, 226, 226), 2, 88))
    s.layer(lambda x, y: sd_round_rect(x, y, 12, 8, 84, 30, 11), WHITE, alpha=0.55)
    out.append(s)

    s = Sprite("button_round", 96, 96)
    s.layer(lambda x, y: sd_circle(x, y, 48, 52, 44), (168, 168, 168))
    s.layer(lambda x, y: sd_circle(x, y, 48, 46, 44), vgrad((255, 255, 255), (226, 226, 226), 2, 90))
    s.layer(lambda x, y: sd_round_rect(x, y, 26, 12, 70, 30, 9), WHITE, alpha=0.55)
    out.append(s)

    # Progress bar: dark track and white fill, both sliced pills.
    s = Sprite("progress_bg", 64, 32, border=(16, 16, 16, 16))
    s.layer(lambda x, y: sd_round_rect(x, y, 1, 1, 63, 31, 15), (20, 40, 70))
    s.layer(lambda x, y: sd_round_rect(x, y, 3, 3, 61, 29, 13), (46, 72, 110))
    out.append(s)

    s = Sprite("progress_fill", 64, 32, border=(16, 16, 16, 16))
    s.layer(lambda x, y: sd_round_rect(x, y, 3, 3, 61, 29, 13), vgrad((255, 255, 255), (214, 214, 214), 3, 29))
    s.layer(lambda x, y: sd_round_rect(x, y, 10, 6, 54, 12, 3), WHITE, alpha=0.7)
    out.append(s)

    # Coin: gold disc, darker rim, inner ring, a small fish embossed, a shine.
    s = Sprite("coin", 64, 64)
    s.layer(lambda x, y: sd_circle(x, y, 32, 33, 29), GOLD_DARK)
    s.layer(lambda x, y: sd_circle(x, y, 32, 31, 27), GOLD)
    s.layer(lambda x, y: abs(sd_circle(x, y, 32, 31, 20)) - 1.5, GOLD_DARK, alpha=0.8)
    s.layer(lambda x, y: min(sd_circle(x, y, 29, 31, 9) if abs(y - 31) < 9 else 99,
                             sd_polygon(x, y, [(36, 31), (46, 24), (46, 38)])), GOLD_DARK)
    s.layer(lambda x, y: sd_round_rect(x, y, 16, 10, 30, 16, 3), GOLD_LIGHT, alpha=0.9)
    out.append(s)

    def fish(s, body, dark, cx=30, cy=32, scale=1.0):
        s.layer(lambda x, y: sd_polygon(x, y, [(cx + 14 * scale, cy), (cx + 28 * scale, cy - 12 * scale),
                                               (cx + 28 * scale, cy + 12 * scale)]) - 1.5, dark)
        s.layer(lambda x, y: (math.hypot((x - cx) / 1.6, y - cy) - 11 * scale) * 1.2, body)
        s.layer(lambda x, y: sd_circle(x, y, cx - 9 * scale, cy - 3 * scale, 3 * scale), NAVY)
        s.layer(lambda x, y: sd_circle(x, y, cx - 10 * scale, cy - 4 * scale, 1.2 * scale), WHITE)

    s = Sprite("icon_fish", 64, 64)
    fish(s, BLUE, BLUE_DARK)
    out.append(s)

    s = Sprite("icon_gold", 64, 64)
    fish(s, GOLD, GOLD_DARK)
    out.append(s)

    s = Sprite("icon_power", 64, 64)
    fish(s, (150, 220, 255), (70, 150, 210))
    out.append(s)

    # Shark fin over a wave.
    s = Sprite("icon_shark", 64, 64)
    s.layer(lambda x, y: sd_polygon(x, y, [(14, 44), (40, 8), (50, 44)]) - 1, GREY_DARK)
    s.layer(lambda x, y: sd_polygon(x, y, [(18, 42), (40, 12), (46, 42)]), GREY)
    s.layer(lambda x, y: abs(y - (48 + 3 * math.sin(x / 4))) - 3.5 if 4 < x < 60 else 99, BLUE)
    out.append(s)

    # Distance: a flag on a pole.
    s = Sprite("icon_distance", 64, 64)
    s.layer(lambda x, y: sd_segment(x, y, 18, 8, 18, 56, 2.5), GREY_DARK)
    s.layer(lambda x, y: sd_polygon(x, y, [(20, 9), (52, 18), (20, 30)]), RED)
    s.layer(lambda x, y: sd_round_rect(x, y, 10, 54, 28, 60, 3), GREY_DARK)
    out.append(s)

    # Boss: a crown.
    s = Sprite("icon_boss", 64, 64)
    crown = [(8, 48), (10, 18), (22, 32), (32, 12), (42, 32), (54, 18), (56, 48)]
    s.layer(lambda x, y: sd_polygon(x, y, crown) - 1.5, GOLD_DARK)
    s.layer(lambda x, y: sd_polygon(x, y, crown), GOLD)
    s.layer(lambda x, y: sd_round_rect(x, y, 8, 46, 56, 54, 3), GOLD_DARK)
    for cx in (20, 32, 44):
        s.layer(lambda x, y, cx=cx: sd_circle(x, y, cx, 40, 3.5), RED)
    out.append(s)

    # Energy: a lightning bolt.
    s = Sprite("icon_energy", 64, 64)
    bolt = [(36, 4), (14, 36), (30, 36), (24, 60), (50, 24), (34, 24), (42, 4)]
    s.layer(lambda x, y: sd_polygon(x, y, bolt) - 1.5, GOLD_DARK)
    s.layer(lambda x, y: sd_polygon(x, y, bolt), (255, 220, 60))
    out.append(s)

    # Reward: a gift box.
    s = Sprite("icon_reward", 64, 64)
    s.layer(lambda x, y: sd_round_rect(x, y, 10, 26, 54, 58, 5), RED_DARK)
    s.layer(lambda x, y: sd_round_rect(x, y, 12, 26, 52, 56, 4), RED)
    s.layer(lambda x, y: sd_round_rect(x, y, 7, 20, 57, 30, 4), RED_DARK)
    s.layer(lambda x, y: sd_round_rect(x, y, 28, 20, 36, 58, 1), GOLD)
    s.layer(lambda x, y: min(sd_circle(x, y, 25, 16, 6), sd_circle(x, y, 39, 16, 6)) if y < 21 else 99, GOLD)
    out.append(s)

    # Level: a star.
    s = Sprite("icon_level", 64, 64)
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 28 if i % 2 == 0 else 12
        star.append((32 + r * math.cos(a), 34 + r * math.sin(a)))
    s.layer(lambda x, y: sd_polygon(x, y, star) - 1.5, GOLD_DARK)
    s.layer(lambda x, y: sd_polygon(x, y, star), GOLD)
    out.append(s)

    # Check mark after a done mission line.
    s = Sprite("emoji_check", 64, 64)
    s.layer(lambda x, y: sd_circle(x, y, 32, 33, 28), GREEN_DARK)
    s.layer(lambda x, y: sd_circle(x, y, 32, 31, 27), GREEN)
    s.layer(lambda x, y: min(sd_segment(x, y, 18, 32, 28, 42, 4), sd_segment(x, y, 28, 42, 46, 22, 4)), WHITE)
    out.append(s)

    s = Sprite("close", 64, 64)
    s.layer(lambda x, y: sd_circle(x, y, 32, 33, 28), RED_DARK)
    s.layer(lambda x, y: sd_circle(x, y, 32, 31, 27), RED)
    s.layer(lambda x, y: min(sd_segment(x, y, 22, 21, 42, 41, 4), sd_segment(x, y, 42, 21, 22, 41, 4)), WHITE)
    out.append(s)

    s = Sprite("arrow_left", 64, 64)
    s.layer(lambda x, y: min(sd_segment(x, y, 40, 12, 22, 32, 6), sd_segment(x, y, 22, 32, 40, 52, 6)), WHITE)
    out.append(s)

    s = Sprite("arrow_right", 64, 64)
    s.layer(lambda x, y: min(sd_segment(x, y, 24, 12, 42, 32, 6), sd_segment(x, y, 42, 32, 24, 52, 6)), WHITE)
    out.append(s)

    s = Sprite("toggle_off", 64, 64)
    s.layer(lambda x, y: sd_round_rect(x, y, 4, 4, 60, 60, 14), (200, 208, 218))
    s.layer(lambda x, y: sd_round_rect(x, y, 8, 8, 56, 56, 10), WHITE)
    out.append(s)

    s = Sprite("toggle_on", 64, 64)
    s.layer(lambda x, y: min(sd_segment(x, y, 16, 32, 28, 44, 5), sd_segment(x, y, 28, 44, 48, 20, 5)), GREEN)
    out.append(s)

    return out


def upgrade_sprites():
    """The menu's upgrade buttons: health and fish-tank icons, the arrow of an upgrade to be had, the ad badge."""
    out = []

    # Health: a heart with a shine.
    s = Sprite("icon_health", 64, 64)

    def heart(x, y, grow=0.0):
        lobes = min(sd_circle(x, y, 22, 24, 13 + grow), sd_circle(x, y, 42, 24, 13 + grow))
        point = sd_polygon(x, y, [(10.5 - grow, 29), (53.5 + grow, 29), (32, 55 + grow * 1.4)])
        return min(lobes, point)

    s.layer(lambda x, y: heart(x, y, 1.5), RED_DARK)
    s.layer(heart, RED)
    s.layer(lambda x, y: sd_round_rect(x, y, 15, 17, 24, 22, 2.5), WHITE, alpha=0.75)
    out.append(s)

    # Fish tank: a round glass bowl with water and an orange fish.
    s = Sprite("icon_tank", 64, 64)
    s.layer(lambda x, y: sd_circle(x, y, 32, 35, 27), WHITE)
    s.layer(lambda x, y: sd_circle(x, y, 32, 35, 24), (200, 232, 252))
    s.layer(lambda x, y: max(sd_circle(x, y, 32, 35, 24), 24 - y), (96, 186, 242))
    s.layer(lambda x, y: sd_round_rect(x, y, 16, 6, 48, 14, 4), WHITE)
    s.layer(lambda x, y: sd_polygon(x, y, [(36, 40), (46, 33), (46, 47)]) - 1, (214, 92, 30))
    s.layer(lambda x, y: (math.hypot((x - 29) / 1.5, y - 40) - 7) * 1.2, (255, 140, 60))
    s.layer(lambda x, y: sd_circle(x, y, 23, 38, 1.6), NAVY)
    for cx, cy, r in ((22, 29, 2.2), (27, 24, 1.6)):
        s.layer(lambda x, y, cx=cx, cy=cy, r=r: abs(sd_circle(x, y, cx, cy, r)) - 0.7, WHITE)
    out.append(s)

    # Up: a green arrow in a white-rimmed disc, readable on any card colour.
    s = Sprite("icon_up", 64, 64)
    s.layer(lambda x, y: sd_circle(x, y, 32, 32, 30), WHITE)
    s.layer(lambda x, y: sd_circle(x, y, 32, 32, 26), GREEN)
    s.layer(lambda x, y: min(sd_polygon(x, y, [(32, 12), (50, 32), (14, 32)]),
                             sd_round_rect(x, y, 25, 28, 39, 52, 2)), WHITE)
    out.append(s)

    # Ad badge: a gold pill with a white play mark, in place of a price.
    s = Sprite("badge_ad", 96, 56)
    s.layer(lambda x, y: sd_round_rect(x, y, 2, 6, 94, 54, 24), GOLD_DARK)
    s.layer(lambda x, y: sd_round_rect(x, y, 2, 2, 94, 50, 24), GOLD)
    s.layer(lambda x, y: sd_round_rect(x, y, 16, 6, 80, 16, 5), GOLD_LIGHT, alpha=0.7)
    s.layer(lambda x, y: sd_polygon(x, y, [(40, 14), (62, 26), (40, 38)]) - 1.5, WHITE)
    out.append(s)

    return out


# ---------------------------------------------------------------- packing and files


def pack(groups):
    """Shelf packing, tallest first within each group; returns {name: (x, y)}. Each group goes
    after the one before, so sprites added later leave the earlier ones where they were."""
    places = {}
    x = y = PAD
    shelf = 0
    for items in groups:
        for s in sorted(items, key=lambda s: (-s.h, s.name)):
            if x + s.w + PAD > ATLAS:
                x, y, shelf = PAD, y + shelf + 2 * PAD, 0
            if y + s.h + PAD > ATLAS:
                raise SystemExit("UI atlas is full")
            places[s.name] = (x, y)
            x += s.w + 2 * PAD
            shelf = max(shelf, s.h)
    return places


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "ui")
    os.makedirs(out_dir, exist_ok=True)
    from mission_icons import mission_sprites  # noqa: E402  (it imports this module's drawing helpers)

    groups = [sprites(), upgrade_sprites(), mission_sprites()]
    items = [s for group in groups for s in group]
    places = pack(groups)
    pixels = bytearray(ATLAS * ATLAS * 4)
    index = {}
    for s in items:
        ox, oy = places[s.name]
        # Each sprite's edge pixels are repeated into its padding, so filtering never pulls in a neighbour.
        for y in range(-1, s.h + 1):
            for x in range(-1, s.w + 1):
                px = s.rgba(min(max(x, 0), s.w - 1), min(max(y, 0), s.h - 1))
                o = ((oy + y) * ATLAS + ox + x) * 4
                pixels[o:o + 4] = px
        index[s.name] = {"rect": [ox, oy, s.w, s.h], "border": list(s.border)}
    rows = [bytes(pixels[y * ATLAS * 4:(y + 1) * ATLAS * 4]) for y in range(ATLAS)]
    write_png(os.path.join(out_dir, "ui_atlas.png"), ATLAS, ATLAS, b"".join(rows))
    with open(os.path.join(out_dir, "ui_atlas.json"), "w") as f:
        json.dump({"size": [ATLAS, ATLAS], "sprites": dict(sorted(index.items()))}, f, indent=1)
        f.write("\n")
    print(f"wrote {len(items)} sprites to {out_dir}")


if __name__ == "__main__":
    main()
