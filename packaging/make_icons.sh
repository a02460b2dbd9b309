#!/bin/sh
# Draws the game's icon with its own Portrait scene (the green archer elf,
# head and shoulders, on its kind's colour) at 512 x 512 under a virtual
# screen, then shrinks it to every hicolor size under packaging/icons.
# Run after building the game; QUILLMERE_BIN names another build of it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=${QUILLMERE_BIN:-$here/../build/apps/quillmere}
[ -x "$bin" ] || { echo "make_icons: no game at $bin (build it first)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
id=org.quillmere.Quillmere
QM_PORTRAIT_ID=40011 QUILLMERE_ASSETS=$here/../assets QUILLMERE_DATA_DIR=$data \
    xvfb-run -a -s "-screen 0 640x640x24" "$bin" --scene Portrait --size 512x512 --fixed-step --msaa 4 \
    --screenshot "$data/$id.png" --frames 20 >"$data/log" 2>&1 || { cat "$data/log" >&2; exit 1; }
rm -rf "$here/icons"
python3 "$here/pngscale.py" "$data/$id.png" "$here/icons" 16 24 32 48 64 128 256
mkdir -p "$here/icons/512x512/apps"
cp "$data/$id.png" "$here/icons/512x512/apps/$id.png"
if command -v pngquant >/dev/null; then
    for f in "$here"/icons/*/apps/$id.png; do
        pngquant --force --skip-if-larger --strip --quality 80-98 --speed 1 --output "$f" -- "$f" || true
    done
fi
ls -l "$here"/icons/*/apps/$id.png
