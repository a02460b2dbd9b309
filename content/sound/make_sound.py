#!/usr/bin/env python3
"""Makes every shipped sound of the game from the sources beside this file.

    python3 content/sound/make_sound.py            # effects and music
    python3 content/sound/make_sound.py effects    # only the effects
    python3 content/sound/make_sound.py music      # only the music
    python3 content/sound/make_sound.py effects SFX_bravo2   # one clip
    python3 content/sound/make_sound.py --out DIR  # write DIR/Sound/... instead of assets/

Effects (effects.py, drawn with sfxkit.py) are rendered in Python, given a
little room by sox, levelled and encoded with oggenc into
assets/Sound/Effects/<clip>.ogg, mono 44.1 kHz.

Music (music/<clip>.abc) goes through abc2midi to MIDI, is rendered by
fluidsynth with the General MIDI sound font of fluid-soundfont-gm, and the
middle of three passes is cut out sample-exactly, so the loop's end flows
into its start. Written to assets/Sound/Music/<clip>.ogg, stereo 44.1 kHz.

Needs (Debian): python3, sox, vorbis-tools, abcmidi, fluidsynth,
fluid-soundfont-gm. Every step is seeded or fixed, so a run on the same
tools writes the same files.
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import effects  # noqa: E402
from sfxkit import RATE  # noqa: E402

ASSETS = os.path.join(ROOT, "assets")
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

# Peaks after levelling, in dB below full scale. Effects sit a little below
# the top so the encoder's ripple never reaches it; the music lower still,
# under the effects.
EFFECT_PEAK_DB = -1.5
MUSIC_PEAK_DB = -3.0


def run(*cmd):
    subprocess.run(cmd, check=True)


def encode(wav, ogg, quality):
    os.makedirs(os.path.dirname(ogg), exist_ok=True)
    # A fixed stream serial keeps the file the same from run to run.
    run("oggenc", "-Q", "-q", str(quality), "--serial", "1", "-o", ogg, wav)


def make_effect(name, tmp, assets):
    maker, room = effects.EFFECTS[name]
    clip = maker()
    clip.normalise(0.7).fade_tail(0.01)
    raw = os.path.join(tmp, name + ".raw.wav")
    clip.write_wav(raw)
    done = os.path.join(tmp, name + ".wav")
    chain = []
    if room:
        # A small room: short decay, no pre-delay; the pad lets the tail ring.
        chain += ["pad", "0", "0.25", "reverb", str(room), "50", "40"]
    # Trim the silent tail the room leaves and fade its last 10 ms (done
    # backwards, where the end is the start), then level the peak.
    chain += ["reverse", "silence", "1", "0.005", "-60d", "fade", "t", "0.01", "reverse",
              "gain", "-n", str(EFFECT_PEAK_DB)]
    run("sox", "-R", raw, "-b", "16", done, *chain)
    encode(done, os.path.join(assets, "Sound", "Effects", name + ".ogg"), 3)


def tune_parts(path):
    """The ABC header and body (after the %BODY mark), the beats of one pass
    and the tempo."""
    text = open(path).read()
    header, body = text.split("%BODY\n", 1)
    meter = re.search(r"^M:(\d+)/(\d+)", header, re.M)
    unit = re.search(r"^L:1/(\d+)", header, re.M)
    tempo = re.search(r"^Q:1/(\d+)=(\d+)", header, re.M)
    bars = body.count("|")
    beats_per_bar = int(meter.group(1)) * 4 / int(meter.group(2))  # in quarter notes
    assert int(tempo.group(1)) == 4 and unit, "tempo is given in quarter notes"
    seconds = bars * beats_per_bar * 60.0 / int(tempo.group(2))
    return header, body, seconds


def make_music(name, tmp, assets):
    header, body, seconds = tune_parts(os.path.join(HERE, "music", name + ".abc"))
    abc = os.path.join(tmp, name + ".abc")
    with open(abc, "w") as f:
        f.write(header + body * 3)
    mid = os.path.join(tmp, name + ".mid")
    run("abc2midi", abc, "-quiet", "-silent", "-o", mid)
    rendered = os.path.join(tmp, name + ".full.wav")
    run("fluidsynth", "-q", "-n", "-i", "-g", "0.6", "-r", str(RATE), "-T", "wav", "-F", rendered,
        SOUND_FONT, mid)
    loop = int(round(seconds * RATE))
    done = os.path.join(tmp, name + ".wav")
    run("sox", "-R", rendered, "-b", "16", done, "trim", "%ds" % loop, "%ds" % loop,
        "gain", "-n", str(MUSIC_PEAK_DB))
    encode(done, os.path.join(assets, "Sound", "Music", name + ".ogg"), 1)


MUSIC = ["BGM_UI_mainmenu", "BGM_Battle"]


def main(argv):
    assets = ASSETS
    if "--out" in argv:
        i = argv.index("--out")
        assets = argv[i + 1]
        argv = argv[:i] + argv[i + 2:]
    what = argv[0] if argv else "all"
    only = set(argv[1:])
    with tempfile.TemporaryDirectory() as tmp:
        if what in ("all", "effects"):
            for name in effects.EFFECTS:
                if not only or name in only:
                    make_effect(name, tmp, assets)
                    print("effect", name)
        if what in ("all", "music"):
            for name in MUSIC:
                if not only or name in only:
                    make_music(name, tmp, assets)
                    print("music", name)


if __name__ == "__main__":
    main(sys.argv[1:])
