"""Small pieces for writing low-poly model templates: mesh parts, nodes,
animator states, and a writer that keeps one mesh part to a line so a diff
of a model reads like a list of what changed.

Units are scene units: a map cell is 200 / 15 = 13.333 wide. Unit shapes are
centred on their origin: box 1 x 1 x 1, sphere and cylinder and cone of
diameter 1 (height 1; a cone's tip at +y), capsule of diameter 1 and height 2.
"""

import functools
import json
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

CELL = 200.0 / 15.0
HALF = CELL / 2


def _r(v):
    if isinstance(v, (int, float)):
        x = round(float(v), 3)
        return 0.0 if x == 0 else x
    return [_r(x) for x in v]


def part(shape, name, pos, scale, color, rot=None, emissive=0.0):
    if isinstance(scale, (int, float)):
        scale = (scale, scale, scale)
    p = {"name": name, "shape": shape, "position": _r(pos), "scale": _r(scale), "color": color}
    if rot is not None and any(abs(a) > 1e-6 for a in rot):
        p["rotation"] = _r(rot)
    if emissive:
        p["emissive"] = _r(emissive)
    return p


# box(name, pos, scale, color, rot=None, emissive=0.0), and the same for
# the other shapes.
box, sphere, cylinder, cone, capsule, plane = (
    functools.partial(part, shape) for shape in ("box", "sphere", "cylinder", "cone", "capsule", "plane"))


def node(name=None, mesh=None, children=None, position=None, rotation=None, scale=None, **fields):
    """A template node; the keys come out in the order the template format
    lists them."""
    n = {}
    if name is not None:
        n["name"] = name
    for key in ("tag", "layer", "active"):
        if key in fields:
            n[key] = fields.pop(key)
    if position is not None:
        n["position"] = _r(position)
    if rotation is not None:
        n["rotation"] = _r(rotation)
    if scale is not None:
        n["scale"] = _r(scale)
    if mesh:
        n["mesh"] = mesh
    for key in ("shadow", "colliders", "animator", "particles", "components"):
        if key in fields:
            n[key] = fields.pop(key)
    if fields:
        raise ValueError("unknown node fields %s" % sorted(fields))
    if children:
        n["children"] = children
    return n


def box_collider(center, size):
    return {"type": "box", "center": _r(center), "size": _r(size)}


def capsule_collider(center, radius, height):
    return {"type": "capsule", "center": _r(center), "radius": _r(radius), "height": _r(height)}


def track(target, prop, keys, smooth=True, additive=True):
    t = {"target": target, "property": prop}
    if smooth:
        t["interpolation"] = "smooth"
    if additive:
        t["additive"] = True
    t["keys"] = [_r(k) for k in keys]
    return t


def state(tracks, loop=False, length=None, next_state=None):
    s = {}
    if loop:
        s["loop"] = True
    if length is not None:
        s["length"] = _r(length)
    if next_state:
        s["next"] = next_state
    s["tracks"] = tracks
    return s


def animator(states, default="idle"):
    return {"default": default, "states": states}


def shake(target, degrees, length, squash=0.0, swings=5):
    """A one-shot shake of `target`: a swing about x and z that dies away
    over `length` seconds, with an optional squash at the first blow."""
    keys = []
    for k in range(swings + 1):
        t = length * k / swings
        fade = 1 - k / swings
        side = degrees * fade * (1 if k % 2 else -1) if k else 0
        keys.append([t, side * 0.6, 0, side])
    tracks = [track(target, "rotation", keys)]
    if squash:
        tracks.append(track(target, "scale", [[0, 1, 1, 1], [length * 0.12, 1 + squash * 0.5, 1 - squash, 1 + squash * 0.5],
                                              [length * 0.45, 1, 1, 1]]))
    return state(tracks, length=length)


def bob(target, height, seconds, sway=0.0):
    tracks = [track(target, "position", [[0, 0, 0, 0], [seconds / 2, 0, height, 0], [seconds, 0, 0, 0]])]
    if sway:
        tracks.append(track(target, "rotation", [[0, 0, 0, -sway], [seconds, 0, 0, sway], [seconds * 2, 0, 0, -sway]]))
    return state(tracks, loop=True)


def ring(count, radius, start=0.0):
    """Points (x, z, angle in degrees) round a circle."""
    for i in range(count):
        a = start + 360.0 * i / count
        yield radius * math.sin(math.radians(a)), radius * math.cos(math.radians(a)), a


def rng(seed):
    return random.Random(seed)


def pick(r, values):
    return values[r.randrange(len(values))]


# ---- writing ----

def _inline(value):
    return json.dumps(value, separators=(", ", ": "))


def _flat(value):
    """Lists of numbers, keyframes and mesh parts stay on one line."""
    if isinstance(value, list):
        return all(isinstance(x, (int, float)) for x in value) or \
            all(isinstance(x, list) and all(isinstance(y, (int, float)) for y in x) for x in value)
    return isinstance(value, dict) and "shape" in value


def _dump(value, indent):
    pad = "  " * indent
    if _flat(value) or not isinstance(value, (list, dict)) or not value:
        if isinstance(value, list) and value and isinstance(value[0], list):
            inner = ",\n".join(pad + "  " + _inline(x) for x in value)
            return "[\n" + inner + "\n" + pad + "]"
        return _inline(value)
    if isinstance(value, list):
        inner = ",\n".join(pad + "  " + _dump(x, indent + 1) for x in value)
        return "[\n" + inner + "\n" + pad + "]"
    inner = ",\n".join(pad + "  " + json.dumps(k) + ": " + _dump(v, indent + 1) for k, v in value.items())
    return "{\n" + inner + "\n" + pad + "}"


written = []


def write(resource, tree):
    """Writes a template to assets/<resource>.json."""
    path = os.path.join(ASSETS, resource + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(_dump(tree, 0) + "\n")
    written.append(resource)


def read(resource):
    with open(os.path.join(ASSETS, resource + ".json")) as f:
        return json.load(f)


def limb(shape, name, base, length, thickness, tilt, yaw, color, emissive=0.0):
    """A part leaning out from `base`: `tilt` degrees from upright, towards
    the compass direction `yaw` (0 is +z, 90 is +x). Capsules are 2 long
    per unit of scale, the other shapes 1."""
    t, y = math.radians(tilt), math.radians(yaw)
    d = (math.sin(y) * math.sin(t), math.cos(t), math.cos(y) * math.sin(t))
    mid = [base[i] + d[i] * length / 2 for i in range(3)]
    along = length / 2 if shape == "capsule" else length
    if isinstance(thickness, (int, float)):
        thickness = (thickness, thickness)
    return part(shape, name, mid, (thickness[0], along, thickness[1]), color, (tilt, yaw, 0), emissive)


def on_dome(centre, radius, squash, angle, elevation):
    """A point on a squashed dome round `centre` (angles in degrees)."""
    a, e = math.radians(angle), math.radians(elevation)
    return (centre[0] + radius * math.cos(e) * math.sin(a),
            centre[1] + radius * math.sin(e) * squash,
            centre[2] + radius * math.cos(e) * math.cos(a))
