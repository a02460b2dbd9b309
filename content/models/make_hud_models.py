"""Writes the battle's world markers and the Mother Tree's skill visuals under
assets/Effects: the forbidden marker on road, the focus-target marker, the
"upgrade affordable" arrow, the spawn puff and the start light and signpost
at each path start, the level-up sparkle, the puff where a cleared tree
lands, the selected defender's range ring, the selection marker, the shield dome and the five
visuals shown when a skill button is pressed.

    python3 content/models/make_hud_models.py

Markers that a copy shows once end themselves: a one-shot animator state
whose last event is "destroyReady" (copies) or "destroyGo" (objects the
battle shows again) for the `destroyObj` component. Each effect reads by its
shape and motion as well as its colour.
"""

import math

from modelkit import (CELL, box, cone, cylinder, node, on_dome, ring, sphere, track, write, written, _r)

WORLD = "Effects/world_effect/"
SKILL = "Effects/effect_002/"

RED, RED_DARK, WHITE = "#e0463a", "#8c1f16", "#fff6de"
GOLD, GOLD_DEEP = "#ffd45e", "#e8a91e"
LEAF, LEAF_DARK = "#5fbf45", "#2f7a2a"
WOOD, WOOD_DARK = "#8a5a2f", "#5a3718"
SKY, SKY_DEEP = "#7fd4ff", "#2f7fd0"
POISON, POISON_DEEP = "#9bdc3c", "#5a2f8c"
STORM, STORM_DEEP = "#d7ecf0", "#7e9aa6"


def one_shot(name, tracks, length, event):
    """A state that plays once and then tells destroyObj to end its object."""
    return {name: {"length": _r(length), "hold": True, "tracks": tracks, "events": [[_r(length), event]]}}


def looping(name, tracks):
    return {name: {"loop": True, "tracks": tracks}}


def anim(states, default):
    return {"default": default, "states": states}


def ender():
    return [{"type": "destroyObj"}]


def pop_in_out(target, length, peak=1.15):
    """Grows from nothing, holds, and shrinks away by the end."""
    return track(target, "scale", [[0, 0.01, 0.01, 0.01], [length * 0.15, peak, peak, peak], [length * 0.25, 1, 1, 1],
                                   [length * 0.75, 1, 1, 1], [length, 0.01, 0.01, 0.01]], additive=False)


def spin(target, seconds, turns=1):
    return track(target, "rotation", [[0, 0, 0, 0], [seconds, 0, 360 * turns, 0]], smooth=False, additive=True)


# ---- world markers ----

def block():
    """A no-entry sign laid on the road: a red ring with a bar across it; it
    pops up, holds a moment and shrinks away."""
    r = CELL * 0.36
    mesh = [cylinder("disc", (0, 0.15, 0), (2 * r, 0.3, 2 * r), RED_DARK),
            cylinder("face", (0, 0.32, 0), (2 * r - 1.6, 0.1, 2 * r - 1.6), WHITE),
            box("bar", (0, 0.45, 0), (2 * r - 1.2, 0.2, 1.5), RED, rot=(0, 45, 0))]
    for x, z, a in ring(12, r - 0.4):
        mesh.append(box("rim%d" % int(a), (x, 0.4, z), (1.4, 0.3, 0.9), RED, rot=(0, a, 0)))
    sign = node("Sign", mesh=mesh, position=(0, 0.2, 0))
    length = 0.9
    return node(children=[sign], animator=anim(one_shot("show", [pop_in_out("Sign", length, 1.25)], length, "destroyReady"),
                                               "show"), components=ender())


def ui_icon_target():
    """The focus marker: a golden arrow pointing down at the target, bobbing,
    over a turning reticle of four red brackets; big enough to find on a
    phone over any tree or soldier."""
    arrow = node("Arrow", mesh=[
        cone("tip", (0, 2.6, 0), (5.2, 5.2, 5.2), GOLD, rot=(180, 0, 0), emissive=0.45),
        box("shaft", (0, 7.2, 0), (2.2, 4.4, 2.2), GOLD, emissive=0.45),
        box("shaftEdge", (0, 7.2, 1.15), (2.4, 4.4, 0.2), GOLD_DEEP)])
    brackets = []
    for x, z, a in ring(4, 6.0, 45):
        brackets.append(box("corner%d" % int(a), (x, 0, z), (3.6, 0.5, 0.8), RED, rot=(0, a, 0), emissive=0.35))
    reticle = node("Reticle", mesh=brackets, position=(0, 0.2, 0))
    states = looping("idle", [track("Arrow", "position", [[0, 0, 0, 0], [0.45, 0, 2.6, 0], [0.9, 0, 0, 0]]),
                              spin("Reticle", 2.4)])
    return node(children=[arrow, reticle], animator=anim(states, "idle"))


def upgrade_hero():
    """A green arrow pointing up above a defender whose upgrade the purse
    covers; it bobs so it catches the eye."""
    arrow = node("Arrow", mesh=[
        cone("head", (0, 3.2, 0), (3.4, 2.6, 3.4), LEAF, emissive=0.35),
        box("shaft", (0, 1.1, 0), (1.4, 2.2, 1.4), LEAF, emissive=0.35),
        box("back", (0, 1.1, -0.75), (1.6, 2.2, 0.15), LEAF_DARK)])
    states = looping("idle", [track("Arrow", "position", [[0, 0, 0, 0], [0.5, 0, 1.4, 0], [1.0, 0, 0, 0]]),
                              spin("Arrow", 3.0)])
    return node(children=[arrow], animator=anim(states, "idle"))


def genmonster():
    """The puff at a path start when a soldier comes out: a dark ring that
    spreads over the ground and a burst of dust; the battle shows it again
    for every spawn, so it only deactivates itself."""
    ring_parts = [box("seg%d" % int(a), (x, 0.2, z), (2.0, 0.4, 0.8), "#6a5a7a", rot=(0, a, 0))
                  for x, z, a in ring(14, CELL * 0.3)]
    spread = node("Ring", mesh=ring_parts)
    dust = node("Dust", particles={"duration": 0.3, "loop": False, "bursts": [{"time": 0, "count": 16}],
                                   "lifetime": [0.4, 0.7], "speed": [6, 12], "shape": "cone", "angle": 70,
                                   "radius": 2, "gravity": 6, "startSize": 2.4, "endSize": 0.4,
                                   "startColor": "#b8a8c8cc", "endColor": "#6a5a7a00", "rate": 0})
    length = 0.7
    tracks = [track("Ring", "scale", [[0, 0.3, 1, 0.3], [length, 1.6, 1, 1.6]], additive=False),
              track("Ring", "position", [[0, 0, 0, 0], [length * 0.7, 0, 0, 0], [length, 0, -1, 0]])]
    return node(children=[spread, dust], animator=anim(one_shot("puff", tracks, length, "destroyGo"), "puff"),
                components=ender())


def levelup():
    """A column of golden sparkles rising round a defender that was built,
    upgraded or set free from a tree."""
    column = node("Column", mesh=[
        cylinder("glow", (0, 6, 0), (CELL * 0.55, 12, CELL * 0.55), "#ffe89a55", emissive=0.6)])
    stars = []
    for i, (x, z, a) in enumerate(ring(6, CELL * 0.3)):
        stars.append(box("star%d" % i, (x, 1 + i * 1.6, z), (1.1, 1.1, 1.1), GOLD, rot=(45, a, 45), emissive=0.7))
    rising = node("Stars", mesh=stars)
    sparks = node("Sparks", particles={"duration": 0.6, "loop": False, "rate": 40, "lifetime": [0.5, 0.9],
                                       "speed": [8, 14], "shape": "cone", "angle": 12, "radius": CELL * 0.3,
                                       "gravity": 0, "startSize": 1.2, "endSize": 0.2, "startColor": "#fff3b0ff",
                                       "endColor": "#ffd45e00"})
    length = 1.2
    tracks = [track("Stars", "position", [[0, 0, 0, 0], [length, 0, 10, 0]], smooth=False),
              spin("Stars", length, 1),
              track("Column", "scale", [[0, 0.2, 0.1, 0.2], [0.25, 1, 1, 1], [length * 0.7, 1, 1, 1],
                                        [length, 0.1, 1.2, 0.1]], additive=False),
              pop_in_out("Stars", length, 1.1)]
    return node(children=[column, rising, sparks],
                animator=anim(one_shot("rise", tracks, length, "destroyReady"), "rise"), components=ender())


def start_game_light():
    """The beacon over a path start while a wave is announced there: a tall
    pale shaft with a ring of light pulsing up it."""
    shaft = node("Shaft", mesh=[cylinder("beam", (0, 14, 0), (CELL * 0.42, 28, CELL * 0.42), "#fff2b040", emissive=0.8),
                                cylinder("core", (0, 14, 0), (CELL * 0.16, 28, CELL * 0.16), "#fff6de80", emissive=1.0)])
    pulse = node("Pulse", mesh=[box("p%d" % int(a), (x, 0, z), (1.6, 0.5, 0.6), GOLD, rot=(0, a, 0), emissive=0.8)
                                for x, z, a in ring(10, CELL * 0.3)])
    states = looping("idle", [track("Pulse", "position", [[0, 0, 0.5, 0], [1.2, 0, 24, 0]], smooth=False),
                              track("Pulse", "scale", [[0, 1, 1, 1], [1.2, 0.4, 1, 0.4]], smooth=False, additive=False),
                              track("Shaft", "scale", [[0, 1, 1, 1], [0.6, 1.12, 1, 1.12], [1.2, 1, 1, 1]],
                                    additive=False)])
    return node(children=[shaft, pulse], animator=anim(states, "idle"))


def start_table():
    """A wooden signpost at each path start, its plank pointing down the road."""
    mesh = [cylinder("post", (-3.2, 3.5, -3.2), (0.9, 7, 0.9), WOOD_DARK),
            box("plank", (-1.2, 6.2, -3.2), (5.2, 1.8, 0.5), WOOD),
            cone("point", (1.9, 6.2, -3.2), (1.8, 1.6, 0.5), WOOD, rot=(0, 0, -90)),
            box("skull", (-1.6, 6.2, -2.9), (1.2, 1.0, 0.2), WHITE),
            box("eyeL", (-1.9, 6.3, -2.78), (0.25, 0.25, 0.05), WOOD_DARK),
            box("eyeR", (-1.3, 6.3, -2.78), (0.25, 0.25, 0.05), WOOD_DARK),
            cylinder("stone", (-3.2, 0.3, -3.2), (2.2, 0.6, 2.2), "#8d949c")]
    return node(children=[node("Sign", mesh=mesh)])


def move_buffed_item():
    """The leafy puff where a cleared tree lands beside the grid: leaves
    blown outwards and a ring of dust."""
    leaves = node("Leaves", particles={"duration": 0.2, "loop": False, "rate": 0, "bursts": [{"time": 0, "count": 18}],
                                       "lifetime": [0.5, 0.9], "speed": [4, 9], "shape": "sphere", "radius": 1,
                                       "gravity": 5, "startSize": 1.2, "endSize": 0.3, "startColor": "#7fcf55ff",
                                       "endColor": "#3f8a2a00"})
    dust = node("Ring", mesh=[box("d%d" % int(a), (x, 0.2, z), (1.4, 0.5, 0.6), "#d8c8a0", rot=(0, a, 0))
                              for x, z, a in ring(12, 3)])
    length = 0.8
    tracks = [track("Ring", "scale", [[0, 0.4, 1, 0.4], [length, 2.0, 0.3, 2.0]], additive=False)]
    return node(children=[leaves, dust], animator=anim(one_shot("puff", tracks, length, "destroyReady"), "puff"),
                components=ender())


def range_ring():
    """The selected defender's reach: a flat pale disc of radius 1 with a
    bright dashed rim, scaled by the battle to the range sphere's radius."""
    mesh = [cylinder("area", (0, 0.01, 0), (2, 0.005, 2), "#fff6de30", emissive=0.5)]
    for x, z, a in ring(36, 0.98):
        mesh.append(box("dash%d" % int(a), (x, 0.012, z), (0.09, 0.006, 0.025), "#fff6dee0", rot=(0, a, 0),
                        emissive=0.6))
    rim = node("Rim", mesh=mesh)
    return node(children=[rim], animator=anim(looping("idle", [spin("Rim", 12)]), "idle"))


def select_cell():
    """The selection marker floating over the tapped cell: a small white
    diamond turning on the spot."""
    gem = node("Gem", mesh=[cone("top", (0, 0.9, 0), (1.8, 1.8, 1.8), WHITE, emissive=0.5),
                            cone("bottom", (0, -0.9, 0), (1.8, 1.8, 1.8), "#d8cfb8", rot=(180, 0, 0), emissive=0.3)])
    states = looping("idle", [spin("Gem", 2.0), track("Gem", "position", [[0, 0, 0, 0], [0.7, 0, 0.8, 0], [1.4, 0, 0, 0]])])
    return node(children=[gem], animator=anim(states, "idle"))


# ---- the Mother Tree's skills ----

def shield_dome():
    """The shield over the Mother Tree: a faint skin of light with bright
    beads along its meridians and around three latitudes, slowly turning and
    breathing, until the battle takes it away."""
    # Tall enough to close over the whole Mother Tree, crown and all.
    r = CELL * 1.6
    squash = 1.7
    skin = node("Skin", mesh=[sphere("skin", (0, 0, 0), (2 * r, 2 * r * squash, 2 * r), "#9fdcff50", emissive=0.6)])
    beads = []
    for i in range(8):
        for k, e in enumerate((10, 30, 50, 70)):
            p = on_dome((0, 0, 0), r, squash, i * 45, e)
            beads.append(sphere("m%d_%d" % (i, k), p, 1.1, "#e6f7ff", emissive=0.8))
    for k, e in enumerate((20, 45)):
        for j in range(16):
            p = on_dome((0, 0, 0), r, squash, j * 22.5 + 11.25, e)
            beads.append(box("l%d_%d" % (k, j), p, (1.6, 0.5, 0.5), "#c8ecff", rot=(0, j * 22.5 + 101.25, 0),
                             emissive=0.7))
    beads.append(sphere("crown", (0, r * squash, 0), 1.6, "#ffffff", emissive=0.9))
    frame = node("Ribs", mesh=beads)
    states = looping("idle", [spin("Ribs", 8),
                              track("Skin", "scale", [[0, 1, 1, 1], [1.0, 1.04, 1.04, 1.04], [2.0, 1, 1, 1]],
                                    additive=False)])
    return node(children=[skin, frame], animator=anim(states, "idle"))


def skill_shield():
    """Pressing the shield: three rings of light climb the Mother Tree and
    close into a dome."""
    rings = []
    for k in range(3):
        rings.append(node("Ring%d" % k, position=(0, 2 + k * 6, 0), mesh=[
            box("s%d" % int(a), (x, 0, z), (3, 0.6, 0.8), "#bfe8ff", rot=(0, a, 0), emissive=0.8)
            for x, z, a in ring(16, CELL * (1.3 - 0.3 * k))]))
    length = 1.2
    tracks = []
    for k in range(3):
        tracks.append(track("Ring%d" % k, "position", [[0, 0, -2, 0], [length, 0, 8 + 4 * k, 0]]))
        tracks.append(spin("Ring%d" % k, length, 1 if k % 2 else -1))
        tracks.append(pop_in_out("Ring%d" % k, length))
    return node(children=rings, animator=anim(one_shot("cast", tracks, length, "destroyReady"), "cast"),
                components=ender())


def skill_buff():
    """Pressing the blue buff: a crown of blue chevrons rises and spreads
    over the map."""
    chevrons = []
    for i, (x, z, a) in enumerate(ring(8, CELL * 1.2)):
        chevrons.append(node("Chevron%d" % i, position=(x, 0, z), rotation=(0, a, 0), mesh=[
            box("left", (-0.9, 0, 0), (0.7, 3.2, 0.7), SKY, rot=(0, 0, -40), emissive=0.7),
            box("right", (0.9, 0, 0), (0.7, 3.2, 0.7), SKY, rot=(0, 0, 40), emissive=0.7)]))
    crown = node("Crown", children=chevrons)
    glow = node("Glow", particles={"duration": 0.8, "loop": False, "rate": 60, "lifetime": [0.6, 1.0],
                                   "speed": [6, 12], "shape": "cone", "angle": 40, "radius": CELL,
                                   "gravity": -2, "startSize": 2, "endSize": 0.3, "startColor": "#9fdcffff",
                                   "endColor": "#2f7fd000"})
    length = 1.4
    tracks = [track("Crown", "position", [[0, 0, -6, 0], [length, 0, 10, 0]]),
              track("Crown", "scale", [[0, 0.4, 1, 0.4], [length * 0.6, 1.6, 1, 1.6], [length, 2.4, 0.2, 2.4]],
                    additive=False),
              spin("Crown", length, 0.5)]
    return node(children=[crown, glow], animator=anim(one_shot("cast", tracks, length, "destroyReady"), "cast"),
                components=ender())


def skill_storm():
    """Pressing the storm: a grey funnel of whirling slats spinning fast."""
    slats = []
    for level in range(6):
        radius = 2 + level * 2.2
        for x, z, a in ring(6, radius, level * 23):
            slats.append(box("w%d_%d" % (level, int(a)), (x, level * 3.5, z), (2.6, 0.5, 0.8),
                             STORM if level % 2 else STORM_DEEP, rot=(0, a + 90, 15)))
    funnel = node("Funnel", mesh=slats)
    length = 1.4
    tracks = [spin("Funnel", length, 4), pop_in_out("Funnel", length)]
    return node(children=[funnel], animator=anim(one_shot("cast", tracks, length, "destroyReady"), "cast"),
                components=ender())


def skill_poison():
    """Pressing the poison: a cloud of green and purple bubbles swelling up
    and dripping."""
    bubbles = []
    for i, (x, z, a) in enumerate(ring(10, CELL * 0.8)):
        s = 2.2 + (i % 3) * 0.9
        bubbles.append(sphere("b%d" % i, (x, (i % 4) * 1.5, z), (s, s, s), POISON if i % 2 else POISON_DEEP,
                              emissive=0.3))
    cloud = node("Cloud", mesh=bubbles)
    drips = node("Drips", particles={"duration": 1.0, "loop": False, "rate": 40, "lifetime": [0.6, 1.0],
                                     "speed": [1, 3], "shape": "sphere", "radius": CELL * 0.8, "gravity": 14,
                                     "startSize": 1.4, "endSize": 0.6, "startColor": "#9bdc3cee",
                                     "endColor": "#5a2f8c00"})
    length = 1.4
    tracks = [pop_in_out("Cloud", length, 1.3), track("Cloud", "position", [[0, 0, 0, 0], [length, 0, 4, 0]]),
              spin("Cloud", length, 0.3)]
    return node(children=[cloud, drips], animator=anim(one_shot("cast", tracks, length, "destroyReady"), "cast"),
                components=ender())


def skill_lightning():
    """Pressing the lightning: a zigzag bolt drops from the sky with a flash."""
    bolt, y, x = [], 24.0, 0.0
    for k in range(6):
        dx = 2.4 if k % 2 == 0 else -2.4
        bolt.append(box("z%d" % k, (x + dx / 2, y - 2, 0), (0.9, 4.6, 0.9), "#fff9c8", rot=(0, 0, -28 if dx > 0 else 28),
                        emissive=1.0))
        x, y = x + dx, y - 4
    strike = node("Bolt", mesh=bolt)
    flash = node("Flash", mesh=[sphere("flash", (0, 0, 0), (10, 4, 10), "#fffbe0a0", emissive=1.0)], position=(0, -1, 0))
    length = 0.7
    tracks = [track("Bolt", "scale", [[0, 1, 0.01, 1], [0.12, 1, 1, 1], [length * 0.8, 1, 1, 1], [length, 0.01, 1, 0.01]],
                    additive=False),
              track("Flash", "scale", [[0, 0.01, 0.01, 0.01], [0.12, 0.01, 0.01, 0.01], [0.2, 1.4, 1.4, 1.4],
                                       [length, 0.01, 0.01, 0.01]], additive=False)]
    return node(children=[strike, flash], animator=anim(one_shot("cast", tracks, length, "destroyReady"), "cast"),
                components=ender())


# The skill visuals, by the skill_timo_controller field that names them.
SKILL_VISUALS = {
    "skill_1_shield": skill_shield,
    "skill_2_BuffHero": skill_buff,
    "skill_3_wind": skill_storm,
    "skill_4_poison": skill_poison,
    "skill_5_atk": skill_lightning,
}


def main():
    write(WORLD + "block", block())
    write(WORLD + "ui_icon_target", ui_icon_target())
    write(WORLD + "upgradeHero", upgrade_hero())
    write(WORLD + "genmonster", genmonster())
    write(WORLD + "levelup", levelup())
    write(WORLD + "startGameLight", start_game_light())
    write(WORLD + "startTable", start_table())
    write(WORLD + "MoveBuffedItem", move_buffed_item())
    write(WORLD + "heroSelectingSky", range_ring())
    write(WORLD + "PointObj", select_cell())
    write(SKILL + "TimoEff_shield", shield_dome())
    for name, make in SKILL_VISUALS.items():
        write("Effects/timo_skill/" + name, make())
    print("wrote %d templates" % len(written))


if __name__ == "__main__":
    main()
