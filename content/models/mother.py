"""The Mother Trees, one per world: the title screen's tree grown to fill a
2 x 2 block, standing in a ring of glowing runes with motes of light round
its crown. The autumn tree wears red and gold and sheds leaves."""

import math

from modelkit import (CELL, animator, box, box_collider, cylinder, node, on_dome, read, ring, rng, sphere, write)
from seasons import AUTUMN, SPRING

GROW = 3.1

# The title tree's greens, and what they turn to in autumn.
AUTUMN_CROWN = {
    "#3f9a39": "#d9662a", "#4aab40": "#e57e2e", "#5cbd48": "#ee9838", "#6fcd55": "#f2ad42",
    "#86dd67": "#f5c04e", "#ffb3c8": "#c2452a", "#ffc7d6": "#d4552b", "#5aa83f": "#b08a3a",
}
RUNE = {SPRING: "#9dffc8", AUTUMN: "#ffd27a"}


def _recolour(n, table):
    n = dict(n)
    if "mesh" in n:
        n["mesh"] = [dict(p, color=table.get(p["color"], p["color"])) for p in n["mesh"]]
    if "children" in n:
        n["children"] = [_recolour(c, table) for c in n["children"]]
    return n


def _halo(world):
    """Runes round the foot of the tree: the ground it guards."""
    glow = RUNE[world]
    mesh = [cylinder("ring", (0, 0.04, 0), (2 * CELL - 1.2, 0.04, 2 * CELL - 1.2), glow + "70", emissive=0.7),
            cylinder("ringEdge", (0, 0.03, 0), (2 * CELL - 0.4, 0.03, 2 * CELL - 0.4), glow + "b0", emissive=0.9)]
    for i, (x, z, a) in enumerate(ring(12, CELL - 1.5, 15)):
        mesh.append(box("rune%d" % i, (x, 0.12, z), (1.4, 0.14, 0.5), glow, (0, a + 90, 0), emissive=0.9))
    for i, (x, z, a) in enumerate(ring(4, CELL - 0.8, 45)):
        mesh.append(cylinder("stone%d" % i, (x, 1.0, z), (1.6, 2.0, 1.6), "#b9bec2"))
        mesh.append(sphere("lamp%d" % i, (x, 2.4, z), 1.1, glow, emissive=1.0))
    return node("Halo", mesh=mesh)


def _blooms(r):
    """Flowers all over the crown, in the title tree's units: in spring the
    Mother Tree is in bloom when no other tree is."""
    colours = ["#ffb3c8", "#ffd6e2", "#ffffff", "#ff8fb1"]
    mesh = []
    for i in range(26):
        a, e = r.uniform(-110, 110), r.uniform(-5, 65)
        p = on_dome((0, 6.9, 0.2), 3.5, 0.85, 180 + a, e)
        size = r.uniform(0.3, 0.5)
        mesh.append(sphere("bloom%d" % i, p, (size, size * 0.75, size), colours[i % len(colours)], emissive=0.35))
    return node("Blooms", mesh=mesh)


def _motes(world):
    warm = world == AUTUMN
    return node("Motes", position=(0, 19, 0), particles={
        "duration": 3, "loop": True, "rate": 9, "lifetime": [2.5, 4.5], "speed": [0.3, 1.0],
        "shape": "sphere", "radius": 13, "gravity": -0.2, "startSize": 0.8, "endSize": 0.2,
        "startColor": "#ffe9a0ff" if warm else "#fff3a8ff", "endColor": "#ffd45e00",
        "space": "world", "maxParticles": 60, "seed": 9 + world})


def _falling_leaves():
    return node("FallingLeaves", position=(0, 20, 0), particles={
        "duration": 4, "loop": True, "rate": 5, "lifetime": [4, 6], "speed": [0.4, 1.2],
        "shape": "sphere", "radius": 10, "gravity": 1.2, "startSize": 1.0, "endSize": 0.8,
        "startColor": "#f08a2aee", "endColor": "#d4452b00", "space": "world", "maxParticles": 50, "seed": 5})


def _fallen(r):
    colours = ["#e8742a", "#d4452b", "#f2b33a", "#c2562a"]
    mesh = []
    for i in range(18):
        a, d = r.uniform(0, 2 * math.pi), r.uniform(5, CELL - 2.5)
        mesh.append(box("leaf%d" % i, (d * math.sin(a), 0.08, d * math.cos(a)), (1.4, 0.06, 0.9),
                        colours[i % len(colours)], (0, r.uniform(0, 180), 0)))
    return node("Fallen", mesh=mesh)


def mother_tree(world):
    title = read("Title/MotherTree")
    parts = [c for c in title["children"]]
    if world == AUTUMN:
        parts = [_recolour(c, AUTUMN_CROWN) for c in parts]
    states = {}
    for name, s in title["animator"]["states"].items():
        states[name] = dict(s, tracks=[dict(t, target="Model/" + t["target"]) for t in s["tracks"]])
    if world == SPRING:
        parts.append(_blooms(rng(30001)))
    children = [node("Model", scale=(GROW, GROW, GROW), children=parts), _halo(world), _motes(world)]
    if world == AUTUMN:
        children += [_falling_leaves(), _fallen(rng(30002))]
    return node(shadow={"radius": 14, "opacity": 0.32},
                colliders=[box_collider((0, 17, 0), (2 * CELL - 3, 34, 2 * CELL - 3))],
                animator=animator(states, title["animator"]["default"]),
                children=children)


def write_all():
    write("Map/MapItem/Teemo/30001", mother_tree(SPRING))
    write("Map/MapItem/Teemo/30002", mother_tree(AUTUMN))
