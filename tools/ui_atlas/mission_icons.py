"""The mission icons of the goals that have no icon among the basic ones: the fish kinds, the
creatures to find, combo and time. Same style as make_ui_atlas.py; drawn as one group after the
others, so adding them moved no earlier sprite."""

import math

from make_ui_atlas import (BLUE, BLUE_DARK, GOLD, GOLD_DARK, GREEN, GREEN_DARK, GREY, GREY_DARK, NAVY, RED,
                           RED_DARK, WHITE, Sprite, sd_circle, sd_polygon, sd_round_rect, sd_segment)

PURPLE = (176, 110, 230)
PURPLE_DARK = (112, 60, 170)
SAND = (222, 170, 110)
SAND_DARK = (160, 110, 60)
PINK = (250, 150, 200)
PINK_DARK = (200, 90, 150)
ORANGE = (255, 150, 60)
ORANGE_DARK = (200, 96, 20)
TEAL = (70, 190, 200)
TEAL_DARK = (30, 120, 140)
BLACK = (36, 40, 52)


def eye(s, cx, cy, r=3.2):
    s.layer(lambda x, y: sd_circle(x, y, cx, cy, r), NAVY)
    s.layer(lambda x, y: sd_circle(x, y, cx - r * 0.35, cy - r * 0.35, r * 0.4), WHITE)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def outlined(s, sdf, body, dark, rim=1.6):
    s.layer(lambda x, y: sdf(x, y) - rim, dark)
    s.layer(sdf, body)


def mission_sprites():
    out = []

    # Puffer: a round yellow ball bristling with spines.
    s = Sprite("icon_puffer", 64, 64)
    spines = []
    for i in range(12):
        a = i * math.pi / 6
        spines.append((32 + 28 * math.cos(a), 33 + 28 * math.sin(a), 32 + 18 * math.cos(a), 33 + 18 * math.sin(a)))
    s.layer(lambda x, y: min(sd_segment(x, y, ax, ay, bx, by, 1.8) for ax, ay, bx, by in spines), GOLD_DARK)
    outlined(s, lambda x, y: sd_circle(x, y, 32, 33, 19), GOLD, GOLD_DARK)
    s.layer(ellipse(32, 40, 11, 6), (255, 236, 160))
    eye(s, 24, 28, 4)
    s.layer(lambda x, y: sd_circle(x, y, 14, 36, 2.5), GOLD_DARK)
    out.append(s)

    # Eel: a long green body in a wave, head on the left.
    s = Sprite("icon_eel", 64, 64)

    def eel(x, y, grow=0.0):
        wave = 32 + 8 * math.sin((x - 8) / 7.5)
        width = 8 - 6 * max(0.0, (x - 16) / 44) + grow
        body = abs(y - wave) - width if 8 <= x <= 60 else 99
        return min(body, sd_circle(x, y, 10, 32 + 8 * math.sin(2 / 7.5), 7 + grow))

    s.layer(lambda x, y: eel(x, y, 1.6), GREEN_DARK)
    s.layer(eel, GREEN)
    eye(s, 9, 31, 2.6)
    out.append(s)

    # Crescent fish: a purple moon-shaped body with a tail.
    s = Sprite("icon_cresc", 64, 64)

    def moon(x, y, grow=0.0):
        return max(sd_circle(x, y, 30, 32, 22 + grow), -(sd_circle(x, y, 42, 26, 17 - grow)))

    s.layer(lambda x, y: sd_polygon(x, y, [(44, 50), (58, 44), (54, 60)]) - 1.2, PURPLE_DARK)
    s.layer(lambda x, y: moon(x, y, 1.6), PURPLE_DARK)
    s.layer(moon, PURPLE)
    eye(s, 16, 30, 3)
    out.append(s)

    # Flounder: a flat sandy oval with both eyes on the top and a fringe of fin.
    s = Sprite("icon_flounder", 64, 64)
    s.layer(lambda x, y: sd_polygon(x, y, [(50, 32), (62, 22), (62, 42)]) - 1, SAND_DARK)
    s.layer(ellipse(28, 32, 25, 18), SAND_DARK)
    s.layer(ellipse(28, 32, 22, 15), SAND)
    for cx, cy in ((22, 28), (34, 38), (30, 24)):
        s.layer(lambda x, y, cx=cx, cy=cy: sd_circle(x, y, cx, cy, 2.2), SAND_DARK)
    eye(s, 14, 26, 3)
    eye(s, 20, 21, 3)
    out.append(s)

    # Stingray: a wide diamond with a long thin tail.
    s = Sprite("icon_stingray", 64, 64)
    ray = [(32, 8), (58, 30), (32, 44), (6, 30)]
    s.layer(lambda x, y: sd_segment(x, y, 32, 40, 32, 62, 1.8), GREY_DARK)
    outlined(s, lambda x, y: sd_polygon(x, y, ray), TEAL, TEAL_DARK)
    s.layer(lambda x, y: sd_polygon(x, y, [(32, 14), (48, 30), (32, 38), (16, 30)]), (120, 214, 222))
    eye(s, 27, 22, 2.2)
    eye(s, 37, 22, 2.2)
    out.append(s)

    # Turtle: a green shell with a pattern, head and four flippers.
    s = Sprite("icon_turtle", 64, 64)
    for fx, fy in ((16, 20), (48, 20), (18, 48), (46, 48)):
        s.layer(ellipse(fx, fy, 7, 5), GREEN_DARK)
    outlined(s, lambda x, y: sd_circle(x, y, 32, 10, 7), (150, 210, 120), GREEN_DARK)
    outlined(s, ellipse(32, 35, 18, 21), (120, 170, 70), (70, 110, 40))
    s.layer(lambda x, y: abs(sd_polygon(x, y, [(32, 24), (42, 30), (42, 40), (32, 46), (22, 40), (22, 30)])) - 1.4,
            (70, 110, 40))
    eye(s, 29, 9, 1.6)
    eye(s, 35, 9, 1.6)
    out.append(s)

    # Manta: wide wings, two horns at the front, a short tail.
    s = Sprite("icon_manta", 64, 64)
    wings = [(32, 16), (60, 36), (40, 40), (32, 50), (24, 40), (4, 36)]
    s.layer(lambda x, y: sd_segment(x, y, 32, 48, 32, 62, 1.5), NAVY)
    outlined(s, lambda x, y: sd_polygon(x, y, wings), (84, 92, 128), NAVY)
    s.layer(lambda x, y: min(sd_segment(x, y, 28, 18, 24, 8, 2.5), sd_segment(x, y, 36, 18, 40, 8, 2.5)), NAVY)
    s.layer(lambda x, y: sd_polygon(x, y, [(32, 24), (44, 36), (32, 42), (20, 36)]), (214, 222, 240))
    out.append(s)

    # Orca: a black whale with a white belly, eye patch and a tall fin.
    s = Sprite("icon_orca", 64, 64)
    s.layer(lambda x, y: sd_polygon(x, y, [(28, 24), (38, 6), (40, 26)]), BLACK)
    s.layer(lambda x, y: sd_polygon(x, y, [(52, 34), (62, 24), (62, 44)]), BLACK)
    s.layer(ellipse(30, 34, 24, 12), BLACK)
    s.layer(ellipse(26, 40, 16, 5), WHITE)
    s.layer(ellipse(16, 29, 4.5, 2.5), WHITE)
    out.append(s)

    # Whale: a round blue whale blowing a spout.
    s = Sprite("icon_whale", 64, 64)
    s.layer(lambda x, y: min(sd_segment(x, y, 24, 20, 24, 8, 2.2), sd_segment(x, y, 24, 12, 17, 5, 2),
                             sd_segment(x, y, 24, 12, 31, 5, 2)), (130, 200, 255))
    s.layer(lambda x, y: sd_polygon(x, y, [(48, 36), (62, 24), (60, 46)]) - 1.2, BLUE_DARK)
    outlined(s, ellipse(28, 38, 24, 15), BLUE, BLUE_DARK)
    s.layer(ellipse(26, 46, 18, 5), (190, 226, 255))
    eye(s, 14, 36, 2.6)
    out.append(s)

    # Squid: a red mantle with fins and tentacles.
    s = Sprite("icon_squid", 64, 64)
    for tx in (20, 26, 32, 38, 44):
        s.layer(lambda x, y, tx=tx: sd_segment(x, y, tx, 38, tx + 3 * math.sin(tx), 58, 2.2), RED_DARK)
    s.layer(lambda x, y: sd_polygon(x, y, [(32, 4), (46, 18), (18, 18)]), RED_DARK)
    outlined(s, ellipse(32, 26, 13, 16), RED, RED_DARK)
    eye(s, 27, 32, 2.6)
    eye(s, 37, 32, 2.6)
    out.append(s)

    # Jellyfish: a pink bell with wavy tentacles.
    s = Sprite("icon_jelly", 64, 64)
    for tx in (20, 28, 36, 44):
        s.layer(lambda x, y, tx=tx: abs(x - (tx + 2.5 * math.sin(y / 4))) - 1.6 if 28 < y < 60 else 99, PINK_DARK)
    outlined(s, lambda x, y: max(ellipse(32, 28, 20, 18)(x, y), y - 32), PINK, PINK_DARK)
    s.layer(lambda x, y: sd_round_rect(x, y, 20, 16, 30, 21, 2.5), WHITE, alpha=0.6)
    out.append(s)

    # Combo: a flame.
    s = Sprite("icon_combo", 64, 64)

    def flame(x, y, grow=0.0):
        return min(sd_circle(x, y, 32, 42, 16 + grow),
                   sd_polygon(x, y, [(17 - grow, 40), (30, 4 - grow), (47 + grow, 40)]))

    s.layer(lambda x, y: flame(x, y, 1.6), ORANGE_DARK)
    s.layer(flame, ORANGE)
    s.layer(lambda x, y: min(sd_circle(x, y, 32, 46, 8), sd_polygon(x, y, [(24, 45), (31, 24), (40, 45)])), GOLD)
    out.append(s)

    # Time: a clock face at ten past ten.
    s = Sprite("icon_time", 64, 64)
    outlined(s, lambda x, y: sd_circle(x, y, 32, 32, 25), WHITE, GREY_DARK, rim=3)
    for i in range(12):
        a = i * math.pi / 6
        s.layer(lambda x, y, a=a: sd_circle(x, y, 32 + 20 * math.cos(a), 32 + 20 * math.sin(a), 1.6), GREY)
    s.layer(lambda x, y: min(sd_segment(x, y, 32, 32, 32, 15, 2.4), sd_segment(x, y, 32, 32, 44, 26, 2.8)), NAVY)
    s.layer(lambda x, y: sd_circle(x, y, 32, 32, 3), RED)
    out.append(s)

    return out
