"""The defenders: the eight elf kinds at levels 1 to 3, and the thorn tower
at its three levels. Every elf is the same small body (the title screen's
elves) with its kind's colours, headgear and weapon; a level adds to the kit
and a gem on the wooden base it stands on. Towers grow from a plain stone
watchtower to a spired keep.

Each template is what the battle expects of a defender: the root named
with the id on physics layer 6 (its range sphere goes there, where taps
do not look) carrying the HeroModel that makes it fight (and, for the
dragon keeper, the DragonModel naming the dragon's head), and a child
"Dummy3D" tagged "hero" with a touch volume and the animator states
"idle", "attack" and "skill"."""

from modelkit import (CELL, animator, bob, box, box_collider, capsule, capsule_collider, cone, cylinder, limb,
                      node, ring, sphere, state, track, write)

RANGE_LAYER = 6
SKIN, BOOTS, BELT, GOLD, WOOD = "#f6d2ad", "#5a3a22", "#7a4b25", "#ffd45e", "#8a5a2f"
EYES, BLUSH = "#2b1a10", "#f2a08c"


# ---- the elf ----

def elf_body(c, robe=False):
    """The body every elf shares, about 1.5 tall, facing +z."""
    t = c["tunic"]
    parts = [
        capsule("bootL", (-0.11, 0.14, 0.02), (0.15, 0.1, 0.17), BOOTS),
        capsule("bootR", (0.11, 0.14, 0.02), (0.15, 0.1, 0.17), BOOTS),
        cylinder("legs", (0, 0.3, 0), (0.3, 0.22, 0.26), c["legs"]),
        cylinder("chest", (0, 0.8, 0), (0.3, 0.26, 0.28), t),
        cylinder("belt", (0, 0.56, 0), (0.4, 0.06, 0.38), BELT),
        box("buckle", (0, 0.56, 0.19), (0.08, 0.07, 0.03), GOLD, emissive=0.3),
        capsule("armL", (-0.22, 0.74, 0.02), (0.1, 0.14, 0.1), t, (0, 0, -22)),
        capsule("armR", (0.22, 0.74, 0.02), (0.1, 0.14, 0.1), t, (0, 0, 22)),
        sphere("handL", (-0.3, 0.6, 0.05), 0.1, SKIN),
        sphere("handR", (0.3, 0.6, 0.05), 0.1, SKIN),
        sphere("head", (0, 1.07, 0), 0.36, SKIN),
        sphere("hair", (0, 1.13, -0.05), (0.39, 0.32, 0.37), c["hair"]),
        sphere("fringe", (0, 1.2, 0.07), (0.3, 0.12, 0.22), c["hair"]),
        cone("earL", (-0.2, 1.1, 0), (0.07, 0.24, 0.07), SKIN, (0, 0, 62)),
        cone("earR", (0.2, 1.1, 0), (0.07, 0.24, 0.07), SKIN, (0, 0, -62)),
        sphere("eyeL", (-0.065, 1.07, 0.16), (0.05, 0.06, 0.03), EYES),
        sphere("eyeR", (0.065, 1.07, 0.16), (0.05, 0.06, 0.03), EYES),
        sphere("blushL", (-0.11, 1.02, 0.14), (0.06, 0.03, 0.02), BLUSH),
        sphere("blushR", (0.11, 1.02, 0.14), (0.06, 0.03, 0.02), BLUSH),
    ]
    if robe:
        parts += [cone("robe", (0, 0.5, 0), (0.68, 1.0, 0.62), t),
                  cylinder("hem", (0, 0.05, 0), (0.66, 0.08, 0.6), c["trim"])]
    else:
        parts.append(cone("tunic", (0, 0.66, 0), (0.62, 0.78, 0.58), t))
    return parts


def cape(c, name="cape"):
    return cone(name, (0, 0.7, -0.1), (0.7, 0.9, 0.5), c["cape"])


def slinger(c, level):
    p = [sphere("cap", (0, 1.21, -0.02), (0.42, 0.26, 0.42), c["hat"]),
         box("capPeak", (0, 1.17, 0.18), (0.28, 0.04, 0.14), c["hat"]),
         limb("capsule", "feather", (0.12, 1.28, -0.1), 0.4, 0.06, 40, 200, c["trim"]),
         sphere("pouch", (-0.2, 0.5, 0.12), (0.14, 0.16, 0.12), "#a8743f")]
    fork = GOLD if level == 3 else "#7a4b25"
    p += [limb("capsule", "slingGrip", (0.32, 0.5, 0.12), 0.22, 0.05, 0, 0, fork),
          limb("capsule", "slingForkL", (0.32, 0.72, 0.12), 0.2, 0.045, 25, 270, fork),
          limb("capsule", "slingForkR", (0.32, 0.72, 0.12), 0.2, 0.045, 25, 90, fork),
          box("slingBand", (0.32, 0.88, 0.14), (0.18, 0.02, 0.02), "#e0563c"),
          sphere("slingStone", (0.32, 0.86, 0.2), 0.07, "#9aa0a6")]
    if level >= 2:
        p.append(cylinder("scarf", (0, 0.93, 0), (0.34, 0.08, 0.32), c["trim"]))
    if level >= 3:
        p.append(cape(c))
    return p


def venom_archer(c, level):
    p = [cone("hood", (0, 1.3, -0.06), (0.46, 0.5, 0.44), c["hat"], (-20, 0, 0)),
         sphere("hoodBack", (0, 1.14, -0.1), (0.42, 0.36, 0.38), c["hat"]),
         capsule("bow", (-0.36, 0.76, 0.12), (0.05, 0.36, 0.05), WOOD),
         box("bowString", (-0.3, 0.76, 0.12), (0.012, 0.66, 0.012), "#e8ffd0"),
         cylinder("quiver", (0.1, 0.86, -0.2), (0.14, 0.42, 0.14), BELT, (-10, 0, -25)),
         cone("arrows", (0.19, 1.1, -0.23), 0.12, c["glow"], (-10, 0, -25), emissive=0.8)]
    if level >= 2:
        p += [sphere("flask", (0.2, 0.48, 0.14), 0.13, c["glow"], emissive=0.7),
              cylinder("cork", (0.2, 0.57, 0.14), (0.05, 0.05, 0.05), "#c9a14a")]
    if level >= 3:
        p += [box("mask", (0, 1.0, 0.16), (0.26, 0.08, 0.04), c["cape"]),
              sphere("venomGlow", (-0.3, 0.62, 0.12), 0.16, c["glow"], emissive=1.0), cape(c)]
    return p


def frost_singer(c, level):
    crystal = 0.2 + 0.06 * level
    p = [cylinder("hatBrim", (0, 1.22, -0.01), (0.48, 0.04, 0.48), c["hat"], (-8, 0, 0)),
         cone("hat", (0, 1.45, -0.06), (0.38, 0.62, 0.38), c["hat"], (-12, 0, 0)),
         cylinder("staff", (0.34, 0.8, 0.1), (0.05, 1.3, 0.05), "#dfe8f0"),
         cone("crystalUp", (0.34, 1.55, 0.1), (crystal, crystal * 1.6, crystal), c["glow"], emissive=0.8),
         cone("crystalDown", (0.34, 1.38, 0.1), (crystal, crystal, crystal), c["glow"], (180, 0, 0), emissive=0.8)]
    if level >= 2:
        for i, (x, z, a) in enumerate(ring(3, 0.45, 30)):
            p.append(cone("shard%d" % i, (x, 1.0 + 0.1 * i, z), (0.08, 0.2, 0.08), c["glow"], (20, a, 0), emissive=0.9))
    if level >= 3:
        p += [box("flakeA", (0, 1.82, -0.1), (0.36, 0.04, 0.04), "#ffffff", emissive=0.6),
              box("flakeB", (0, 1.82, -0.1), (0.36, 0.04, 0.04), "#ffffff", (0, 0, 60), emissive=0.6),
              box("flakeC", (0, 1.82, -0.1), (0.36, 0.04, 0.04), "#ffffff", (0, 0, -60), emissive=0.6),
              cape(c)]
    return p


def wind_dancer(c, level):
    p = [cylinder("headband", (0, 1.17, 0), (0.4, 0.06, 0.38), c["trim"]),
         limb("capsule", "feather", (-0.16, 1.2, -0.05), 0.5, (0.1, 0.03), 25, 250, c["glow"]),
         limb("capsule", "scarfA", (0, 0.92, -0.12), 0.7, (0.14, 0.04), 70, 190, c["trim"]),
         capsule("bow", (-0.36, 0.8, 0.12), (0.045, 0.4, 0.045), "#f2ead2"),
         box("bowString", (-0.3, 0.8, 0.12), (0.012, 0.72, 0.012), "#ffffff"),
         sphere("gust", (-0.38, 0.8, 0.3), (0.2, 0.08, 0.2), c["glow"], emissive=0.5)]
    if level >= 2:
        p += [limb("capsule", "scarfB", (0, 0.88, -0.12), 0.6, (0.12, 0.04), 80, 165, c["glow"]),
              limb("capsule", "ribbon", (0.3, 0.62, 0.05), 0.4, (0.08, 0.03), 60, 120, c["trim"])]
    if level >= 3:
        p += [limb("capsule", "wingL", (-0.08, 0.9, -0.16), 0.7, (0.3, 0.06), 60, 230, "#ffffff"),
              limb("capsule", "wingR", (0.08, 0.9, -0.16), 0.7, (0.3, 0.06), 60, 130, "#ffffff")]
    return p


def seed_bombard(c, level):
    band = GOLD if level == 3 else "#c9a14a"
    bore = 0.2 + 0.04 * level
    p = [sphere("acornCap", (0, 1.22, -0.02), (0.44, 0.28, 0.44), c["hat"]),
         cylinder("capRim", (0, 1.16, -0.01), (0.46, 0.06, 0.46), "#6a4225"),
         cylinder("stalk", (0, 1.38, -0.02), (0.05, 0.1, 0.05), "#6a4225"),
         limb("cylinder", "mortar", (0.24, 0.9, -0.1), 0.6, bore, 55, 10, "#5a3a22"),
         cylinder("mortarBand", (0.24, 1.02, 0.06), (bore + 0.03, 0.05, bore + 0.03), band, (55, 10, 0)),
         sphere("podL", (-0.2, 0.5, 0.14), 0.12, "#8fae45"),
         sphere("podR", (-0.08, 0.48, 0.18), 0.11, "#a8743f")]
    if level >= 2:
        p.append(cylinder("mortarBand2", (0.24, 0.84, -0.1), (bore + 0.03, 0.05, bore + 0.03), band, (55, 10, 0)))
    if level >= 3:
        p += [sphere("glowSeed", (0.31, 1.16, 0.28), 0.14, c["glow"], emissive=1.0), cape(c)]
    return p


def storm_caller(c, level):
    p = [cylinder("hatBrim", (0, 1.24, -0.01), (0.62, 0.04, 0.62), c["hat"], (-6, 0, 0)),
         cylinder("hatCrown", (0, 1.4, -0.03), (0.32, 0.3, 0.32), c["hat"], (-6, 0, 0)),
         cylinder("hatBand", (0, 1.3, -0.02), (0.34, 0.06, 0.34), GOLD, (-6, 0, 0))]
    for i, (x, z, _) in enumerate(ring(4, 0.045)):
        p.append(sphere("clover%d" % i, (x, 1.33 + z, 0.15), 0.07, "#5fbf45"))
    p += [cylinder("wand", (0.34, 0.75, 0.12), (0.04, 0.5, 0.04), "#f2ead2"),
          sphere("spark", (0.34, 1.04, 0.12), 0.14 + 0.03 * level, c["glow"], emissive=1.0)]
    if level >= 2:
        for i, (x, z, _) in enumerate(ring(3, 0.5, 20)):
            p.append(sphere("orbit%d" % i, (x, 1.05 + 0.12 * i, z), 0.06, c["glow"], emissive=1.0))
    if level >= 3:
        p.append(cape(c))
        for i, (x, z, _) in enumerate(ring(5, 0.2, 150)):
            p.append(sphere("star%d" % i, (x * 0.8, 0.55 + 0.08 * i, -0.3 - abs(z) * 0.2), 0.05, GOLD, emissive=0.8))
    return p


def dragon(level):
    """The dragon keeper's companion on the left shoulder; its head is where
    the fire comes out."""
    s = 0.75 + 0.2 * level
    scale = (s, s, s)
    horn = GOLD if level == 3 else "#f2ead2"
    head = node("Head", position=(0, 0.3, 0.26), mesh=[
        sphere("head", (0, 0, 0), 0.2, "#f08a2a"),
        box("snout", (0, -0.03, 0.13), (0.13, 0.09, 0.14), "#f08a2a"),
        cone("hornL", (-0.06, 0.12, -0.04), (0.05, 0.14, 0.05), horn, (-30, 0, -15)),
        cone("hornR", (0.06, 0.12, -0.04), (0.05, 0.14, 0.05), horn, (-30, 0, 15)),
        sphere("eyeL", (-0.07, 0.04, 0.08), 0.04, EYES),
        sphere("eyeR", (0.07, 0.04, 0.08), 0.04, EYES)])
    return node("Dragon", position=(-0.34, 0.95, -0.02), scale=scale, mesh=[
        capsule("body", (0, 0.12, 0), (0.2, 0.16, 0.26), "#f08a2a", (60, 0, 0)),
        sphere("belly", (0, 0.1, 0.06), (0.16, 0.22, 0.12), "#ffd45e"),
        limb("capsule", "neck", (0, 0.16, 0.1), 0.2, 0.1, 40, 0, "#f08a2a"),
        box("wingL", (-0.16, 0.22, -0.04), (0.26, 0.02, 0.18), "#e0563c", (0, 20, 30)),
        box("wingR", (0.16, 0.22, -0.04), (0.26, 0.02, 0.18), "#e0563c", (0, -20, -30)),
        limb("cone", "tail", (0, 0.02, -0.12), 0.3, 0.1, 110, 180, "#f08a2a")], children=[head])


def dragon_keeper(c, level):
    p = [sphere("cap", (0, 1.2, -0.02), (0.41, 0.26, 0.41), c["hat"]),
         cylinder("goggleL", (-0.08, 1.24, 0.15), (0.09, 0.04, 0.09), "#9fe8ff", (80, 0, 0), emissive=0.4),
         cylinder("goggleR", (0.08, 1.24, 0.15), (0.09, 0.04, 0.09), "#9fe8ff", (80, 0, 0), emissive=0.4),
         box("goggleStrap", (0, 1.24, 0.1), (0.36, 0.04, 0.06), "#5a3a22"),
         capsule("glove", (-0.3, 0.62, 0.05), (0.11, 0.09, 0.11), "#5a3a22")]
    if level >= 2:
        p.append(sphere("ember", (0.3, 0.62, 0.12), 0.12, c["glow"], emissive=1.0))
    if level >= 3:
        p.append(cape(c))
    return p


def grove_warden(c, level):
    tip = c["glow"] if level == 3 else "#f2ead2"
    spread = 0.3 + 0.08 * level
    p = [limb("capsule", "antlerL", (-0.1, 1.25, -0.04), spread, 0.05, 35, 280, "#e8dcc0"),
         limb("capsule", "antlerR", (0.1, 1.25, -0.04), spread, 0.05, 35, 80, "#e8dcc0"),
         limb("capsule", "tineL", (-0.2, 1.38, -0.04), 0.16, 0.04, 10, 0, tip, emissive=0.6 if level == 3 else 0),
         limb("capsule", "tineR", (0.2, 1.38, -0.04), 0.16, 0.04, 10, 0, tip, emissive=0.6 if level == 3 else 0),
         cylinder("staff", (0.34, 0.78, 0.1), (0.06, 1.3, 0.06), WOOD),
         sphere("staffLeaf", (0.34, 1.48, 0.1), 0.14 + 0.03 * level, c["glow"], emissive=0.9)]
    for i, (x, z, a) in enumerate(ring(6, 0.22)):
        p.append(sphere("mantle%d" % i, (x, 0.92, z), (0.2, 0.07, 0.14), c["trim"], (0, a, 0)))
    if level >= 2:
        p += [sphere("flower%d" % i, (x, 0.97, z), 0.06, "#ffb3c8", emissive=0.2)
              for i, (x, z, _) in enumerate(ring(3, 0.22, 40))]
    if level >= 3:
        p.append(cape(c))
    return p


# id prefix -> (kit, colours, long robe)
ELVES = {
    4001: (slinger, {"tunic": "#e8893a", "legs": "#6b4a2a", "hair": "#b8532a", "hat": "#8a5a2f",
                     "trim": "#e0563c", "cape": "#c8412c", "glow": "#ffd45e"}, False),
    4002: (venom_archer, {"tunic": "#7b4fb0", "legs": "#3e2a5e", "hair": "#2e2a3a", "hat": "#553482",
                          "trim": "#8cff5a", "cape": "#3e2a5e", "glow": "#8cff5a"}, False),
    4003: (frost_singer, {"tunic": "#a6d8f7", "legs": "#5b86b0", "hair": "#f4f8ff", "hat": "#e6f4ff",
                          "trim": "#ffffff", "cape": "#6aa8d8", "glow": "#9fe8ff"}, True),
    4004: (wind_dancer, {"tunic": "#5ccfb8", "legs": "#2f6f66", "hair": "#f2c65a", "hat": "#ffffff",
                         "trim": "#f4fffc", "cape": "#9fe8d8", "glow": "#c8fff0"}, False),
    4005: (seed_bombard, {"tunic": "#d1a83c", "legs": "#6b5a2a", "hair": "#7a4b25", "hat": "#8a5a2f",
                          "trim": "#8fae45", "cape": "#8a6a2a", "glow": "#b8ff6a"}, False),
    4006: (storm_caller, {"tunic": "#4b57c8", "legs": "#2a2f6e", "hair": "#f2e6a0", "hat": "#2e3478",
                          "trim": "#ffd45e", "cape": "#2a2f6e", "glow": "#ffe34a"}, False),
    4007: (dragon_keeper, {"tunic": "#c8412c", "legs": "#5a2a1e", "hair": "#2b1a10", "hat": "#6a3a22",
                           "trim": "#f08a2a", "cape": "#8a2a1e", "glow": "#ff9a3a"}, False),
    4008: (grove_warden, {"tunic": "#3f7d3a", "legs": "#2f5a2a", "hair": "#8a5a2f", "hat": "#e8dcc0",
                          "trim": "#7fcf5a", "cape": "#2f5a2a", "glow": "#9dff7a"}, True),
}
ELF_SCALE = (7.0, 7.4, 7.8)
BASE_TOP = 0.9


def base(colour, level):
    """The wooden disc an elf stands on: its kind's colour round the rim,
    one gold gem a level at the front."""
    mesh = [cylinder("base", (0, 0.4, 0), (7.6, 0.8, 7.6), "#9a6a3c"),
            cylinder("baseTop", (0, 0.82, 0), (6.8, 0.1, 6.8), "#b98a55"),
            cylinder("baseRim", (0, 0.3, 0), (8.2, 0.4, 8.2), colour)]
    for i in range(level):
        x = (i - (level - 1) / 2) * 1.3
        mesh.append(sphere("gem%d" % i, (x, 0.45, 3.95), (0.8, 0.8, 0.5), GOLD, emissive=0.5))
    return mesh


def elf_states():
    return {
        "idle": bob("Body", 0.3, 1.6, sway=2),
        "attack": state([track("Body", "rotation", [[0, 0, 0, 0], [0.12, -10, 0, 0], [0.24, 12, 0, 0], [0.4, 0, 0, 0]]),
                         track("Body", "position", [[0, 0, 0, 0], [0.24, 0, 0, 0.5], [0.4, 0, 0, 0]])], length=0.4),
        "skill": state([track("Body", "position", [[0, 0, 0, 0], [0.3, 0, 2.2, 0], [0.6, 0, 0, 0]]),
                        track("Body", "rotation", [[0, 0, 0, 0], [0.6, 0, 360, 0]], smooth=False),
                        track("Body", "scale", [[0, 1, 1, 1], [0.15, 1.1, 0.9, 1.1], [0.35, 0.95, 1.08, 0.95],
                                                [0.8, 1, 1, 1]])], length=0.8),
    }


def elf(kind, level):
    kit, colours, robe = ELVES[kind]
    s = ELF_SCALE[level - 1]
    parts = elf_body(colours, robe) + kit(colours, level)
    children = [dragon(level)] if kit is dragon_keeper else []
    body = node("Body", position=(0, BASE_TOP, 0), scale=(s, s, s), mesh=parts, children=children)
    components = [{"type": "HeroModel"}]
    if kit is dragon_keeper:
        # The fire breath comes out of the dragon's mouth.
        components.append({"type": "DragonModel", "settings": {"headDragon": "Dummy3D/Body/Dragon/Head"}})
    return node(layer=RANGE_LAYER, shadow={"radius": 4.6, "opacity": 0.3}, components=components, children=[
        node("Dummy3D", tag="hero", mesh=base(colours["tunic"], level),
             colliders=[capsule_collider((0, 6, 0), 3.6, 12.5)], animator=animator(elf_states()), children=[body])])


# ---- the thorn tower ----

STONE, STONE_DARK, STONE_LIGHT = "#b7b0a2", "#8f887b", "#d2ccbf"
THORN, THORN_DARK = "#4f7d35", "#3a5a28"


def tower(level):
    h = (12, 15, 18)[level - 1]
    d = (10, 11, 12)[level - 1]
    body = [cylinder("plinth", (0, 0.6, 0), (d + 6, 1.2, d + 6), STONE_DARK),
            cylinder("wall", (0, h / 2, 0), (d, h, d), STONE),
            cylinder("band", (0, h * 0.45, 0), (d + 0.5, 0.8, d + 0.5), STONE_DARK),
            cylinder("platform", (0, h + 0.6, 0), (d + 2, 1.2, d + 2), STONE_LIGHT),
            box("door", (0, 2.2, d / 2 - 0.1), (2.6, 4.4, 0.6), "#5a3a22"),
            cylinder("doorArch", (0, 4.4, d / 2 - 0.1), (2.6, 0.6, 2.6), "#5a3a22", (90, 0, 0))]
    for i, (x, z, a) in enumerate(ring(8, d / 2 + 0.5, 22.5)):
        body.append(box("merlon%d" % i, (x, h + 2.0, z), (1.8, 1.8, 1.2), STONE_LIGHT, (0, a, 0)))
    for i, (x, z, a) in enumerate(ring(4, d / 2 + 0.02, 45)):
        body.append(box("window%d" % i, (x, h * 0.7, z), (0.8, 2.0, 0.3), "#3a2a1e", (0, a, 0)))
    # Thorny vines climb the wall, higher at every level.
    for i, (x, z, a) in enumerate(ring(3 + level, d / 2 + 0.3, 10)):
        top = h * (0.35 + 0.15 * level)
        body.append(cylinder("vine%d" % i, (x, top / 2, z), (0.7, top, 0.7), THORN, (0, a, 0)))
        for k in range(3):
            y = top * (0.25 + 0.3 * k)
            body.append(cone("thorn%d_%d" % (i, k), (x * 1.08, y, z * 1.08), (0.5, 1.2, 0.5), THORN_DARK,
                             (90, a, 0)))
        if level >= 2:
            body.append(sphere("rose%d" % i, (x * 1.1, top, z * 1.1), 1.0, "#e0563c" if level == 2 else "#ff8fb1",
                               emissive=0.2 if level == 3 else 0))
    if level >= 2:
        body += [cone("roof", (0, h + 6.2, 0), (d + 1.5, 6.0, d + 1.5), "#5b6f8a"),
                 cylinder("pole", (0, h + 10.5, 0), (0.3, 3.5, 0.3), "#5a3a22"),
                 box("banner", (1.3, h + 11.3, 0), (2.4, 1.6, 0.1), "#5fbf45")]
    if level >= 3:
        for side in (-1, 1):
            x = side * (d / 2 + 2.5)
            body += [cylinder("turret%d" % side, (x, 5, -1), (5, 10, 5), STONE),
                     cone("turretRoof%d" % side, (x, 12, -1), (6, 4, 6), "#5b6f8a"),
                     sphere("turretGem%d" % side, (x, 14.3, -1), 0.8, GOLD, emissive=0.5)]
        body += [cylinder("roofTrim", (0, h + 3.3, 0), (d + 1.8, 0.5, d + 1.8), GOLD),
                 sphere("crystal", (0, h + 13.2, 0), (2.2, 3.0, 2.2), "#9dff7a", emissive=1.0)]
    launcher = [box("stock", (0, 0, 0.6), (1.2, 1.0, 4.4), "#7a4b25"),
                limb("capsule", "armL", (0, 0, 2.4), 3.0, 0.45, 80, 280, "#6a4225"),
                limb("capsule", "armR", (0, 0, 2.4), 3.0, 0.45, 80, 80, "#6a4225"),
                cone("bolt", (0, 0.5, 3.4), (0.6, 2.2, 0.6), THORN, (90, 0, 0))]
    top_y = h + 1.9 if level == 1 else h + 1.6
    top = node("Top", position=(0, top_y, 0), mesh=launcher)
    height = h + (4 if level == 1 else 12)
    states = {
        "idle": state([track("Top", "rotation",
                             [[0, 0, -8, 0], [3, 0, 8, 0], [6, 0, -8, 0]])], loop=True),
        "attack": state([track("Top", "position", [[0, 0, 0, 0], [0.08, 0, 0, -1.2], [0.4, 0, 0, 0]]),
                         track("Body", "scale", [[0, 1, 1, 1], [0.08, 1.02, 0.98, 1.02], [0.3, 1, 1, 1]])],
                        length=0.4),
        "skill": state([track("Body", "scale", [[0, 1, 1, 1], [0.2, 1.04, 0.96, 1.04], [0.5, 1, 1, 1]]),
                        track("Top", "rotation", [[0, 0, 0, 0], [0.5, 0, 360, 0]], smooth=False)], length=0.5),
    }
    return node(layer=RANGE_LAYER, shadow={"radius": d * 0.8 + 2, "opacity": 0.32},
                components=[{"type": "HeroModel"}], children=[
        node("Dummy3D", tag="hero", colliders=[box_collider((0, height / 2, 0), (2 * CELL - 4, height, 2 * CELL - 4))],
             animator=animator(states), children=[node("Body", mesh=body), top])])


def write_all():
    for kind in ELVES:
        for level in (1, 2, 3):
            write("Map/MapItem/Hero/%d%d" % (kind, level), elf(kind, level))
    for level in (1, 2, 3):
        write("Map/MapItem/Hero/4100%d" % level, tower(level))
