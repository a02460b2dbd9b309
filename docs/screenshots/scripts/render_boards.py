#!/usr/bin/env python3
# Renders the world board, the map board, the defender table and sheet and
# the Mother Tree skill shop for a new player, by scripted taps in the real
# game under Xvfb, at a screen size and in a language:
#   render_boards.py GAME OUTDIR [WxH] [LANG ...]
# (docs/screenshots holds them at 640x360.) Taps are worked out from the screens' layout at the canvas scale of that size.
import json, math, os, shutil, subprocess, sys, tempfile

game, out = sys.argv[1], sys.argv[2]
W, H = (int(v) for v in (sys.argv[3] if len(sys.argv) > 3 else "1280x720").split("x"))
langs = sys.argv[4:] or ["EN"]
os.makedirs(out, exist_ok=True)
s = math.sqrt((W / 1280) * (H / 720))  # the canvas scaler, matching width and height halfway
cx, cy = W / 2, H / 2
point = lambda dx, dy: [round(cx + dx * s), round(cy + dy * s)]
first_map, info, next_ = point(-276, -163), point(-316, -6), point(130, 242)
shop_info = point(-374, 223)
suffix = "" if (W, H) == (1280, 720) else f"-{W}x{H}"


def run(scene, steps, frames, lang):
    with tempfile.TemporaryDirectory() as data:
        script = os.path.join(data, "walk.jsonl")
        with open(script, "w") as f:
            f.writelines(json.dumps(step) + "\n" for step in steps)
        subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {W}x{H}x24", game, "--size", f"{W}x{H}",
                        "--scene", scene, "--fixed-step", "--script", script, "--frames", str(frames),
                        "--lang", lang], env=dict(os.environ, QUILLMERE_DATA_DIR=data), check=True,
                       capture_output=True, timeout=180)


for lang in langs:
    tag = lang.lower() + suffix
    shot = lambda name: os.path.join(out, f"{name}-{tag}.png")
    run("SelectIndex", [{"frame": 8, "screenshot": shot("board")}, {"frame": 10, "tap": first_map},
                        {"frame": 25, "screenshot": shot("defenders")}, {"frame": 27, "tap": info},
                        {"frame": 45, "screenshot": shot("sheet")}], 50, lang)
    run("SelectIndex", [{"frame": 10, "tap": first_map}, {"frame": 20, "tap": next_},
                        {"frame": 35, "screenshot": shot("skills")}, {"frame": 37, "tap": shop_info},
                        {"frame": 50, "screenshot": shot("skills-info")}], 55, lang)
    run("SelectWorld", [{"frame": 10, "screenshot": shot("seasons-gift")}, {"frame": 12, "key": "Escape"},
                        {"frame": 25, "screenshot": shot("seasons")}], 30, lang)
