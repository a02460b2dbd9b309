#!/usr/bin/env bash
# The whole loop of the game as a new player plays it, in the real game under
# Xvfb from a script of taps with fixed steps: the title (its first start's
# language popup closed by Back, the play-time offer ignored), the season and map
# boards, the defender table and the skill shop into the first battle, a won
# first map, the win screen (the gift defender's announcement, the rating
# request put off, Next), the second map's battle, its options popup and Menu
# with its "are you sure?", and back on the map board the second map, open
# now, taken as far as its defender table. Checks the outcome line, the
# stored records and the log lines of each step.
# Exits 77 (skipped) when Xvfb is not installed.
#
#   loop_to_next_map.sh GAME CLI SCRIPT WORKDIR
set -uo pipefail
game=$1 cli=$2 script=$3 work=$4
source "$(dirname "$0")/checks.sh"
# The store page must not open a browser on the test machine.
export QUILLMERE_STORE_URL="https://localhost.invalid/quillmere"
# The first map's tutorial has its own check (tutorial_walk.sh); this one plays
# as a player who has been through it.

frames=$(python3 -c 'import json,sys; print(max(json.loads(l)["frame"] for l in open(sys.argv[1]) if l.strip()) + 30)' "$script")
on_screen 1280x720 "$game" --size 640x360 \
    --tutorial-done --fixed-step --script "$script" --frames "$frames" --screenshot "$work/end.png" >"$work/out.log" 2>&1
status=$?
count() { grep -c -- "$1" "$work/out.log"; }
check "the game ran and quit cleanly" "[ $status -eq 0 ]"
outcome=$(grep '^Battle over: ' "$work/out.log" | head -1)
echo "$outcome"
check "one battle ended, won with three stars" "[ $(count '^Battle over: ') -eq 1 ] && grep -q '\"result\":\"win\",\"stars\":3' <<<'$outcome'"
check "no script line was refused" "! grep -q 'Script line' '$work/out.log'"
check "the defender table was confirmed on both maps" "[ $(count 'Click OK Hero table') -eq 2 ]"
check "Next on the win screen opened the second map's battle" "[ $(count 'Terrain layer: ') -eq 2 ]"

prefs_dump
check "the first map keeps its gold ranking" "[ '$(ranking 0)' = 3 ]"
check "the second map is open" "[ '$(ranking 1)' = 0 ]"
check "the third map is still locked" "[ -z '$(ranking 2)' ] || [ '$(ranking 2)' = -1 ]"
check "the first win's gift defender is owned" "grep -q '\"40021\"' '$work/prefs.txt'"

finish
