#!/usr/bin/env bash
# Exports every level map content/maps/W/M.tmx to assets/Map/W/M.json with
# the Tiled editor itself, in its json1 format (the older JSON whose custom
# properties are an object keyed by name, which the game reads), with the
# road tileset embedded so each file stands alone.
#
#   content/tools/export_maps.sh [ROOT]
#
# ROOT defaults to the repository; check_export.sh passes a copy. Tiled runs
# headless with a configuration of its own in a temporary directory, so the
# user's Tiled settings are never read or changed.
set -euo pipefail
ROOT=${1:-$(cd "$(dirname "$0")/../.." && pwd)}

if ! command -v tiled >/dev/null 2>&1; then
  echo "export_maps: tiled is not installed (Debian package \"tiled\")" >&2
  exit 127
fi

HOMEDIR=$(mktemp -d)
trap 'rm -rf "$HOMEDIR"' EXIT
mkdir -p "$HOMEDIR/config/mapeditor.org" "$HOMEDIR/data" "$HOMEDIR/cache" "$HOMEDIR/runtime"
chmod 700 "$HOMEDIR/runtime"
# Tiled 1.8 loads a plugin that is not on by default when its file name is
# listed under Plugins/Enabled.
printf '[Plugins]\nEnabled=libjson1.so\n' >"$HOMEDIR/config/mapeditor.org/tiled.conf"
export XDG_CONFIG_HOME="$HOMEDIR/config" XDG_DATA_HOME="$HOMEDIR/data" \
       XDG_CACHE_HOME="$HOMEDIR/cache" XDG_RUNTIME_DIR="$HOMEDIR/runtime" \
       QT_QPA_PLATFORM=offscreen

# The list is read whole before it is searched: with pipefail, grep -q leaving
# at the first match could cut Tiled off mid-list and fail the pipe.
formats=$(tiled --export-formats 2>/dev/null || true)
if ! grep -qx '[[:space:]]*json1' <<<"$formats"; then
  echo "export_maps: this Tiled offers no json1 export (its libjson1 plugin is missing)" >&2
  exit 1
fi

shopt -s nullglob
count=0
for tmx in "$ROOT"/content/maps/*/*.tmx; do
  world=$(basename "$(dirname "$tmx")")
  map=$(basename "$tmx" .tmx)
  mkdir -p "$ROOT/assets/Map/$world"
  out="$ROOT/assets/Map/$world/$map.json"
  if ! tiled --export-map json1 --embed-tilesets "$tmx" "$out"; then
    echo "export_maps: Tiled could not export $tmx" >&2
    exit 1
  fi
  count=$((count + 1))
done
echo "export_maps: exported $count maps"
