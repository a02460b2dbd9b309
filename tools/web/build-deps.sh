#!/usr/bin/env bash
# Builds the C libraries the phone build links (SDL2, SDL2_ttf, SDL2_image,
# freetype, SQLite, mbed TLS, Ogg and Vorbis) for WebAssembly from Debian's own source
# packages, at the very versions this machine's -dev packages carry, so the
# web game and the desktop game run the same library code.
#
# The result is cached outside any build tree, keyed by those versions and by
# this script, so rebuilding the game never rebuilds SDL2:
#   ~/.cache/quillmere-web-deps/<key>/{include,lib}
# Prints the prefix on its last line.
set -euo pipefail

CACHE=${QM_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmere-web-deps}
JOBS=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# emcc runs through python3: the system one, not whatever shim is first on PATH.
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
EMCMAKE_TC=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# source package -> the host package whose installed version pins it
PINS=(libsdl2:libsdl2-dev libsdl2-ttf:libsdl2-ttf-dev libsdl2-image:libsdl2-image-dev
      freetype:libfreetype-dev sqlite3:libsqlite3-dev mbedtls:libmbedtls-dev
      libogg:libogg-dev libvorbis:libvorbis-dev)

declare -A VERSION
for pin in "${PINS[@]}"; do
  src=${pin%%:*} bin=${pin#*:}
  v=$(dpkg-query -W -f='${Version}' "$bin" 2>/dev/null || true)
  [ -n "$v" ] || { echo "build-deps: $bin is not installed (its version pins $src)" >&2; exit 1; }
  VERSION[$src]=$v
done

KEY=$( { for pin in "${PINS[@]}"; do echo "${pin%%:*}=${VERSION[${pin%%:*}]}"; done
         emcc --version | head -1; cat "$0"; } | sha256sum | cut -c1-16)
PREFIX=$CACHE/$KEY
if [ -f "$PREFIX/.done" ]; then
  echo "$PREFIX"
  exit 0
fi

WORK=$CACHE/work-$KEY
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK/src" "$PREFIX"
log() { echo "build-deps: $*" >&2; }

ensure_deb_src() {
  # apt-get source needs deb-src entries for the suites the machine already uses.
  if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return 0; fi
  local sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  local f=/etc/apt/sources.list.d/quillmere-deb-src.sources
  log "enabling deb-src entries in $f"
  local suites
  suites=$(apt-get indextargets --format '$(SITE) $(RELEASE)' 'Created-By: Packages' 2>/dev/null | sort -u)
  : | $sudo tee "$f" >/dev/null
  while read -r site rel; do
    [ -n "$site" ] || continue
    case "$site" in *debian.org*) ;; *) continue ;; esac
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n' \
      "$site" "$rel" | $sudo tee -a "$f" >/dev/null
  done <<<"$suites"
  $sudo apt-get update -qq
}

fetch() { # src -> unpacked directory
  local src=$1 v=${VERSION[$1]} into=$WORK/src/$1 dir
  mkdir -p "$into"
  (cd "$into" && apt-get source -qq "$src=$v" >/dev/null 2>&1) || {
    # A point release may be gone from the archive: take the newest source that downloads.
    log "$src $v did not download; taking the newest source of $src"
    (cd "$into" && apt-get source -qq "$src" >/dev/null 2>&1)
  }
  dir=$(find "$into" -maxdepth 1 -mindepth 1 -type d | head -1)
  [ -n "$dir" ] || { echo "build-deps: no source tree for $src" >&2; exit 1; }
  echo "$dir"
}

# Everything is built for size: the phone downloads every byte of it before
# the first frame.
SMALL="-Oz -DNDEBUG"

emcmake_build() { # name srcdir cmake-args...
  local name=$1 dir=$2; shift 2
  log "building $name"
  cmake -S "$dir" -B "$WORK/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_C_FLAGS_MINSIZEREL="$SMALL" -DCMAKE_CXX_FLAGS_MINSIZEREL="$SMALL" \
    -DCMAKE_TOOLCHAIN_FILE=$EMCMAKE_TC -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$WORK/$name.configure.log" 2>&1 \
    || { tail -30 "$WORK/$name.configure.log" >&2; exit 1; }
  cmake --build "$WORK/build-$name" --parallel "$JOBS" >"$WORK/$name.build.log" 2>&1 \
    || { tail -30 "$WORK/$name.build.log" >&2; exit 1; }
  cmake --install "$WORK/build-$name" >/dev/null
}

ensure_deb_src

SDL=$(fetch libsdl2)
# Without what a phone's browser game never opens: joysticks, haptics,
# sensors, the power state, the 2D renderer (the game draws with GL).
emcmake_build sdl2 "$SDL" -DSDL_THREADS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_RENDER=OFF

# freetype with only the modules the game's fonts need (TrueType and CFF
# outlines, the smooth rasteriser, the auto-hinter of the light hinting):
# its default list registers every font format and pulls them all in.

FT=$(fetch freetype)
cat >"$FT/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
emcmake_build freetype "$FT" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

TTF=$(fetch libsdl2-ttf)
emcmake_build sdl2_ttf "$TTF" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -Dfreetype_DIR="$PREFIX/lib/cmake/freetype"

IMG=$(fetch libsdl2-image)
emcmake_build sdl2_image "$IMG" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"

# SQLite: the amalgamation is made with the host's tools, then compiled for wasm.
SQL=$(fetch sqlite3)
log "building sqlite3"
mkdir -p "$WORK/build-sqlite3"
(cd "$WORK/build-sqlite3" && "$SQL/configure" >/dev/null 2>&1 && make -s sqlite3.c >/dev/null 2>&1) \
  || { echo "build-deps: the SQLite amalgamation did not build (is tcl installed?)" >&2; exit 1; }
# Without what the game's one store never asks of it (the options that keep
# the amalgamation's parser as it is).
emcc $SMALL -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -DSQLITE_DQS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK \
  -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_GET_TABLE \
  -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_JSON -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_TRACE \
  -c "$WORK/build-sqlite3/sqlite3.c" -o "$WORK/build-sqlite3/sqlite3.o"
emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/build-sqlite3/sqlite3.o"
mkdir -p "$PREFIX/include"
cp "$WORK/build-sqlite3/sqlite3.h" "$WORK/build-sqlite3/sqlite3ext.h" "$PREFIX/include/"

# mbed TLS: only the crypto library (the game needs AES and Base64).
MBED=$(fetch mbedtls)
emcmake_build mbedtls "$MBED" -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DUSE_SHARED_MBEDTLS_LIBRARY=OFF \
  -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DMBEDTLS_FATAL_WARNINGS=OFF

# Ogg and Vorbis: the decoder of the game's music and effects (vorbisfile).
# Their build scripts probe the compiler in ways emcc fails, and the sources
# are plain C: compiled here as their own makefiles list them.
emcc_lib() { # archive objdir cflags... -- sources...
  local lib=$1 objs=$2; shift 2
  local flags=() srcs=() o
  while [ "$1" != -- ]; do flags+=("$1"); shift; done; shift
  mkdir -p "$objs"
  for f in "$@"; do
    o=$objs/$(basename "${f%.c}").o
    emcc $SMALL "${flags[@]}" -c "$f" -o "$o"
    srcs+=("$o")
  done
  emar rcs "$PREFIX/lib/$lib" "${srcs[@]}"
}
OGG=$(fetch libogg)
log "building ogg"
mkdir -p "$PREFIX/include/ogg" "$PREFIX/include/vorbis"
sed -e 's/@INCLUDE_INTTYPES_H@/1/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/1/' \
    -e 's/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/; s/@USIZE32@/uint32_t/' \
    -e 's/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' \
    "$OGG/include/ogg/config_types.h.in" >"$PREFIX/include/ogg/config_types.h"
cp "$OGG/include/ogg/ogg.h" "$OGG/include/ogg/os_types.h" "$PREFIX/include/ogg/"
emcc_lib libogg.a "$WORK/build-ogg" -I"$PREFIX/include" -- "$OGG/src/bitwise.c" "$OGG/src/framing.c"
VORBIS=$(fetch libvorbis)
log "building vorbis"
cp "$VORBIS"/include/vorbis/*.h "$PREFIX/include/vorbis/"
emcc_lib libvorbis.a "$WORK/build-vorbis" -I"$PREFIX/include" -I"$VORBIS/lib" -- \
  "$VORBIS"/lib/{mdct,smallft,block,envelope,window,lsp,lpc,analysis,synthesis,psy,info,floor1,floor0,res0,mapping0,registry,codebook,sharedbook,lookup,bitrate}.c
emcc_lib libvorbisfile.a "$WORK/build-vorbisfile" -I"$PREFIX/include" -I"$VORBIS/lib" -- "$VORBIS/lib/vorbisfile.c"

for pin in "${PINS[@]}"; do echo "${pin%%:*} ${VERSION[${pin%%:*}]}"; done >"$PREFIX/VERSIONS"
rm -rf "$WORK"
# Builds under other keys stay: another checkout of the game may use one.
touch "$PREFIX/.done"
echo "$PREFIX"
