#!/usr/bin/env bash
# Renders the battle screenshots of docs/screenshots from their scripts, in
# the real game under Xvfb with fixed steps, at 960x540, then packs them.
#   docs/screenshots/scripts/render.sh [GAME]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-../../build/apps/quillmere}
shoot() {  # script world map heroes frames
    local data
    data=$(mktemp -d)
    QUILLMERE_DATA_DIR=$data xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene Gameplay2 --world "$2" --map "$3" \
        --heroes "$4" --size 960x540 --fixed-step --script "scripts/$1.jsonl" --frames "$5" >"$data/log" 2>&1
    # A command the battle refused means the script no longer fits the level.
    grep -h "Battle command\|Script line" "$data/log" | sed "s/^/$1: /" || true
    rm -rf "$data"
}
shoot battle-spring-1-7 0 6 40021,40031,40041,40051,40061 3190 &
shoot battle-spring-1-13 0 12 40011,40021,40031,40041,40061 2295 &
shoot battle-autumn-2-6 1 5 40051,40061,40071,40081,40031 3800 &
wait
for f in battle-*.png; do pngquant --force --skip-if-larger --output "$f" 256 "$f" || true; done
ls -la battle-*.png
