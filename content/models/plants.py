"""The trees and bushes that stand on the map's cells, one template per Item
id. Each has one shape and two sets of leaves: a SeasonLook shows the
spring crown in the first world and the autumn crown in the second. A hit
shakes the tree (animator states "1" to "4", harder with the number)."""

import math

from modelkit import (CELL, animator, box, box_collider, capsule, capsule_collider, cone, cylinder, limb, node, on_dome, pick,
                      rng, shake, sphere, state, track, write)
from seasons import AUTUMN, BARK, BARK_DARK, BARK_LIGHT, LEAVES, SPRING

STONE, STONE_DARK, MOSS = "#a9adb0", "#868b8f", "#6f9a45"


def trunk(h, d, color=BARK, flare=1.5, y0=0.0):
    return [
        cylinder("trunk", (0, y0 + h / 2, 0), (d, h, d), color),
        sphere("flare", (0, y0 + 0.3, 0), (d * flare, d * 0.6, d * flare), color),
    ]


def blob(name, centre, radius, lv, r, lobes=7, squash=0.85, spots=6, core=None):
    """A rounded crown: a core, lobes round its upper half, a bright cap,
    and spots of blossom (spring) or brighter leaves (autumn)."""
    mesh = [sphere(name + "Core", centre, (radius * 2, radius * 2 * squash, radius * 2), core or lv["deep"])]
    for i in range(lobes):
        a = 360.0 * i / lobes + r.uniform(-15, 15)
        p = on_dome(centre, radius * 0.72, squash, a, r.uniform(5, 40))
        s = radius * r.uniform(0.75, 1.0)
        mesh.append(sphere("%sLobe%d" % (name, i), p, (s, s * squash, s), lv["mid"] if i % 2 else lv["light"]))
    mesh.append(sphere(name + "Cap", on_dome(centre, radius * 0.55, squash, 20, 70), radius * 0.9, lv["sheen"]))
    for i in range(spots):
        p = on_dome(centre, radius * 1.02, squash, r.uniform(0, 360), r.uniform(5, 60))
        mesh.append(sphere("%sSpot%d" % (name, i), p, radius * 0.16, pick(r, lv["accent"]), emissive=0.1))
    return mesh


def fallen(lv, r, radius, count=8):
    """Leaves lying round the foot of a tree (autumn only)."""
    out = []
    for i in range(count if lv["fallen"] else 0):
        a, d = r.uniform(0, 360), radius * r.uniform(0.5, 1.0)
        out.append(box("fallen%d" % i, (d * math.sin(math.radians(a)), 0.06, d * math.cos(math.radians(a))),
                       (1.2, 0.06, 0.8), pick(r, lv["fallen"]), (0, r.uniform(0, 180), 0)))
    return out


# ---- the trees: each gives its wood (both seasons) and its leaves ----

def fern_clump(lv, r):
    leaves = []
    for i in range(9):
        yaw = 40 * i + r.uniform(-10, 10)
        colour = (lv["mid"], lv["light"], lv["deep"])[i % 3]
        leaves.append(limb("capsule", "frond%d" % i, (0, 0.2, 0), r.uniform(4.2, 5.4), (1.2, 0.35), r.uniform(50, 68),
                           yaw, colour))
    for i in range(3):
        # Young fronds still curled at the tip.
        leaves.append(limb("capsule", "sprout%d" % i, (0, 0.2, 0), 3.2, 0.45, 15, 120 * i, lv["sheen"]))
        tip = on_dome((0, 0.2, 0), 3.2, 1.0, 120 * i, 75)
        leaves.append(sphere("curl%d" % i, tip, 0.7, lv["sheen"]))
    return [sphere("heart", (0, 0.4, 0), (2.2, 1.0, 2.2), lv["deep"])], leaves + fallen(lv, r, 5, 5), 5.5


def birch_sapling(lv, r):
    wood = [cylinder("trunk", (0, 5, 0), (1.0, 10, 1.0), "#f2efe6"),
            sphere("flare", (0, 0.3, 0), (1.6, 0.6, 1.6), "#e4dfd2")]
    for i in range(5):
        y = 1.5 + 1.7 * i
        wood.append(box("mark%d" % i, (0.05, y, 0.48), (0.6, 0.16, 0.1), "#3a3632", (0, 70 * i, 0)))
    wood.append(limb("capsule", "branchL", (0, 7, 0), 3.2, 0.35, 50, -70, "#e8e3d6"))
    wood.append(limb("capsule", "branchR", (0, 8, 0), 2.8, 0.3, 45, 100, "#e8e3d6"))
    leaves = blob("top", (0, 12, 0), 3.0, lv, r, lobes=5, spots=4)
    leaves += blob("left", (-2.6, 9.4, 0.4), 2.3, lv, r, lobes=4, spots=2)
    leaves += blob("right", (2.3, 10.2, -0.6), 2.2, lv, r, lobes=4, spots=2)
    return wood, leaves + fallen(lv, r, 5), 15


def hazel_bush(lv, r):
    wood = [limb("capsule", "stem%d" % i, (0, 0, 0), 4.5, 0.45, 22, 72 * i, BARK_LIGHT) for i in range(5)]
    leaves = blob("bush", (0, 4.3, 0), 4.0, lv, r, lobes=8, squash=0.8, spots=0)
    for i in range(6):
        p = on_dome((0, 4.3, 0), 4.1, 0.8, 60 * i + 20, r.uniform(0, 35))
        if lv["fallen"]:
            leaves.append(sphere("nut%d" % i, p, 0.9, "#a8743f"))
            leaves.append(sphere("nutCap%d" % i, (p[0], p[1] + 0.4, p[2]), (1.0, 0.5, 1.0), "#c9a14a"))
        else:
            leaves.append(capsule("catkin%d" % i, (p[0], p[1] - 0.8, p[2]), (0.45, 0.9, 0.45), "#e8e07a"))
    return wood, leaves + fallen(lv, r, 6), 9


def young_oak(lv, r):
    wood = trunk(6.5, 1.7)
    wood.append(limb("capsule", "bough", (0, 5.5, 0), 3.0, 0.6, 50, 60, BARK))
    leaves = blob("crown", (0, 10.5, 0), 5.0, lv, r, lobes=7, spots=7)
    return wood, leaves + fallen(lv, r, 6), 16


def old_yew(lv, r):
    wood = [limb("cylinder", "trunkA", (0, 0, 0), 5.5, 2.2, 8, 30, BARK_DARK),
            limb("cylinder", "trunkB", (0, 0, 0), 5.0, 1.8, 14, 210, BARK_DARK),
            sphere("flare", (0, 0.4, 0), (3.4, 1.2, 3.4), BARK_DARK)]
    greens = [lv["deep"], lv["mid"], lv["light"]]
    leaves = []
    for i, (y, w, h) in enumerate(((5.5, 10.5, 6.5), (9.0, 8.4, 5.5), (12.2, 6.0, 4.6), (15.0, 3.6, 3.6))):
        leaves.append(cone("tier%d" % i, (0, y, 0), (w, h, w), greens[i % len(greens)]))
    for i in range(8):
        p = on_dome((0, 7.5, 0), 4.8, 1.0, 45 * i, r.uniform(-10, 25))
        fruit = lv["fruit"] if lv["fallen"] else pick(r, lv["accent"])
        leaves.append(sphere("berry%d" % i, p, 0.7, fruit, emissive=0.1))
    return wood, leaves + fallen(lv, r, 6), 17


def fallen_log(lv, r):
    length, d = 22.0, 4.4
    # Lighter than the standing trees' bark, so it stands out from an earth road.
    wood = [cylinder("log", (0, d / 2, 0), (d, length, d), "#a5774a", (0, 0, 90)),
            cylinder("endL", (-length / 2 - 0.05, d / 2, 0), (d * 0.86, 0.2, d * 0.86), "#d9b27c", (0, 0, 90)),
            cylinder("endR", (length / 2 + 0.05, d / 2, 0), (d * 0.86, 0.2, d * 0.86), "#d9b27c", (0, 0, 90)),
            cylinder("ringL", (-length / 2 - 0.1, d / 2, 0), (d * 0.45, 0.2, d * 0.45), "#b88a56", (0, 0, 90)),
            limb("capsule", "stub", (3, d * 0.8, 0), 3.0, 0.8, 40, 10, BARK),
            box("bark1", (-4, d * 0.98, 0.6), (5, 0.2, 0.6), BARK_DARK),
            box("bark2", (5, d * 0.95, -0.9), (4, 0.2, 0.5), BARK_DARK)]
    moss = lv["mid"] if not lv["fallen"] else "#8a7a3a"
    leaves = [sphere("moss%d" % i, (x, d * 0.92, z), (s, 0.9, s * 0.8), moss)
              for i, (x, z, s) in enumerate(((-6, 0.3, 4), (1, -0.2, 3.2), (7, 0.4, 3.6)))]
    cap = "#e0563c" if not lv["fallen"] else "#a8643a"
    for i, x in enumerate((-8, -2.5, 4.5)):
        leaves.append(cylinder("stalk%d" % i, (x, 0.6, -d * 0.55), (0.5, 1.2, 0.5), "#f4ead2"))
        leaves.append(sphere("cap%d" % i, (x, 1.3, -d * 0.55), (1.5, 0.8, 1.5), cap))
    for i in range(4):
        leaves.append(limb("capsule", "fern%d" % i, (length / 2 - 1, 0, d * 0.6), 3.5, (0.9, 0.3), 55, 20 + 35 * i,
                           lv["light"]))
    if lv["fallen"]:
        leaves += [box("leafOn%d" % i, (r.uniform(-9, 9), d + 0.05, r.uniform(-1, 1)), (1.2, 0.06, 0.8),
                       pick(r, lv["fallen"]), (0, r.uniform(0, 180), 0)) for i in range(6)]
    else:
        leaves += [sphere("bloom%d" % i, (x, 0.5, d * 0.7), 0.7, pick(r, lv["accent"]), emissive=0.1)
                   for i, x in enumerate((-7, -1, 6))]
    return wood, leaves + fallen(lv, r, 9, 8), 6


def bramble_hedge(lv, r):
    wood = []
    leaves = []
    for i, x in enumerate((-9, -4.5, 0, 4.5, 9)):
        h = 3.2 + (i % 2) * 0.8
        leaves += blob("bush%d" % i, (x, h, r.uniform(-0.6, 0.6)), 3.3 + (i % 2) * 0.4, lv, r, lobes=4, squash=0.85,
                       spots=3)
    for i in range(6):
        wood.append(limb("capsule", "cane%d" % i, (-10 + 4 * i, 0, 1.5 * (-1) ** i), 7.5, 0.3, 35, 90 + 30 * (-1) ** i,
                         "#6a3a3a"))
    if lv["fallen"]:
        for i in range(8):
            leaves.append(sphere("berry%d" % i, (-10 + 2.8 * i, r.uniform(3, 6), r.uniform(2.8, 3.4)), 0.8, "#3a1e3a"))
    return wood, leaves + fallen(lv, r, 8, 7), 9


def pine(name, x, z, h, greens, r):
    wood = [cylinder(name + "Trunk", (x, h * 0.2, z), (1.3, h * 0.4, 1.3), BARK_DARK)]
    leaves = []
    for i in range(4):
        y = h * (0.28 + 0.17 * i)
        w = h * (0.48 - 0.1 * i)
        leaves.append(cone("%sTier%d" % (name, i), (x, y + h * 0.12, z), (w, h * 0.3, w), greens[i % len(greens)]))
    return wood, leaves


def twin_pines(lv, r):
    wood, leaves = [], []
    for name, z, h in (("north", 6.2, 19), ("south", -6.0, 15.5)):
        w, l = pine(name, r.uniform(-0.6, 0.6), z, h, [lv["deep"], lv["mid"], lv["light"]], r)
        wood += w
        leaves += l
    leaves += [sphere("cone%d" % i, (r.uniform(-3, 3), 0.4, r.uniform(-10, 10)), (0.8, 0.7, 1.1), "#8a5a33")
               for i in range(4)]
    return wood, leaves + fallen(lv, r, 10, 8), 20


def standing_stone_elm(lv, r):
    # An old menhir with a rune still glowing on it, and the elm that grew beside it.
    wood = [box("stone", (0.4, 3.6, -6.0), (4.6, 7.2, 3.2), STONE, (0, 12, -4)),
            sphere("stoneTop", (0.15, 7.2, -6.0), (4.6, 2.6, 3.2), STONE, (0, 12, -4)),
            box("rune", (0.3, 4.4, -4.38), (1.0, 3.0, 0.1), "#9fe8c8", (0, 12, -4), 0.7),
            box("runeBar", (0.3, 4.9, -4.36), (2.0, 0.35, 0.1), "#9fe8c8", (0, 12, -4), 0.7),
            sphere("stoneFoot", (0.4, 0.3, -6.0), (6.0, 1.0, 4.4), STONE_DARK)]
    wood += [dict(p, position=[p["position"][0], p["position"][1], p["position"][2] + 4.5])
             for p in trunk(9.0, 1.6)]
    wood.append(limb("capsule", "forkL", (0, 8, 4.5), 4.0, 0.7, 30, -80, BARK))
    wood.append(limb("capsule", "forkR", (0, 8.5, 4.5), 3.6, 0.6, 28, 90, BARK))
    leaves = [sphere("mossTop", (0.2, 8.2, -6.0), (3.0, 1.0, 2.4), MOSS if not lv["fallen"] else "#9a8a3a")]
    leaves += blob("crown", (0, 14.5, 4.5), 5.2, lv, r, lobes=6, squash=0.8, spots=6)
    return wood, leaves + fallen(lv, r, 10, 8), 20


def great_willow(lv, r):
    wood = trunk(11, 3.6, flare=1.8)
    for i in range(3):
        wood.append(limb("capsule", "bough%d" % i, (0, 9.5, 0), 7, 1.3, 45, 120 * i + 20, BARK))
    leaves = blob("crown", (0, 16, 0), 9.5, lv, r, lobes=8, squash=0.6, spots=8)
    for i in range(22):
        a = 360.0 * i / 22 + r.uniform(-5, 5)
        p = on_dome((0, 16, 0), 9.6, 0.6, a, r.uniform(-5, 12))
        length = r.uniform(7, 10)
        leaves.append(capsule("strand%d" % i, (p[0], p[1] - length / 2 + 0.5, p[2]), (1.6, length / 2, 1.6),
                              (lv["light"], lv["mid"], lv["sheen"])[i % 3]))
    return wood, leaves + fallen(lv, r, 12, 12), 24


def ancient_oak(lv, r):
    wood = trunk(10, 5.0, flare=1.7)
    for i in range(6):
        wood.append(limb("capsule", "root%d" % i, (0, 0.5, 0), 4.5, 1.5, 78, 60 * i + 15, BARK))
    for i in range(4):
        wood.append(limb("capsule", "bough%d" % i, (0, 8.5, 0), 8, 1.6, 52, 90 * i + 45, BARK))
    wood.append(sphere("hollow", (0, 3.5, 2.45), (1.6, 2.4, 0.5), "#3a2414"))
    leaves = blob("crown", (0, 18, 0), 10.5, lv, r, lobes=10, squash=0.7, spots=12)
    leaves += blob("crownL", (-8, 15, 1), 5, lv, r, lobes=4, spots=3)
    leaves += blob("crownR", (8, 15.5, -1), 5, lv, r, lobes=4, spots=3)
    if lv["fallen"]:
        leaves += [sphere("acorn%d" % i, (x, 0.5, z), 0.9, "#a8743f") for i, (x, z) in
                   enumerate(((6, 7), (-7, 5), (4, -8), (-5, -7)))]
    return wood, leaves + fallen(lv, r, 13, 14), 28


# id -> (model, kind of leaves, footprint in cells (x, z), growth to fill the footprint)
TREES = {
    20001: (fern_clump, "fresh", (1, 1), 1.4),
    20003: (birch_sapling, "fresh", (1, 1), 1.3),
    20005: (hazel_bush, "broad", (1, 1), 1.35),
    20007: (young_oak, "broad", (1, 1), 1.2),
    20009: (old_yew, "needles", (1, 1), 1.15),
    20011: (fallen_log, "broad", (2, 1), 1.05),
    20012: (bramble_hedge, "broad", (2, 1), 1.1),
    20021: (twin_pines, "needles", (1, 2), 1.1),
    20022: (standing_stone_elm, "fresh", (1, 2), 1.15),
    20031: (great_willow, "fresh", (2, 2), 1.1),
    20032: (ancient_oak, "broad", (2, 2), 0.95),
}


def tree(item_id):
    model, kind, (w, d), grow = TREES[item_id]
    wood, spring, height = model(LEAVES[SPRING][kind], rng(item_id))
    _, autumn, _ = model(LEAVES[AUTUMN][kind], rng(item_id))
    height *= grow
    # A bigger tree sways less at the same blow.
    heft = 1.0 / math.sqrt(w * d)
    states = {"idle": state([track("Model", "rotation", [[0, 0, 0, -0.6 * heft], [2.5, 0, 0, 0.6 * heft],
                                                         [5, 0, 0, -0.6 * heft]])], loop=True)}
    for n, (degrees, length, squash) in enumerate(((3, 0.35, 0), (5, 0.45, 0.03), (8, 0.55, 0.05), (12, 0.7, 0.08)), 1):
        states[str(n)] = shake("Model", degrees * heft, length, squash)
    return node(
        tag="item",
        shadow={"radius": round(0.42 * CELL * max(w, d) * (0.8 if w == d else 0.7), 2), "opacity": 0.3},
        # The box takes taps and hits. The capsule, switched off, only tells
        # how tall the tree stands, so its bar and the focus marker float
        # above the crown instead of inside it.
        colliders=[box_collider((0, height / 2, 0), (w * CELL - 1.5, height, d * CELL - 1.5)),
                   dict(capsule_collider((0, height / 2, 0), 0.35 * CELL * min(w, d), height), enabled=False)],
        animator=animator(states),
        # ItemModel: defenders fill the tree with their hits until it clears.
        components=[{"type": "SeasonLook", "settings": {"looks": ["Model/Spring", "Model/Autumn"]}},
                    {"type": "ItemModel"}],
        children=[node("Model", scale=(grow, grow, grow), mesh=wood, children=[node("Spring", mesh=spring),
                                                     node("Autumn", mesh=autumn, active=False)])])


def write_all():
    for item_id in TREES:
        write("Map/MapItem/0/%d" % item_id, tree(item_id))
