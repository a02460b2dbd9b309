#!/bin/sh
# The real game under Xvfb, driven by a script with --fixed-step, twice: both
# runs must draw the same pictures, pixel for pixel, and the scripted tap on
# Play must reach the button (a third run without the tap ends on another
# picture; with fixed steps nothing else can tell them apart).
# Usage: script_replay.sh GAME WORKDIR. Exits 77 (skipped) without Xvfb.
set -u
game=$1
work=$2
. "$(dirname "$0")/screen.sh"
if ! have_screen; then
    echo "SKIP: Xvfb is not installed (apt-get install xvfb); ./run test installs it"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work"
failed=0
for run in a b c; do
    mkdir -p "$work/$run"
    # Window points from the top-left of the 1280x720 window; Play sits at the left.
    # Play offers a new player the play-time settings first: "Ignore and Play".
    tap='{"frame": 20, "tap": [370, 478]}
{"frame": 40, "tap": [490, 595]}'
    [ "$run" = c ] && tap='{"frame": 20, "key": "Space"}'
    # A first start opens on the language choice; Back closes it.
    cat > "$work/$run/walk.jsonl" <<LINES
{"frame": 10, "screenshot": "$work/$run/title.png"}
{"frame": 15, "key": "Escape"}
$tap
{"frame": 80, "screenshot": "$work/$run/season.png"}
LINES
    (export QUILLMERE_DATA_DIR="$work/$run/data" XDG_CACHE_HOME="$work/$run/cache" &&
        on_screen 1280x720 "$game" --fixed-step --script "$work/$run/walk.jsonl" \
        --frames 90 > "$work/$run/log" 2>&1)
    status=$?
    if [ $status -ne 0 ]; then
        echo "FAIL: run $run exited with $status"
        failed=1
    fi
    if grep -q '\[error\]' "$work/$run/log"; then
        echo "FAIL: run $run logged an error"
        failed=1
    fi
    for shot in title season; do
        if [ ! -s "$work/$run/$shot.png" ]; then
            echo "FAIL: run $run wrote no $shot.png"
            failed=1
        fi
    done
done
if [ $failed -eq 0 ]; then
    if cmp -s "$work/a/season.png" "$work/c/season.png"; then
        echo "FAIL: the scripted tap on Play changed nothing"
        failed=1
    fi
    for shot in title season; do
        if ! cmp -s "$work/a/$shot.png" "$work/b/$shot.png"; then
            echo "FAIL: the two runs drew $shot.png differently"
            failed=1
        fi
    done
fi
if [ $failed -ne 0 ]; then
    for run in a b c; do
        echo "--- run $run log ---"
        cat "$work/$run/log"
    done
    exit 1
fi
echo "OK: the scripted walk replays frame for frame"
