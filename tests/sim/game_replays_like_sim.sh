#!/bin/bash
# The game and the simulator play the same battle the same way: a script of
# battle commands played in the real game (under Xvfb, --fixed-step) ends
# with the same summary as quillmere-sim given the same script and store,
# and the game's --record writes the same commands down on the same frames.
# Skipped (77) where Xvfb is not installed.
#
#   game_replays_like_sim.sh GAME SIM WORKDIR
set -u
GAME=$1 SIM=$2 WORK=$3
source "$(dirname "$0")/../window/screen.sh"
have_screen || { echo "no Xvfb: skipped"; exit 77; }
rm -rf "$WORK"
mkdir -p "$WORK/store"
play() { QUILLMERE_DATA_DIR="$WORK/store" timeout 1500 bash -c "source '$(dirname "$0")/../window/screen.sh' && on_screen 640x480 \"\$@\"" screen "$GAME" --scene Gameplay2 --world 0 --map 2 \
    --fixed-step --size 256x144 "$@" 2>&1; }

# A new player's store, as the game writes it at its first start.
play --frames 2 >/dev/null || { echo "FAIL the game did not start"; exit 1; }
cat > "$WORK/battle.jsonl" <<'LINES'
{"frame": 30, "build": [4, 2], "hero": 40011}
{"frame": 400, "skill": 84001}
{"frame": 700, "skill": 85001}
LINES

# The simulator first: it copies the store and never writes it.
sim=$("$SIM" --world 0 --map 2 --data-dir "$WORK/store" --bot idle --script "$WORK/battle.jsonl" | tail -1)
game=$(play --script "$WORK/battle.jsonl" --record "$WORK/recorded.jsonl" --frames 5000 |
    sed -n 's/^Battle over: //p' | head -1)
echo "simulator: $sim"
echo "game:      $game"
[ -n "$game" ] || { echo "FAIL the game's battle did not end"; exit 1; }
python3 - "$sim" "$game" "$WORK/battle.jsonl" "$WORK/recorded.jsonl" <<'CHECK'
import json, sys
sim, game = json.loads(sys.argv[1]), json.loads(sys.argv[2])
given = [json.loads(l) for l in open(sys.argv[3]) if l.strip()]
recorded = [json.loads(l) for l in open(sys.argv[4]) if l.strip()]
if recorded != given:
    print("FAIL --record wrote %s, the script gave %s" % (recorded, given))
    sys.exit(1)
bad = [k for k in ("result", "stars", "lives", "wave", "waves", "coins") if sim.get(k) != game.get(k)]
if sim.get("frames") != game.get("frame"):
    bad.append("frames")
for k in bad:
    print("FAIL %s: simulator %s, game %s" % (k, sim.get(k, sim.get("frames")), game.get(k, game.get("frame"))))
sys.exit(1 if bad else 0)
CHECK
