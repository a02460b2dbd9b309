# The phone build (emcc): the libraries tools/web/build-deps.sh made from
# Debian's sources, the header-only ones from the host's packages, and the
# fill-in headers for what the browser toolchain's C++ library lacks.
set(QM_WEB_DEPS "" CACHE PATH "The prefix tools/web/build-deps.sh printed")
if(NOT EXISTS "${QM_WEB_DEPS}/.done")
  message(FATAL_ERROR "QM_WEB_DEPS must name a finished tools/web/build-deps.sh prefix (got '${QM_WEB_DEPS}')")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${QM_WEB_DEPS}")

# nlohmann-json and glm are headers only: the host's, seen through a folder
# of their own so the host's C headers never shadow the browser's.
set(_hostinc "${CMAKE_BINARY_DIR}/web-host-include")
file(MAKE_DIRECTORY "${_hostinc}")
foreach(_h nlohmann glm)
  if(NOT EXISTS "${_hostinc}/${_h}")
    file(CREATE_LINK "/usr/include/${_h}" "${_hostinc}/${_h}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_hostinc}")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${_hostinc}")

set(QM_MBEDTLS_INCLUDE "${QM_WEB_DEPS}/include")
set(QM_MBEDCRYPTO "${QM_WEB_DEPS}/lib/libmbedcrypto.a")

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${QM_WEB_DEPS}/lib/libsqlite3.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${QM_WEB_DEPS}/include")

# Ogg Vorbis decoding for the music and effects: the same target name the
# desktop's pkg-config gives, so the platform links it the same way.
add_library(PkgConfig::QM_VORBIS INTERFACE IMPORTED)
target_include_directories(PkgConfig::QM_VORBIS SYSTEM INTERFACE "${QM_WEB_DEPS}/include")
target_link_libraries(PkgConfig::QM_VORBIS INTERFACE
  "${QM_WEB_DEPS}/lib/libvorbisfile.a" "${QM_WEB_DEPS}/lib/libvorbis.a" "${QM_WEB_DEPS}/lib/libogg.a")

# SDL2 and its font and image libraries, static.
add_library(qm_web_sdl INTERFACE)
target_include_directories(qm_web_sdl SYSTEM INTERFACE "${QM_WEB_DEPS}/include/SDL2" "${QM_WEB_DEPS}/include")
target_link_libraries(qm_web_sdl INTERFACE
  "${QM_WEB_DEPS}/lib/libSDL2_ttf.a" "${QM_WEB_DEPS}/lib/libfreetype.a"
  "${QM_WEB_DEPS}/lib/libSDL2_image.a" "${QM_WEB_DEPS}/lib/libSDL2.a")
# SDL's JavaScript helpers, named in a file: a build shell would eat the '$'.
target_link_options(qm_web_sdl INTERFACE
  "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/sdl-js-helpers.json"
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The phone downloads all of the code before its first frame: the smallest
# code the compiler and the wasm optimiser make (the link passes -Oz on to
# wasm-opt too).
set(CMAKE_C_FLAGS_MINSIZEREL "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG")
# The game's own code optimised as one program at the link: what no frame
# reaches goes, small functions fold into their callers.
add_compile_options(-flto)
add_link_options(-flto)

# Everything: C++ exceptions (JavaScript-based), tail calls for the routines'
# hand-over, and the fill-in headers first on the include path.
# The browser toolchain warns that its own coroutine header is on its way out.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/tools/web/include")

# The unit tests run under node, on the host's files (NODERAWFS), with the
# host's GoogleTest sources built for the browser.
set(QM_WEB_TEST_LINK -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# emcc wants node's acorn and runs through python3: the system's, whatever
# shim comes first on PATH, so `cmake --build` works from any shell.
set(_emenv ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3)
set(CMAKE_C_COMPILER_LAUNCHER ${_emenv})
set(CMAKE_CXX_COMPILER_LAUNCHER ${_emenv})
set(CMAKE_CXX_LINKER_LAUNCHER ${_emenv})
