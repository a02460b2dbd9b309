#!/usr/bin/env bash
# Fails when a committed assets/Map/W/M.json is not what Tiled exports from
# content/maps/W/M.tmx today, or when one of the two has no partner. Run by
# CTest (maps_export_in_step); skipped, with a message, where Tiled is not
# installed. After editing a map: content/tools/export_maps.sh.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)

if ! command -v tiled >/dev/null 2>&1; then
  echo "SKIPPED: tiled is not installed, so the map exports cannot be checked (apt-get install tiled)"
  exit 0
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# Export a copy laid out like the repository, so the relative tileset image
# paths Tiled writes come out the same.
mkdir -p "$WORK/content" "$WORK/assets/Map"
cp -R "$ROOT/content/maps" "$WORK/content/maps"
bash "$ROOT/content/tools/export_maps.sh" "$WORK" >/dev/null

status=0
shopt -s nullglob
for fresh in "$WORK"/assets/Map/*/*.json; do
  rel=${fresh#"$WORK"/}
  if [ ! -f "$ROOT/$rel" ]; then
    echo "$rel is missing: run content/tools/export_maps.sh and commit it"
    status=1
  elif ! cmp -s "$fresh" "$ROOT/$rel"; then
    src=${rel#assets/Map/}
    echo "$rel differs from the export of content/maps/${src%.json}.tmx:"
    diff -u "$ROOT/$rel" "$fresh" | sed -n '1,40p'
    echo "run content/tools/export_maps.sh and commit the result"
    status=1
  fi
done
# A level file whose map source is gone would still be shipped.
for shipped in "$ROOT"/assets/Map/*/*.json; do
  rel=${shipped#"$ROOT"/}
  name=${rel#assets/Map/}
  if [[ $name =~ ^[0-9]+/[0-9]+\.json$ ]] && [ ! -f "$ROOT/content/maps/${name%.json}.tmx" ]; then
    echo "$rel has no content/maps/${name%.json}.tmx to come from"
    status=1
  fi
done
[ $status -eq 0 ] && echo "maps export: every assets/Map level is its content/maps export"
exit $status
