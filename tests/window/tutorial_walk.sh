#!/usr/bin/env bash
# The first map's tutorial as a new player meets it, in the real game under
# Xvfb from a fresh data directory and a script of taps only (no battle
# commands): the title, the season and map boards, the first defender's
# sheet, the defender choice and the skills, then in the battle where the
# enemies come and where the Mother Tree stands, building, the tree, the
# upgrade, the top bar, the camera and the strike skill, on to the win.
# Checks that the tutorial is stored as finished, that the map was won, and
# that a picture of every step was taken.
# Exits 77 (skipped) when Xvfb is not installed.
#
#   tutorial_walk.sh GAME CLI SCRIPT WORKDIR
set -uo pipefail
game=$1 cli=$2 script=$3 work=$4
source "$(dirname "$0")/checks.sh"
mkdir -p "$work/shots"
export QUILLMERE_STORE_URL="https://localhost.invalid/quillmere"

check "the script holds taps only" "! grep -Eq '\"(build|upgrade|sell|target|skill|speed)\"' '$script'"
frames=$(python3 -c 'import json,sys; print(max(json.loads(l)["frame"] for l in open(sys.argv[1]) if l.strip()) + 240)' "$script")
# The script's pictures are written where the game runs.
(cd "$work/shots" && on_screen 1280x720 "$game" --size 640x360 \
    --fixed-step --script "$script" --frames "$frames" --screenshot "$work/end.png" >"$work/out.log" 2>&1)
status=$?
check "the game ran and quit cleanly" "[ $status -eq 0 ]"
check "no script line was refused" "! grep -q 'Script line' '$work/out.log'"
check "the battle's tutorial started" "grep -q 'startGuide' '$work/out.log'"
outcome=$(grep '^Battle over: ' "$work/out.log" | head -1)
echo "$outcome"
check "the first map was won" "grep -q '\"result\":\"win\"' <<<'$outcome'"
check "the tutorial ended once" "[ \$(grep -c 'Finish guideStep = ' '$work/out.log') -eq 1 ]"

prefs_dump
check "the tutorial is stored as finished" "grep -Eq '^GuideStep +int +94\$' '$work/prefs.txt'"
shots=$(grep -c '"screenshot"' "$script")
check "a picture of every step was taken" "[ \$(ls '$work/shots' | grep -c '\\.png\$') -eq $shots ]"
finish
