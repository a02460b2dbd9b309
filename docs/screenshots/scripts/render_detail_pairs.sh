#!/usr/bin/env bash
# Renders the same frames with two builds of the game, for comparing how the
# renderer's level of detail and multisampling settings look:
#   docs/screenshots/scripts/render_detail_pairs.sh BEFORE_GAME AFTER_GAME
# writes docs/screenshots/detail/<scene>-<size>-{before,after}.png: frame
# 1400 of a full battle on world 2 map 19 (the heaviest map, its storm
# skill just cast) at 1280x720, and the title at a phone's 1560x720, each
# packed with pngquant.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$here/../detail
before=$1
after=$2
script=$here/../../../bench/battle-w1m18.jsonl
mkdir -p "$out"
shoot() {  # game label size args...
  local game=$1 label=$2 size=$3 data
  shift 3
  data=$(mktemp -d)
  QUILLMERE_DATA_DIR=$data xvfb-run -a -s "-screen 0 ${size}x24" "$game" --size "$size" --fixed-step \
    --screenshot "$out/$label.png" "$@" >"$data/log" 2>&1 || { cat "$data/log" >&2; exit 1; }
  rm -rf "$data"
}
for which in before after; do
  game=$before
  [ "$which" = after ] && game=$after
  shoot "$game" "battle-1280x720-$which" 1280x720 --scene Gameplay2 --world 1 --map 18 --heroes 40021,40061 \
    --script "$script" --frames 1400 &
  shoot "$game" "title-1560x720-$which" 1560x720 --scene Start --frames 30 &
done
wait
for f in "$out"/*.png; do pngquant --force --skip-if-larger --strip --output "$f" 256 "$f" || true; done
ls -la "$out"
