"""The flat things of a map: road pieces per world, the empty-cell marker
and each world's ground island."""

import math

from modelkit import (CELL, HALF, box, box_collider, cylinder, cone, node, pick, plane, rng, sphere, write)
from seasons import GROUND, ROAD, WORLDS

# Which sides a road piece opens to, by template name. N is toward the top
# row of the map file (+z), E toward +x.
ROAD_PIECES = {
    "roadVer": "NS", "roadHor": "EW",
    "0": "ES", "3": "WS", "15": "NE", "18": "NW",
    "6": "WES", "7": "WEN", "11": "NSE", "12": "NSW",
}
SIDE = {"N": (0, 1), "S": (0, -1), "E": (1, 0), "W": (-1, 0)}

EDGE_WIDTH, PATH_WIDTH = 9.6, 8.0
EDGE_TOP, PATH_TOP = 0.16, 0.3


def _arm(name, side, width, top, color):
    """A strip from the cell's centre to one side, `width` across."""
    dx, dz = SIDE[side]
    length = HALF
    pos = (dx * length / 2, top / 2, dz * length / 2)
    size = (length if dx else width, top, width if dx else length)
    return box(name + side, pos, size, color)


def _on_road(x, z, sides, margin):
    """Is (x, z), from the cell's centre, within `margin` of a strip?"""
    for s in sides:
        dx, dz = SIDE[s]
        along = x * dx + z * dz
        across = abs(x * dz - z * dx)
        if along < 0:
            if math.hypot(x, z) <= margin:
                return True
        elif along <= HALF + 1 and across <= margin:
            return True
    return False


def _scatter(r, count, inside, tries=400):
    """Up to `count` points of the cell that `inside` accepts."""
    points = []
    for _ in range(tries):
        if len(points) == count:
            break
        x, z = r.uniform(-HALF + 0.6, HALF - 0.6), r.uniform(-HALF + 0.6, HALF - 0.6)
        if inside(x, z) and all(math.hypot(x - a, z - b) > 1.1 for a, b in points):
            points.append((x, z))
    return points


def road_piece(world, name, sides, seed):
    pal = ROAD[world]
    r = rng(seed)
    mesh = [cylinder("edgeHub", (0, EDGE_TOP / 2, 0), (EDGE_WIDTH, EDGE_TOP, EDGE_WIDTH), pal["edge"])]
    mesh += [_arm("edge", s, EDGE_WIDTH, EDGE_TOP, pal["edge"]) for s in sides]
    mesh.append(cylinder("pathHub", (0, PATH_TOP / 2, 0), (PATH_WIDTH, PATH_TOP, PATH_WIDTH), pal["path"]))
    mesh += [_arm("path", s, PATH_WIDTH, PATH_TOP, pal["path"]) for s in sides]

    # Cobbles on the path, in spring; a few worn stones in autumn.
    on_path = lambda x, z: _on_road(x, z, sides, PATH_WIDTH / 2 - 0.9)
    stones = _scatter(r, 7 if world == 0 else 4, on_path)
    for i, (x, z) in enumerate(stones):
        w = r.uniform(1.1, 1.9)
        mesh.append(cylinder("stone%d" % i, (x, PATH_TOP + 0.03, z), (w, 0.08, w * r.uniform(0.6, 0.9)),
                             pick(r, pal["stones"]), (0, r.uniform(0, 180), 0)))
    # Fallen leaves lie on the path and beside it.
    for i, (x, z) in enumerate(_scatter(r, 9, lambda x, z: abs(x) < HALF - 0.5) if pal["leaves"] else []):
        y = PATH_TOP + 0.04 if on_path(x, z) else 0.05
        mesh.append(box("leaf%d" % i, (x, y, z), (1.1, 0.06, 0.7), pick(r, pal["leaves"]),
                        (r.uniform(-8, 8), r.uniform(0, 180), r.uniform(-8, 8))))
    # Tufts and flowers on the verge.
    verge = lambda x, z: not _on_road(x, z, sides, EDGE_WIDTH / 2 + 0.5)
    for i, (x, z) in enumerate(_scatter(r, 6, verge)):
        s = r.uniform(0.9, 1.6)
        mesh.append(sphere("tuft%d" % i, (x, 0.2, z), (s * 1.3, s * 0.7, s * 1.1), pick(r, pal["tufts"])))
        if pal["blooms"] and i % 2 == 0:
            mesh.append(sphere("bloom%d" % i, (x + 0.3, 0.55, z - 0.2), (0.45, 0.3, 0.45), pick(r, pal["blooms"]),
                               emissive=0.12))
    # The tile's origin is the cell's edge toward the next row: everything
    # sits half a cell further on.
    return node(mesh=[dict(p, position=[p["position"][0], p["position"][1], round(p["position"][2] + HALF, 3)])
                      for p in mesh],
                colliders=[box_collider((0, 0.25, HALF), (CELL, 0.5, CELL))])


def empty_cell_marker():
    """A faint rounded square on the ground: a place to build."""
    side, radius, bar, y = 11.2, 1.7, 0.42, 0.05
    colour, fill = "#fff8e488", "#ffffff14"
    inner = side / 2 - radius
    mesh = [plane("fill", (0, 0.03, 0), (side - 0.4, 1, side - 0.4), fill)]
    for name, (dx, dz) in (("N", (0, 1)), ("S", (0, -1)), ("E", (1, 0)), ("W", (-1, 0))):
        length = side - 2 * radius
        size = (length if dz else bar, 0.06, bar if dz else length)
        mesh.append(box("side" + name, (dx * side / 2, y, dz * side / 2), size, colour))
    for ci, (sx, sz) in enumerate(((1, 1), (-1, 1), (-1, -1), (1, -1))):
        for k in range(3):
            # Three short bars round each corner's quarter circle.
            a = math.radians(15 + 30 * k)
            x = sx * (inner + radius * math.cos(a))
            z = sz * (inner + radius * math.sin(a))
            yaw = -math.degrees(math.atan2(sz * math.cos(a), sx * -math.sin(a)))
            mesh.append(box("corner%d%d" % (ci, k), (x, y, z), (2 * radius * math.sin(math.radians(15)) + 0.12, 0.06, bar),
                            colour, (0, yaw, 0)))
    return node(mesh=mesh, colliders=[box_collider((0, 0.25, 0), (CELL, 0.5, CELL))])


def ground(world):
    """The island the grid lies on: the meadow of the grid, the ring of
    parking squares around it, a cliff edge and a rocky underside, with
    tufts, flowers or leaves and rocks beyond the playing area."""
    g = GROUND[world]
    r = rng(100 + world)
    width, depth = 300.0, 210.0
    mesh = [
        # The first part is the world's look; the map builder colours it.
        box("field", (0, -0.5, -6.667), (15 * CELL + 8, 1.0, 8 * CELL + 8), g["field"]),
        box("rim", (0, -0.6, 0), (width - 6, 1.0, depth - 6), g["rim"]),
        cylinder("rimRound", (0, -0.6, 0), (width * 1.06, 1.0, depth * 1.1), g["rim"]),
        cylinder("cliff", (0, -5, 0), (width * 1.05, 8.0, depth * 1.09), g["cliff"]),
        cylinder("cliffBand", (0, -9.6, 0), (width * 1.0, 2.0, depth * 1.04), g["cliffDark"]),
        cone("underside", (0, -40, 0), (width * 0.98, 60, depth * 1.0), g["underside"], (180, 0, 0)),
        cone("undersideLow", (18, -78, -8), (width * 0.45, 40, depth * 0.45), g["cliffDark"], (180, 0, 0)),
    ]
    # Beyond the ring (x past 128, z past 82) and round the island's edge.
    def beyond(x, z):
        inside_oval = (x / (width * 0.52)) ** 2 + (z / (depth * 0.54)) ** 2 < 1
        return inside_oval and (abs(x) > 131 or abs(z) > 85)

    spots = []
    for _ in range(3000):
        if len(spots) == 70:
            break
        x, z = r.uniform(-width / 2, width / 2), r.uniform(-depth / 2, depth / 2)
        if beyond(x, z) and all(math.hypot(x - a, z - b) > 7 for a, b in spots):
            spots.append((x, z))
    for i, (x, z) in enumerate(spots):
        kind = i % 5
        if kind == 0:
            s = r.uniform(3, 6)
            mesh.append(sphere("rock%d" % i, (x, s * 0.25, z), (s * 1.3, s * 0.8, s), g["rock"], (0, r.uniform(0, 180), 0)))
            mesh.append(sphere("rockTop%d" % i, (x - s * 0.2, s * 0.5, z + s * 0.1), (s * 0.6, s * 0.4, s * 0.5), g["rockDark"]))
        elif kind in (1, 2):
            s = r.uniform(2.5, 4.5)
            mesh.append(sphere("tuft%d" % i, (x, s * 0.2, z), (s * 1.6, s * 0.8, s * 1.3), pick(r, g["tufts"])))
            mesh.append(sphere("bloom%d" % i, (x + s * 0.3, s * 0.55, z - s * 0.2), (s * 0.35, s * 0.25, s * 0.35),
                               pick(r, g["blooms"]), emissive=0.1))
        else:
            for k in range(3):
                s = r.uniform(1.0, 1.8)
                mesh.append(sphere("petal%d_%d" % (i, k), (x + r.uniform(-3, 3), 0.12, z + r.uniform(-3, 3)),
                                   (s, 0.18, s * 0.7), pick(r, g["blooms"]), (0, r.uniform(0, 180), 0)))
    # Stones hanging under the cliff.
    for i, (x, z, _) in enumerate(((math.sin(a) * width * 0.45, math.cos(a) * depth * 0.45, a)
                                   for a in (0.4, 1.3, 2.2, 3.3, 4.1, 5.2))):
        s = r.uniform(8, 14)
        mesh.append(sphere("hangRock%d" % i, (x, -14, z), (s * 1.4, s, s * 1.2), g["rockDark"]))
    return node(mesh=mesh)


def write_all():
    for world in WORLDS:
        for k, (name, sides) in enumerate(ROAD_PIECES.items()):
            write("Map/MapItem/Path/%d/%s" % (world, name), road_piece(world, name, sides, 31 * k + world))
        write("Map/Ground/%d" % world, ground(world))
    write("Map/MapItem/None/noneItem", empty_cell_marker())
