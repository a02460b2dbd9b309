"""Shared pieces of the map tools: the grid, the road pieces, the tables and
the checks that every hand-made layout must pass before it is written.

A layout is plain data (see make_maps.py): paths as lists of corner cells,
the Mother Tree's anchor, trees, towers, hidden defenders and random trees.
Cells are (column, row); row 0 is the top row of the Tiled file and only
rows 1 to 8 carry content.
"""

import csv
import os

COLS, ROWS = 15, 10
TILE = 64
FIRST_ROW, LAST_ROW = 1, ROWS - 2

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Directions as (dx, dy); rows grow downwards as in the Tiled file.
N, E, S, W = (0, -1), (1, 0), (0, 1), (-1, 0)
DIR_NAME = {N: "N", E: "E", S: "S", W: "W"}

# Road pieces by the set of sides a cell's road opens to. The game turns tile
# number n (Tiled id - 1) into a template: 4, 5, 8, 9, 10, 13 are "roadVer",
# 1, 2, 14, 16, 17, 19 "roadHor", every other number names its own template.
# The sheet is five tiles wide: its outer ring (0 1 2 3 / 5 8 / 10 13 /
# 15 16 17 18) draws a closed loop, the four tiles inside it the junctions,
# the fifth column spare straights.
VERTICAL = (4, 5, 8, 9, 10, 13)
HORIZONTAL = (1, 2, 14, 16, 17, 19)
PIECES = {
    frozenset("ES"): 0,   # corner: east and south
    frozenset("WS"): 3,   # corner: west and south
    frozenset("NE"): 15,  # corner: north and east
    frozenset("NW"): 18,  # corner: north and west
    frozenset("WES"): 6,  # junction: west, east and south
    frozenset("WEN"): 7,  # junction: west, east and north
    frozenset("NSE"): 11, # junction: north, south and east
    frozenset("NSW"): 12, # junction: north, south and west
}
TILE_COUNT = 20


def tile_sides(n):
    """The sides tile number n opens to, as a set of 'N', 'E', 'S', 'W'."""
    if n in VERTICAL:
        return frozenset("NS")
    if n in HORIZONTAL:
        return frozenset("EW")
    for sides, number in PIECES.items():
        if number == n:
            return sides
    raise ValueError("no road piece %d" % n)


def piece_for(sides, col, row):
    """Tile number for a road cell opening to `sides`; straights cycle
    through their variants so a painted road does not look stamped."""
    sides = frozenset(sides)
    if sides == frozenset("NS"):
        return VERTICAL[(col * 7 + row * 3) % len(VERTICAL)]
    if sides == frozenset("EW"):
        return HORIZONTAL[(col * 3 + row * 7) % len(HORIZONTAL)]
    if sides in PIECES:
        return PIECES[sides]
    raise ValueError("no road piece opens to %s" % "".join(sorted(sides)))


def read_table(name):
    path = os.path.join(ROOT, "assets", "csv", name + ".csv")
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    header = rows[0]
    return [dict(zip(header, r)) for r in rows[2:] if r]


def item_footprint(item_id):
    """(sizeW, sizeH) of a tree by its id: 2000x one cell, 2001x two side by
    side, 2002x two one above the other, 2003x a 2 x 2 block."""
    kind = item_id // 10 % 10
    return {0: (1, 1), 1: (2, 1), 2: (1, 2), 3: (2, 2)}[kind]


# Trees a "random" layer draws from (the builder's list, in its order).
RANDOM_ITEMS = (20022, 20012, 20011, 20007)
# Mother Tree templates, one per world.
MOTHER_TREE = {0: 30001, 1: 30002}


class LayoutError(Exception):
    pass


def expand(corners):
    """Cells of a path given by its corners; consecutive corners share a
    row or a column."""
    cells = [tuple(corners[0])]
    for (x0, y0), (x1, y1) in zip(corners, corners[1:]):
        if x0 != x1 and y0 != y1:
            raise LayoutError("corners %s and %s are not in line" % ((x0, y0), (x1, y1)))
        if (x0, y0) == (x1, y1):
            raise LayoutError("corner %s repeated" % ((x0, y0),))
        dx = (x1 > x0) - (x1 < x0)
        dy = (y1 > y0) - (y1 < y0)
        x, y = x0, y0
        while (x, y) != (x1, y1):
            x, y = x + dx, y + dy
            cells.append((x, y))
    return cells


def block(col, row, w, h):
    return [(col + i, row + j) for j in range(h) for i in range(w)]


def inside(cell):
    c, r = cell
    return 0 <= c < COLS and FIRST_ROW <= r <= LAST_ROW


def step(a, b):
    return (b[0] - a[0], b[1] - a[1])


class Layout:
    """One level's content, checked and turned into tile numbers."""

    def __init__(self, world, index, plan, items, heroes):
        self.world, self.index = world, index
        self.name = plan["name"]
        self.paths = [expand(p) for p in plan["paths"]]
        self.mother = tuple(plan["mother"])
        self.trees = [(i, (c, r)) for i, c, r in plan.get("trees", [])]
        self.towers = [(i, (c, r)) for i, c, r in plan.get("towers", [])]
        self.hidden = [(i, (c, r)) for i, c, r in plan.get("hidden", [])]
        self.randoms = [tuple(x) for x in plan.get("random", [])]
        self.items, self.heroes = items, heroes
        self.check()
        self.road = self.make_road()

    def fail(self, text):
        raise LayoutError("map %d/%d %s: %s" % (self.world, self.index, self.name, text))

    def mother_cells(self):
        return block(*self.mother, 2, 2)

    def check(self):
        occupied = {}

        def claim(cells, what):
            for cell in cells:
                if not inside(cell):
                    self.fail("%s leaves the built rows or columns at %s" % (what, cell))
                if cell in occupied and not (what == "road" and occupied[cell] == "road"):
                    self.fail("%s at %s overlaps %s" % (what, cell, occupied[cell]))
                occupied[cell] = what

        if not self.paths:
            self.fail("no path")
        mother = set(self.mother_cells())
        for k, path in enumerate(self.paths, 1):
            if len(set(path)) != len(path):
                self.fail("path %d walks a cell twice" % k)
            c, r = path[0]
            if not (c in (0, COLS - 1) or r in (FIRST_ROW, LAST_ROW)):
                self.fail("path %d starts at %s, away from the edge of the map" % (k, path[0]))
            last = path[-1]
            if not any((last[0] + dx, last[1] + dy) in mother for dx, dy in (N, E, S, W)):
                self.fail("path %d ends at %s, not beside the Mother Tree" % (k, last))
            claim(path, "road")
        # Paths may join and then share the rest of the way, nothing else:
        # a road that crosses another would need a four-way piece.
        for a in range(len(self.paths)):
            for b in range(a + 1, len(self.paths)):
                pa, pb = self.paths[a], self.paths[b]
                shared = [x for x in pa if x in set(pb)]
                if shared:
                    ia, ib = pa.index(shared[0]), pb.index(shared[0])
                    if pa[ia:] != pb[ib:]:
                        self.fail("paths %d and %d meet at %s without sharing the rest" % (a + 1, b + 1, shared[0]))
                    if ia == 0 or ib == 0:
                        self.fail("paths %d and %d share their start" % (a + 1, b + 1))
                starts = {pa[0], pb[0]}
                if len(starts) == 1:
                    self.fail("paths %d and %d share their start" % (a + 1, b + 1))
        claim(self.mother_cells(), "Mother Tree")
        for tid, (c, r) in self.towers:
            if tid not in self.heroes or self.heroes[tid] != "hero_tower":
                self.fail("tower %d is not a tower row of Hero" % tid)
            claim(block(c, r, 2, 2), "tower %d" % tid)
        self.tree_cells = {}
        for iid, (c, r) in self.trees:
            if iid not in self.items:
                self.fail("tree %d is not an Item row" % iid)
            w, h = item_footprint(iid)
            cells = block(c, r, w, h)
            claim(cells, "tree %d" % iid)
            for cell in cells:
                self.tree_cells[cell] = iid
        for c, r in self.randoms:
            # Any of the four trees may come up: keep the cell, the one to
            # its right and the one below it.
            claim([(c, r), (c + 1, r), (c, r + 1)], "random tree")
        for hid, cell in self.hidden:
            if hid not in self.heroes or self.heroes[hid] == "hero_tower":
                self.fail("hidden defender %d is not an elf row of Hero" % hid)
            if cell not in self.tree_cells:
                self.fail("hidden defender %d at %s is not under a tree" % (hid, cell))
        self.occupied = occupied

    def make_road(self):
        sides = {}
        mother = set(self.mother_cells())

        def open_side(cell, d):
            sides.setdefault(cell, set()).add(DIR_NAME[d])

        for path in self.paths:
            first = path[0]
            # The road comes in from beyond the built grid, opposite the
            # first step.
            c, r = first
            edges = [d for d, on in ((W, c == 0), (E, c == COLS - 1), (N, r == FIRST_ROW), (S, r == LAST_ROW)) if on]
            back = step(path[1], path[0]) if len(path) > 1 else None
            first_step = step(path[0], path[1]) if len(path) > 1 else None
            d = back if back in edges else [d for d in edges if d != first_step][0]
            open_side(first, d)
            for a, b in zip(path, path[1:]):
                open_side(a, step(a, b))
                open_side(b, step(b, a))
            last = path[-1]
            for d in (N, E, S, W):
                if (last[0] + d[0], last[1] + d[1]) in mother:
                    open_side(last, d)
                    break
        grid = [[0] * COLS for _ in range(ROWS)]
        for (c, r), s in sides.items():
            if len(s) not in (2, 3):
                self.fail("road at %s opens to %s" % ((c, r), "".join(sorted(s))))
            grid[r][c] = piece_for(s, c, r) + 1  # Tiled ids start at 1
        return grid

    def free_cells(self):
        return [(c, r) for r in range(FIRST_ROW, LAST_ROW + 1) for c in range(COLS)
                if (c, r) not in self.occupied]

    def reach(self, cell, radius=2.0):
        """Road cells within `radius` cells of a cell's centre."""
        road = {x for p in self.paths for x in p}
        c, r = cell
        return sum(1 for (x, y) in road if (x - c) ** 2 + (y - r) ** 2 <= radius * radius + 1e-9)

    def preview(self):
        marks = {}
        for k, p in enumerate(self.paths, 1):
            for x in p:
                marks.setdefault(x, "=")
            marks[p[0]] = "ABC"[k - 1]
        for x in self.mother_cells():
            marks[x] = "M"
        for tid, (c, r) in self.towers:
            for x in block(c, r, 2, 2):
                marks[x] = "T"
        for iid, (c, r) in self.trees:
            w, h = item_footprint(iid)
            for x in block(c, r, w, h):
                marks[x] = "#" if (w, h) != (1, 1) else "t"
        for c, r in self.randoms:
            marks[(c, r)] = "?"
            marks.setdefault((c + 1, r), "'")
            marks[(c + 1, r)] = "'"
            marks[(c, r + 1)] = "'"
        for hid, x in self.hidden:
            marks[x] = "h"
        lines = []
        for r in range(ROWS):
            row = ""
            for c in range(COLS):
                if (c, r) in marks:
                    row += marks[(c, r)]
                elif FIRST_ROW <= r <= LAST_ROW:
                    n = self.reach((c, r))
                    row += "." if n == 0 else str(min(n, 9))
                else:
                    row += " "
            lines.append("%d %s" % (r, row))
        return "\n".join(lines)
