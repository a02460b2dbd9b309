#!/usr/bin/env python3
"""Writes the MapLevel and MonsterWave rows of the forty levels.

  python3 content/tools/make_waves.py           rewrite assets/csv/MapLevel.csv and MonsterWave.csv
  python3 content/tools/make_waves.py --report  print every wave's difficulty and pressure
  python3 content/tools/make_waves.py --check   exit 1 when the tables differ from this script

A level is its start mushrooms and its waves, one line per wave: the
soldiers of each path separated by "/", "-" for a path that rests in that
wave. Letters name the soldiers (KINDS), each followed by its count, spawned
in the order written: "F5 B2 C1" is five footmen, two shield bearers, then
the captain. Every path that spawns in a wave spawns as many soldiers as the
others: a wave moves on when the last soldier of a finished path leaves the
map, so a path that finished early could start the next wave while another
still spawns and cut it short.

The difficulty of each row (the health factor of its soldiers) is not
written by hand: the script chooses it so that the wave's pressure follows
the curve of pressure() below, and a boss's row so that his own pressure
follows boss_pressure(). "@12" among a path's soldiers fixes that row's
difficulty instead (in tenths). See the pressure model in wave_pressure().
The first two levels of world 0 shipped before this script and keep their
rows as they are; the report shows their pressure for comparison.

The model is checked against real battles: `quillmere-sim balance` plays
every level with the greedy bot and with the idle player and fails when a
level breaks the balance rule (content/README.md, Balance). LAYOUT holds
what those runs measured of each map; after changing a level, run the
balance and move its LAYOUT factor (up: harder) until its lives left sit
near target_lives().
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from maplib import ROOT, read_table  # noqa: E402

KINDS = {
    "S": 100101,  # scout: light runner
    "F": 100102,  # footman
    "B": 100103,  # shield bearer
    "K": 100104,  # knight
    "I": 100105,  # ironclad: slow and heavy
    "H": 100106,  # hawk rider: fast
    "C": 100151,  # captain: boss of world 0
    "W": 200151,  # warlord: boss of world 1
}
BOSSES = (KINDS["C"], KINDS["W"])

KEEP = (100101, 100201)  # shipped with their own rows

# What a sound player makes of the defence the model counts (upgrades, the
# trees' mushrooms, the focus target's critical hits, slows keeping soldiers
# in reach longer), measured with `quillmere-sim balance`: at pressure 1.0
# the greedy bot just about holds a wave.
PLAYER = 1.5
# The ceilings of a row's difficulty, over what the first model allowed: the
# bot reaches waves the model thought out of reach.
CEILING = 2.5

# How much of the model's defence each map's layout lets the player use,
# measured: the greedy bot played every level (content/README.md, Balance)
# and each map's factor was moved until its lives left followed the falling
# line of target_lives(). Above 1 the layout favours the elves (long roads
# in reach of many free cells), below 1 it does not. Missing maps: 1.
LAYOUT = {
    (0, 7): 2.230,
    (0, 8): 1.368,
    (0, 9): 1.728,
    (0, 10): 0.656,
    (0, 11): 0.822,
    (0, 12): 0.988,
    (0, 13): 2.498,
    (0, 14): 1.296,
    (0, 15): 1.728,
    (0, 16): 1.320,
    (0, 17): 1.050,
    (0, 18): 1.640,
    (0, 19): 0.900,
    (1, 1): 1.440,
    (1, 2): 1.200,
    (1, 3): 1.728,
    (1, 4): 1.200,
    (1, 5): 2.489,
    (1, 6): 1.069,
    (1, 7): 0.950,
    (1, 8): 1.200,
    (1, 9): 1.440,
    (1, 10): 1.603,
    (1, 11): 0.900,
    (1, 12): 1.620,
    (1, 13): 1.250,
    (1, 14): 1.245,
    (1, 15): 1.251,
    (1, 16): 2.07,
    (1, 17): 1.414,
    (1, 18): 1.5,
    (1, 19): 1.050,
}

def layout(world, index):
    return LAYOUT.get((world, index), 1.0)


def target_lives(world, index):
    """The lives left the bot should end a level with: from 10 on the
    third map of the first world down to 6 on its last, from 9 down to 5
    across the second."""
    if world == 0:
        return 10 - 4.0 * max(0, index - 2) / 17.0
    return 9 - 4.0 * index / 19.0


# --- the curve -----------------------------------------------------------------

def pressure(world, index, wave, waves):
    """Target pressure of a wave (see Model): each level starts easy and
    ends at its own mark, and the marks fall across a world: from 1.7 to 1.2
    in the first (its shipped second map sits at 1.6 to 1.7 before the
    captain's wave) and from 1.4 to 1.0 in the second."""
    if world == 0:
        end, lead = 1.7 - 0.5 * (index - 2) / 17.0, 1.6
    else:
        end, lead = 1.4 - 0.4 * index / 19.0, 1.5
    t = (wave - 1) / max(1, waves - 1)
    return end * (lead - (lead - 1.0) * t)


def boss_pressure(world, index):
    """What the elves can take off a boss, over his health: the captain from
    0.6 (the tutorial's captain sits there and wants the lightning) to 1.0,
    the warlord from 0.55 to 0.8; the Mother Tree's skills do the rest."""
    if world == 0:
        return 0.6 + 0.4 * index / 19.0
    return 0.55 + 0.25 * index / 19.0


def difficulty_range(world, index):
    """Bounds of a row's difficulty in tenths: (floor, ceiling, boss ceiling).
    A wave too light for its pressure at the ceiling becomes a breather; the
    captain stays where the lightning still clears him (1.6), the warlord
    climbs from 2.0 to 3.0."""
    if world == 0:
        return round(4 + 3 * index / 19.0), round(CEILING * (12 + 8 * index / 19.0)), 16
    return (round(8 + 4 * index / 19.0), round(CEILING * (22 + 13 * index / 19.0)),
            round(20 + 10 * index / 19.0))


# (world, map): start mushrooms, waves.
LEVELS = {}

LEVELS[0, 2] = (300, """
S10
F10
S5 F6
H12
F8 B3
F5 B4 H4
""")

LEVELS[0, 3] = (320, """
S6 F6
F12
H8 S5
F8 B4
F8 K2
B5 H8
F6 K4 B3
""")

LEVELS[0, 4] = (380, """
S8 / -
F8 / S8
F5 S5 / H10
B3 F7 / F10
K2 F8 / H5 S5
B4 K2 F4 / K2 F8
F7 B3 C1 / B3 F8
""")

LEVELS[0, 5] = (340, """
F10
S6 H6
F8 B4
K3 F9
H14
B6 F7
K4 F6 B3
F7 K4 B4
""")

LEVELS[0, 6] = (400, """
S8 / S8
F8 / H8
F6 B3 / F9
K2 F7 / S5 H4
B4 F6 / F10
H10 / H10
K3 F7 / B3 F7
K4 B3 F5 / F8 K4
""")

LEVELS[0, 7] = (420, """
F8 / F8
S6 H4 / S10
I1 F8 / F9
B3 F7 / H10
I2 F8 / K2 F8
H11 / F6 B5
I2 K2 F7 / B4 F7
I3 B3 F6 / K3 F9
""")

LEVELS[0, 8] = (440, """
S9 / F9
F10 / H10
B3 F7 / S5 F5
K3 F8 / I2 F9
H12 / H12
I2 B3 F7 / K3 F9
K4 F8 / B4 F8
I3 K3 F8 / I2 B4 F8
""")

LEVELS[0, 9] = (460, """
F8 / S8
S5 F5 / H10
B3 F8 / F11
K3 F8 / H11
I2 F9 / B3 F8
H12 / S5 H7
K4 B3 F5 / K2 F10
I3 K3 F6 / B4 F8
F7 B4 C1 / K3 F9
""")

LEVELS[0, 10] = (520, """
S8 / - / S8
F8 / S8 / F8
H9 / F9 / H9
B3 F7 / F10 / S5 F5
K2 F8 / H10 / K2 F8
I2 F8 / B2 F8 / F10
H11 / H11 / H11
K3 B3 F6 / F12 / I2 F10
I3 K3 F6 / K2 F10 / B4 F8
""")

LEVELS[0, 11] = (480, """
F9 / S9
S6 F5 / H11
B3 F8 / F11
K3 F8 / S6 H5
I2 B2 F8 / K2 F10
H12 / H12
K4 B3 F6 / B3 F10
I3 K3 F7 / K3 F10
I4 K4 F6 / I2 B4 F8
""")

LEVELS[0, 12] = (540, """
F8 / - / F8
S8 / S8 / S8
B2 F7 / H9 / F9
K2 F8 / F10 / K2 F8
H10 / H10 / H10
I2 F8 / B2 F8 / B3 F7
K3 B3 F6 / S6 H6 / K3 F9
I2 K3 F7 / K2 F10 / I2 B3 F7
I3 K3 B3 F4 / B4 F9 / K4 F9
""")

LEVELS[0, 13] = (560, """
F10 / F10
S7 H4 / S11
B3 F8 / H11
K3 F8 / B3 F8
I2 F9 / K2 F9
H12 / H12
K3 B3 F6 / I2 F10
I3 F9 / K3 B3 F6
I3 K5 B5 / I4 K4 B5
I5 K5 B3 / I4 K5 B4
""")

LEVELS[0, 14] = (560, """
S8 / S8 / -
F9 / F9 / H9
B2 F8 / H10 / F10
K2 F8 / F10 / S5 H5
I2 F8 / K2 F8 / B2 F8
H11 / H11 / H11
K3 B3 F6 / I2 F10 / K2 F10
I2 K3 F7 / B4 F8 / I2 F10
K4 B3 F6 / K3 F10 / B4 F9
I3 K3 F6 C1 / K4 F9 / I3 B3 F7
""")

LEVELS[0, 15] = (720, """
F8 / F8 / F8
S5 H5 / S10 / H10
B3 F8 / F11 / B3 F8
K3 F8 / H11 / K3 F8
I2 F9 / I2 F9 / F11
H12 / H12 / H12
K4 B3 F5 / K3 F9 / I3 F9
I3 K3 F6 / B4 F8 / K4 F8
I3 B4 F6 / K4 F9 / I3 K3 F7
I4 K4 B4 F1 / I3 K3 F7 / K4 B4 F5
""")

LEVELS[0, 16] = (680, """
S9 / F9 / S9
F10 / H10 / F10
B3 F8 / F11 / H11
K3 F8 / B3 F8 / K3 F8
H12 / I2 F10 / H12
I2 B3 F7 / K3 F9 / B3 F9
K4 F8 / H12 / I2 F10
I3 K3 F6 / B4 F8 / K4 F8
K4 B4 F5 / I3 F10 / I3 K3 F7
I4 K4 B3 F2 / K4 B4 F5 / I3 K4 F6
""")

LEVELS[0, 17] = (620, """
F11 / F11
S7 H6 / H13
B4 F8 / F12
K3 F9 / B4 F8
I2 F10 / K3 F9
H14 / H14
K4 B4 F6 / I3 F11
I3 K4 F7 / K4 B3 F7
I5 K4 B5 / I5 K5 B4
I6 K6 B3 / I5 K6 B4
""")

LEVELS[0, 18] = (760, """
F9 / S9 / F9
S6 H4 / H10 / S10
B3 F8 / F11 / B3 F8
K3 F8 / K2 F9 / H11
I2 F10 / H12 / I2 F10
H12 / B4 F8 / H12
K4 B3 F6 / I3 F10 / K4 F9
I3 K3 F7 / K4 F9 / B4 F9
I3 B4 F6 / I3 K3 F7 / K4 B3 F6
I4 K4 B4 F2 / K4 B4 F6 / I4 K3 F7
""")

LEVELS[0, 19] = (800, """
F10 / F10 / F10
S6 H5 / H11 / S11
B3 F9 / F12 / B3 F9
K3 F9 / B3 F9 / K3 F9
H13 / I2 F11 / H13
I2 K2 F7 C1 / K3 F9 / B4 F8
K4 B3 F7 / H14 / I3 F11
I3 K3 F8 / K4 F10 / B4 F10
I3 B4 F7 / I3 K3 F8 / K4 B4 F6
K8 H7 / K8 H7 / K8 H7
I6 K5 B3 / K6 B5 I3 / I6 K5 B3
I6 K5 B3 C1 / I6 K6 B3 / K7 B5 I3
""")

# World 1: the same soldiers, stronger; the warlord at the end of every fifth
# map, with a row of shield bearers or knights in front of him.

LEVELS[1, 0] = (500, """
F10
S8 H4
B4 F8
K3 F10
H14
I2 B3 F9
K4 B4 F6
I3 K4 F7
""")

LEVELS[1, 1] = (560, """
F9 / S9
S6 F5 / H11
B4 F8 / F12
K3 F9 / B3 F9
H13 / H13
I2 K2 F8 / K3 F9
K4 B4 F6 / I2 B3 F9
I3 K4 F7 / K4 B4 F6
""")

LEVELS[1, 2] = (580, """
F10 / F10
S7 H5 / H12
B4 F9 / B4 F9
K3 F10 / K3 F10
H14 / S7 H7
I2 B4 F8 / I2 B4 F8
K4 B4 F7 / K5 F10
I3 K4 F8 / I3 K4 F8
I4 K5 B3 F3 / I3 K5 B4 F3
""")

LEVELS[1, 3] = (600, """
F10 / S10
S6 H6 / H12
B4 F9 / F13
K3 F10 / B4 F9
H14 / H14
I3 F10 / K3 F10
K4 B4 F7 / I2 B3 F10
I3 K4 F8 / K4 B4 F7
I4 K5 B3 F3 / I3 K4 F8
""")

LEVELS[1, 4] = (640, """
F10 / F10
S7 H5 / H12
B4 F9 / F13
K3 F10 / B4 F9
H14 / H14
I2 K3 F9 / K3 F11
K4 B4 F7 / I3 F12
I3 K4 F8 / K4 B4 F7
I4 K4 B4 F3 / I3 K4 B4 F4
B8 W1 / K4 B5
""")


LEVELS[1, 5] = (760, """
F10 / F10
H12 / S6 H6
B4 F9 / F13
K3 F10 / H13
I2 B3 F9 / K3 F11
H15 / H15
K4 B4 F7 / I3 F12
I3 K4 F8 / K4 B4 F7
I4 K5 B3 F4 / I4 K4 F8
""")

LEVELS[1, 6] = (700, """
F9 / F9 / -
S6 H5 / H11 / S11
B4 F8 / F12 / B4 F8
K3 F9 / B3 F9 / H12
H13 / I2 F11 / H13
I2 K3 F8 / K3 F10 / I2 B3 F8
K4 B4 F6 / H14 / K4 F10
I3 K4 F7 / K4 B4 F6 / I3 K3 F8
I4 K4 B3 F4 / I3 K4 F8 / K5 B5 F5
""")

LEVELS[1, 7] = (780, """
F11 / F11
S7 H6 / H13
B4 F9 / B4 F9
K3 F10 / K3 F10
H15 / H15
I3 B3 F8 / I3 B3 F8
K4 B4 F8 / K5 F11
I3 K4 F9 / I4 K3 F9
I4 K5 B4 F4 / I4 K5 B4 F4
""")

LEVELS[1, 8] = (1100, """
F10 / F10 / F10
S6 H6 / H12 / S12
B4 F9 / F13 / B4 F9
K3 F10 / B4 F9 / K3 F10
H14 / I2 F12 / H14
I3 K3 F8 / K3 F11 / B4 F10
K4 B4 F7 / H15 / I3 F12
I3 K4 F8 / K4 B4 F7 / K4 F11
I4 K5 B3 F4 / I4 K4 F8 / I3 K5 B4 F4
""")

LEVELS[1, 9] = (1150, """
F10 / F10 / F10
S7 H5 / H12 / S12
B4 F9 / F13 / B4 F9
K3 F10 / B4 F9 / K3 F10
H14 / H14 / H14
I3 K3 F8 / K3 F11 / I2 B4 F8
K4 B4 F6 / I3 F11 / K4 F10
I3 K4 F8 / K4 B4 F7 / I3 K4 F8
I4 K5 B3 F3 / I4 K4 F7 / K5 B5 F5
B9 W1 / K5 F5 / I4 K6
""")

LEVELS[1, 10] = (1150, """
F11 / F11 / F11
S7 H6 / H13 / S13
B4 F10 / F14 / B4 F10
K3 F11 / B4 F10 / K3 F11
H15 / I3 F12 / H15
I3 K3 F9 / K3 F12 / B4 F11
K4 B4 F8 / H16 / I3 F13
I4 K4 F8 / K4 B4 F8 / K5 F11
I4 K5 B4 F4 / I4 K5 F8 / I4 K5 B4 F4
""")

LEVELS[1, 11] = (1150, """
F10 / F10 / H10
S7 H5 / F12 / S12
B4 F9 / H13 / B4 F9
K3 F10 / B4 F9 / K3 F10
H14 / H14 / H14
I3 K3 F8 / K3 F11 / I2 B4 F8
K4 B4 F7 / H15 / K4 F11
I3 K4 F9 / K4 B4 F8 / I4 K3 F9
I4 K5 B4 F4 / I4 K5 F8 / K6 B5 F6
""")

LEVELS[1, 12] = (1250, """
F11 / F11 / F11
S7 H6 / H13 / S13
B4 F10 / F14 / B4 F10
K4 F10 / B4 F10 / K4 F10
H15 / I3 F12 / H15
I3 K4 F8 / K4 F11 / B5 F10
K5 B4 F7 / H16 / I3 F13
I4 K4 F9 / K5 B4 F8 / I4 K4 F9
I5 K5 B4 F4 / I4 K5 F9 / I5 K5 B4 F4
I5 K6 B4 H3 / I5 K6 B4 H3 / I5 K6 B4 H3
""")

LEVELS[1, 13] = (1250, """
F11 / F11 / F11
S7 H6 / H13 / S13
B4 F10 / F14 / B4 F10
K4 F10 / B4 F10 / K4 F10
H16 / H16 / H16
I3 K4 F9 / K4 F12 / I3 B4 F9
K5 B4 F7 / I3 F13 / K5 F11
I4 K5 F8 / K5 B4 F8 / I4 K4 F9
I5 K5 B4 F4 / I4 K6 F8 / K6 B6 F6
""")

LEVELS[1, 14] = (1200, """
F11 / F11 / F11
S7 H6 / H13 / S13
B4 F10 / F14 / B4 F10
K4 F10 / B4 F10 / K4 F10
H16 / I3 F13 / H16
I3 K4 F9 / K4 F12 / B5 F11
K5 B4 F8 / H17 / I4 F13
I4 K5 F8 / K5 B4 F8 / I4 K4 F9
I5 K5 B4 F4 / I4 K5 F9 / I5 K5 B4 F4
K9 W1 / I4 K6 / B5 K5
""")

LEVELS[1, 15] = (1300, """
F12 / F12 / F12
S8 H6 / H14 / S14
B5 F10 / F15 / B5 F10
K4 F11 / B5 F10 / K4 F11
H17 / I3 F14 / H17
I4 K4 F9 / K4 F13 / I3 B5 F9
K5 B5 F8 / H18 / K5 F13
I4 K5 F9 / K5 B5 F8 / I5 K4 F9
I5 K6 B5 F4 / I5 K5 F10 / K6 B6 F8
""")

LEVELS[1, 16] = (1300, """
F12 / F12 / F12
S8 H6 / H14 / S14
B5 F10 / F15 / B5 F10
K4 F11 / B5 F10 / K4 F11
H17 / H17 / H17
I4 K4 F9 / K4 F13 / B5 F12
K5 B5 F8 / I4 F14 / K5 F13
I4 K5 F10 / K5 B5 F9 / I4 K5 F10
I5 K6 B5 F4 / I5 K5 F10 / I5 K6 B5 F4
I6 K6 B4 H4 / I6 K6 B4 H4 / I6 K6 B4 H4
""")

LEVELS[1, 17] = (1300, """
F12 / F12 / F12
S8 H6 / H14 / S14
B5 F10 / F15 / B5 F10
K4 F11 / B5 F10 / K4 F11
H17 / I3 F14 / H17
I4 K4 F9 / K4 F13 / I4 B4 F9
K5 B5 F8 / H18 / I4 F14
I5 K5 F9 / K5 B5 F9 / I4 K5 F10
I5 K6 B5 F5 / I5 K6 F10 / K7 B7 F7
""")

LEVELS[1, 18] = (1400, """
F12 / F12 / F12
S8 H7 / H15 / S15
B5 F11 / F16 / B5 F11
K4 F12 / B5 F11 / K4 F12
H18 / I4 F14 / H18
I4 K5 F9 / K5 F13 / B6 F12
K6 B5 F8 / H19 / I4 F15
I5 K5 F9 / K6 B5 F8 / I5 K5 F9
I6 K6 B5 F4 / I5 K6 F10 / I6 K6 B5 F4
I6 K7 B4 H4 / I6 K7 B4 H4 / I6 K7 B4 H4
""")

LEVELS[1, 19] = (1400, """
F12 / F12 / F12
S8 H7 / H15 / S15
B5 F11 / F16 / B5 F11
K4 F12 / B5 F11 / K4 F12
H18 / I4 F14 / H18
I4 K4 F8 C1 / K5 F12 / B6 F11
K6 B5 F8 / H19 / I4 F15
I5 K5 F9 / K6 B5 F8 / I5 K5 F9
H11 K10 / H11 K10 / H11 K10
I6 K6 B5 F4 / I5 K6 F10 / I6 K6 B5 F4
I7 K7 B7 / K8 B8 F5 / I7 B7 K7
K10 C1 W1 / I6 K6 / K6 B6
""")

# --- reading the design --------------------------------------------------------

ENTRY = re.compile(r"^([A-Z])(\d+)$")


def parse_waves(world, index, text):
    """[per wave: [per path: None, or (spawn [(monster id, count)], fixed difficulty or None)]]."""
    lines = [l.strip() for l in text.strip().splitlines() if l.strip()]
    waves = []
    for n, line in enumerate(lines):
        where = "make_waves: %d/%d wave %d: " % (world, index, n + 1)
        paths = []
        for g in line.split("/"):
            g = g.strip()
            if g == "-":
                paths.append(None)
                continue
            spawn, own = [], None
            for token in g.split():
                if token.startswith("@") and token[1:].isdigit():
                    own = int(token[1:])
                    continue
                m = ENTRY.match(token)
                if not m or m.group(1) not in KINDS or int(m.group(2)) < 1:
                    raise SystemExit(where + "cannot read %r" % token)
                spawn.append((KINDS[m.group(1)], int(m.group(2))))
            if not spawn:
                raise SystemExit(where + "a path with no soldiers; write - for a resting path")
            paths.append((spawn, own))
        counts = {sum(c for _, c in p[0]) for p in paths if p is not None}
        if len(counts) != 1:
            raise SystemExit(where + "the paths spawn %s soldiers; make them equal" % sorted(counts))
        waves.append(paths)
    return waves


def map_layers(world, index):
    """(waypoints per path, tower ids, hidden defender ids) of a map file."""
    tree = ET.parse(os.path.join(ROOT, "content", "maps", str(world), "%d.tmx" % index))
    paths, towers, hidden = [], [], []
    for g in tree.getroot().findall("objectgroup"):
        props = {p.get("name"): int(p.get("value")) for p in g.iter("property")}
        n = len(g.findall("object"))
        if g.get("name") == "path":
            paths.append(n)
        elif g.get("name") == "tower":
            towers += [props["id"]] * n
        elif g.get("name") == "hero":
            hidden += [props["id"]] * n
    return paths, towers, hidden


# --- the pressure model ----------------------------------------------------------

class Model:
    """A wave's pressure is what the defence can buy over what the wave
    brings. The defence: every mushroom the player can have had by the
    wave's start (the start plus every earlier kill) at 6 damage a second
    each, what a level-1 elf gives against a crowd (README), plus the map's
    towers and, from the third wave, its hidden defenders. The wave: the
    health of its soldiers per second of the time the defence has for them,
    one spawn a second on each path plus the walk along about 60 % of it.
    Above 1 the elves can hold the wave if they are well placed; the
    tutorial's first waves sit above 5. It leaves out the trees' mushrooms,
    upgrades, and the Mother Tree's skills: the margin a player earns.
    PLAYER and LAYOUT scale the defence by what the greedy bot of
    quillmere-sim makes of it, all of that included, on each map: the
    pressure a wave is built for is then the pressure that bot meets.
    A boss meets each elf on his path for the ~3.5 cells it reaches, at
    about 5 damage a second per mushroom spent on that path."""

    def __init__(self):
        self.monsters = {int(r["id"]): r for r in read_table("Monster")}
        self.heroes = {int(r["id"]): r for r in read_table("Hero")}

    def hp(self, mid):
        return int(self.monsters[mid]["hp"])

    def cell_seconds(self, mid):
        return 64.0 / int(self.monsters[mid]["speed"])

    def reward(self, spawn):
        return sum(int(self.monsters[m]["mushroom"]) * n for m, n in spawn)

    def load(self, spawn, length):
        """The path's demand per unit of difficulty. A soldier spends about
        3.5 cells of his walk in the elves' reach on a road of 15 cells or
        more; a shorter road leaves less room for elves along it, and the
        reach shrinks with it (measured: a road of 8 cells held half as long)."""
        count = sum(n for _, n in spawn)
        walk = sum(self.cell_seconds(m) * n for m, n in spawn) / count
        reach = 3.5 * min(1.0, length / 15.0)
        return sum(self.hp(m) * n for m, n in spawn) / (count + reach * walk)

    def dps(self, hid):
        h = self.heroes[hid]
        return int(h["atkPower"]) / (int(h["atkSpeed"]) / 10.0)

    def defence(self, purse, wave, towers, hidden, factor=1.0):
        free = sum(self.dps(t) for t in towers)
        if wave >= 3:
            free += sum(1.5 * self.dps(h) for h in hidden)
        return PLAYER * factor * (6.0 * purse + free)

    def boss_dealt(self, purse, active, mid):
        return 5.0 * purse / active * 3.5 * self.cell_seconds(mid)


def solve_level(model, world, index, start, waves, lengths, towers, hidden):
    """Chooses every row's difficulty (tenths); returns
    [per wave: [per path: None or (spawn, difficulty)]] and the report lines."""
    purse = start
    floor, top, boss_top = difficulty_range(world, index)
    out, notes = [], []
    for w, paths in enumerate(waves, 1):
        active = sum(1 for p in paths if p is not None)
        target = pressure(world, index, w, len(waves))
        defence = model.defence(purse, w, towers, hidden, layout(world, index))
        fixed, free_load, rows = 0.0, 0.0, []
        for k, p in enumerate(paths):
            if p is None:
                rows.append(None)
                continue
            spawn, own = p
            load = model.load(spawn, lengths[k])
            boss = [m for m, _ in spawn if m in BOSSES]
            if own is None and boss:
                own = round(10 * model.boss_dealt(purse, active, boss[0]) /
                            (model.hp(boss[0]) * boss_pressure(world, index)))
                own = max(floor, min(boss_top, own))
            if own is not None:
                fixed += load * own / 10.0
            else:
                free_load += load
            rows.append([spawn, own, load])
        shared = None
        if free_load > 0:
            shared = max(floor, min(top, round(10 * (defence / target - fixed) / free_load)))
        total = 0.0
        for r in rows:
            if r is not None:
                if r[1] is None:
                    r[1] = shared
                total += r[2] * r[1] / 10.0
        out.append([None if r is None else (r[0], r[1]) for r in rows])
        notes.append((w, [None if r is None else r[1] for r in rows], defence / total,
                      boss_note(model, purse, active, rows)))
        purse += sum(model.reward(r[0]) for r in rows if r is not None)
    return out, notes


def boss_note(model, purse, active, rows):
    for r in rows:
        if r is not None:
            for m, _ in r[0]:
                if m in BOSSES:
                    return model.boss_dealt(purse, active, m) / (model.hp(m) * r[1] / 10.0)
    return None


def shipped_notes(model, world, index, rows, start, lengths, towers, hidden):
    """The same numbers for a level whose rows are given."""
    by_wave = {}
    for r in rows:
        by_wave.setdefault(int(r["wavenum"]), []).append(r)
    purse, notes = start, []
    for w in sorted(by_wave):
        active = len(by_wave[w])
        total, reward, diffs, boss = 0.0, 0, [], None
        for r in sorted(by_wave[w], key=lambda r: int(r["pathnum"])):
            spawn = [tuple(int(x) for x in e.split("_")) for e in r["monster"].split("|")]
            diff = int(r["difficulty"])
            total += model.load(spawn, lengths[int(r["pathnum"]) - 1]) * diff / 10.0
            reward += model.reward(spawn)
            diffs.append(diff)
            for m, _ in spawn:
                if m in BOSSES:
                    boss = model.boss_dealt(purse, active, m) / (model.hp(m) * diff / 10.0)
        notes.append((w, diffs, model.defence(purse, w, towers, hidden) / total, boss))
        purse += reward
    return notes


# --- the tables ----------------------------------------------------------------

def level_id(world, index):
    return 100101 + 100 * index + 100000 * world


def read_lines(name):
    with open(os.path.join(ROOT, "assets", "csv", name + ".csv"), newline="") as f:
        return f.read().split("\n")


def names_of_levels():
    from layouts import LEVELS as LAYOUTS
    for (w, m), plan in LAYOUTS.items():
        if "," in plan["name"]:
            raise SystemExit("make_waves: the name of %d/%d holds a comma" % (w, m))
    return {k: v["name"] for k, v in LAYOUTS.items()}


def build():
    model = Model()
    names = names_of_levels()
    map_lines = read_lines("MapLevel")
    wave_lines = read_lines("MonsterWave")
    header = wave_lines[0].split(",")
    kept_levels = {int(l.split(",")[0]): l for l in map_lines[2:] if l.strip()}
    kept_waves = [l for l in wave_lines[2:] if l.strip() and int(l.split(",")[0]) // 100 in KEEP]
    levels_out, waves_out, report = [], [], []
    for world in (0, 1):
        for index in range(20):
            lid = level_id(world, index)
            lengths, towers, hidden = map_layers(world, index)
            if lid in KEEP:
                levels_out.append(kept_levels[lid])
                mine = [l for l in kept_waves if int(l.split(",")[0]) // 100 == lid]
                waves_out += mine
                start = int(kept_levels[lid].split(",")[11])
                rows = [dict(zip(header, l.split(","))) for l in mine]
                report.append((world, index, start, shipped_notes(model, world, index, rows, start,
                                                                  lengths, towers, hidden)))
                continue
            start, text = LEVELS[world, index]
            waves = parse_waves(world, index, text)
            used = max(len(p) for p in waves)
            if used != len(lengths):
                raise SystemExit("make_waves: %d/%d: the waves name %d paths, the map has %d" % (
                    world, index, used, len(lengths)))
            solved, notes = solve_level(model, world, index, start, waves, lengths, towers, hidden)
            report.append((world, index, start, notes))
            nxt = level_id(world, index + 1) if index < 19 else (level_id(1, 0) if world == 0 else 0)
            diffs = [d for wave in solved for p in wave if p is not None for d in [p[1]]]
            levels_out.append("%d,%s,%d,%d,1,Map/%d/%d,%d,%d,0,0,10,%d,0,0,0,0,0,0" % (
                lid, names[world, index], index, world, world, index,
                round(sum(diffs) / len(diffs)), nxt, start))
            running = 0
            for wave, per_path in enumerate(solved, 1):
                for path, entry in enumerate(per_path, 1):
                    if entry is None:
                        continue
                    spawn, diff = entry
                    running += 1
                    if running > 99:
                        raise SystemExit("make_waves: %d/%d has more than 99 wave rows" % (world, index))
                    waves_out.append("%d,%d,%d,%d,%s" % (lid * 100 + running, diff, path, wave,
                                                       "|".join("%d_%d" % s for s in spawn)))
    maplevel = "\n".join(map_lines[:2] + levels_out) + "\n"
    monsterwave = "\n".join(wave_lines[:2] + waves_out) + "\n"
    return maplevel, monsterwave, report


def print_report(report):
    for world, index, start, notes in report:
        print("%d/%-2d start %d" % (world, index, start))
        for w, diffs, p, boss in notes:
            print("   wave %-2d difficulty %-14s pressure %.2f%s" % (
                w, "/".join("-" if d is None else "%.1f" % (d / 10.0) for d in diffs), p,
                "" if boss is None else "   boss %.2f" % boss))


def main(argv):
    maplevel, monsterwave, report = build()
    files = {name: os.path.join(ROOT, "assets", "csv", name + ".csv") for name in ("MapLevel", "MonsterWave")}
    texts = {"MapLevel": maplevel, "MonsterWave": monsterwave}
    if "--report" in argv:
        print_report(report)
        return 0
    if "--check" in argv:
        stale = [n for n in texts if open(files[n], newline="").read() != texts[n]]
        for n in stale:
            print("make_waves: assets/csv/%s.csv is not what make_waves.py writes" % n)
        return 1 if stale else 0
    for name, text in texts.items():
        with open(files[name], "w", newline="") as f:
            f.write(text)
    print("make_waves: wrote the rows of %d levels" % (len(LEVELS) + len(KEEP)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
