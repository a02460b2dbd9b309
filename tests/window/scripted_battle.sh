#!/usr/bin/env bash
# Plays the game as a new player would, in the real game under Xvfb from a
# script with fixed steps: taps from the title through the season and map
# boards into the first battle and onto a cell and its build button, then
# the rest of the battle by commands; checks how it ended: the outcome line
# the game prints, the ranking stored for the map and the next map opened.
# Exits 77 (skipped) when Xvfb is not installed.
#
#   scripted_battle.sh GAME CLI SCRIPT WORKDIR
set -uo pipefail
game=$1 cli=$2 script=$3 work=$4
source "$(dirname "$0")/checks.sh"
# The first map's tutorial has its own check (tutorial_walk.sh); this one plays
# as a player who has been through it.

# The first map's four waves last about 100 game seconds: at double speed
# about 3000 frames, after 5 seconds of taps to get there.
on_screen 1280x720 "$game" --size 640x360 \
    --tutorial-done --fixed-step --script "$script" --frames 3500 --screenshot "$work/end.png" >"$work/out.log" 2>&1
status=$?
check "the game ran and quit cleanly" "[ $status -eq 0 ]"
outcome=$(grep '^Battle over: ' "$work/out.log" | head -1)
echo "$outcome"
check "the battle ended once" "[ \$(grep -c '^Battle over: ' '$work/out.log') -eq 1 ]"
check "the battle was won with every life left" "grep -q '\"lives\":10,\"result\":\"win\",\"stars\":3' <<<'$outcome'"
check "every scripted command was played (the upgrade at 4,5 finds the defender the taps built)" "! grep -q 'Battle command .*:' '$work/out.log'"
check "no script line was refused" "! grep -q 'Script line' '$work/out.log'"
check "a picture of the end was saved" "[ -s '$work/end.png' ]"

prefs_dump
check "the first map keeps its gold ranking" "[ '$(ranking 0)' = 3 ]"
check "the second map is open" "[ '$(ranking 1)' = 0 ]"
check "the first win's gift defender is owned" "grep -q '\"40021\"' '$work/prefs.txt'"

finish
