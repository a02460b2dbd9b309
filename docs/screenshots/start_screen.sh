#!/usr/bin/env bash
# Renders the title screen's pictures in docs/screenshots: the first start's
# language popup in the three languages, the screen itself at three shapes,
# and each of its panels, by scripted taps in the real game under Xvfb.
# A stand-in browser on PATH catches the store page the Rate button opens.
#
#   docs/screenshots/start_screen.sh [GAME]   (default build/apps/quillmere)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../../build/apps/quillmere}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >> "%s/opened.txt"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
# The desktop's share sheet saves the shared picture here.
export XDG_PICTURES_DIR="$work/pictures"

# shoot NAME SIZE DATA LANG SCRIPT-LINES...: one run, the last line's picture kept.
shoot() {
    local name=$1 size=$2 data=$3 lang=$4
    shift 4
    printf '%s\n' "$@" > "$work/$name.jsonl"
    local last
    last=$(sed -n 's/.*"frame": \([0-9]*\).*/\1/p' "$work/$name.jsonl" | tail -1)
    local w=${size%x*} h=${size#*x}
    QUILLMERE_DATA_DIR="$data" XDG_CACHE_HOME="$work/cache" \
        xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$game" --size "$size" --lang "$lang" --fixed-step \
        --script "$work/$name.jsonl" --frames $((last + 2)) > "$work/$name.log" 2>&1
    if grep -q '\[error\]' "$work/$name.log"; then cat "$work/$name.log"; exit 1; fi
}
# A player who has played before: a language chosen, the tutorial done.
returning() {
    local data="$work/data-$1"
    rm -rf "$data"
    QUILLMERE_DATA_DIR="$data" "$(dirname "$game")/quillmere-cli" init > /dev/null
    sqlite3 "$data/prefs.db" "update prefs set ival = 94 where key = 'GuideStep';"
    echo "$data"
}

for lang in EN VN JP; do
    rm -rf "$work/first-$lang"
    shoot "start-language-popup-$lang" 1280x720 "$work/first-$lang" "$lang" \
        "{\"frame\": 12, \"screenshot\": \"$here/start-language-popup-$lang.png\"}"
done
for size in 1280x720 1024x768 1560x720; do
    shoot "start-$size" "$size" "$(returning "$size")" EN \
        "{\"frame\": 12, \"screenshot\": \"$here/start-$size.png\"}"
done
# Window points on the 1280x720 window: Play (370, 478), Rate (246, 594),
# Share (502, 594), the play-time button (904, 59).
shoot start-thank-rate 1280x720 "$(returning thank)" EN \
    '{"frame": 10, "tap": [246, 594]}' \
    "{\"frame\": 60, \"screenshot\": \"$here/start-thank-rate.png\"}"
shoot start-share-hint 1280x720 "$(returning hint)" EN \
    '{"frame": 10, "tap": [370, 478]}' '{"frame": 60, "key": "Escape"}' \
    "{\"frame\": 100, \"screenshot\": \"$here/start-share-hint.png\"}"
shoot start-exit-popup 1280x720 "$(returning exit)" VN \
    '{"frame": 10, "key": "Escape"}' \
    "{\"frame\": 20, \"screenshot\": \"$here/start-exit-popup-VN.png\"}"
shoot start-playtime-settings 1280x720 "$(returning settings)" JP \
    '{"frame": 10, "tap": [904, 59]}' \
    "{\"frame\": 20, \"screenshot\": \"$here/start-playtime-settings-JP.png\"}"
# A play period of an hour started just now: the menu counts it down.
counting=$(returning counting)
sqlite3 "$counting/prefs.db" "update prefs set ival = 1 where key = 'isSetPlayTime';
    insert or replace into prefs values ('timeStartPlayTime', 1, null, '$(date +%Y%m%d%H%M%S)');
    insert or replace into prefs values ('timePlayTime', 0, 3600, null);
    insert or replace into prefs values ('timeStartFrezzeTime', 1, null, '$(date -d '+1 hour' +%Y%m%d%H%M%S)');
    insert or replace into prefs values ('timeFreezeTime', 0, 1200, null);"
shoot start-playtime-countdown 1280x720 "$counting" VN \
    "{\"frame\": 12, \"screenshot\": \"$here/start-playtime-countdown-VN.png\"}"
shoot start-share-fail 1280x720 "$(returning share)" VN \
    '{"frame": 10, "tap": [502, 594]}' \
    "{\"frame\": 40, \"screenshot\": \"$here/start-share-fail-VN.png\"}"
echo "store page opened: $(cat "$work/opened.txt" 2>/dev/null || echo none)"
