#!/usr/bin/env python3
"""Writes the forty level maps content/maps/W/M.tmx and the road tilesets.

The layouts below are the design: edit them here (or in Tiled, and then
carry the change back here), run this script, then export_maps.sh.

  python3 content/tools/make_maps.py            write every map and tileset
  python3 content/tools/make_maps.py --preview  print every map as text
  python3 content/tools/make_maps.py --check    exit 1 when a .tmx or .tsx differs
                                                from what this script writes

A layout gives:
  paths   one list of corner cells per monster path, in walking order, from
          the cell where the soldiers appear (on the edge of the map) to a
          cell beside the Mother Tree; the road between corners is straight
  mother  the top-left cell of the Mother Tree's 2 x 2 block
  trees   (item id, col, row): top-left cell; the id gives the footprint
  towers  (tower id, col, row): top-left cell of the 2 x 2 thorn tower
  hidden  (defender id, col, row): a defender under a tree, free once the
          tree is cleared
  random  (col, row): a tree drawn by the game from 20022, 20012, 20011,
          20007; the cell, the one right of it and the one below stay clear

Preview marks: A B C path starts, = road, M Mother Tree, T tower, t small
tree, # large tree, h hidden defender, ? random tree (' its spare cells),
digits: road cells within two cells of a free cell (where to build).
"""

import os
import sys
import zlib
import struct

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import maplib  # noqa: E402
from maplib import ROOT, COLS, ROWS, TILE  # noqa: E402

from layouts import LEVELS  # noqa: E402

TILESETS = {
    0: {"file": "road_spring", "name": "Road_Forrest",
        "grass": (92, 168, 74), "grass2": (112, 186, 86), "road": (205, 178, 128), "edge": (150, 122, 80)},
    1: {"file": "road_autumn", "name": "Road_Snowfield",
        "grass": (168, 112, 52), "grass2": (196, 140, 62), "road": (186, 160, 122), "edge": (120, 92, 62)},
}
SHEET_COLS = 5


# --- road sheet ------------------------------------------------------------

def png(width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def draw_sheet(look):
    """Twenty 64-pixel road tiles: each opens to the sides its number stands
    for (maplib.tile_sides), so the sheet shows a designer which is which."""
    rows = maplib.TILE_COUNT // SHEET_COLS
    width, height = SHEET_COLS * TILE, rows * TILE
    px = bytearray(width * height * 3)
    half, road = TILE // 2, 14  # road half-width in pixels

    def put(x, y, rgb):
        i = (y * width + x) * 3
        px[i:i + 3] = bytes(rgb)

    for n in range(maplib.TILE_COUNT):
        ox, oy = n % SHEET_COLS * TILE, n // SHEET_COLS * TILE
        sides = maplib.tile_sides(n)
        for y in range(TILE):
            for x in range(TILE):
                dx, dy = x - half + 0.5, y - half + 0.5
                on = (abs(dx) <= road and abs(dy) <= road) or \
                     ("N" in sides and abs(dx) <= road and dy < 0) or \
                     ("S" in sides and abs(dx) <= road and dy > 0) or \
                     ("W" in sides and abs(dy) <= road and dx < 0) or \
                     ("E" in sides and abs(dy) <= road and dx > 0)
                near = (abs(dx) <= road + 3 and abs(dy) <= road + 3) or \
                       ("N" in sides and abs(dx) <= road + 3 and dy < 0) or \
                       ("S" in sides and abs(dx) <= road + 3 and dy > 0) or \
                       ("W" in sides and abs(dy) <= road + 3 and dx < 0) or \
                       ("E" in sides and abs(dy) <= road + 3 and dx > 0)
                if on:
                    rgb = look["road"]
                    if (x * 7 + y * 13 + n * 5) % 41 == 0:  # pebbles
                        rgb = look["edge"]
                elif near:
                    rgb = look["edge"]
                else:
                    rgb = look["grass2"] if (x // 8 + y // 8 + n) % 2 == 0 else look["grass"]
                put(ox + x, oy + y, rgb)
        # The tile's number in small dots along its top-left corner, so the
        # spare straights can be told apart too.
        for k in range(n + 1):
            put(ox + 2 + (k % 10) * 3, oy + 2 + (k // 10) * 3, (250, 250, 240))
    return png(width, height, px)


def tileset_xml(look):
    rows = maplib.TILE_COUNT // SHEET_COLS
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<tileset version="1.8" tiledversion="1.8.2" name="%s" tilewidth="%d" tileheight="%d" '
            'tilecount="%d" columns="%d">\n'
            ' <image source="%s.png" width="%d" height="%d"/>\n'
            '</tileset>\n' % (look["name"], TILE, TILE, maplib.TILE_COUNT, SHEET_COLS,
                              look["file"], SHEET_COLS * TILE, rows * TILE))


# --- map document ----------------------------------------------------------

def tmx(layout, items, heroes):
    """The map in the form Tiled 1.8.2 saves it, so that opening and saving
    it in the editor changes nothing."""
    look = TILESETS[layout.world]
    out = []
    layer_id = [0]
    object_id = [0]

    def next_layer():
        layer_id[0] += 1
        return layer_id[0]

    def obj(name, cell, w=1, h=1):
        object_id[0] += 1
        c, r = cell
        return '  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"/>' % (
            object_id[0], name, c * TILE, r * TILE, w * TILE, h * TILE)

    def group(name, props, objects):
        lines = [' <objectgroup id="%d" name="%s">' % (next_layer(), name)]
        if props:
            lines.append("  <properties>")
            for key in sorted(props):
                lines.append('   <property name="%s" type="int" value="%d"/>' % (key, props[key]))
            lines.append("  </properties>")
        lines.extend(objects)
        lines.append(" </objectgroup>")
        out.extend(lines)

    out.append(' <tileset firstgid="1" source="../%s.tsx"/>' % look["file"])
    out.append(' <layer id="%d" name="%s" width="%d" height="%d">' % (next_layer(), look["name"], COLS, ROWS))
    out.append('  <data encoding="csv">')
    rows = [",".join(str(v) for v in row) for row in layout.road]
    out.append(",\n".join(rows))
    out.append("</data>")
    out.append(" </layer>")

    for path in layout.paths:
        group("path", None, [obj(str(k), cell) for k, cell in enumerate(path)])

    # One "item" layer per kind of tree. A random tree takes its footprint
    # from the first layer with its id, so every kind a random layer can
    # draw gets a layer before it, empty if the map has no such tree.
    kinds = sorted({i for i, _ in layout.trees} | (set(maplib.RANDOM_ITEMS) if layout.randoms else set()))
    for iid in kinds:
        w, h = maplib.item_footprint(iid)
        group("item", {"id": iid, "sizeW": w, "sizeH": h},
              [obj(items[iid], cell, w, h) for i, cell in layout.trees if i == iid])
    if layout.randoms:
        group("random", None, [obj("random", cell) for cell in layout.randoms])
    for tid in sorted({i for i, _ in layout.towers}):
        group("tower", {"id": tid}, [obj("thorn_tower", cell, 2, 2) for i, cell in layout.towers if i == tid])
    group("teemo", {"id": maplib.MOTHER_TREE[layout.world]}, [obj("mother_tree", layout.mother, 2, 2)])
    for hid in sorted({i for i, _ in layout.hidden}):
        group("hero", {"id": hid}, [obj(heroes[hid], cell) for i, cell in layout.hidden if i == hid])

    head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
            'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="%d" '
            'nextobjectid="%d">' % (COLS, ROWS, TILE, TILE, layer_id[0] + 1, object_id[0] + 1))
    return head + "\n" + "\n".join(out) + "\n</map>\n"


def check_tutorial(lay):
    """The guide of the first map points at four fixed cells."""
    if lay.paths[0][0] != (0, 3):
        lay.fail("the guide needs the path to start at (0, 3)")
    if (2, 6) in lay.occupied:
        lay.fail("the guide needs (2, 6) empty, for the first defender")
    if (2, 7) not in lay.tree_cells:
        lay.fail("the guide needs a tree on (2, 7)")
    if (12, 7) not in lay.mother_cells():
        lay.fail("the guide needs the Mother Tree on (12, 7)")


def load_layouts():
    items = {int(r["id"]): r["armtName"] for r in maplib.read_table("Item")}
    heroes = {int(r["id"]): r["resource"] for r in maplib.read_table("Hero")}
    names = {int(r["id"]): r["heroName"] for r in maplib.read_table("Hero")}
    layouts = []
    for (world, index), plan in sorted(LEVELS.items()):
        layouts.append(maplib.Layout(world, index, plan, items, heroes))
    check_tutorial(layouts[0])
    return layouts, items, names


def main(argv):
    try:
        layouts, items, names = load_layouts()
    except maplib.LayoutError as e:
        print("make_maps: %s" % e, file=sys.stderr)
        return 1
    if "--preview" in argv:
        for lay in layouts:
            free = lay.free_cells()
            good = sum(1 for c in free if lay.reach(c) >= 4)
            print("%d/%d %s: %d path(s) %s, %d free cells, %d of them reach 4+ road cells" % (
                lay.world, lay.index, lay.name, len(lay.paths), [len(p) for p in lay.paths], len(free), good))
            print(lay.preview())
            print()
        return 0
    maps = os.path.join(ROOT, "content", "maps")
    files = {}  # path -> (bytes, compared by --check)
    for world, look in TILESETS.items():
        files[os.path.join(maps, look["file"] + ".png")] = (draw_sheet(look), False)
        files[os.path.join(maps, look["file"] + ".tsx")] = (tileset_xml(look).encode(), True)
    for lay in layouts:
        files[os.path.join(maps, str(lay.world), "%d.tmx" % lay.index)] = (tmx(lay, items, names).encode(), True)
    if "--check" in argv:
        stale = []
        for path, (data, compared) in sorted(files.items()):
            if not compared:
                continue
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except FileNotFoundError:
                same = False
            if not same:
                stale.append(os.path.relpath(path, ROOT))
        for path in stale:
            print("make_maps: %s is not what layouts.py describes; carry the Tiled edit into layouts.py, "
                  "or run make_maps.py to drop it" % path)
        return 1 if stale else 0
    for path, (data, _) in files.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    print("make_maps: wrote %d maps and %d tilesets" % (len(layouts), len(TILESETS)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
