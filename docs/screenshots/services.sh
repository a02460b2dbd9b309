#!/usr/bin/env bash
# Renders the pictures of sharing, the play-time panels and the house adverts
# in docs/screenshots, by scripted taps in the real game under Xvfb at
# 1280x720: the title's share thanks, the play-time settings (English and
# Japanese), the enforced break's panel on the map board, the house banner
# on a later map's board and the house card when the season board opens
# more than two minutes after start-up.
#
#   docs/screenshots/services.sh [GAME]   (default build/apps/quillmere)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../../build/apps/quillmere}
cli="$(dirname "$game")/quillmere-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_PICTURES_DIR="$work/pictures"
export XDG_CACHE_HOME="$work/cache"

# shoot NAME DATA LANG "EXTRA ARGS" SCRIPT-LINES...: one run; the script's pictures are kept.
shoot() {
    local name=$1 data=$2 lang=$3 extra=$4
    shift 4
    printf '%s\n' "$@" > "$work/$name.jsonl"
    local last
    last=$(sed -n 's/.*"frame": \([0-9]*\).*/\1/p' "$work/$name.jsonl" | sort -n | tail -1)
    # shellcheck disable=SC2086
    QUILLMERE_DATA_DIR="$data" xvfb-run -a -s "-screen 0 1280x720x24" "$game" --size 1280x720 --lang "$lang" \
        --fixed-step $extra --script "$work/$name.jsonl" --frames $((last + 2)) > "$work/$name.log" 2>&1
    if grep -q '\[error\]' "$work/$name.log"; then cat "$work/$name.log"; exit 1; fi
}
# A player who has played before: a language chosen, the tutorial done.
returning() {
    local data="$work/data-$1"
    rm -rf "$data"
    QUILLMERE_DATA_DIR="$data" "$cli" init > /dev/null
    sqlite3 "$data/prefs.db" "update prefs set ival = 94 where key = 'GuideStep';"
    echo "$data"
}
# The same player in the enforced break: an hour played, ten of the thirty
# minutes of the freeze gone.
inBreak() {
    local data
    data=$(returning "$1")
    local now played frozen
    now=$(date +%s)
    played=$(date -d "@$((now - 4200))" +%Y%m%d%H%M%S)
    frozen=$(date -d "@$((now - 600))" +%Y%m%d%H%M%S)
    sqlite3 "$data/prefs.db" "update prefs set ival = 1 where key = 'isSetPlayTime';
        insert or replace into prefs values ('timeStartPlayTime', 1, null, '$played');
        insert or replace into prefs values ('timeStartFrezzeTime', 1, null, '$frozen');
        insert or replace into prefs values ('timePlayTime', 0, 3600, null);
        insert or replace into prefs values ('timeFreezeTime', 0, 1800, null);"
    echo "$data"
}

# Window points: the title's Share (502, 594) and play-time button (904, 59);
# on the map board the first map (364, 197), the defender table's Next
# (770, 602) and the skill shop's OK (1015, 600).
shoot share "$(returning share)" EN "" \
    '{"frame": 10, "tap": [502, 594]}' \
    "{\"frame\": 40, \"screenshot\": \"$here/start-share-success-en.png\"}"
shoot settings-en "$(returning settings-en)" EN "" \
    '{"frame": 10, "tap": [904, 59]}' \
    "{\"frame\": 40, \"screenshot\": \"$here/start-playtime-settings-en.png\"}"
shoot settings-jp "$(returning settings-jp)" JP "" \
    '{"frame": 10, "tap": [904, 59]}' \
    "{\"frame\": 40, \"screenshot\": \"$here/start-playtime-settings-JP.png\"}"
shoot break "$(inBreak break)" EN "--scene SelectIndex" \
    '{"frame": 10, "tap": [364, 197]}' '{"frame": 25, "tap": [770, 602]}' '{"frame": 40, "tap": [1015, 600]}' \
    "{\"frame\": 60, \"screenshot\": \"$here/map-board-break-en.png\"}"
shoot banner "$(returning banner)" EN "--scene SelectIndex --world 0 --map 3" \
    "{\"frame\": 30, \"screenshot\": \"$here/map-board-house-banner-en.png\"}"
# Two minutes and a bit on the map board, then Back to the season board.
shoot card "$(returning card)" EN "--scene SelectIndex --world 0 --map 3" \
    '{"frame": 7300, "key": "Escape"}' \
    "{\"frame\": 7330, \"screenshot\": \"$here/seasons-house-card-en.png\"}"
for f in start-share-success-en start-playtime-settings-en start-playtime-settings-JP map-board-break-en \
    map-board-house-banner-en seasons-house-card-en; do
    pngquant --force --skip-if-larger --output "$here/$f.png" 256 "$here/$f.png" || true
done
