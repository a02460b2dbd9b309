"""Writes the defenders' attack and hit-effect templates under assets/Effects,
the ones the Skill table names ("Effects/" + resouce1 + "/" + action and
"Effects/" + resouce2 + "/" + actionHit), plus the buff visuals and the
shared wounds of the effect registry.

    python3 content/models/make_attack_models.py

How the battle uses them:
- Every attack root carries an AttackModel on layer 6. Bullets, lines and
  bombs are modelled lying along +x: the attack turns its right axis along
  its flight.
- Circles (gust ring, ice circle, buff circle) and explosions are drawn at
  radius 100; the attack scales them to the defender's range or the bomb's
  blast radius.
- Strikes send "attackONEPLACEtype" at the moment of impact; the buff circle
  opens its trigger with "triggerOn" and closes it with "triggerOff"; every
  attack that ends by its own playback, and every hit effect, sends
  "destroyGo" at its last moment and carries destroyObj (pooled: hidden, not
  destroyed). The registry's one-off wounds send "destroyReady".
- Animations move children only: the attack code owns the root's pose.
Each kind looks and moves differently, so the kinds read apart at phone size
without relying on colour.
"""

import math

from modelkit import box, capsule, cone, cylinder, node, ring, sphere, track, write, written

ATTACK_LAYER = 6
R = 100.0  # radius circles and blasts are drawn at


# ---- pieces ----

def st(tracks, length, loop=False, events=None, hold=False):
    s = {}
    if loop:
        s["loop"] = True
    s["length"] = round(length, 3)
    if hold:
        s["hold"] = True
    s["tracks"] = tracks
    if events:
        s["events"] = [[round(t, 3), name] for t, name in events]
    return s


def anim(states, default):
    return {"default": default, "states": states}


def comp(kind, settings=None):
    c = {"type": kind}
    if settings:
        c["settings"] = settings
    return c


def grow(target, length, start=0.2, peak=1.0, end=0.0, at_peak=0.35):
    """Scale up from `start` to `peak`, then down to `end` by `length`."""
    return track(target, "scale", [[0, start, start, start], [length * at_peak, peak, peak, peak],
                                   [length, end, end, end]], additive=True)


def spin(target, turns, length, axis="y"):
    v = 360.0 * turns
    k = {"x": [v, 0, 0], "y": [0, v, 0], "z": [0, 0, v]}[axis]
    return track(target, "rotation", [[0, 0, 0, 0], [length] + k], smooth=False)


def rise(target, height, length):
    return track(target, "position", [[0, 0, 0, 0], [length, 0, height, 0]])


def flicker(target, length, amount=0.15):
    a, b = 1 + amount, 1 - amount
    return track(target, "scale", [[0, 1, 1, 1], [length * 0.25, a, b, a], [length * 0.5, b, a, b],
                                   [length * 0.75, a, 1, b], [length, 1, 1, 1]])


def attack(name, children, states=None, default=None, colliders=None, extra=None):
    """An attack root; `children` are its visuals, animated by `states`."""
    comps = [comp("AttackModel")] + (extra or [])
    fields = {"layer": ATTACK_LAYER, "components": comps}
    if colliders:
        fields["colliders"] = colliders
    if states:
        fields["animator"] = anim(states, default or next(iter(states)))
    return node(name, children=children, **fields)


def hit(name, children, tracks, length, final="destroyGo"):
    """A hit effect that plays once and hides (or removes) itself."""
    return node(name, animator=anim({"play": st(tracks, length, hold=True, events=[(length, final)])}, "play"),
                components=[comp("destroyObj")], children=children)


def along_x(name, pos, scale, color, shape, emissive=0.0):
    """A cone or cylinder lying along +x (tip of a cone at +x)."""
    return {"cone": cone, "cylinder": cylinder, "capsule": capsule}[shape](
        name, pos, scale, color, (0, 0, -90), emissive)


def burst(prefix, count, radius, size, color, shape=sphere, y=0.0, emissive=0.0, start=0.0):
    return [shape("%s%d" % (prefix, i), (x, y, z), size, color, (0, a, 0), emissive)
            for i, (x, z, a) in enumerate(ring(count, radius, start))]


# ---- homing bullets (BulSi_1): small, along +x ----

BULLET = 1.4  # the shots a player sees most, a size up so they read on a phone


def bullet(name, children, states):
    for st_ in states.values():
        for t in st_["tracks"]:
            t["target"] = "Shot/" + t["target"]
    return attack(name, [node("Shot", scale=(BULLET, BULLET, BULLET), children=children)], states)

def jinx_attack():
    # A slung stone tumbling, with two puffs of dust behind it.
    stone = node("Stone", mesh=[sphere("stone", (0, 0, 0), (1.8, 1.5, 1.6), "#9aa0a6"),
                                box("chip", (0.4, 0.5, 0), (0.5, 0.4, 0.5), "#7d838a", (20, 30, 10))])
    trail = node("Trail", mesh=[sphere("dust1", (-1.5, 0, 0), 0.9, "#d8d2c4"),
                                sphere("dust2", (-2.6, 0, 0), 0.55, "#e8e2d6")])
    return bullet("jinx_attack", [stone, trail], {"fly": st([spin("Stone", 2, 0.5, "z")], 0.5, loop=True)})


def aixi_attack():
    # A venom arrow: long shaft, green head, fletching.
    arrow = node("Arrow", mesh=[
        along_x("shaft", (0, 0, 0), (0.25, 4.4, 0.25), "#8a5a2f", "cylinder"),
        along_x("head", (2.6, 0, 0), (0.8, 1.2, 0.8), "#8cff5a", "cone", emissive=0.8),
        box("fletchA", (-2.0, 0, 0), (1.0, 0.7, 0.08), "#553482"),
        box("fletchB", (-2.0, 0, 0), (1.0, 0.08, 0.7), "#553482"),
        sphere("drip", (2.1, -0.5, 0), 0.35, "#8cff5a", emissive=0.6)])
    return bullet("aixi_attack", [arrow], {"fly": st([spin("Arrow", 1, 0.6, "x")], 0.6, loop=True)})


def anni_attack():
    # An ember: a glowing ball with licking flames behind.
    ember = node("Ember", mesh=[
        sphere("core", (0, 0, 0), 1.8, "#ffd45e", emissive=1.0),
        sphere("glow", (0, 0, 0), 2.4, "#ff9a3a80", emissive=0.8),
        along_x("flameA", (-1.6, 0.3, 0), (1.0, 1.8, 1.0), "#ff6a2a", "cone", emissive=0.9),
        along_x("flameB", (-1.4, -0.4, 0.3), (0.7, 1.4, 0.7), "#e0563c", "cone", emissive=0.9)])
    return bullet("anni_attack", [ember], {"fly": st([flicker("Ember", 0.3, 0.2)], 0.3, loop=True)})


def luckylady_attack():
    # A spark: a spinning six-pointed star.
    star = node("Star", mesh=[box("rayA", (0, 0, 0), (2.6, 0.4, 0.4), "#ffe34a", emissive=1.0),
                              box("rayB", (0, 0, 0), (2.6, 0.4, 0.4), "#ffe34a", (0, 0, 60), emissive=1.0),
                              box("rayC", (0, 0, 0), (2.6, 0.4, 0.4), "#ffe34a", (0, 0, -60), emissive=1.0),
                              sphere("heart", (0, 0, 0), 0.9, "#ffffff", emissive=1.0)])
    return bullet("luckylady_attack", [star], {"fly": st([spin("Star", 3, 0.5, "x")], 0.5, loop=True)})


def nunu_attack():
    # A frost shard with a little ring of ice bits round it.
    shard = node("Shard", mesh=[along_x("shard", (0.3, 0, 0), (1.0, 3.2, 1.0), "#9fe8ff", "cone", emissive=0.6),
                                along_x("tail", (-1.1, 0, 0), (0.8, 1.0, 0.8), "#e6f4ff", "cone")])
    bits = node("Bits", mesh=[sphere("bit%d" % i, (0, y * 1.3, z * 1.3), 0.35, "#ffffff", emissive=0.5)
                              for i, (y, z, _) in enumerate(ring(4, 1.0))])
    return bullet("nunu_attack", [shard, bits], {"fly": st([spin("Bits", 2, 0.5, "x")], 0.5, loop=True)})


def tower_attack():
    # A thorn bolt from the tower's launcher: long and dark-barbed.
    bolt = node("Bolt", mesh=[along_x("bolt", (0.5, 0, 0), (0.8, 4.6, 0.8), "#4f7d35", "cone"),
                              along_x("butt", (-1.8, 0, 0), (0.5, 1.2, 0.5), "#6a4225", "cylinder")] +
                [cone("barb%d" % i, (-0.8 + 0.9 * i, 0.45 * (1 if i % 2 else -1), 0), (0.3, 0.7, 0.3), "#3a5a28",
                      (0, 0, 150 if i % 2 else 30)) for i in range(3)])
    return bullet("tower_attack", [bolt], {"fly": st([spin("Bolt", 1, 0.4, "x")], 0.4, loop=True)})


# ---- lines ----

def aixi_skill():
    # BulLINE_3: a poison rocket that pierces a whole lane, puffing a green trail.
    rocket = node("Rocket", mesh=[
        along_x("body", (0, 0, 0), (1.2, 2.4, 1.2), "#553482", "capsule"),
        along_x("nose", (2.9, 0, 0), (1.2, 1.6, 1.2), "#8cff5a", "cone", emissive=0.7),
        box("finA", (-2.0, 0, 0), (1.0, 1.8, 0.12), "#3e2a5e"),
        box("finB", (-2.0, 0, 0), (1.0, 0.12, 1.8), "#3e2a5e")])
    trail = node("Trail", mesh=[sphere("puff%d" % i, (-3.0 - 1.3 * i, 0, 0), 1.3 - 0.3 * i, "#8cff5a90",
                                       emissive=0.4) for i in range(3)])
    return attack("aixi_skill", [rocket, trail], {"fly": st([spin("Rocket", 2, 0.7, "x"), flicker("Trail", 0.35, 0.25)],
                                                              0.7, loop=True)})


def luckylady_skill():
    # Bul5LINEs_6: one bolt of the electric fan, a jagged zigzag.
    zig = node("Bolt", mesh=[box("seg0", (-1.7, 0.4, 0), (2.3, 0.5, 0.5), "#ffe34a", (0, 0, 25), emissive=1.0),
                             box("seg1", (0, -0.15, 0), (2.3, 0.5, 0.5), "#ffe34a", (0, 0, -30), emissive=1.0),
                             box("seg2", (1.7, 0.4, 0), (2.3, 0.5, 0.5), "#ffe34a", (0, 0, 25), emissive=1.0),
                             sphere("tip", (2.8, 0.85, 0), 0.9, "#ffffff", emissive=1.0)])
    return attack("luckylady_skill", [zig], {"fly": st([flicker("Bolt", 0.12, 0.3)], 0.12, loop=True)})


# ---- bombs (EXPLORE_7) ----

def jinx_skill():
    # The big bomb: a fused rocket with smoke and sparks, switched as one.
    rocket = node("rocket", mesh=[sphere("shell", (0, 0, 0), 3.0, "#3a3a44"),
                                  box("band", (0, 0, 0), (0.5, 3.1, 3.1), "#e0563c"),
                                  cylinder("fuse", (-1.6, 1.2, 0), (0.3, 1.2, 0.3), "#c9a14a", (0, 0, 40))])
    smoke = node("smoke", mesh=[sphere("puff%d" % i, (-2.4 - 1.1 * i, 1.6 + 0.4 * i, 0), 1.0 + 0.3 * i, "#c8c8c8a0")
                                for i in range(3)])
    sparks = node("partical", mesh=[sphere("spark%d" % i, (-2.2 + 0.4 * x, 2.2 + 0.4 * z, 0), 0.3, "#ffd45e",
                                           emissive=1.0) for i, (x, z, _) in enumerate(ring(4, 1.0))])
    states = {"fly": st([spin("rocket", 1.5, 0.6, "z"), flicker("partical", 0.2, 0.4)], 0.6, loop=True,
                        events=[(0.0, "turnOnSprite")])}
    return attack("jinx_skill", [rocket, smoke, sparks], states,
                  extra=[comp("jinxBulletSkillOffSprite", {"rocket": "rocket", "smoke": "smoke",
                                                           "partical": "partical"})])


def lakes_attack():
    # A seed bomb: a big acorn lobbed end over end.
    seed = node("Seed", mesh=[sphere("nut", (0, 0, 0), (2.2, 2.6, 2.2), "#a8743f"),
                              sphere("cap", (0, 1.0, 0), (2.4, 1.2, 2.4), "#6a4225"),
                              cylinder("stalk", (0, 1.8, 0), (0.3, 0.7, 0.3), "#6a4225"),
                              sphere("sprout", (0.4, 2.2, 0), (0.6, 0.3, 0.4), "#8fae45")])
    return attack("lakes_attack", [seed], {"fly": st([spin("Seed", 1, 0.5, "z")], 0.5, loop=True)})


# ---- circles (ROUND_5, BUFFHERO_8), drawn at radius 100 ----

def gailun_attack():
    # Gust ring: curved wind blades spinning outwards from the dancer.
    blades = node("Ring", mesh=[box("blade%d" % i, (x, 0, z), (34, 3, 6), "#f4fffc", (0, a + 90, 0), emissive=0.3)
                                for i, (x, z, a) in enumerate(ring(12, 0.9 * R))])
    inner = node("Inner", mesh=[box("swirl%d" % i, (x, 4, z), (20, 2, 3), "#c8fff0", (0, a + 70, 0))
                                for i, (x, z, a) in enumerate(ring(8, 0.55 * R, 20))])
    length = 0.5
    states = {"play": st([grow("Ring", length, 0.3, 1.0, 1.05, 0.6), spin("Ring", 0.5, length),
                          spin("Inner", -0.8, length), grow("Inner", length, 0.2, 1.0, 0.6, 0.5)], length,
                         hold=True, events=[(length, "destroyGo")])}
    return attack("gailun_attack", [blades, inner], states, extra=[comp("destroyObj")])


def nunu_skill():
    # Ice circle: a ring of icicles bursting up round the singer, then melting.
    spikes = node("Ring", mesh=[cone("icicle%d" % i, (x, 0, z), (12, 34 if i % 2 else 24, 12), "#9fe8ff", (0, a, 0),
                                     emissive=0.5) for i, (x, z, a) in enumerate(ring(14, 0.9 * R))] +
                  [cylinder("frost", (0, -8, 0), (1.9 * R, 1.5, 1.9 * R), "#e6f4ff40")])
    length = 0.7
    states = {"play": st([track("Ring", "scale", [[0, 1, 0.05, 1], [0.15, 1, 1.1, 1], [0.25, 1, 1, 1],
                                                  [0.55, 1, 1, 1], [length, 1.05, 0.05, 1.05]], additive=True)],
                         length, hold=True, events=[(length, "destroyGo")])}
    return attack("nunu_skill", [spikes], states, extra=[comp("destroyObj")])


def suolaka_skill():
    # Buff circle: a ring of leaves spreading from the warden; only while it
    # spreads does it reach the elves around.
    leaves = node("Ring", mesh=[sphere("leaf%d" % i, (x, 0, z), (16, 3, 8), "#9dff7a", (0, a, 0), emissive=0.4)
                                for i, (x, z, a) in enumerate(ring(16, 0.9 * R))] +
                  [cylinder("glow", (0, -6, 0), (1.8 * R, 1, 1.8 * R), "#7fcf5a60", emissive=0.3)])
    length = 0.8
    states = {"play": st([grow("Ring", length, 0.1, 1.0, 1.0, 0.7), spin("Ring", 0.25, length)], length,
                         hold=True, events=[(0.05, "triggerOn"), (0.6, "triggerOff"), (length, "destroyGo")])}
    return attack("suolaka_skill", [leaves], states, extra=[comp("destroyObj")])


# ---- strikes (ONEPLACE_4): they stand where the target stands ----

def gailun_skill():
    # Wind arrow: drops from the sky onto the strongest soldier and swirls.
    arrow = node("Arrow", position=(0, 40, 0), mesh=[
        cylinder("shaft", (0, 0, 0), (0.5, 8, 0.5), "#f2ead2"),
        cone("head", (0, -5, 0), (1.6, 2.4, 1.6), "#c8fff0", (180, 0, 0), emissive=0.6),
        box("fletchA", (0, 3.6, 0), (2.0, 1.6, 0.12), "#ffffff"),
        box("fletchB", (0, 3.6, 0), (0.12, 1.6, 2.0), "#ffffff")])
    swirl = node("Swirl", mesh=[box("gust%d" % i, (x, 1 + i, z), (7, 0.8, 1.6), "#f4fffc", (0, a + 90, 0), emissive=0.4)
                                for i, (x, z, a) in enumerate(ring(6, 5.5))])
    impact, length = 0.3, 0.7
    states = {"play": st([track("Arrow", "position", [[0, 0, 0, 0], [impact, 0, -38, 0], [length, 0, -38, 0]],
                                smooth=False),
                          track("Swirl", "scale", [[0, 0, 0, 0], [impact, 0, 0, 0], [impact + 0.1, 1.2, 1, 1.2],
                                                   [length, 0.2, 1, 0.2]], additive=True, smooth=False),
                          spin("Swirl", 1.5, length)], length, hold=True,
                         events=[(impact, "attackONEPLACEtype"), (length, "destroyGo")])}
    return attack("gailun_skill", [arrow, swirl], states, extra=[comp("destroyObj")])


def suolaka_attack():
    # Root strike: roots burst up under the soldier.
    roots = node("Roots", mesh=[cone("root%d" % i, (x, 0, z), (1.6, 8 if i % 2 else 6, 1.6), "#6a4225",
                                     (18 if i % 2 else 12, a, 0)) for i, (x, z, a) in enumerate(ring(6, 2.4))] +
                 [cone("shoot", (0, 1, 0), (1.2, 5, 1.2), "#7fcf5a")])
    impact, length = 0.25, 0.6
    states = {"play": st([track("Roots", "scale", [[0, 1, 0, 1], [impact, 1, 1.2, 1], [0.4, 1, 1, 1],
                                                   [length, 1, 0, 1]], additive=True)], length, hold=True,
                         events=[(impact, "attackONEPLACEtype"), (length, "destroyGo")])}
    return attack("suolaka_attack", [roots], states, extra=[comp("destroyObj")])


# ---- areas shaped by their template ----

def lakes_skill():
    # SPLASH_2: the sun laser, a beam along the lane the bombard faces.
    length_beam = 32.0
    beam = node("Beam", mesh=[
        along_x("core", (length_beam / 2, 0, 0), (1.6, length_beam, 1.6), "#ffffff", "cylinder", emissive=1.0),
        along_x("halo", (length_beam / 2, 0, 0), (3.4, length_beam, 3.4), "#ffd45e90", "cylinder", emissive=0.8),
        sphere("sun", (0, 0, 0), 3.2, "#ffd45e", emissive=1.0)] +
        [box("ray%d" % i, (0, 0, 0), (0.4, 6, 0.4), "#ffe34a", (a, 0, 0), emissive=1.0)
         for i, a in enumerate((0, 45, 90, 135))])
    length = 0.6
    states = {"play": st([track("Beam", "scale", [[0, 0.05, 1, 1], [0.12, 1, 1, 1], [0.45, 1, 1, 1],
                                                  [length, 1, 0.1, 0.1]], additive=True),
                          spin("Beam", 1, length, "x")], length, hold=True, events=[(length, "destroyGo")])}
    return attack("lakes_skill", [beam], states,
                  colliders=[{"type": "box", "isTrigger": True, "center": [length_beam / 2, 0, 0],
                              "size": [length_beam, 5, 5]}],
                  extra=[comp("destroyObj")])


def anni_skill():
    # FIRE_9: the dragon's breath, widening forward (+z) from the mouth.
    reach = 2 * 200.0 / 15.0
    flame = node("Flame", mesh=[
        cone("plume", (0, 0, reach * 0.5), (7, reach, 7), "#ff6a2ab0", (-90, 0, 0), emissive=0.9),
        cone("core", (0, 0, reach * 0.35), (3.5, reach * 0.7, 3.5), "#ffd45e", (-90, 0, 0), emissive=1.0)] +
        [sphere("lick%d" % i, (x * 0.6, z * 0.6, reach * (0.55 + 0.1 * i)), 2.0 + 0.4 * i, "#e0563c", emissive=0.8)
         for i, (x, z, _) in enumerate(ring(4, 2.5))])
    states = {"breathe": st([flicker("Flame", 0.2, 0.12), spin("Flame", 1, 0.8, "z")], 0.8, loop=True)}
    return attack("anni_skill", [flame], states,
                  colliders=[{"type": "capsule", "isTrigger": True, "center": [0, 0, reach / 2], "radius": 4.5,
                              "height": reach, "direction": "z"}])


# ---- hit effects (pooled: they hide themselves) ----

def puff_hit(name, color, count=5, radius=1.4, size=1.1):
    parts = node("Puff", mesh=burst("puff", count, radius, size, color))
    return hit(name, [parts], [grow("Puff", 0.4, 0.4, 1.6, 0.0, 0.4), rise("Puff", 1.5, 0.4)], 0.4)


def jinx_attack_hit():
    return puff_hit("jinx_attack_hit", "#d8d2c4")


def aixi_attack_hit():
    splash = node("Splash", mesh=[cylinder("pool", (0, 0, 0), (4, 0.3, 4), "#8cff5a90", emissive=0.4)] +
                  burst("drop", 4, 1.2, 0.6, "#8cff5a", y=0.6, emissive=0.6))
    return hit("aixi_attack_hit", [splash], [grow("Splash", 0.5, 0.3, 1.3, 0.0, 0.3), rise("Splash", 2, 0.5)], 0.5)


def anni_attack_hit():
    flames = node("Flames", mesh=burst("flame", 5, 1.0, (1, 3, 1), "#ff6a2a", shape=cone, emissive=0.9) +
                  [sphere("flash", (0, 0.5, 0), 1.6, "#ffd45e", emissive=1.0)])
    return hit("anni_attack_hit", [flames], [grow("Flames", 0.45, 0.2, 1.3, 0.0, 0.3), rise("Flames", 2.5, 0.45)],
               0.45)


def luckylady_attack_hit():
    zap = node("Zap", mesh=[box("zap%d" % i, (0, 0, 0), (4, 0.3, 0.3), "#ffe34a", (0, a, 30 * (i % 2)), emissive=1.0)
                            for i, a in enumerate((0, 60, 120))])
    return hit("luckylady_attack_hit", [zap], [flicker("Zap", 0.1, 0.5), spin("Zap", 1, 0.35), grow("Zap", 0.35, 1, 1.2, 0, 0.5)],
               0.35)


def nunu_attack_hit():
    star = node("Ice", mesh=[cone("spike%d" % i, (x, 0, z), (0.7, 2.4, 0.7), "#9fe8ff", (90, a, 0), emissive=0.5)
                             for i, (x, z, a) in enumerate(ring(6, 1.0))])
    return hit("nunu_attack_hit", [star], [grow("Ice", 0.5, 0.2, 1.2, 0.0, 0.25)], 0.5)


def tower_attack_hit():
    splinters = node("Splinters", mesh=[cone("splinter%d" % i, (x, 0.5, z), (0.4, 1.6, 0.4), "#3a5a28", (60, a, 0))
                                        for i, (x, z, a) in enumerate(ring(5, 1.2, 15))])
    return hit("tower_attack_hit", [splinters], [grow("Splinters", 0.4, 0.3, 1.4, 0.0, 0.3), spin("Splinters", 0.5, 0.4)],
               0.4)


def gailun_attack_hit():
    slash = node("Slash", mesh=[box("cutA", (0, 0, 0), (5, 0.25, 0.6), "#f4fffc", (0, 45, 20), emissive=0.4),
                                box("cutB", (0, 0, 0), (5, 0.25, 0.6), "#f4fffc", (0, -45, -20), emissive=0.4)])
    return hit("gailun_attack_hit", [slash], [grow("Slash", 0.3, 0.2, 1.2, 0.0, 0.4)], 0.3)


def gailun_skill_hit():
    # Stun: three stars circling over the soldier's head.
    stars = node("Stars", position=(0, 6, 0), mesh=[sphere("star%d" % i, (x, 0, z), 1.1, "#ffe34a", emissive=1.0)
                                                   for i, (x, z, _) in enumerate(ring(3, 2.2))])
    return hit("gailun_skill_hit", [stars], [spin("Stars", 2, 0.9), grow("Stars", 0.9, 0.5, 1.0, 0.0, 0.2)], 0.9)


def nunu_skill_hit():
    # Frozen: a block of ice round the soldier that cracks away.
    block = node("Block", mesh=[box("ice", (0, 0, 0), (6, 10, 6), "#c8f0ff80", emissive=0.3),
                                box("crackA", (0, 1, 3.05), (4, 0.2, 0.1), "#ffffff", (0, 0, 30)),
                                box("crackB", (3.05, -1, 0), (0.1, 0.2, 4), "#ffffff", (30, 0, 0))])
    return hit("nunu_skill_hit", [block], [track("Block", "scale", [[0, 0.2, 0.2, 0.2], [0.12, 1, 1, 1], [0.7, 1, 1, 1],
                                                                    [0.9, 1.2, 0, 1.2]], additive=True)], 0.9)


def aixi_skill_hit():
    cloud = node("Cloud", mesh=burst("cloud", 6, 1.6, 1.6, "#8cff5aa0", emissive=0.3) +
                 [sphere("bubble%d" % i, (x, 2.5, z), 0.5, "#c8ff9a", emissive=0.6) for i, (x, z, _) in enumerate(ring(3, 0.8))])
    return hit("aixi_skill_hit", [cloud], [grow("Cloud", 0.6, 0.3, 1.3, 0.0, 0.5), rise("Cloud", 2.5, 0.6)], 0.6)


def lakes_skill_hit():
    scorch = node("Scorch", mesh=[cylinder("burn", (0, 0, 0), (4.5, 0.3, 4.5), "#5a3a22"),
                                  sphere("flare", (0, 1.2, 0), (3, 1.6, 3), "#ffd45e", emissive=1.0)])
    return hit("lakes_skill_hit", [scorch], [grow("Scorch", 0.4, 1.3, 1.0, 0.0, 0.2)], 0.4)


def luckylady_skill_hit():
    sparks = node("Sparks", mesh=burst("spark", 8, 2.2, (0.4, 2.0, 0.4), "#ffe34a", shape=box, emissive=1.0) +
                  [sphere("core", (0, 0, 0), 1.4, "#ffffff", emissive=1.0)])
    return hit("luckylady_skill_hit", [sparks], [spin("Sparks", -1.5, 0.4), grow("Sparks", 0.4, 0.3, 1.3, 0.0, 0.3)], 0.4)


def suolaka_attack_hit():
    clods = node("Clods", mesh=burst("clod", 5, 1.8, 0.9, "#8a5a2f"))
    return hit("suolaka_attack_hit", [clods], [rise("Clods", 3, 0.4), grow("Clods", 0.4, 1, 1.2, 0, 0.5)], 0.4)


def suolaka_skill_hit():
    # On each elf the circle reaches: leaves spiralling up.
    leaves = node("Leaves", mesh=[sphere("leaf%d" % i, (x, 1.5 * i, z), (1.6, 0.3, 0.8), "#9dff7a", (0, a, 0),
                                         emissive=0.4) for i, (x, z, a) in enumerate(ring(6, 3.5))])
    return hit("suolaka_skill_hit", [leaves], [spin("Leaves", 1, 0.8), rise("Leaves", 6, 0.8),
                                                grow("Leaves", 0.8, 1, 1, 0, 0.7)], 0.8)


def blast(name, final, flash, shell, bits_color, bits_shape=sphere):
    """An explosion drawn at radius 100; the bomb scales it to its blast."""
    ball = node("Ball", mesh=[sphere("flash", (0, 0, 0), 1.2 * R, flash, emissive=1.0),
                              sphere("shell", (0, 0, 0), 1.6 * R, shell, emissive=0.6)])
    ringp = node("Shock", mesh=[cylinder("ring", (0, -0.3 * R, 0), (2 * R, 4, 2 * R), "#ffffff60", emissive=0.5)])
    bits = node("Bits", mesh=burst("bit", 8, 0.6 * R, 14, bits_color, shape=bits_shape, emissive=0.6))
    length = 0.55
    return hit(name, [ball, ringp, bits], [grow("Ball", length, 0.3, 1.0, 0.0, 0.35),
                                           track("Shock", "scale", [[0, 0.3, 1, 0.3], [length, 1.0, 1, 1.0]],
                                                 additive=True),
                                           grow("Bits", length, 0.2, 1.2, 0.0, 0.5), rise("Bits", 0.3 * R, length)],
               length, final)


def jinx_skill_hit():
    return blast("jinx_skill_hit", "destroyGo", "#ffd45e", "#ff6a2aa0", "#3a3a44", box)


def lakes_attack_hit():
    return blast("lakes_attack_hit", "destroyGo", "#e8ffb0", "#8fae45a0", "#a8743f", cone)


# ---- buff visuals ----

def buff_skill_suolaka():
    # Shown round a buffed elf while the warden's buff lasts: a slow ring of
    # leaves at its feet and a green sprout over its head.
    leaves = node("Leaves", position=(0, 1.5, 0), mesh=[
        sphere("leaf%d" % i, (x, 0, z), (2.0, 0.4, 1.0), "#9dff7a", (0, a, 0), emissive=0.4)
        for i, (x, z, a) in enumerate(ring(8, 5.2))])
    sprout = node("Sprout", position=(0, 17, 0), mesh=[cone("up", (0, 0, 0), (1.2, 2.2, 1.2), "#7fcf5a", emissive=0.5),
                                                       sphere("bud", (0, -1.3, 0), 0.8, "#9dff7a", emissive=0.5)])
    return node("buff_skill_suolaka", animator=anim({"idle": st([spin("Leaves", 1, 3), track("Sprout", "position", [
        [0, 0, 0, 0], [0.6, 0, 0.8, 0], [1.2, 0, 0, 0]])], 3, loop=True)}, "idle"), children=[leaves, sprout])


def timo_eff_buff():
    # The Mother Tree's blue buff on an elf: a tall column of light with two
    # rune squares orbiting it in opposite directions.
    column = node("Column", mesh=[cylinder("light", (0, 9, 0), (9, 18, 9), "#6aa8ff50", emissive=0.8)])
    runes_a = node("RunesA", position=(0, 4, 0), mesh=[box("rune%d" % i, (x, 0, z), (1.4, 1.4, 0.2), "#9fd0ff",
                                                           (0, a, 45), emissive=1.0)
                                                       for i, (x, z, a) in enumerate(ring(4, 5.5))])
    runes_b = node("RunesB", position=(0, 12, 0), mesh=[box("rune%d" % i, (x, 0, z), (1.0, 1.0, 0.2), "#ffffff",
                                                            (0, a, 45), emissive=1.0)
                                                        for i, (x, z, a) in enumerate(ring(3, 4.5, 30))])
    return node("TimoEff_buff", animator=anim({"idle": st([spin("RunesA", 1, 2), spin("RunesB", -1, 2),
                                                           flicker("Column", 2, 0.05)], 2, loop=True)}, "idle"),
                children=[column, runes_a, runes_b])


# ---- the registry's one-off wounds (copies that remove themselves) ----

def registry_wounds():
    yield "Effects/effect_004/jinx_skill_wound", blast("jinx_skill_wound", "destroyReady", "#ffd45e", "#ff6a2aa0",
                                                        "#3a3a44", box)
    w = puff_hit("jinx_attack_wound", "#d8d2c4")
    w["animator"]["states"]["play"]["events"] = [[0.4, "destroyReady"]]
    yield "Effects/effect_004/jinx_attack_wound", w
    w = aixi_attack_hit()
    w["name"] = "aixi_attack_wound"
    w["animator"]["states"]["play"]["events"] = [[0.5, "destroyReady"]]
    yield "Effects/effect_001/aixi_attack_wound", w
    w = nunu_attack_hit()
    w["name"] = "nunu_attack_wound"
    w["animator"]["states"]["play"]["events"] = [[0.5, "destroyReady"]]
    yield "Effects/effect_001/nunu_attack_wound", w


ATTACKS = {
    "jinx": (jinx_attack, jinx_skill, jinx_attack_hit, jinx_skill_hit),
    "aixi": (aixi_attack, aixi_skill, aixi_attack_hit, aixi_skill_hit),
    "nunu": (nunu_attack, nunu_skill, nunu_attack_hit, nunu_skill_hit),
    "gailun": (gailun_attack, gailun_skill, gailun_attack_hit, gailun_skill_hit),
    "lakes": (lakes_attack, lakes_skill, lakes_attack_hit, lakes_skill_hit),
    "luckylady": (luckylady_attack, luckylady_skill, luckylady_attack_hit, luckylady_skill_hit),
    "anni": (anni_attack, anni_skill, anni_attack_hit, None),
    "suolaka": (suolaka_attack, suolaka_skill, suolaka_attack_hit, suolaka_skill_hit),
    "tower": (tower_attack, None, tower_attack_hit, None),
}


def write_all():
    for folder, makers in ATTACKS.items():
        for maker in makers:
            if maker:
                tree = maker()
                write("Effects/%s/%s" % (folder, tree["name"]), tree)
    write("Effects/world_effect/buff_skill_suolaka", buff_skill_suolaka())
    write("Effects/effect_002/TimoEff_buff", timo_eff_buff())
    for path, tree in registry_wounds():
        write(path, tree)


def main():
    write_all()
    print("wrote %d templates" % len(written))


if __name__ == "__main__":
    main()
