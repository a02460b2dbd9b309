#!/usr/bin/env bash
# Renders the first map's tutorial pictures of docs/screenshots: a new
# player's taps from the title through every tutorial step, in the real game
# under Xvfb from a fresh data directory with fixed steps. Every step at
# 16:9 in English (the tutorial check's own script), the battle's pointers
# also at 4:3 and 19.5:9, and a few steps in Vietnamese and Japanese.
#   docs/screenshots/scripts/render_guide.sh [GAME]
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-../../build/apps/quillmere}")
here=$(pwd)
run() {  # name script size [args]: the script's pictures into a directory of its own
    local name=$1 script=$2 size=$3
    shift 3
    local work
    work=$(mktemp -d)
    mkdir -p "$work/data" "$work/shots"
    local frames
    frames=$(python3 -c 'import json,sys; print(max(json.loads(l)["frame"] for l in open(sys.argv[1]) if l.strip()) + 10)' "$script")
    (cd "$work/shots" && QUILLMERE_DATA_DIR="$work/data" QUILLMERE_STORE_URL="https://localhost.invalid/quillmere" \
        xvfb-run -a -s "-screen 0 1600x900x24" "$game" --size "$size" --fixed-step --script "$script" \
        --frames "$frames" "$@" >"$work/log" 2>&1)
    grep -h "Script line" "$work/log" | sed "s/^/$name: /" || true
    mv "$work/shots" "$here/.guide-$name"
    rm -rf "$work"
}
tutorial=$(realpath ../../tests/fixtures/scripts/first-map-tutorial.jsonl)
run en "$tutorial" 640x360 &
run 4x3 "$here/scripts/guide-4x3.jsonl" 512x384 &
run 19x9 "$here/scripts/guide-19.5x9.jsonl" 780x360 &
run vn "$tutorial" 640x360 --lang VN &
run jp "$tutorial" 640x360 --lang JP &
wait
cp .guide-en/guide-*.png .
for step in 05-enemies 06-mother-tree 12-upgrade 13-top-bar 15-strike-skill; do
    cp ".guide-4x3/guide-$step.png" "guide-$step-4x3.png"
    cp ".guide-19x9/guide-$step.png" "guide-$step-19.5x9.png"
done
for step in 01-welcome 09-tree 13-top-bar; do
    cp ".guide-vn/guide-$step.png" "guide-$step-vn.png"
    cp ".guide-jp/guide-$step.png" "guide-$step-jp.png"
done
rm -rf .guide-en .guide-4x3 .guide-19x9 .guide-vn .guide-jp
for f in guide-*.png; do pngquant --force --skip-if-larger --output "$f" 256 "$f" || true; done
ls -la guide-*.png
