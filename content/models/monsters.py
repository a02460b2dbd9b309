"""The kingdom's soldiers, one template per Monster row's `action`: six
soldier kinds and two bosses. They march on the elves' forest in the
kingdom's steel, crimson, royal blue and brass, and each kind has its own
outline so a player tells them apart at phone size: the scout's pointed
hood and bow, the footman's spear and wide-brimmed hat, the shield
bearer's tower shield, the knight on his horse, the ironclad's block of
plate and hammer, the hawk rider's wings; the captain with cape, plume and
banner, and the warlord, biggest of all, with horns and a great axe.

Each template is what the battle expects of a monster: the root tagged
"enemy" with a MonsterModel and a blob shadow, and as its first child
"Dummy3D", tagged "enemy", with the capsule that taps pick and the health
bar sits on, and the animator whose default state is the walk. Models face
+z, the way a soldier's forward turns along its road."""

from modelkit import (animator, box, capsule, capsule_collider, cone, cylinder, limb, node, ring, sphere, state,
                      track, write)

STEEL, STEEL_DARK, STEEL_LIGHT = "#b4bcc8", "#6d7684", "#dde3ea"
IRON, IRON_DARK = "#4a505a", "#2e3238"
CRIMSON, CRIMSON_DARK = "#b3202e", "#7a1420"
ROYAL, ROYAL_DARK = "#2a4fb4", "#1b3278"
BRASS, BRASS_DARK = "#d6a93e", "#9a7428"
LEATHER, LEATHER_DARK = "#8a5a32", "#5a3820"
SKIN, BEARD = "#efc29c", "#6a4026"
WHITE, EYES, SLIT = "#f2efe6", "#2b1a10", "#15171c"
ROAD_TOP = 0.3


# ---- the marching body ----

def head(y=1.12, size=0.34, beard=False):
    p = [sphere("head", (0, y, 0), size, SKIN),
         sphere("eyeL", (-0.06, y, size * 0.46), (0.045, 0.055, 0.03), EYES),
         sphere("eyeR", (0.06, y, size * 0.46), (0.045, 0.055, 0.03), EYES),
         sphere("nose", (0, y - 0.04, size * 0.5), 0.05, "#e3a982")]
    if beard:
        p.append(sphere("beard", (0, y - 0.1, size * 0.32), (0.26, 0.18, 0.16), BEARD))
    return p


def torso(c, bulk=1.0, y=0.66):
    w = 0.36 * bulk
    p = [cylinder("chest", (0, y + 0.08, 0), (w, 0.36, w * 0.85), c["chest"]),
         cylinder("belt", (0, y - 0.12, 0), (w * 1.06, 0.07, w * 0.92), c.get("belt", LEATHER_DARK)),
         box("buckle", (0, y - 0.12, w * 0.46), (0.08, 0.07, 0.03), BRASS, emissive=0.2),
         cone("skirt", (0, y - 0.2, 0), (w * 1.5, 0.34, w * 1.3), c["skirt"], (180, 0, 0)),
         cylinder("neck", (0, y + 0.3, 0), (0.14, 0.1, 0.14), SKIN)]
    if c.get("tabard"):
        p.append(box("tabard", (0, y - 0.02, w * 0.42), (w * 0.62, 0.5, 0.04), c["tabard"]))
        if c.get("emblem"):
            p.append(box("emblemV", (0, y + 0.04, w * 0.45), (0.05, 0.22, 0.02), c["emblem"], emissive=0.15))
            p.append(box("emblemH", (0, y + 0.08, w * 0.45), (0.16, 0.05, 0.02), c["emblem"], emissive=0.15))
    return p


def leg(c, side, bulk=1.0, hip=0.44):
    """A leg hanging from its hip, so the walk swings it from there."""
    t = 0.15 * bulk
    mesh = [capsule("leg", (0, -0.2, 0), (t, 0.2, t), c["legs"]),
            box("boot", (0, -hip + 0.05, 0.03), (t * 1.15, 0.1, t * 1.7), c.get("boots", LEATHER_DARK))]
    if c.get("greaves"):
        mesh.append(cylinder("greave", (0, -0.26, 0.01), (t * 1.12, 0.16, t * 1.12), c["greaves"]))
    return node("Leg" + side, position=(0.1 * bulk * (-1 if side == "L" else 1), hip, 0), mesh=mesh)


def arm(c, side, bulk=1.0, held=(), pose=(0, 0, 0), shoulder=0.86):
    """An arm hanging from its shoulder; what the hand holds sits round
    (0, -0.36, 0.02) in the arm's own space."""
    sign = -1 if side == "L" else 1
    t = 0.12 * bulk
    mesh = [capsule("arm", (0, -0.16, 0), (t, 0.17, t), c.get("sleeves", c["chest"])),
            sphere("hand", (0, -0.36, 0.02), 0.1 * bulk, c.get("gloves", SKIN))]
    if c.get("pauldron"):
        mesh.append(sphere("pauldron", (sign * 0.02, -0.02, 0), (0.22 * bulk, 0.16 * bulk, 0.22 * bulk), c["pauldron"]))
    return node("Arm" + side, position=(sign * 0.23 * bulk, shoulder, 0), rotation=pose if any(pose) else None,
                mesh=mesh + list(held))


def walk(period, stride=28, arms=20, bob=0.35, lean=0.0, sway=0.0, arm_l=None, arm_r=None, extra=()):
    """The march, looping: legs swing from the hips, arms against them, the
    body rises twice a step. `arm_l`/`arm_r` override an arm's swing (a
    spear or shield arm barely moves). A cycle of two steps, each about
    2 x leg x sin(stride), covers about what the kind's table speed walks
    in `period` seconds, so feet don't skate on the road."""
    T = period
    al = arms if arm_l is None else arm_l
    ar = arms if arm_r is None else arm_r
    tracks = [
        track("Body/LegL", "rotation", [[0, stride, 0, 0], [T / 2, -stride, 0, 0], [T, stride, 0, 0]]),
        track("Body/LegR", "rotation", [[0, -stride, 0, 0], [T / 2, stride, 0, 0], [T, -stride, 0, 0]]),
        track("Body", "position", [[0, 0, 0, 0], [T / 4, 0, bob, 0], [T / 2, 0, 0, 0], [3 * T / 4, 0, bob, 0],
                                   [T, 0, 0, 0]]),
    ]
    if al:
        tracks.append(track("Body/ArmL", "rotation", [[0, -al, 0, 0], [T / 2, al, 0, 0], [T, -al, 0, 0]]))
    if ar:
        tracks.append(track("Body/ArmR", "rotation", [[0, ar, 0, 0], [T / 2, -ar, 0, 0], [T, ar, 0, 0]]))
    if lean or sway:
        tracks.append(track("Body", "rotation", [[0, lean, 0, -sway], [T / 2, lean, 0, sway], [T, lean, 0, -sway]]))
    tracks += list(extra)
    return state(tracks, loop=True)


def soldier(action, body, walk_state, height, radius, shadow, scale):
    """The template round a model: root, Dummy3D with its capsule and the
    walk, and the body scaled to scene units."""
    # Feet on the road's surface, which stands a little above the ground.
    rest = {k: v for k, v in body.items() if k != "name"}
    body = {"name": body["name"], "position": [0, ROAD_TOP, 0], "scale": [scale, scale, scale], **rest}
    return node(action, tag="enemy", shadow={"radius": shadow, "opacity": 0.32},
                components=[{"type": "MonsterModel"}],
                children=[node("Dummy3D", tag="enemy",
                               colliders=[capsule_collider((0, height / 2, 0), radius, height)],
                               animator=animator({"walk": walk_state}, default="walk"), children=[body])])


# ---- the six soldier kinds ----

def scout():
    """A light runner: no armour, a crimson hood drawn to a point with a
    white feather, a short bow in the left hand and a quiver on the back.
    Leans into a quick, long stride."""
    c = {"chest": "#9a6a3e", "skirt": CRIMSON, "legs": "#5a4a3a", "sleeves": "#9a6a3e", "belt": LEATHER_DARK}
    bow = [limb("capsule", "bowTop", (0, -0.36, 0.08), 0.42, 0.045, 20, 0, LEATHER),
           limb("capsule", "bowBottom", (0, -0.36, 0.08), 0.42, 0.045, 160, 0, LEATHER),
           box("bowString", (0, -0.36, -0.02), (0.015, 0.78, 0.015), WHITE)]
    dagger = [box("dagger", (0, -0.44, 0.1), (0.04, 0.04, 0.22), STEEL_LIGHT, (20, 0, 0))]
    mesh = torso(c, 0.9) + head() + [
        cone("hood", (0, 1.28, -0.06), (0.44, 0.62, 0.44), CRIMSON, (-28, 0, 0)),
        sphere("hoodBack", (0, 1.14, -0.05), (0.4, 0.38, 0.38), CRIMSON),
        cylinder("hoodRim", (0, 1.2, 0.02), (0.38, 0.05, 0.34), CRIMSON_DARK, (-20, 0, 0)),
        limb("capsule", "feather", (0.1, 1.3, -0.12), 0.46, (0.09, 0.025), 55, 160, WHITE),
        limb("cone", "capeTail", (0, 0.96, -0.14), 0.5, (0.42, 0.06), 160, 180, CRIMSON_DARK),
        cylinder("quiver", (0.08, 0.82, -0.2), (0.13, 0.44, 0.13), LEATHER, (-12, 0, -20)),
        cone("fletching", (0.16, 1.08, -0.24), 0.12, WHITE, (-12, 0, -20)),
        box("strap", (0, 0.8, 0.15), (0.05, 0.44, 0.03), LEATHER_DARK, (0, 0, 35)),
    ]
    body = node("Body", mesh=mesh, children=[leg(c, "L", 0.9), leg(c, "R", 0.9),
                                              arm(c, "L", 0.9, bow, (-20, 0, -8)), arm(c, "R", 0.9, dagger)])
    return soldier("scout", body, walk(0.42, stride=38, arms=30, bob=0.5, lean=12), 12.5, 3.2, 3.6, 8.0)


def footman():
    """The line infantry: mail under a royal-blue tabard with a crimson
    cross, a steel kettle hat with a wide brim, and a spear held upright
    whose crimson pennant flies above every head."""
    c = {"chest": STEEL, "skirt": STEEL_DARK, "legs": "#4a4a56", "tabard": ROYAL, "emblem": CRIMSON,
         "sleeves": STEEL, "greaves": STEEL_DARK}
    # Long enough to stand over every head, short of the health bar.
    spear = [cylinder("shaft", (0, 0.2, 0.06), (0.05, 1.3, 0.05), LEATHER),
             cone("spearhead", (0, 0.98, 0.06), (0.1, 0.26, 0.1), STEEL_LIGHT, emissive=0.15),
             cylinder("socket", (0, 0.84, 0.06), (0.07, 0.06, 0.07), BRASS),
             box("pennant", (0, 0.72, -0.12), (0.02, 0.16, 0.3), CRIMSON),
             cone("pennantTail", (0, 0.72, -0.32), (0.16, 0.14, 0.02), CRIMSON, (-90, 0, 0))]
    mesh = torso(c) + head() + [
        sphere("hatDome", (0, 1.24, 0), (0.38, 0.26, 0.38), STEEL),
        cylinder("hatBrim", (0, 1.2, 0), (0.62, 0.04, 0.62), STEEL_DARK),
        cylinder("hatBand", (0, 1.23, 0), (0.39, 0.04, 0.39), BRASS),
        box("shieldBack", (0, 0.78, -0.2), (0.3, 0.34, 0.05), ROYAL_DARK),
    ]
    body = node("Body", mesh=mesh, children=[leg(c, "L"), leg(c, "R"), arm(c, "L"),
                                              arm(c, "R", held=spear, pose=(-8, 0, 0))])
    return soldier("footman", body, walk(0.6, arm_r=3), 13.3, 3.3, 3.8, 8.0)


def shieldbearer():
    """The wall: a tall tower shield carried in front (royal blue, a brass
    rim and boss, a crimson chevron), a flat-topped great helm with a
    visor slit, a short sword. A slow, heavy step."""
    c = {"chest": STEEL, "skirt": ROYAL_DARK, "legs": "#3e3e4a", "sleeves": STEEL_DARK, "greaves": STEEL,
         "boots": IRON, "pauldron": STEEL}
    w, h = 0.72, 1.0
    shield = [box("shield", (0.02, 0.58, 0.44), (w, h, 0.08), ROYAL),
              box("rimTop", (0.02, 0.58 + h / 2, 0.44), (w + 0.04, 0.06, 0.11), BRASS),
              box("rimBottom", (0.02, 0.58 - h / 2, 0.44), (w + 0.04, 0.06, 0.11), BRASS),
              box("rimL", (0.02 - w / 2, 0.58, 0.44), (0.06, h + 0.04, 0.11), BRASS),
              box("rimR", (0.02 + w / 2, 0.58, 0.44), (0.06, h + 0.04, 0.11), BRASS),
              box("chevronL", (-0.1, 0.66, 0.49), (0.06, 0.42, 0.02), CRIMSON, (0, 0, -40)),
              box("chevronR", (0.14, 0.66, 0.49), (0.06, 0.42, 0.02), CRIMSON, (0, 0, 40)),
              sphere("boss", (0.02, 0.46, 0.5), (0.18, 0.18, 0.1), BRASS, emissive=0.15)]
    sword = [box("blade", (0, -0.36, 0.28), (0.05, 0.04, 0.4), STEEL_LIGHT),
             box("guard", (0, -0.36, 0.08), (0.2, 0.04, 0.04), BRASS)]
    mesh = torso(c, 1.12) + head() + [
        cylinder("helm", (0, 1.15, 0), (0.4, 0.36, 0.4), STEEL),
        cylinder("helmTop", (0, 1.34, 0), (0.42, 0.04, 0.42), STEEL_DARK),
        box("visor", (0, 1.13, 0.2), (0.3, 0.04, 0.03), SLIT),
        box("breath", (0, 1.04, 0.2), (0.03, 0.1, 0.03), SLIT),
        box("helmCrest", (0, 1.38, 0), (0.05, 0.06, 0.34), BRASS),
    ] + shield
    body = node("Body", mesh=mesh, children=[leg(c, "L", 1.1), leg(c, "R", 1.1), arm(c, "L", 1.1, pose=(-50, 0, 0)),
                                              arm(c, "R", 1.1, sword)])
    return soldier("shieldbearer", body, walk(0.62, stride=21, arm_l=2, arm_r=12, bob=0.25, sway=3),
                   12.5, 3.8, 4.2, 8.2)


def knight():
    """A mounted knight: a grey horse in a royal-blue caparison with a
    crimson hem, its rider in plate with a crimson plume, the lance
    couched forward and a kite shield on the left."""
    horse, mane, hoof = "#d9d4cc", "#5a4636", "#3a2e26"
    leg_mesh = [capsule("leg", (0, -0.26, 0), (0.1, 0.24, 0.1), horse),
                box("hoof", (0, -0.53, 0.02), (0.11, 0.06, 0.13), hoof)]
    legs = [node("Leg" + n, position=(x, 0.56, z), mesh=leg_mesh)
            for n, x, z in (("FL", -0.13, 0.3), ("FR", 0.13, 0.3), ("BL", -0.13, -0.3), ("BR", 0.13, -0.3))]
    head_node = node("Head", position=(0, 1.02, 0.5), mesh=[
        box("skull", (0, 0.1, 0.1), (0.17, 0.18, 0.3), horse, (32, 0, 0)),
        box("muzzle", (0, -0.01, 0.25), (0.14, 0.14, 0.14), "#c9c2b8", (32, 0, 0)),
        cone("earL", (-0.05, 0.26, -0.0), (0.05, 0.12, 0.05), horse),
        cone("earR", (0.05, 0.26, -0.0), (0.05, 0.12, 0.05), horse),
        sphere("eyeL", (-0.085, 0.12, 0.1), 0.035, EYES),
        sphere("eyeR", (0.085, 0.12, 0.1), 0.035, EYES),
        box("chanfron", (0, 0.12, 0.14), (0.12, 0.06, 0.26), STEEL, (32, 0, 0)),
        cone("chanfronSpike", (0, 0.26, 0.12), (0.05, 0.12, 0.05), BRASS, (-20, 0, 0))])
    horse_mesh = [
        capsule("barrel", (0, 0.72, 0), (0.42, 0.44, 0.5), horse, (90, 0, 0)),
        limb("cylinder", "neck", (0, 0.8, 0.32), 0.4, (0.2, 0.24), 40, 0, horse),
        limb("capsule", "maneTop", (0, 0.95, 0.28), 0.36, (0.06, 0.1), 40, 0, mane),
        limb("capsule", "tail", (0, 0.82, -0.44), 0.42, 0.08, 150, 180, mane),
        box("caparison", (0, 0.66, -0.02), (0.5, 0.3, 0.56), ROYAL),
        box("hem", (0, 0.52, -0.02), (0.52, 0.05, 0.58), CRIMSON),
        box("saddle", (0, 0.96, -0.04), (0.36, 0.06, 0.3), LEATHER_DARK),
    ]
    for i, (x, z) in enumerate(((-0.26, 0.12), (0.26, 0.12), (-0.26, -0.16), (0.26, -0.16))):
        horse_mesh.append(sphere("stud%d" % i, (x, 0.66, z), 0.07, BRASS, emissive=0.2))
    c = {"chest": STEEL, "skirt": ROYAL, "legs": STEEL_DARK, "sleeves": STEEL, "pauldron": STEEL_LIGHT,
         "gloves": STEEL_DARK}
    rider_mesh = [
        cylinder("chest", (0, 0.22, 0), (0.34, 0.34, 0.28), STEEL),
        cylinder("belt", (0, 0.04, 0), (0.36, 0.06, 0.3), LEATHER_DARK),
        box("tabard", (0, 0.18, 0.14), (0.22, 0.34, 0.03), CRIMSON),
        box("crossV", (0, 0.22, 0.16), (0.04, 0.18, 0.02), BRASS),
        capsule("thighL", (-0.2, 0.02, 0.08), (0.12, 0.14, 0.12), STEEL_DARK, (80, 0, 0)),
        capsule("thighR", (0.2, 0.02, 0.08), (0.12, 0.14, 0.12), STEEL_DARK, (80, 0, 0)),
        capsule("shinL", (-0.24, -0.16, 0.14), (0.11, 0.12, 0.11), STEEL, (10, 0, 0)),
        capsule("shinR", (0.24, -0.16, 0.14), (0.11, 0.12, 0.11), STEEL, (10, 0, 0)),
        sphere("helm", (0, 0.56, 0), (0.32, 0.34, 0.32), STEEL),
        box("visor", (0, 0.56, 0.15), (0.24, 0.04, 0.04), SLIT),
        cylinder("helmRim", (0, 0.47, 0), (0.34, 0.04, 0.34), BRASS),
        limb("capsule", "plume", (0, 0.72, 0.0), 0.5, (0.12, 0.18), 60, 180, CRIMSON),
        sphere("plumeTip", (0, 0.92, -0.3), (0.16, 0.12, 0.2), WHITE),
    ]
    lance = [limb("cone", "lance", (0.04, -0.34, -0.2), 1.5, 0.11, 78, 0, WHITE),
             limb("cylinder", "lanceStripe", (0.04, -0.34, 0.2), 0.2, 0.1, 78, 0, CRIMSON),
             cone("vamplate", (0.04, -0.36, 0.1), (0.2, 0.14, 0.2), STEEL, (-78, 0, 0))]
    kite = [cone("kite", (-0.08, -0.22, 0.02), (0.42, 0.6, 0.06), ROYAL, (180, 90, 0)),
            sphere("kiteBoss", (-0.12, -0.12, 0.02), (0.04, 0.1, 0.1), BRASS)]
    rider = node("Rider", position=(0, 1.06, -0.04), mesh=rider_mesh, children=[
        node("ArmL", position=(-0.22, 0.34, 0), rotation=(-30, 0, -10),
             mesh=[capsule("arm", (0, -0.14, 0), (0.11, 0.15, 0.11), STEEL)] + kite),
        node("ArmR", position=(0.22, 0.34, 0), rotation=(-10, 0, 0),
             mesh=[capsule("arm", (0, -0.14, 0), (0.11, 0.15, 0.11), STEEL),
                   sphere("hand", (0, -0.32, 0.02), 0.1, STEEL_DARK)] + lance)])
    body = node("Body", mesh=horse_mesh, children=legs + [head_node, rider])
    T, a = 0.5, 26
    gait = state([
        track("Body/LegFL", "rotation", [[0, a, 0, 0], [T / 2, -a, 0, 0], [T, a, 0, 0]]),
        track("Body/LegBR", "rotation", [[0, a, 0, 0], [T / 2, -a, 0, 0], [T, a, 0, 0]]),
        track("Body/LegFR", "rotation", [[0, -a, 0, 0], [T / 2, a, 0, 0], [T, -a, 0, 0]]),
        track("Body/LegBL", "rotation", [[0, -a, 0, 0], [T / 2, a, 0, 0], [T, -a, 0, 0]]),
        track("Body", "position", [[0, 0, 0, 0], [T / 4, 0, 0.45, 0], [T / 2, 0, 0, 0], [3 * T / 4, 0, 0.45, 0],
                                   [T, 0, 0, 0]]),
        track("Body/Head", "rotation", [[0, -6, 0, 0], [T / 2, 6, 0, 0], [T, -6, 0, 0]]),
        track("Body/Rider", "rotation", [[0, 3, 0, 0], [T / 2, -3, 0, 0], [T, 3, 0, 0]]),
    ], loop=True)
    return soldier("knight", body, gait, 14.0, 4.2, 5.0, 7.6)


def ironclad():
    """The heavy: a block of dark plate twice a footman's width, round
    pauldrons, a barred bucket helm with brass trim, and a war hammer
    carried on the right shoulder. Stomps slowly, rocking side to side."""
    # Dark plate, but its pauldrons and hammer catch the light, so it still
    # shows on the autumn's dark roads.
    c = {"chest": IRON, "skirt": IRON_DARK, "legs": IRON_DARK, "sleeves": IRON, "greaves": STEEL_DARK,
         "boots": IRON_DARK, "pauldron": STEEL, "gloves": IRON_DARK, "tabard": CRIMSON, "emblem": BRASS}
    # Held upright at the side, its head standing above the helm.
    hammer = [cylinder("haft", (0, 0.1, 0.06), (0.08, 1.2, 0.08), LEATHER_DARK),
              box("hammerHead", (0, 0.74, 0.06), (0.3, 0.32, 0.56), STEEL),
              box("hammerBand", (0, 0.74, 0.06), (0.32, 0.34, 0.1), BRASS),
              cone("hammerSpike", (0, 0.98, 0.06), (0.12, 0.2, 0.12), STEEL),
              sphere("haftKnob", (0, -0.5, 0.06), 0.1, BRASS)]
    mesh = torso(c, 1.7, y=0.64) + head() + [
        cylinder("breastplate", (0, 0.76, 0.02), (0.64, 0.32, 0.54), STEEL_DARK),
        cylinder("gorget", (0, 0.98, 0), (0.36, 0.1, 0.36), STEEL_DARK),
        cylinder("helm", (0, 1.16, 0), (0.42, 0.42, 0.42), IRON),
        cylinder("helmTrim", (0, 1.36, 0), (0.44, 0.05, 0.44), BRASS),
        sphere("helmCap", (0, 1.37, 0), (0.42, 0.14, 0.42), IRON),
    ]
    for i in range(3):
        mesh.append(box("bar%d" % i, (-0.07 + 0.07 * i, 1.12, 0.21), (0.025, 0.2, 0.02), SLIT))
    mesh.append(box("visorSlit", (0, 1.2, 0.21), (0.26, 0.035, 0.02), SLIT))
    body = node("Body", mesh=mesh, children=[leg(c, "L", 1.45), leg(c, "R", 1.45),
                                              arm(c, "L", 1.55, pose=(0, 0, -14), shoulder=0.88),
                                              arm(c, "R", 1.55, hammer, pose=(0, 0, 14), shoulder=0.88)])
    return soldier("ironclad", body, walk(0.8, stride=18, arm_l=10, arm_r=3, bob=0.25, sway=5), 14.0, 5.0, 5.6, 8.8)


def hawkrider():
    """A rider on a great tawny hawk that skims the road, wings spread
    wide and beating, the rider in blue with a steel cap and a javelin."""
    tawny, cream, tips = "#b07a3e", "#f0e2c4", "#4a3020"

    def wing(side):
        s = -1 if side == "L" else 1
        mesh = [box("wing", (s * 0.42, 0, -0.05), (0.84, 0.05, 0.46), tawny),
                box("covert", (s * 0.3, 0.02, 0.08), (0.6, 0.05, 0.22), cream),
                box("primaries", (s * 0.94, 0, -0.14), (0.34, 0.04, 0.36), tips, (0, s * -12, 0))]
        for i in range(3):
            mesh.append(box("feather%d" % i, (s * (0.5 + 0.18 * i), -0.01, -0.34), (0.14, 0.03, 0.2), tips))
        return node("Wing" + side, position=(s * 0.18, 0.86, 0.02), mesh=mesh)

    bird = [
        sphere("breast", (0, 0.78, 0.12), (0.44, 0.42, 0.62), tawny),
        sphere("belly", (0, 0.7, 0.18), (0.34, 0.3, 0.44), cream),
        sphere("rump", (0, 0.8, -0.3), (0.34, 0.3, 0.4), tawny),
        sphere("birdHead", (0, 0.98, 0.48), 0.28, tawny),
        sphere("face", (0, 0.96, 0.55), (0.22, 0.18, 0.2), cream),
        cone("beak", (0, 0.94, 0.67), (0.09, 0.16, 0.09), BRASS, (110, 0, 0)),
        sphere("birdEyeL", (-0.09, 1.02, 0.6), 0.05, EYES),
        sphere("birdEyeR", (0.09, 1.02, 0.6), 0.05, EYES),
        box("tail", (0, 0.8, -0.58), (0.34, 0.04, 0.34), tips, (-10, 0, 0)),
        box("tailBand", (0, 0.8, -0.44), (0.3, 0.05, 0.08), cream, (-10, 0, 0)),
        cylinder("talonL", (-0.1, 0.42, 0.1), (0.06, 0.24, 0.06), BRASS),
        cylinder("talonR", (0.1, 0.42, 0.1), (0.06, 0.24, 0.06), BRASS),
        box("clawL", (-0.1, 0.3, 0.14), (0.1, 0.04, 0.12), BRASS_DARK),
        box("clawR", (0.1, 0.3, 0.14), (0.1, 0.04, 0.12), BRASS_DARK),
        box("harness", (0, 0.98, -0.02), (0.46, 0.05, 0.24), CRIMSON),
        box("stirrups", (0, 0.86, -0.02), (0.5, 0.06, 0.06), BRASS),
    ]
    javelin = [limb("cone", "javelin", (0, -0.34, -0.5), 1.2, 0.07, 70, 0, STEEL_LIGHT),
               limb("cylinder", "grip", (0, -0.34, -0.1), 0.2, 0.06, 70, 0, LEATHER)]
    rider = node("Rider", position=(0, 1.06, -0.04), mesh=[
        cylinder("chest", (0, 0.16, 0), (0.28, 0.28, 0.24), ROYAL),
        box("crossV", (0, 0.16, 0.12), (0.04, 0.16, 0.02), BRASS),
        capsule("thighL", (-0.15, 0.0, 0.06), (0.1, 0.1, 0.1), ROYAL_DARK, (80, 0, 0)),
        capsule("thighR", (0.15, 0.0, 0.06), (0.1, 0.1, 0.1), ROYAL_DARK, (80, 0, 0)),
        sphere("riderHead", (0, 0.4, 0.02), 0.26, SKIN),
        sphere("riderEyeL", (-0.05, 0.4, 0.14), 0.04, EYES),
        sphere("riderEyeR", (0.05, 0.4, 0.14), 0.04, EYES),
        sphere("cap", (0, 0.47, 0), (0.28, 0.18, 0.28), STEEL),
        cone("capSpike", (0, 0.6, 0), (0.06, 0.14, 0.06), BRASS),
        limb("capsule", "scarf", (0, 0.3, -0.1), 0.5, (0.14, 0.03), 75, 180, CRIMSON),
    ], children=[node("ArmR", position=(0.17, 0.26, 0), rotation=(-60, 0, 0),
                      mesh=[capsule("arm", (0, -0.12, 0), (0.09, 0.13, 0.09), ROYAL),
                            sphere("hand", (0, -0.27, 0.02), 0.08, SKIN)] + javelin)])
    body = node("Body", mesh=bird, children=[wing("L"), wing("R"), rider])
    T = 0.5
    flap = state([
        track("Body/WingL", "rotation", [[0, 0, 0, -30], [T / 2, 0, 0, 28], [T, 0, 0, -30]]),
        track("Body/WingR", "rotation", [[0, 0, 0, 30], [T / 2, 0, 0, -28], [T, 0, 0, 30]]),
        track("Body", "position", [[0, 0, 1.2, 0], [T / 2, 0, 0.2, 0], [T, 0, 1.2, 0]]),
        track("Body", "rotation", [[0, 6, 0, 0], [T / 2, 2, 0, 0], [T, 6, 0, 0]]),
        track("Body/Rider", "position", [[0, 0, 0, 0], [T / 2, 0, 0.03, 0], [T, 0, 0, 0]]),
    ], loop=True)
    return soldier("hawkrider", body, flap, 12.0, 4.0, 5.5, 7.4)


# ---- the bosses ----

def captain():
    """The first world's boss, half again a soldier's size: a steel
    breastplate over crimson, brass pauldrons, a crimson cape, a tall plumed
    helm with a brass circlet, a raised sword, and the kingdom's blue
    banner on a pole over his back."""
    c = {"chest": CRIMSON, "skirt": CRIMSON_DARK, "legs": STEEL_DARK, "sleeves": CRIMSON, "greaves": STEEL,
         "boots": IRON_DARK, "pauldron": BRASS, "gloves": STEEL_DARK}
    sword = [box("blade", (0, -0.36, 0.42), (0.07, 0.04, 0.66), STEEL_LIGHT, emissive=0.15),
             box("guard", (0, -0.36, 0.08), (0.26, 0.05, 0.05), BRASS),
             sphere("pommel", (0, -0.36, -0.06), 0.07, BRASS)]
    banner = [cylinder("pole", (0.12, 1.3, -0.24), (0.05, 1.5, 0.05), LEATHER_DARK),
              sphere("poleTip", (0.12, 2.08, -0.24), 0.09, BRASS, emissive=0.3),
              box("crossbar", (0.3, 1.98, -0.24), (0.42, 0.04, 0.04), LEATHER_DARK),
              box("flag", (0.3, 1.72, -0.25), (0.38, 0.5, 0.02), ROYAL),
              box("flagCrown", (0.3, 1.78, -0.27), (0.16, 0.1, 0.02), BRASS, emissive=0.2),
              cone("flagTail", (0.3, 1.42, -0.25), (0.38, 0.14, 0.02), ROYAL, (180, 0, 0))]
    mesh = torso(c, 1.2) + head(beard=True) + [
        cylinder("breastplate", (0, 0.78, 0.02), (0.46, 0.3, 0.4), STEEL),
        box("sash", (0, 0.72, 0.2), (0.08, 0.44, 0.03), BRASS, (0, 0, 30)),
        sphere("helm", (0, 1.2, 0), (0.38, 0.3, 0.38), STEEL_LIGHT),
        cylinder("circlet", (0, 1.22, 0), (0.4, 0.06, 0.4), BRASS, emissive=0.25),
        box("noseGuard", (0, 1.12, 0.18), (0.04, 0.14, 0.03), STEEL),
        limb("capsule", "plume", (0, 1.34, 0), 0.56, (0.16, 0.2), 25, 180, CRIMSON),
        limb("capsule", "plumeWhite", (0, 1.36, -0.02), 0.46, (0.1, 0.12), 12, 180, WHITE),
    ] + [cone("crown%d" % i, (x, 1.28, z), (0.05, 0.1, 0.05), BRASS, emissive=0.25)
         for i, (x, z, _) in enumerate(ring(6, 0.2))] + banner
    cape = node("Cape", position=(0, 0.96, -0.16), rotation=(12, 0, 0),
                mesh=[box("cape", (0, -0.42, -0.02), (0.56, 0.86, 0.04), CRIMSON),
                      box("capeHem", (0, -0.84, -0.02), (0.58, 0.06, 0.05), BRASS)])
    body = node("Body", mesh=mesh, children=[leg(c, "L", 1.15), leg(c, "R", 1.15), arm(c, "L", 1.15),
                                              arm(c, "R", 1.15, sword, pose=(-70, 0, 0)), cape])
    swish = [track("Body/Cape", "rotation", [[0, 4, 0, 0], [0.4, 14, 0, 0], [0.8, 4, 0, 0]])]
    return soldier("captain", body, walk(0.8, stride=24, arm_r=8, bob=0.4, extra=swish), 22.5, 5.0, 6.5, 10.8)


def warlord():
    """The second world's boss, the biggest thing on the road: blackened
    plate with crimson and brass, a horned helm with red eyes in its slit,
    spiked pauldrons over a fur mantle, a torn crimson cape and a great
    double-bladed axe."""
    c = {"chest": IRON_DARK, "skirt": CRIMSON_DARK, "legs": IRON_DARK, "sleeves": IRON, "greaves": IRON,
         "boots": "#1e2024", "pauldron": IRON, "gloves": IRON_DARK, "tabard": CRIMSON, "emblem": BRASS}
    axe = [cylinder("haft", (0, 0.2, 0.1), (0.08, 1.9, 0.08), LEATHER_DARK),
           cylinder("bladeL", (-0.22, 0.98, 0.1), (0.44, 0.04, 0.58), STEEL, (90, 0, 0)),
           cylinder("bladeR", (0.22, 0.98, 0.1), (0.44, 0.04, 0.58), STEEL, (90, 0, 0)),
           cylinder("edgeL", (-0.3, 0.98, 0.1), (0.32, 0.05, 0.5), STEEL_LIGHT, (90, 0, 0)),
           cylinder("edgeR", (0.3, 0.98, 0.1), (0.32, 0.05, 0.5), STEEL_LIGHT, (90, 0, 0)),
           box("axeCore", (0, 0.98, 0.1), (0.14, 0.22, 0.14), BRASS),
           cone("axeSpike", (0, 1.24, 0.1), (0.08, 0.24, 0.08), STEEL)]
    mesh = torso(c, 1.5) + [
        sphere("helm", (0, 1.17, 0), (0.46, 0.46, 0.46), IRON),
        box("faceplate", (0, 1.13, 0.18), (0.3, 0.26, 0.1), IRON_DARK),
        box("visorSlit", (0, 1.17, 0.235), (0.26, 0.04, 0.02), SLIT),
        sphere("eyeL", (-0.07, 1.17, 0.235), (0.06, 0.045, 0.03), "#ff3a2a", emissive=1.0),
        sphere("eyeR", (0.07, 1.17, 0.235), (0.06, 0.045, 0.03), "#ff3a2a", emissive=1.0),
        box("crest", (0, 1.38, -0.02), (0.06, 0.1, 0.42), BRASS),
        cylinder("helmTrim", (0, 1.02, 0), (0.46, 0.05, 0.46), BRASS),
        limb("cylinder", "hornBaseL", (-0.16, 1.24, 0), 0.3, 0.13, 75, 270, "#efe6cf"),
        limb("cylinder", "hornBaseR", (0.16, 1.24, 0), 0.3, 0.13, 75, 90, "#efe6cf"),
        limb("cone", "hornL", (-0.44, 1.3, 0), 0.5, 0.13, 18, 290, "#efe6cf"),
        limb("cone", "hornR", (0.44, 1.3, 0), 0.5, 0.13, 18, 70, "#efe6cf"),
        cylinder("breastplate", (0, 0.78, 0.02), (0.56, 0.3, 0.48), IRON),
        box("skullBadge", (0, 0.8, 0.26), (0.14, 0.12, 0.03), BRASS, emissive=0.2),
    ]
    for i, (x, z, a) in enumerate(ring(8, 0.26)):
        mesh.append(sphere("fur%d" % i, (x, 0.98, z * 0.9), (0.2, 0.14, 0.2), "#5a4434"))
    spikes = [cone("spike%d" % i, (0, 0.08, 0), (0.08, 0.24, 0.08), STEEL_LIGHT, (rx, 0, rz))
              for i, (rx, rz) in enumerate(((0, 0), (30, 0), (-30, 0)))]
    body = node("Body", mesh=mesh, children=[
        leg(c, "L", 1.4), leg(c, "R", 1.4),
        node("ArmL", position=(-0.37, 0.86, 0), mesh=[
            capsule("arm", (0, -0.16, 0), (0.18, 0.18, 0.18), IRON),
            sphere("hand", (0, -0.38, 0.02), 0.15, IRON_DARK),
            sphere("pauldron", (-0.03, -0.02, 0), (0.34, 0.24, 0.32), IRON)] +
            [dict(s, position=[s["position"][0] - 0.08, s["position"][1] + 0.06, s["position"][2]],
                  rotation=[s.get("rotation", [0, 0, 0])[0], 0, 30]) for s in spikes]),
        node("ArmR", position=(0.37, 0.86, 0), rotation=(-20, 0, 0), mesh=[
            capsule("arm", (0, -0.16, 0), (0.18, 0.18, 0.18), IRON),
            sphere("hand", (0, -0.38, 0.02), 0.15, IRON_DARK),
            sphere("pauldron", (0.03, -0.02, 0), (0.34, 0.24, 0.32), IRON)] +
            [dict(s, position=[s["position"][0] + 0.08, s["position"][1] + 0.06, s["position"][2]],
                  rotation=[s.get("rotation", [0, 0, 0])[0], 0, -30]) for s in spikes] +
            [dict(p, position=[p["position"][0], p["position"][1] - 0.38, p["position"][2]]) for p in axe]),
        node("Cape", position=(0, 0.98, -0.2), rotation=(10, 0, 0), mesh=[
            box("cape", (0, -0.44, -0.02), (0.7, 0.9, 0.04), CRIMSON_DARK),
            cone("rag0", (-0.22, -0.92, -0.02), (0.2, 0.16, 0.04), CRIMSON_DARK, (180, 0, 0)),
            cone("rag1", (0.02, -0.94, -0.02), (0.2, 0.2, 0.04), CRIMSON_DARK, (180, 0, 0)),
            cone("rag2", (0.24, -0.92, -0.02), (0.2, 0.14, 0.04), CRIMSON_DARK, (180, 0, 0))]),
    ])
    swish = [track("Body/Cape", "rotation", [[0, 4, 0, 0], [0.55, 12, 0, 0], [1.1, 4, 0, 0]])]
    return soldier("warlord", body, walk(1.1, stride=18, arm_l=12, arm_r=5, bob=0.4, sway=4, extra=swish),
                   24.0, 6.5, 8.0, 12.8)


KINDS = {k.__name__: k for k in (scout, footman, shieldbearer, knight, ironclad, hawkrider, captain, warlord)}


def write_all():
    for action, make in KINDS.items():
        write("monster/" + action, make())
