"""Writes the battle's floating pieces over soldiers and trees:

    Health/HealthBar                    the bar (soldier form: red fill on a dark
                                        frame; tree form: green fill in a gold frame)
    Effects/world_effect/DieMushroom    the floating "+N" in mushroom gold
    Effects/world_effect/UpManaItem     the sparkle that rises from a tree on a hit

    python3 content/models/make_battle_bars.py

The bar is drawn with camera-facing billboards and a 3D text; its object
takes the camera's rotation every frame, so a child's local z is depth as
the viewer sees it: the frame sits a little behind the fill, the number in
front. Sizes are scene units (a cell is 13.333 across): on a phone the map's
200 units fill the screen's width, so the bar is about a tenth of a soldier
wide and its number stays legible.
"""

from modelkit import CELL, box, node, sphere, track, write, written

# ---- the health bar ----

FRAME = (13.0, 2.6)   # the frame behind the fill
FILL = (12.0, 1.7)    # the fill; deltaX = (13 - 12) / 2 = 0.5 in from each side
TEXT_HEIGHT = 5.5
TEXT_ABOVE = 3.8
PLATE = (11.0, 5.4)   # behind the number: room for four digits


def billboard(size, color, background, fill=1.0):
    return {"size": list(size), "color": color, "background": background, "fill": fill}


def bar_form(name, frame_color, fill_color, track_color, text_color, plate_color, fill_name, frame_name, text_name):
    """One form of the bar: frame, fill and number, hidden until a hit."""
    frame = node(frame_name, position=(0, 0, 0.3))
    frame["billboard"] = billboard(FRAME, "#00000000", frame_color, 0.0)
    fill = node(fill_name)
    fill["billboard"] = billboard(FILL, fill_color, track_color)
    # A soft dark plate behind the number keeps it legible over bright grass.
    plate = node(text_name + "Plate", position=(0, TEXT_ABOVE, -0.15))
    plate["billboard"] = billboard(PLATE, "#00000000", plate_color, 0.0)
    text = node(text_name, position=(0, TEXT_ABOVE, -0.3))
    text["text"] = {"text": "0", "height": TEXT_HEIGHT, "color": text_color, "align": "center"}
    return node(name, active=False, children=[frame, fill, plate, text])


def health_bar():
    enemy = bar_form("bgEnemy", "#1a1210f0", "#e2372b", "#4c1512", "#ffffff", "#1a1210a0", "BarEnemy", "BGBar",
                     "textEnemyHP")
    # The tree's bar reads apart from a soldier's without its colour too:
    # a bright gold frame and a gold number.
    tree = bar_form("bgTree", "#d8a93a", "#69c23a", "#233f17", "#ffe07a", "#2a1e08a0", "BarTree", "BGBarTree",
                    "textTreeHP")
    return node("HealthBar", children=[enemy, tree], components=[{
        "type": "HealthBarController",
        "settings": {"BarEnemy": "bgEnemy/BarEnemy", "BarTree": "bgTree/BarTree", "BGBar": "bgEnemy/BGBar",
                     "bgEnemy": "bgEnemy", "bgTree": "bgTree",
                     "textEnemyHP": "bgEnemy/textEnemyHP", "textTreeHP": "bgTree/textTreeHP"}}])


# ---- the floating "+N" ----

MUSHROOM_GOLD = "#ffbf1f"
RISE_SECONDS = 1.1


def one_shot(tracks, length, event):
    s = {"length": length, "hold": True, "tracks": tracks, "events": [[length, event]]}
    return s


def die_mushroom():
    text = node("Text")
    text["text"] = {"text": "+0", "height": 7.0, "color": MUSHROOM_GOLD, "align": "center"}
    rise = one_shot([
        track("Text", "position", [[0, 0, 0, 0], [RISE_SECONDS, 0, 0.6 * CELL, 0]]),
        # A little pop as it appears, so the eye catches it.
        track("Text", "scale", [[0, 0.6, 0.6, 0.6], [0.14, 1.2, 1.2, 1.2], [0.3, 1, 1, 1],
                                [RISE_SECONDS, 0.85, 0.85, 0.85]]),
    ], RISE_SECONDS, "destroyReady")
    return node("DieMushroom", children=[text],
                animator={"default": "rise", "states": {"rise": rise}},
                components=[{"type": "dieMushroom", "settings": {"holdTime": 0.5, "fadeTime": 0.6}},
                            {"type": "destroyObj"}])


# ---- the sparkle over a tree ----

MANA = "#5b8cff"
SPARKLE_SECONDS = 0.9


def up_mana_item():
    # Three small diamonds round a soft glow; they spin up and shrink away.
    glints = [
        box("glint0", (0.0, 0.0, 0.0), (2.2, 2.2, 2.2), MANA, rot=(45, 0, 45), emissive=1.0),
        box("glint1", (3.0, -1.8, 0.8), (1.4, 1.4, 1.4), "#ffffff", rot=(45, 0, 45), emissive=1.0),
        box("glint2", (-2.6, -3.0, -0.6), (1.1, 1.1, 1.1), "#9fbaff", rot=(45, 0, 45), emissive=1.0),
        sphere("glow", (0.0, 0.0, 0.0), 4.2, "#7aa2ff60", emissive=1.0),
    ]
    rise = one_shot([
        track("Glint", "position", [[0, 0, 0, 0], [SPARKLE_SECONDS, 0, 2.0 * CELL, 0]]),
        track("Glint", "rotation", [[0, 0, 0, 0], [SPARKLE_SECONDS, 0, 300, 0]], smooth=False),
        track("Glint", "scale", [[0, 0.6, 0.6, 0.6], [0.2, 1.6, 1.6, 1.6], [SPARKLE_SECONDS, 0.2, 0.2, 0.2]]),
    ], SPARKLE_SECONDS, "destroyGo")
    # Pooled by its tree: the end only hides it, and the next hit shows it again.
    return node("UpManaItem", children=[node("Glint", mesh=glints)],
                animator={"default": "rise", "states": {"rise": rise}},
                components=[{"type": "destroyObj"}])


def write_all():
    write("Health/HealthBar", health_bar())
    write("Effects/world_effect/DieMushroom", die_mushroom())
    write("Effects/world_effect/UpManaItem", up_mana_item())


def main():
    write_all()
    print("wrote %d templates" % len(written))


if __name__ == "__main__":
    main()
