# Shared by the checks that play the real game under Xvfb: a fresh work and
# data folder, named checks that count their failures, the stored ranking of
# a map, and the closing report. Source it after setting `work` and `cli`.
#
#   check NAME CONDITION   prints "ok   NAME" or "FAIL NAME" (CONDITION is eval'd)
#   ranking MAP            the stored ranking of world 0's map MAP (after prefs_dump)
#   finish                 the game log's tail on failure; exits 0 or 1

source "$(dirname "${BASH_SOURCE[0]}")/screen.sh"
have_screen || { echo "Xvfb not installed; skipped"; exit 77; }
rm -rf "$work"
mkdir -p "$work/data"
export QUILLMERE_DATA_DIR="$work/data"
failures=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi; }
prefs_dump() { "$cli" prefs dump >"$work/prefs.txt" 2>/dev/null; }
ranking() { grep -A6 "^KvUserMapLevel0_$1 " "$work/prefs.txt" | grep '"ranking"' | head -1 | sed 's/.*"ranking": "\([-0-9]*\)".*/\1/'; }
finish() {
    if [ $failures -ne 0 ]; then
        echo "--- game log ---"
        grep -v '^\[info\]' "$work/out.log" | tail -40
    fi
    exit $((failures == 0 ? 0 : 1))
}
