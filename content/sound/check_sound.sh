#!/usr/bin/env bash
# Fails when a shipped clip under assets/Sound is not what
# content/sound/make_sound.py makes from its sources today, or when a clip
# has no partner. Run by CTest (sound_made_in_step); skipped, with a
# message, where the tools that make the sound are not installed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)

for tool in python3 sox oggenc abc2midi fluidsynth; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed, so the shipped sound cannot be checked (see content/README.md, Sound)"
    exit 0
  fi
done
if [ ! -f /usr/share/sounds/sf2/FluidR3_GM.sf2 ]; then
  echo "SKIPPED: fluid-soundfont-gm is not installed, so the shipped sound cannot be checked"
  exit 0
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
python3 "$ROOT/content/sound/make_sound.py" --out "$WORK" >/dev/null 2>&1

status=0
shopt -s nullglob
for fresh in "$WORK"/Sound/*/*.ogg; do
  rel=assets/${fresh#"$WORK"/}
  if [ ! -f "$ROOT/$rel" ]; then
    echo "$rel is missing: run content/sound/make_sound.py and commit it"
    status=1
  elif ! cmp -s "$fresh" "$ROOT/$rel"; then
    echo "$rel differs from what its source makes: run content/sound/make_sound.py and commit it"
    status=1
  fi
done
for shipped in "$ROOT"/assets/Sound/*/*.ogg; do
  rel=${shipped#"$ROOT"/assets/}
  if [ ! -f "$WORK/$rel" ]; then
    echo "assets/$rel has no source in content/sound"
    status=1
  fi
done
[ $status -eq 0 ] && echo "shipped sound in step with content/sound"
exit $status
