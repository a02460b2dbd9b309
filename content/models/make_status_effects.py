"""Writes what the elves' attacks and the Mother Tree's skills do to a
soldier, as the soldier wears them, under assets/Effects:

  effect_002/nunu_buff_ice_half    frost crystals round the feet, snow falling: slowed
  effect_002/nunu_buff_ice_full    a block of ice round the body, a glint sliding over it: frozen
  effect_002/aixi_buff_slow        venom dripping off the shoulders into a puddle: slowed
  effect_002/aixi_buff_slow_full   a caged bubble of venom, bubbles rising: held fast
  effect_002/buff_burning          flickering flames, embers rising
  effect_002/TimoEff_shock         zig-zag sparks crackling round the head: stunned
  effect_002/TimoEff_poison        a slow purple cloud round the body
  effect_002/TimoEff_wind          a whirlwind spinning round the soldier
  effect_002/TimoEff_Atk           the Mother Tree's lightning striking from above (ends itself)
  effect_002/timo_wound            a burst of sap and leaves where a soldier hurts the Mother Tree (ends itself)
  world_effect/monster_dead        a puff of smoke and a dropped helmet (ends itself)

Each reads by its shape and motion as much as by its colour. Slows and
burning stand at the soldier's feet, the shock round the top of the head,
the poison cloud and the strike round the middle of the body, the
whirlwind from the ground up. The looping ones are ended by the soldier;
the others end themselves: their one-shot animator state's last event
"destroyReady" reaches the destroyObj component beside it.

    python3 content/models/make_status_effects.py
"""

import math

from modelkit import (CELL, animator, box, cone, cylinder, node, ring, rng, sphere, state, track, write, written)

ICE, ICE_LIGHT, ICE_GLASS, FROST = "#9fdcff", "#e4f8ff", "#bfe8ffc0", "#e8f8ff90"
VENOM, VENOM_DARK, VENOM_GLASS = "#7dff4a", "#2f7a1a", "#8cff5a50"
FLAME, FLAME_CORE, EMBER = "#ff7a1ab8", "#ffe04a", "#ffb347"
SPARK, SPARK_CORE = "#8fe8ff", "#fff6a0"
POISON, POISON_DARK = "#9b4dcaa0", "#5e2a86c0"
WIND, WIND_PALE = "#e8fbffb0", "#b8f0e0a0"


def loop_state(tracks):
    return state(tracks, loop=True)


def spin(target, seconds, turns=1, axis=1):
    keys = [[0, 0, 0, 0], [seconds, 0, 0, 0]]
    keys[1][1 + axis] = 360 * turns
    return track(target, "rotation", keys, smooth=False)


def pulse(target, seconds, low, high):
    """A breathing scale between `low` and `high`."""
    return track(target, "scale", [[0, low, low, low], [seconds / 2, high, high, high], [seconds, low, low, low]],
                 additive=False)


def one_shot(name, children, tracks, length, mesh=None, particles=None):
    """An effect that plays once and then takes itself away."""
    s = state(tracks, length=length)
    s["events"] = [[length, "destroyReady"]]
    fields = {"animator": animator({"play": s}, default="play"), "components": [{"type": "destroyObj"}]}
    if particles:
        fields["particles"] = particles
    return node(name, mesh=mesh, children=children, **fields)


def emitter(**p):
    base = {"duration": 1, "loop": True, "playOnAwake": True}
    base.update(p)
    return base


# ---- slowed and frozen ----

def ice_half():
    r = rng(31)
    crystals = [cylinder("frost", (0, 0.42, 0), (10, 0.12, 10), FROST, emissive=0.2),
                cylinder("frostEdge", (0, 0.38, 0), (11.4, 0.08, 11.4), "#ffffff50", emissive=0.3)]
    for i, (x, z, a) in enumerate(ring(7, 4.3, 10)):
        h = r.uniform(2.6, 4.2)
        crystals.append(cone("crystal%d" % i, (x, h * 0.4, z), (1.3, h, 1.3), ICE, (18, a, 0), emissive=0.35))
        crystals.append(cone("shard%d" % i, (x * 0.8, 0.8, z * 0.8), (0.8, 1.8, 0.8), ICE_LIGHT, (35, a + 25, 0),
                             emissive=0.4))
    # A crust of rime up the shins.
    for i, (x, z, a) in enumerate(ring(4, 2.0, 45)):
        crystals.append(cone("rime%d" % i, (x, 2.2, z), (0.6, 1.6, 0.6), ICE_LIGHT, (40, a, 0), emissive=0.4))
    snow = emitter(rate=10, lifetime=[1.6, 2.2], speed=[0.5, 1.2], shape="cone", angle=20, radius=5,
                   gravity=3, startSize=0.9, endSize=0.4, startColor="#ffffffff", endColor="#dff4ff00",
                   space="world", maxParticles=40, seed=31)
    return node("nunu_buff_ice_half", animator=animator({"chill": loop_state([
        spin("Crystals", 9.0),
        pulse("Crystals", 1.6, 1.0, 1.06)])}, default="chill"),
        children=[node("Crystals", mesh=crystals), node("Snow", position=(0, 15, 0), rotation=(180, 0, 0),
                                                         particles=snow)])


def ice_full():
    w, h = 10.5, 14.5
    block = [box("block", (0, h / 2, 0), (w, h, w), "#a8dcff70", emissive=0.25),
             box("core", (0, h / 2, 0), (w * 0.8, h * 0.92, w * 0.8), "#d8f3ff30", emissive=0.2),
             cylinder("frost", (0, 0.42, 0), (w * 1.5, 0.12, w * 1.5), FROST, emissive=0.2)]
    for i, (x, z) in enumerate(((-1, -1), (-1, 1), (1, -1), (1, 1))):
        block.append(box("edge%d" % i, (x * w / 2, h / 2, z * w / 2), (0.45, h, 0.45), "#f0fcffd0", emissive=0.5))
        block.append(box("topEdge%d" % i, (0 if i % 2 else x * w / 2, h, z * w / 2 if i % 2 else 0),
                         (w if i % 2 else 0.45, 0.45, 0.45 if i % 2 else w), "#f0fcffd0", emissive=0.5))
        block.append(cone("spike%d" % i, (x * (w / 2 + 0.6), 1.6, z * (w / 2 + 0.6)), (1.6, 3.6, 1.6), ICE,
                          (25 * z, 0, -25 * x), emissive=0.35))
    for i, (x, z, a) in enumerate(ring(3, 2.2, 20)):
        block.append(cone("crown%d" % i, (x, h + 1.2, z), (1.4, 3.0 - 0.4 * i, 1.4), ICE_LIGHT, (15, a, 0),
                          emissive=0.45))
    glint = [box("glint", (0, 0, 0), (0.6, 7, 0.2), "#ffffffe0", (0, 0, 35), emissive=1.0)]
    sparkle = emitter(rate=6, lifetime=[0.3, 0.6], speed=[0, 0.4], shape="sphere", radius=6, startSize=0.9,
                      endSize=0, startColor="#ffffffff", endColor="#bfe8ff00", maxParticles=12, seed=37)
    T = 2.4
    return node("nunu_buff_ice_full", mesh=block, animator=animator({"frozen": loop_state([
        track("Glint", "position", [[0, -w / 2 + 0.5, 1, 0], [T * 0.45, w / 2 - 0.5, h - 1, 0], [T, w / 2 - 0.5, h - 1, 0]],
              smooth=False, additive=False),
        track("Glint", "scale", [[0, 1, 1, 1], [T * 0.45, 1, 1, 1], [T * 0.5, 0, 0, 0], [T * 0.95, 0, 0, 0],
                                 [T, 1, 1, 1]], smooth=False, additive=False)])}, default="frozen"),
        children=[node("Glint", position=(-w / 2 + 0.5, 1, w / 2 + 0.15), mesh=glint),
                  node("Sparkle", position=(0, h / 2, 0), particles=sparkle)])


def venom_slow():
    puddle = [cylinder("puddle", (0, 0.42, 0), (10, 0.14, 9), "#4fc82ae0", emissive=0.35),
              cylinder("puddleL", (-3.4, 0.46, 1.8), (5.2, 0.16, 4.4), "#7dff4ad0", emissive=0.4),
              cylinder("puddleR", (3.2, 0.46, -2.0), (4.6, 0.16, 4.0), "#7dff4ad0", emissive=0.4)]
    for i, (x, z, _) in enumerate(ring(5, 4.2, 20)):
        # Bubbles on the puddle's skin.
        puddle.append(sphere("blister%d" % i, (x, 0.6, z), (1.0, 0.6, 1.0), "#c8ff9a", emissive=0.5))
    # Goo clinging to the shoulders and the head.
    goo = [sphere("goo%d" % i, (x, 9.6, z), (2.4, 1.8, 2.4), VENOM, emissive=0.5)
           for i, (x, z, _) in enumerate(ring(3, 2.6, 60))]
    goo.append(sphere("gooTop", (0, 12.4, 0), (4.4, 1.6, 4.4), VENOM, emissive=0.5))
    goo += [cone("gooDrip%d" % i, (x, 11.2, z), (0.9, 2.4, 0.9), VENOM, (180, 0, 0), emissive=0.5)
            for i, (x, z, _) in enumerate(ring(4, 1.9, 45))]
    drops, tracks = [], [pulse("Goo", 1.2, 1.0, 1.12)]
    T, fall = 1.2, 0.7
    for i, (x, z, _) in enumerate(ring(3, 2.6, 60)):
        name = "Drop%d" % i
        drops.append(node(name, position=(x, 9, z), scale=0, mesh=[
            sphere("drop", (0, 0, 0), (1.4, 1.9, 1.4), VENOM, emissive=0.5),
            cone("tip", (0, 1.2, 0), (0.9, 1.2, 0.9), VENOM, emissive=0.5)]))
        # Each drop in turn swells under the goo, falls, and splashes flat.
        d = 0.4 * i
        tracks.append(track(name, "position", [[0, 0, 0, 0], [d + 0.3, 0, -0.5, 0], [d + fall - 0.05, 0, -8.8, 0],
                                               [T, 0, -8.8, 0]], smooth=False))
        tracks.append(track(name, "scale", [[0, 0, 0, 0], [d, 0.3, 0.3, 0.3], [d + 0.3, 1, 1.2, 1],
                                            [d + fall - 0.06, 1, 1.5, 1], [d + fall - 0.05, 1.8, 0.3, 1.8],
                                            [d + fall + 0.1, 0, 0, 0], [T, 0, 0, 0]], smooth=False, additive=False))
    drip = emitter(rate=9, lifetime=[0.5, 0.7], speed=[0, 0.5], shape="cone", angle=10, radius=2.6, gravity=26,
                   startSize=0.7, endSize=0.5, startColor="#8cff5aff", endColor="#4fd02aa0", space="world",
                   maxParticles=30, seed=41)
    return node("aixi_buff_slow", animator=animator({"drip": loop_state(tracks)}, default="drip"),
                children=[node("Puddle", mesh=puddle), node("Goo", mesh=goo)] + drops +
                [node("Drips", position=(0, 9.5, 0), rotation=(180, 0, 0), particles=drip)])


def venom_cage():
    w, h = 11.5, 15
    bubble = [sphere("bubble", (0, h / 2, 0), (w, h, w), VENOM_GLASS, emissive=0.35),
              sphere("shine", (-2.6, h * 0.72, -3.4), (2.4, 1.6, 0.8), "#f0ffe0a0", (0, 40, 30), emissive=0.8),
              cylinder("puddle", (0, 0.42, 0), (w * 1.1, 0.14, w * 1.1), "#5fd83aa0", emissive=0.3)]
    bars = []
    for i, (x, z, a) in enumerate(ring(8, w / 2 + 0.1, 22.5)):
        bars.append(cylinder("bar%d" % i, (x, h / 2, z), (0.5, h * 0.92, 0.5), VENOM_DARK))
    for level, y in (("Low", 0.9), ("High", h - 0.9)):
        for i, (x, z, a) in enumerate(ring(8, w / 2 + 0.1, 0)):
            bars.append(box("hoop%s%d" % (level, i), (x, y, z), (w * 0.42, 0.5, 0.5), VENOM_DARK, (0, a, 0)))
    bars += [cone("lid", (0, h + 1.2, 0), (4, 2.4, 4), VENOM_DARK), sphere("knob", (0, h + 2.6, 0), 1.0, VENOM,
                                                                           emissive=0.6)]
    bubbles = emitter(rate=8, lifetime=[1.2, 1.8], speed=[3, 5], shape="cone", angle=8, radius=3.5, gravity=-1,
                      startSize=0.6, endSize=1.4, startColor="#c8ff9ae0", endColor="#8cff5a00", maxParticles=24,
                      seed=43)
    return node("aixi_buff_slow_full", animator=animator({"held": loop_state([
        spin("Cage", 6.0),
        pulse("Bubble", 1.4, 1.0, 1.05)])}, default="held"),
        children=[node("Bubble", mesh=bubble), node("Cage", mesh=bars),
                  node("Bubbles", position=(0, 1, 0), particles=bubbles)])


# ---- burning ----

def burning():
    flames, tracks = [], []
    # Tongues of fire all round the body, smaller towards the head.
    spots = [(x, 0.6 + 1.6 * (i % 3), z, 1.25 - 0.12 * (i % 3)) for i, (x, z, _) in enumerate(ring(6, 3.0, 30))]
    spots += [(x, 6.5, z, 0.8) for x, z, _ in ring(3, 2.2, 0)]
    for i, (x, y, z, s) in enumerate(spots):
        name = "Flame%d" % i
        # A teardrop: round at the root, licking up to a point.
        flames.append(node(name, position=(x, y, z), scale=s * 0.85, mesh=[
            sphere("bulb", (0, 1.2, 0), (2.8, 2.6, 2.8), FLAME, emissive=0.9),
            cone("tongue", (0, 3.4, 0), (2.5, 4.2, 2.5), FLAME, emissive=0.9),
            sphere("heart", (0, 1.1, 0.3), (1.7, 1.6, 1.7), FLAME_CORE, emissive=1.0),
            cone("heartTip", (0, 2.5, 0.3), (1.5, 2.4, 1.5), FLAME_CORE, emissive=1.0),
            cone("tip", (0, 5.6, 0), (0.9, 1.4, 0.9), "#ff3a1ad0", emissive=0.9)]))
        # Each tongue flickers on its own beat: stretches, squats, leans.
        T = (0.28, 0.34, 0.3, 0.38, 0.26, 0.32, 0.36, 0.29, 0.33)[i]
        tracks.append(track(name, "scale", [[0, 1, 1, 1], [T * 0.3, 0.8, 1.4, 0.8], [T * 0.6, 1.1, 0.75, 1.1],
                                            [T, 1, 1, 1]], additive=True))
        tracks.append(track(name, "rotation", [[0, 0, 0, -10], [T / 2, 0, 0, 12], [T, 0, 0, -10]]))
    embers = emitter(rate=30, lifetime=[0.6, 1.2], speed=[5, 9], shape="cone", angle=18, radius=3, gravity=-4,
                     startSize=0.9, endSize=0.1, startColor="#ffd23aff", endColor="#ff3a0a00", space="world",
                     maxParticles=60, seed=47)
    smoke = emitter(rate=5, lifetime=[1.0, 1.6], speed=[3, 5], shape="cone", angle=12, radius=1.5,
                    startSize=1.6, endSize=3.6, startColor="#3a302ab0", endColor="#3a302a00", space="world",
                    maxParticles=12, seed=53)
    return node("buff_burning", animator=animator({"burn": loop_state(tracks)}, default="burn"),
                children=flames + [node("Embers", position=(0, 2, 0), particles=embers),
                                   node("Smoke", position=(0, 12, 0), particles=smoke)])


# ---- stunned ----

def zigzag(name, length, steps, width, color, emissive, seed, thickness=0.35):
    """A jagged line of `steps` segments from the origin along -y, kinking
    left and right."""
    r = rng(seed)
    parts, x, y = [], 0.0, 0.0
    seg = length / steps
    for k in range(steps):
        nx = (width if k % 2 == 0 else -width) * r.uniform(0.6, 1.0)
        ny = y - seg
        mx, my = (x + nx) / 2, (y + ny) / 2
        L = math.hypot(nx - x, ny - y)
        ang = math.degrees(math.atan2(nx - x, -(ny - y)))
        parts.append(box("%s%d" % (name, k), (mx, my, 0), (thickness, L, thickness), color, (0, 0, ang),
                         emissive=emissive))
        x, y = nx, ny
    return parts


def shock():
    bolts, tracks = [], []
    T = 0.48
    for i, (x, z, a) in enumerate(ring(5, 3.6, 15)):
        name = "Arcs/Arc%d" % i
        mesh = zigzag("arc", 8.5, 5, 1.5, "#ffffe8", 1.0, 60 + i, 0.4) + \
            zigzag("glow", 8.5, 5, 1.5, "#7ad8ff70", 0.9, 60 + i, 0.9)
        bolts.append(node(name.split("/")[1], position=(x, 1.2 - 0.8 * (i % 2), z), rotation=(0, a, 12 * (1 if i % 2 else -1)),
                          mesh=mesh))
        # On, off, on again: each arc snaps in and out on its own beat.
        on, off = [1, 1, 1], [0.05, 0.05, 0.05]
        beat = [(0, on), (0.08, off), (0.16, on), (0.3, off), (0.36, on), (T, on)]
        k = i * 2 % 5
        beat = [(t, (off if v is on else on) if k % 2 else v) for t, v in beat]
        tracks.append(track(name, "scale", [[t, *v] for t, v in beat], smooth=False, additive=False))
    # A ring of sparks circling the top of the head: the soldier is dazed.
    halo = []
    for i, (x, z, a) in enumerate(ring(4, 3.0, 0)):
        # Four-pointed stars: two crossed diamonds each.
        halo += [box("star%d" % i, (x, 1.0, z), (1.4, 1.4, 0.3), SPARK_CORE, (0, a, 45), emissive=1.0),
                 box("starX%d" % i, (x, 1.0, z), (0.5, 2.4, 0.3), SPARK_CORE, (0, a, 0), emissive=1.0)]
    tracks.append(spin("Arcs", T * 3))
    tracks.append(spin("Halo", 0.8))
    sparks = emitter(rate=40, lifetime=[0.12, 0.3], speed=[6, 12], shape="sphere", radius=3, startSize=0.5,
                     endSize=0.1, startColor="#fffbd0ff", endColor="#8fe8ff00", maxParticles=30, seed=59)
    return node("TimoEff_shock", animator=animator({"crackle": loop_state(tracks)}, default="crackle"),
                children=[node("Arcs", children=bolts), node("Halo", mesh=halo),
                          node("Sparks", position=(0, -2, 0), particles=sparks)])


# ---- the Mother Tree's skills ----

def poison():
    r = rng(71)
    puffs, tracks = [], []
    for i, (x, z, a) in enumerate(ring(7, 3.6, 0)):
        y = r.uniform(-2.5, 2.5)
        s = r.uniform(4.6, 6.4)
        name = "Cloud/Puff%d" % i
        puffs.append(node(name.split("/")[1], position=(x, y, z), mesh=[
            sphere("puff", (0, 0, 0), s, POISON, emissive=0.25),
            sphere("shade", (0.3, -0.4 * s / 5, 0.2), s * 0.8, POISON_DARK, emissive=0.15)]))
        tracks.append(pulse(name, r.uniform(2.2, 3.2), 1.0, 1.16))
    puffs.append(node("Core", mesh=[sphere("core", (0, 0, 0), (7, 6, 7), "#7a36a8c0", emissive=0.2)]))
    for i, (x, z, _) in enumerate(ring(3, 2.2, 30)):
        # Green-eyed blotches make the cloud read as venomous from far off.
        puffs.append(node("Spot%d" % i, position=(x, 3.2, z), mesh=[sphere("spot", (0, 0, 0), 1.1, "#c8ff5a",
                                                                           emissive=0.7)]))
    tracks.append(spin("Cloud", 10.0))
    tracks.append(track("Cloud", "position", [[0, 0, 0, 0], [1.8, 0, 0.8, 0], [3.6, 0, 0, 0]]))
    spores = emitter(rate=7, lifetime=[1.6, 2.4], speed=[0.8, 1.6], shape="sphere", radius=5, gravity=-0.6,
                     startSize=1.2, endSize=2.8, startColor="#b06ae0c0", endColor="#5e2a8600", maxParticles=24,
                     seed=73)
    return node("TimoEff_poison", animator=animator({"linger": loop_state(tracks)}, default="linger"),
                children=[node("Cloud", children=puffs), node("Spores", particles=spores)])


def wind():
    rings, tracks = [], []
    levels = [(1.2, 2.4), (3.8, 3.4), (6.6, 4.6), (9.6, 5.8), (12.8, 7.0), (16.0, 8.2)]
    for i, (y, radius) in enumerate(levels):
        name = "Funnel/Ring%d" % i
        mesh = []
        n = 5 + i
        for k, (x, z, a) in enumerate(ring(n, radius, 17 * i)):
            colour = WIND if k % 2 == 0 else WIND_PALE
            mesh.append(box("streak%d" % k, (x, 0, z), (radius * 0.9, 0.35 + 0.05 * i, 0.35), colour,
                            (0, a, -14), emissive=0.4))
        rings.append(node(name.split("/")[1], position=(0, y, 0), mesh=mesh))
        tracks.append(spin(name, 0.5 + 0.08 * i, turns=-1 if i % 2 else 1))
    debris = [box("leaf%d" % i, (x, 2 + 2.6 * i, z), (1.1, 0.15, 0.7), ("#8a5a2f", "#5fbf45", "#c9a14a")[i % 3],
                  (30 * i, a, 20))
              for i, (x, z, a) in enumerate(ring(5, 5.5, 40))]
    tracks.append(spin("Debris", 0.7))
    tracks.append(track("Funnel", "scale", [[0, 1, 1, 1], [0.35, 1.06, 0.97, 1.06], [0.7, 1, 1, 1]], additive=False))
    dust = emitter(rate=12, lifetime=[0.6, 1.0], speed=[2, 4], shape="cone", angle=70, radius=3, gravity=-2,
                   startSize=1.8, endSize=3.4, startColor="#d9cfb4a0", endColor="#d9cfb400", maxParticles=20,
                   seed=79)
    return node("TimoEff_wind", animator=animator({"spin": loop_state(tracks)}, default="spin"),
                children=[node("Funnel", children=rings), node("Debris", mesh=debris),
                          node("Dust", particles=dust)])


def strike():
    bolt = zigzag("bolt", 70, 8, 2.2, "#fffbe0", 1.0, 83, 1.3) + zigzag("halo", 70, 8, 2.2, "#9fe8ffa0", 1.0, 83, 3.2)
    flash = [sphere("flash", (0, 0, 0), 1, "#fffbe0", emissive=1.0), sphere("flashGlow", (0, 0, 0), 1.7,
                                                                            "#9fe8ff90", emissive=1.0)]
    ring_mesh = [cylinder("ring", (0, 0, 0), (1, 0.2, 1), "#d8f6ffb0", emissive=0.9)]
    sparks = emitter(duration=0.6, loop=False, rate=0, bursts=[{"time": 0.12, "count": 28}], lifetime=[0.3, 0.6],
                     speed=[10, 22], shape="sphere", gravity=30, startSize=0.8, endSize=0.1,
                     startColor="#fffbd0ff", endColor="#8fe8ff00", maxParticles=28, seed=89)
    L = 0.9
    tracks = [
        # Down from the sky in a tenth of a second, then it flickers and is gone.
        track("Bolt", "scale", [[0, 1, 0, 1], [0.1, 1, 1, 1], [0.18, 0.5, 1, 0.5], [0.24, 1.2, 1, 1.2],
                                [0.32, 0.4, 1, 0.4], [0.4, 1, 1, 1], [0.5, 0, 1, 0], [L, 0, 1, 0]],
              smooth=False, additive=False),
        track("Flash", "scale", [[0, 0, 0, 0], [0.09, 0, 0, 0], [0.14, 8, 8, 8], [0.3, 5, 5, 5], [0.55, 0, 0, 0],
                                 [L, 0, 0, 0]], smooth=False, additive=False),
        track("Shock", "scale", [[0, 0, 1, 0], [0.1, 0, 1, 0], [0.6, 22, 1, 22], [0.7, 0, 1, 0], [L, 0, 1, 0]],
              smooth=False, additive=False),
    ]
    return one_shot("TimoEff_Atk", [
        node("Bolt", position=(0, 70, 0), mesh=bolt),
        node("Flash", scale=0, mesh=flash),
        node("Shock", position=(0, -5.5, 0), mesh=ring_mesh),
        node("Sparks", particles=sparks)], tracks, L)


def wound():
    shards, tracks = [], []
    L = 1.0
    for i, (x, z, a) in enumerate(ring(8, 1.0, 0)):
        name = "Shards/Shard%d" % i
        tilt = 60 if i % 2 else 30
        shards.append(node(name.split("/")[1], rotation=(tilt, a, 0), mesh=[
            cone("shard", (0, 2.0, 0), (1.2, 4.0, 1.2), "#ff4a5a" if i % 2 else "#ff9ab0", emissive=0.7)]))
        tracks.append(track(name, "scale", [[0, 0, 0, 0], [0.08, 1.2, 1.5, 1.2], [0.45, 1, 1, 1], [0.8, 0, 0, 0],
                                            [L, 0, 0, 0]], additive=False))
    heart = [sphere("lobeL", (-0.9, 0.4, 0), 2.2, "#ff3a4a", emissive=0.8),
             sphere("lobeR", (0.9, 0.4, 0), 2.2, "#ff3a4a", emissive=0.8),
             cone("point", (0, -1.1, 0), (3.4, 2.6, 2.0), "#ff3a4a", (180, 0, 0), emissive=0.8),
             box("crack", (0.1, 0, 1.0), (0.35, 3.4, 0.3), "#5a0a10", (0, 0, 20))]
    tracks += [
        track("Heart", "scale", [[0, 0, 0, 0], [0.1, 1.4, 1.4, 1.4], [0.25, 1, 1, 1], [0.6, 1.1, 1.1, 1.1],
                                 [0.85, 0, 0, 0], [L, 0, 0, 0]], additive=False),
        track("Heart", "position", [[0, 0, 0, 0], [0.85, 0, 5, 0]]),
        track("Ring", "scale", [[0, 0, 1, 0], [0.5, 26, 1, 26], [0.62, 0, 1, 0], [L, 0, 1, 0]], smooth=False,
              additive=False),
    ]
    leaves = emitter(duration=1, loop=False, rate=0, bursts=[{"time": 0, "count": 24}], lifetime=[0.6, 1.0],
                     speed=[8, 16], shape="sphere", gravity=18, startSize=1.2, endSize=0.6,
                     startColor="#7fe05aff", endColor="#3f9a3900", maxParticles=24, seed=97)
    sap = emitter(duration=1, loop=False, rate=0, bursts=[{"time": 0.02, "count": 16}], lifetime=[0.4, 0.8],
                  speed=[6, 12], shape="cone", angle=50, gravity=22, startSize=1.0, endSize=0.3,
                  startColor="#ff5a6aff", endColor="#ff5a6a00", maxParticles=16, seed=101)
    return one_shot("timo_wound", [
        node("Shards", children=shards),
        node("Heart", position=(0, 6, 0), mesh=heart),
        node("Ring", position=(0, -CELL / 2 + 0.6, 0), mesh=[cylinder("ring", (0, 0, 0), (1, 0.2, 1), "#ff8a9ab0",
                                                                       emissive=0.8)]),
        node("Leaves", particles=leaves), node("Sap", particles=sap)], tracks, L)


def monster_dead():
    r = rng(103)
    puffs, tracks = [], []
    L = 1.6
    for i, (x, z, a) in enumerate(ring(6, 2.4, 0)):
        name = "Smoke/Puff%d" % i
        s = r.uniform(4, 5.5)
        puffs.append(node(name.split("/")[1], position=(x, 2.5 + r.uniform(0, 2), z), scale=0, mesh=[
            sphere("puff", (0, 0, 0), s, "#d8d4cce0"), sphere("puffShade", (0.4, -0.5, 0.3), s * 0.8, "#b0aaa0d0")]))
        d = 0.05 * i
        tracks.append(track(name, "scale", [[0, 0, 0, 0], [d, 0, 0, 0], [0.2 + d, 1.2, 1.2, 1.2], [0.7 + d, 1, 1, 1],
                                            [1.1 + d, 0, 0, 0], [L, 0, 0, 0]], additive=False))
        tracks.append(track(name, "position", [[0, 0, 0, 0], [1.1 + d, x * 0.6, 4, z * 0.6]]))
    helmet = [sphere("dome", (0, 0.6, 0), (3.0, 2.0, 3.0), "#b4bcc8"),
              cylinder("brim", (0, 0.3, 0), (4.8, 0.3, 4.8), "#6d7684"),
              cylinder("band", (0, 0.55, 0), (3.1, 0.3, 3.1), "#d6a93e")]
    # The helmet pops off, falls, bounces once and rolls to rest on its side.
    tracks += [
        track("Helmet", "position", [[0, 0, 10, 0], [0.2, 1.5, 13, -1], [0.5, 3, 0, -2], [0.65, 3.6, 2, -2.3],
                                     [0.8, 4.2, 0, -2.6], [1.2, 4.8, 0, -2.8], [L, 4.8, 0, -2.8]], smooth=False,
              additive=False),
        track("Helmet", "rotation", [[0, 0, 0, 0], [0.5, -40, 0, -160], [0.8, -20, 0, -250], [1.2, 0, 0, -285],
                                     [L, 0, 0, -285]], additive=False),
    ]
    dust = emitter(duration=1, loop=False, rate=0, bursts=[{"time": 0, "count": 14}], lifetime=[0.6, 1.0],
                   speed=[4, 8], shape="cone", angle=80, radius=2, gravity=-1, startSize=2.0, endSize=4.0,
                   startColor="#e8e4dcc0", endColor="#e8e4dc00", maxParticles=14, seed=107)
    stars = emitter(duration=1, loop=False, rate=0, bursts=[{"time": 0.05, "count": 8}], lifetime=[0.4, 0.7],
                    speed=[6, 10], shape="sphere", radius=1, gravity=10, startSize=1.0, endSize=0.2,
                    startColor="#ffd45eff", endColor="#ffd45e00", maxParticles=8, seed=109)
    return one_shot("monster_dead", [node("Smoke", children=puffs), node("Helmet", position=(0, 10, 0), mesh=helmet),
                                     node("Dust", position=(0, 1, 0), particles=dust),
                                     node("Stars", position=(0, 8, 0), particles=stars)], tracks, L)


EFFECTS = {
    "effect_002/nunu_buff_ice_half": ice_half,
    "effect_002/nunu_buff_ice_full": ice_full,
    "effect_002/aixi_buff_slow": venom_slow,
    "effect_002/aixi_buff_slow_full": venom_cage,
    "effect_002/buff_burning": burning,
    "effect_002/TimoEff_shock": shock,
    "effect_002/TimoEff_poison": poison,
    "effect_002/TimoEff_wind": wind,
    "effect_002/TimoEff_Atk": strike,
    "effect_002/timo_wound": wound,
    "world_effect/monster_dead": monster_dead,
}


def write_all():
    for path, make in EFFECTS.items():
        write("Effects/" + path, make())


def main():
    write_all()
    print("wrote %d templates" % len(written))


if __name__ == "__main__":
    main()
