#!/bin/sh
# Renders every defender's picture, assets/avartar/<id>.png, with the game's
# own Portrait scene (the defender's model, head and shoulders, on its kind's
# colour) at 128 x 128 under a virtual screen, then packs each PNG with
# pngquant when it is installed. Run from anywhere after building the game
# (cmake --build build); QUILLMERE_BIN names another build of it.
set -eu

here=$(cd "$(dirname "$0")/../.." && pwd)
bin=${QUILLMERE_BIN:-$here/build/apps/quillmere}
out=$here/assets/avartar
[ -x "$bin" ] || { echo "make_avatars: no game at $bin (build it first)" >&2; exit 1; }

# The defenders are the ids of the Hero table (after its two header lines).
ids=$(tail -n +3 "$here/assets/csv/Hero.csv" | cut -d, -f1 | sort -un)

# A screen for the game to draw on: a virtual one, or the machine's own
# display when there is one and no xvfb-run.
run_game() {
    if command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 640x480x24" "$@"
    elif [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        echo "make_avatars: needs xvfb-run (or a DISPLAY)" >&2
        return 1
    fi
}

# A throw-away player, so no one's saved game is read or written.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

mkdir -p "$out"
packer=$(command -v pngquant || true)
[ -n "$packer" ] || echo "make_avatars: pngquant not installed, the pictures stay unpacked"
for id in $ids; do
    file=$out/$id.png
    rm -f "$file"
    # The game reads its assets from the source tree whatever the working directory.
    QM_PORTRAIT_ID=$id QUILLMERE_ASSETS=$here/assets QUILLMERE_DATA_DIR=$data \
        run_game "$bin" --scene Portrait --size 128x128 --fixed-step --screenshot "$file" --frames 20 \
        >"$data/log" 2>&1 || true
    [ -s "$file" ] || { cat "$data/log" >&2; echo "make_avatars: no picture for $id" >&2; exit 1; }
    if [ -n "$packer" ]; then
        "$packer" --force --skip-if-larger --strip --quality 70-95 --speed 1 --output "$file" -- "$file" || true
    fi
    echo "$file: $(wc -c <"$file") bytes"
done
