#!/usr/bin/env bash
# What each scene costs to draw in the real game under Xvfb (Mesa's software
# renderer on a machine without a GPU), for one or more builds of the game
# run side by side so their figures compare:
#   bench/scenes.sh [GAME ...]          (default: build/apps/quillmere)
#   QM_BENCH_RUNS=3 QM_BENCH_BATTLE_FRAMES=2400 QM_BENCH_SIZE=1280x720 bench/scenes.sh
# Per scene and game: the first frame after a cold start (an empty shader
# cache) and a warm one, the median and 95th percentile frame, the most
# triangles and draw calls of any frame, and the peak memory; then the CPU
# cores the title keeps busy over 30 s while nothing is touched. Each figure
# is the median of QM_BENCH_RUNS runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
games=("$@")
[ ${#games[@]} -eq 0 ] && games=("$here/../build/apps/quillmere")
runs=${QM_BENCH_RUNS:-3}
battleFrames=${QM_BENCH_BATTLE_FRAMES:-2400}
size=${QM_BENCH_SIZE:-1280x720}
idleSeconds=${QM_BENCH_IDLE_SECONDS:-30}
screen="-screen 0 ${size}x24"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name|arguments
scenes=(
  "title|--scene Start --frames 240"
  "worlds|--scene SelectWorld --frames 240"
  "maps|--scene SelectIndex --frames 240"
  "battle w1 m18|--scene Gameplay2 --world 1 --map 18 --heroes 40021,40061 --script $here/battle-w1m18.jsonl --frames $battleFrames"
)

median() { sort -g | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print "-"}'; }

# One run: prints "first median p95 triangles drawcalls peak".
once() {  # game cache args...
  local game=$1 cache=$2
  shift 2
  local data
  data=$(mktemp -d "$work/data.XXXX")
  MESA_SHADER_CACHE_DIR=$cache QUILLMERE_DATA_DIR=$data xvfb-run -a -s "$screen" \
    "$game" --size "$size" --bench "$@" 2>/dev/null |
    awk '/first frame presented/ {first=$5}
         /median frame/ {med=$8; p95=$12}
         /at most/ {tri=$4; calls=$7}
         /peak memory/ {peak=$4}
         END {print first, med, p95, tri, calls, peak}'
}

printf "%-16s %-28s %9s %9s %8s %8s %9s %6s %9s\n" scene game "cold ms" "warm ms" "median" "p95" triangles calls "peak MiB"
for entry in "${scenes[@]}"; do
  name=${entry%%|*}
  read -r -a args <<<"${entry#*|}"
  for game in "${games[@]}"; do
    : >"$work/cold" && : >"$work/warm"
    for ((r = 0; r < runs; r++)); do
      cache=$(mktemp -d "$work/cache.XXXX")
      once "$game" "$cache" "${args[@]}" >>"$work/cold"
      once "$game" "$cache" "${args[@]}" >>"$work/warm"
    done
    cold=$(awk '{print $1}' "$work/cold" | median)
    warm=$(awk '{print $1}' "$work/warm" | median)
    med=$(awk '{print $2}' "$work/warm" | median)
    p95=$(awk '{print $3}' "$work/warm" | median)
    tri=$(awk '{print $4}' "$work/warm" | median)
    calls=$(awk '{print $5}' "$work/warm" | median)
    peak=$(cat "$work/cold" "$work/warm" | awk '{print $6}' | sort -g | tail -1)
    printf "%-16s %-28s %9s %9s %8s %8s %9s %6s %9s\n" "$name" "$(basename "$(dirname "$(dirname "$game")")")/$(basename "$game")" \
      "$cold" "$warm" "$med" "$p95" "$tri" "$calls" "$peak"
  done
done

# The title left alone: user + system CPU seconds over wall seconds.
for game in "${games[@]}"; do
  data=$(mktemp -d "$work/data.XXXX")
  QUILLMERE_DATA_DIR=$data xvfb-run -a -s "$screen" /usr/bin/time -f "%U %S %e" -o "$work/time" \
    timeout -s INT "$idleSeconds" "$game" --size "$size" --scene Start >/dev/null 2>&1 || true
  cores=$(tail -1 "$work/time" | awk '{printf "%.2f", ($1 + $2) / $3}')
  printf "title idle %ss  %-28s %s cores\n" "$idleSeconds" "$(basename "$(dirname "$(dirname "$game")")")/$(basename "$game")" "$cores"
done
