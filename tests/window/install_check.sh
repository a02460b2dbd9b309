#!/bin/sh
# Installs the built game into a fresh prefix, as `cmake --install` does for a
# player, and starts the installed copy from there under Xvfb: it must read
# its assets from <prefix>/share/quillmere (not the source tree), draw the
# title without an error, and pass the showcase picture check. The desktop
# entry, the icons and the AppStream description must be where a desktop's
# application menu looks for them, and valid.
# Usage: install_check.sh CMAKE BUILD_DIR SCREENSHOT_CHECK WORKDIR.
# Exits 77 (skipped) without Xvfb.
set -u
cmake=$1
build=$2
shotcheck=$3
work=$4
id=org.quillmere.Quillmere
. "$(dirname "$0")/screen.sh"
if ! have_screen; then
    echo "SKIP: Xvfb is not installed (apt-get install xvfb); ./run test installs it"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work/data"
prefix=$work/prefix
failed=0
check() {  # what, then the command that must succeed
    what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}

check "cmake --install into $prefix" "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    cat "$work/install.log"
for f in bin/quillmere bin/quillmere-cli; do check "$f is a program" test -x "$prefix/$f"; done
for f in share/quillmere/csv/Hero.csv share/quillmere/Map/0/0.json share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml; do
    check "$f is installed" test -s "$prefix/$f"
done
for size in 16 24 32 48 64 128 256 512; do
    check "the ${size}x${size} icon is a PNG" \
        sh -c "head -c 8 '$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png' | od -An -c | grep -q 'P   N   G'"
done
check "the desktop entry starts the installed program by name" grep -qx "Exec=quillmere" "$prefix/share/applications/$id.desktop"
check "the desktop entry names the icon" grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
if command -v appstreamcli >/dev/null 2>&1; then
    check "appstreamcli validates the AppStream description" \
        appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
fi
if command -v desktop-file-validate >/dev/null 2>&1; then
    check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$prefix/share/applications/$id.desktop"
fi

# The installed game, started from elsewhere with nothing pointing it at
# the source tree.
(cd / && unset QUILLMERE_ASSETS && export QUILLMERE_DATA_DIR="$work/data" XDG_CACHE_HOME="$work/cache" &&
    on_screen 1280x720 "$prefix/bin/quillmere" --scene Start --frames 10 \
    --screenshot "$work/title.png" >"$work/title.log" 2>&1)
status=$?
check "the installed game drew the title and quit by itself (status $status)" test "$status" -eq 0
check "it read the installed assets" grep -qF "Resources: assets from $prefix/share/quillmere" "$work/title.log"
check "no error in its log" sh -c "! grep -q '\\[error\\]' '$work/title.log'"
check "it wrote the title's picture" test -s "$work/title.png"
[ "$failed" -eq 0 ] || { echo "--- game log ---"; cat "$work/title.log"; }
check "the installed game passes the showcase picture check" "$shotcheck" "$prefix/bin/quillmere" "$work/showcase"

[ "$failed" -eq 0 ] && echo "install check passed" || echo "install check FAILED"
exit "$failed"
