"""Every short sound of the game, described with sfxkit.

Each function returns a Clip; make_sound.py renders them, adds a little room
where the entry says so and encodes them. Keep effects short: a busy battle
plays many at once, and a short clip frees its source sooner.
"""
from sfxkit import (Clip, adsr, chord, crackle, distort, fm_bell, noise, note, perc, pluck,
                    resonant_noise, swell, thump, tone)


# ---- the screens and the map ----

def button_common():
    # A knock on hollow wood.
    c = Clip(0.09)
    c.add(tone(880, 0.07, "triangle", end=520, env=perc(0.002, 0.06)), gain=0.7)
    c.add(noise(0.025, 11, env=perc(0.001, 0.02), low=2500), gain=0.4)
    return c


def touch_on():
    # A bright little drop: something on the map is picked.
    c = Clip(0.16)
    c.add(fm_bell(note("E6"), 0.14, ratio=2.0, index=1.5, decay=0.12), gain=0.5)
    c.add(tone(note("B5"), 0.05, "sine", end=note("E6"), env=perc(0.002, 0.05)), gain=0.35)
    return c


def touch_off():
    # A dull, low tap: nothing there to pick.
    c = Clip(0.12)
    c.add(tone(260, 0.1, "triangle", end=170, env=perc(0.002, 0.09)), gain=0.6)
    c.add(noise(0.03, 12, env=perc(0.001, 0.03), low=900), gain=0.3)
    return c


def targert():
    # A marking ping with a short echo.
    c = Clip(0.35)
    ping = fm_bell(note("A6"), 0.18, ratio=1.5, index=2.0, decay=0.16)
    c.add(ping, gain=0.5)
    c.add(ping, at=0.12, gain=0.22)
    return c


# ---- building, selling, upgrading ----

def hero_build():
    # Wood set down and a rising three-note sparkle.
    c = Clip(0.7)
    c.add(thump(180, 0.18), gain=0.7)
    c.add(noise(0.06, 21, env=perc(0.001, 0.05), low=1800), gain=0.35)
    for k, n in enumerate(["G5", "B5", "D6"]):
        c.add(fm_bell(note(n), 0.4, ratio=2.0, index=1.2, decay=0.35), at=0.08 + 0.08 * k, gain=0.3)
    return c


def hero_cancel():
    # Two falling notes and the clink of mushrooms coming back.
    c = Clip(0.6)
    c.add(tone(note("E5"), 0.14, "triangle", env=perc(0.004, 0.13)), gain=0.5)
    c.add(tone(note("B4"), 0.22, "triangle", env=perc(0.004, 0.2)), at=0.11, gain=0.5)
    c.add(fm_bell(note("C7"), 0.25, ratio=1.41, index=2.5, decay=0.2), at=0.26, gain=0.25)
    return c


def hero_lvup():
    # A quick rising arpeggio over a soft shimmer.
    c = Clip(0.9)
    for k, n in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        c.add(tone(note(n), 0.3, "triangle", env=perc(0.003, 0.28)), at=0.06 * k, gain=0.35)
    c.add(resonant_noise(0.6, 31, 5000, end=9000, q=3, env=swell(0.4)), at=0.15, gain=0.18)
    c.add(fm_bell(note("G6"), 0.5, ratio=2.0, index=1.0, decay=0.45), at=0.3, gain=0.25)
    return c


# ---- trees and items ----

def item_clear():
    # Leaves bursting and a soft puff of air.
    c = Clip(0.55)
    c.add(noise(0.45, 41, env=perc(0.01, 0.4), low=5000, low_end=900, high=400), gain=0.7)
    c.add(thump(120, 0.25), gain=0.4)
    return c


def move_buffed_item():
    # A rising whoosh as the tree is carried off the grid.
    c = Clip(0.6)
    c.add(resonant_noise(0.55, 51, 500, end=2500, q=4, env=swell(0.6)), gain=0.8)
    c.add(tone(note("D5"), 0.5, "sine", end=note("A5"), env=swell(0.7)), gain=0.15)
    return c


# ---- soldiers and the Mother Tree ----

def monster_out():
    # A short war horn from the edge of the map.
    c = Clip(0.75)
    env = adsr(0.04, 0.1, 0.8, 0.2)
    horn = tone(note("A2"), 0.65, "saw", end=note("A2") * 1.02, env=env, curve="lin")
    over = tone(note("E3"), 0.65, "saw", env=env)
    c.add(horn, gain=0.45)
    c.add(over, gain=0.25)
    c.add(noise(0.65, 61, env=env, low=700), gain=0.2)
    # A lowpass by averaging neighbours takes the buzz off the saw.
    s = c.s
    for _ in range(3):
        s = [(s[i] + s[i - 1] + s[i - 2]) / 3 for i in range(len(s))]
    c.s = s
    return c


def monster_death():
    # A dull body fall and a short groan.
    c = Clip(0.5)
    c.add(thump(140, 0.3, end=50), gain=0.8)
    c.add(tone(300, 0.25, "triangle", end=150, env=perc(0.01, 0.22), vibrato=0.03, vib_rate=25), at=0.02, gain=0.3)
    c.add(noise(0.15, 71, env=perc(0.002, 0.12), low=1200), gain=0.35)
    return c


def teemo_hurt():
    # A deep gong-like blow on the Mother Tree's bark, with a creak.
    c = Clip(1.1)
    c.add(fm_bell(note("D2"), 1.0, ratio=1.4, index=3.0, decay=0.9), gain=0.6)
    c.add(thump(90, 0.4), gain=0.6)
    c.add(tone(180, 0.35, "saw", end=140, env=swell(0.3), vibrato=0.05, vib_rate=30), at=0.1, gain=0.12)
    return c


def bravo():
    # The win: a bright fanfare, the last chord held.
    c = Clip(2.2)
    steps = [("C5", 0.0, 0.16), ("E5", 0.15, 0.16), ("G5", 0.3, 0.16), ("C6", 0.45, 1.6)]
    for n, at, d in steps:
        env = adsr(0.01, 0.08, 0.7, min(0.6, d * 0.5))
        c.add(tone(note(n), d, "saw", env=env), at=at, gain=0.25)
        c.add(tone(note(n) * 2, d, "triangle", env=env), at=at, gain=0.1)
    c.add(chord([note("C5"), note("E5"), note("G5")], 1.6, "triangle", env=adsr(0.02, 0.1, 0.6, 0.6)),
          at=0.45, gain=0.4)
    for k in range(6):
        c.add(fm_bell(note("C7") * (1 + 0.12 * k), 0.4, ratio=2.0, index=1.0, decay=0.35), at=0.5 + 0.12 * k, gain=0.12)
    s = c.s
    for _ in range(2):
        s = [(s[i] + s[i - 1]) / 2 for i in range(len(s))]
    c.s = s
    return c


# ---- the defenders: each sounds like what it fires ----

def bow_twang(seed, pitch):
    c = Clip(0.3)
    c.add(pluck(pitch, 0.25, seed, brightness=0.7, damping=0.985), gain=0.5)
    c.add(resonant_noise(0.18, seed + 1, 2400, end=1200, q=2.5, env=swell(0.3)), at=0.02, gain=0.35)
    return c


def aixi_attack():
    # Venom archer: a bow twang and a hissing arrow.
    return bow_twang(101, 196)


def aixi_skill():
    # Poison rocket: a fizzing launch that whooshes away and pops.
    c = Clip(0.9)
    c.add(resonant_noise(0.7, 111, 700, end=3000, q=2.0, env=swell(0.25)), gain=0.6)
    c.add(crackle(0.6, 112, rate=400, env=swell(0.3), low=3000), gain=0.25)
    c.add(thump(110, 0.25), at=0.6, gain=0.55)
    c.add(noise(0.25, 113, env=perc(0.002, 0.22), low=2500), at=0.6, gain=0.3)
    return c


def aixi_wound():
    # A soldier slowed by venom: a sticky, sagging bubble.
    c = Clip(0.45)
    c.add(tone(520, 0.35, "sine", end=180, env=perc(0.01, 0.33), vibrato=0.08, vib_rate=14), gain=0.45)
    c.add(resonant_noise(0.25, 121, 800, end=300, q=6, env=perc(0.01, 0.22)), at=0.05, gain=0.3)
    return c


def anni_attack():
    # Dragon keeper's ember: a short puff of flame.
    c = Clip(0.4)
    c.add(noise(0.35, 131, env=perc(0.02, 0.3), low=2200, low_end=700, high=150), gain=0.8)
    c.add(crackle(0.3, 132, rate=90, env=perc(0.01, 0.28), low=4000), gain=0.2)
    return c


def anni_skill():
    # Fire breath: a long roaring rush with crackles and a low rumble.
    c = Clip(1.4)
    env = adsr(0.12, 0.2, 0.8, 0.5)
    c.add(noise(1.35, 141, env=env, low=900, low_end=2500, high=120), gain=0.9)
    c.add(crackle(1.3, 142, rate=60, env=env, low=3500), gain=0.25)
    c.add(tone(55, 1.3, "saw", end=70, env=env), gain=0.15)
    c.s = distort(c.s, 1.5)
    return c


def gailun_attack():
    # Wind dancer's ring: a swirling gust that rises and falls.
    c = Clip(0.6)
    c.add(resonant_noise(0.55, 151, 600, end=1800, q=5, env=swell(0.4)), gain=0.6)
    c.add(resonant_noise(0.55, 152, 1500, end=700, q=7, env=swell(0.6)), gain=0.4)
    return c


def gailun_wound():
    # Wind arrow: a whistling zip and a stunning thunk.
    c = Clip(0.5)
    c.add(resonant_noise(0.2, 161, 3500, end=1400, q=10, env=swell(0.5)), gain=0.5)
    c.add(thump(220, 0.2, end=90), at=0.18, gain=0.6)
    c.add(fm_bell(note("F5"), 0.25, ratio=3.1, index=2.5, decay=0.22), at=0.18, gain=0.2)
    return c


def jinx_attack():
    # Slinger: the sling's whirr and a stone's crack.
    c = Clip(0.3)
    c.add(resonant_noise(0.12, 171, 900, end=2200, q=4, env=swell(0.7)), gain=0.5)
    c.add(noise(0.05, 172, env=perc(0.001, 0.045), low=3500, high=600), at=0.11, gain=0.6)
    c.add(tone(1400, 0.05, "triangle", end=900, env=perc(0.001, 0.04)), at=0.11, gain=0.3)
    return c


def explosion(seed, seconds, low_freq):
    c = Clip(seconds)
    c.add(thump(low_freq, seconds * 0.7, end=low_freq * 0.3), gain=0.9)
    c.add(noise(seconds, seed, env=perc(0.003, seconds * 0.9), low=3000, low_end=300), gain=0.9)
    c.add(crackle(seconds * 0.6, seed + 1, rate=150, env=perc(0.01, seconds * 0.5), low=2500), at=0.03, gain=0.3)
    c.s = distort(c.s, 1.8)
    return c


def jinx_skill():
    # The big bomb: a fizzing fuse and a blast.
    c = Clip(1.0)
    c.add(crackle(0.2, 181, rate=800, env=adsr(0.01, 0.05, 0.8, 0.02), low=6000), gain=0.25)
    c.add(explosion(182, 0.8, 80).s, at=0.18)
    return c


def lakes_attack():
    # Seed bombard: a mortar's hollow pop and a small burst among the soldiers.
    c = Clip(0.6)
    c.add(tone(300, 0.08, "sine", end=600, env=perc(0.001, 0.07)), gain=0.5)
    c.add(noise(0.06, 191, env=perc(0.001, 0.05), low=1500), gain=0.4)
    c.add(explosion(192, 0.35, 130).s, at=0.2, gain=0.6)
    return c


def lakes_skill():
    # Sun laser: a bright humming beam that sweeps a lane.
    c = Clip(1.0)
    env = adsr(0.05, 0.1, 0.8, 0.3)
    c.add(tone(440, 0.95, "saw", end=660, env=env, curve="lin", vibrato=0.01, vib_rate=40), gain=0.25)
    c.add(tone(880, 0.95, "square", end=1320, env=env, curve="lin"), gain=0.1)
    c.add(resonant_noise(0.95, 201, 4000, end=6000, q=3, env=env), gain=0.25)
    s = c.s
    for _ in range(2):
        s = [(s[i] + s[i - 1]) / 2 for i in range(len(s))]
    c.s = s
    return c


def luckylady_attack():
    # Storm caller's spark: a sharp electric snap.
    c = Clip(0.3)
    c.add(crackle(0.25, 211, rate=500, env=perc(0.002, 0.22), low=7000), gain=0.7)
    c.add(tone(2400, 0.06, "square", end=800, env=perc(0.001, 0.05)), gain=0.15)
    return c


def luckylady_skill():
    # A fan of bolts: crackling zaps and a thunder-clap.
    c = Clip(1.2)
    for k in range(3):
        c.add(crackle(0.2, 221 + k, rate=700, env=perc(0.002, 0.18), low=8000), at=0.07 * k, gain=0.5)
    c.add(explosion(225, 1.0, 60).s, at=0.12, gain=0.6)
    return c


def nunu_attack():
    # Frost singer's shard: an icy high chime with a glassy tick.
    c = Clip(0.4)
    c.add(fm_bell(note("E7"), 0.35, ratio=2.76, index=2.0, decay=0.3), gain=0.35)
    c.add(fm_bell(note("B6"), 0.3, ratio=3.3, index=1.5, decay=0.25), at=0.02, gain=0.25)
    c.add(noise(0.03, 231, env=perc(0.001, 0.025), high=4000), gain=0.3)
    return c


def nunu_skill():
    # Ice circle: a ring of crystal that cracks and freezes.
    c = Clip(1.3)
    for k, n in enumerate(["E6", "G#6", "B6", "E7", "G#7"]):
        c.add(fm_bell(note(n), 1.0, ratio=2.76, index=1.5, decay=0.9), at=0.04 * k, gain=0.18)
    c.add(resonant_noise(1.0, 241, 6000, end=3000, q=2, env=perc(0.01, 0.9)), gain=0.3)
    c.add(noise(0.08, 242, env=perc(0.001, 0.07), high=2500), at=0.2, gain=0.4)
    return c


def tower_attack():
    # Thorn tower: a woody spit and a thorn's dart.
    c = Clip(0.3)
    c.add(thump(200, 0.12, end=110), gain=0.6)
    c.add(noise(0.04, 251, env=perc(0.001, 0.035), low=2500), gain=0.4)
    c.add(resonant_noise(0.15, 252, 2000, end=3500, q=6, env=swell(0.3)), at=0.04, gain=0.35)
    return c


def suolaka_attack():
    # Grove warden's roots: a creaking lash and a knock in the ground.
    c = Clip(0.45)
    c.add(tone(130, 0.25, "saw", end=90, env=swell(0.3), vibrato=0.06, vib_rate=35), gain=0.25)
    c.add(thump(150, 0.25, end=60), at=0.18, gain=0.7)
    c.add(noise(0.1, 261, env=perc(0.002, 0.09), low=1500), at=0.18, gain=0.35)
    return c


def suolaka_skill():
    # A circle of strength (and the Mother Tree's gifts): a warm rising chord
    # with chimes.
    c = Clip(1.4)
    c.add(chord([note("D4"), note("A4"), note("D5"), note("F#5")], 1.3, "triangle", env=swell(0.45), spread=0.04),
          gain=0.6)
    for k, n in enumerate(["A5", "D6", "F#6", "A6"]):
        c.add(fm_bell(note(n), 0.5, ratio=2.0, index=1.0, decay=0.45), at=0.25 + 0.1 * k, gain=0.18)
    return c


# Clip name -> (maker, room): room is the reverb amount sox adds (0 none).
EFFECTS = {
    "SFX_Button_Common": (button_common, 0),
    "SFX_Battle_Touchon": (touch_on, 10),
    "SFX_Battle_Touchoffp": (touch_off, 0),
    "SFX_Battle_Targert": (targert, 15),
    "SFX_Battle_Herobuild": (hero_build, 20),
    "SFX_Battle_Herocancel": (hero_cancel, 15),
    "SFX_Battle_Herolvup": (hero_lvup, 25),
    "SFX_Battle_Itemclear": (item_clear, 10),
    "SFX_MoveBuffedItem": (move_buffed_item, 15),
    "SFX_Battle_Monsterout": (monster_out, 30),
    "SFX_Battle_Monsterdeath": (monster_death, 10),
    "SFX_Battle_Teemohurt": (teemo_hurt, 25),
    "SFX_bravo2": (bravo, 40),
    "SFX_aixi_bullet_attack": (aixi_attack, 0),
    "SFX_aixi_bullet_skill": (aixi_skill, 15),
    "SFX_aixi_skill_wound": (aixi_wound, 0),
    "SFX_anni_bullet_attack": (anni_attack, 0),
    "SFX_anni_bullet_skill": (anni_skill, 20),
    "SFX_gailun_attack": (gailun_attack, 10),
    "SFX_gailun_skill_wound": (gailun_wound, 10),
    "SFX_jinx_attack": (jinx_attack, 0),
    "SFX_jinx_skill": (jinx_skill, 25),
    "SFX_lakes_bullet_attack": (lakes_attack, 10),
    "SFX_lakes_skill": (lakes_skill, 15),
    "SFX_luckylady_bullet_attack": (luckylady_attack, 0),
    "SFX_luckylady_bullet_skill": (luckylady_skill, 25),
    "SFX_nunu_bullet_attack": (nunu_attack, 15),
    "SFX_nunu_bullet_skill": (nunu_skill, 30),
    "SFX_tower_01_bullet_attack": (tower_attack, 0),
    "SFX_xiangjiaomei_bullet_attack": (suolaka_attack, 10),
    "SFX_xiangjiaomei_skill": (suolaka_skill, 30),
}
