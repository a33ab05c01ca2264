#!/usr/bin/env bash
# Builds the web build's libraries from Debian's source packages with emscripten, each once: Bullet, SDL2,
# the SQLite amalgamation and Dear ImGui with its SDL2 and OpenGL3 back ends. Each goes into a folder of the
# cache named by its source version and emscripten's, outside every build tree; prints the file that tells
# CMake where they are.
set -euo pipefail
export NODE_PATH=/usr/share/nodejs

cache=${XDG_CACHE_HOME:-$HOME/.cache}/escape-house-web
jobs=${EH_WEB_JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8
emver=$(emcc -dumpversion)
mkdir -p "$cache"

source_version() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1; }

# Prints the prefix the library goes into; its .done marks a finished build. The recipe's number changes
# whenever a build below does, so that no cache keeps a library built the old way.
recipe=3
prefix_of() { echo "$cache/$1-$2-em$emver-r$recipe"; }

# Unpacks a source package into a fresh folder and prints that folder.
unpack() {
  local name=$1 version=$2 work
  work=$(mktemp -d "$cache/.src-$name.XXXXXX")
  (cd "$work" && apt-get source -qq "$name=$version" >/dev/null 2>&1)
  find "$work" -mindepth 1 -maxdepth 1 -type d | head -1
}

# Bullet at -O3 (CMake's Release), single precision and without its asserts, as Debian's desktop build.
# Not with WebAssembly SIMD: it gained nothing over the house's first minute, and the vectorised build drops
# the axe through the treatment room's wall (tests/e2e/drop_against_a_wall.scn).
build_bullet() {
  local prefix=$1 src=$2
  emcmake cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  cmake --build "$src/build" -j "$jobs" --target LinearMath BulletCollision BulletDynamics >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  find "$src/build/src" -name '*.a' -exec cp {} "$prefix/lib/" \;
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

# SDL's own configuration for emscripten (include/SDL_config_emscripten.h, no threads, so the page needs no
# special headers) and its CMake build's source folders, compiled straight: its CMake configure runs emcc for
# each of its hundreds of checks and takes minutes. Backends: emscripten's, and dummies where there is none.
build_sdl2() {
  local prefix=$1 src=$2
  mkdir -p "$prefix/lib" "$prefix/include/SDL2" "$src/obj"
  (cd "$src/src" && for dir in . atomic audio cpuinfo dynapi events file haptic joystick libm locale misc power \
    render render/*/ sensor stdlib thread timer video video/yuv2rgb audio/disk audio/dummy audio/emscripten \
    filesystem/emscripten haptic/dummy joystick/emscripten loadso/dlopen locale/emscripten misc/emscripten \
    power/emscripten sensor/dummy thread/generic timer/unix video/dummy video/emscripten; do
    find "$dir" -maxdepth 1 -name '*.c'
  done) | xargs -P "$jobs" -I{} sh -c \
    'emcc -O2 -w -I"$1/include" -c "$1/src/$2" -o "$1/obj/$(echo "${2#./}" | tr / _).o"' _ "$src" {}
  emar rcs "$prefix/lib/libSDL2.a" "$src"/obj/*.o
  cp "$src"/include/*.h "$prefix/include/SDL2/"
}

# SQLite for size: it runs at the start only, and at -O2 it made the program 365 KB larger (118 KB gzipped)
# and the start slower, mostly in V8 compiling its larger functions.
build_sqlite3() {
  local prefix=$1 src=$2
  (cd "$src" && ./configure --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
  mkdir -p "$prefix/lib" "$prefix/include"
  emcc -Os -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$src/sqlite3.c" -o "$src/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$src/sqlite3.o"
  cp "$src/sqlite3.h" "$prefix/include/"
}

# The OpenGL3 back end speaks GLES 3 (WebGL2); whoever includes its header defines IMGUI_IMPL_OPENGL_ES3 too.
build_imgui() {
  local prefix=$1 src=$2 sdl=$3
  mkdir -p "$prefix/lib" "$prefix/include/imgui/backends" "$src/obj"
  local files=(imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp backends/imgui_impl_sdl.cpp
    backends/imgui_impl_opengl3.cpp)
  printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
    'em++ -O2 -DIMGUI_IMPL_OPENGL_ES3 -I"$1" -I"$2/include/SDL2" -c "$1/{}" -o "$1/obj/$(basename {} .cpp).o"' \
    _ "$src" "$sdl"
  emar rcs "$prefix/lib/libimgui.a" "$src"/obj/*.o
  cp "$src"/*.h "$prefix/include/imgui/"
  cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"
}

# build NAME [EXTRA...]: builds the named source package once into its versioned prefix.
build() {
  local name=$1 fn=$2
  shift 2
  local version prefix src start
  version=$(source_version "$name")
  prefix=$(prefix_of "$name" "$version")
  [ -f "$prefix/.done" ] && return 0
  start=$(date +%s)
  echo "web-libs: building $name $version" >&2
  rm -rf "$prefix"
  src=$(unpack "$name" "$version")
  "$fn" "$prefix" "$src" "$@"
  rm -rf "$(dirname "$src")"
  touch "$prefix/.done"
  echo "web-libs: $name took $(($(date +%s) - start)) s" >&2
}

build bullet build_bullet &
bullet=$!
build sqlite3 build_sqlite3 &
sqlite3=$!
build libsdl2 build_sdl2
wait "$bullet"
wait "$sqlite3"
sdl_prefix=$(prefix_of libsdl2 "$(source_version libsdl2)")
build imgui build_imgui "$sdl_prefix"

# One file that tells CMake where each library is, one for each recipe: worktrees building by different
# recipes share the cache.
libs=$cache/libs-r$recipe.cmake
cat >"$libs" <<CMAKE
set(EH_WEB_BULLET "$(prefix_of bullet "$(source_version bullet)")")
set(EH_WEB_SDL2 "$sdl_prefix")
set(EH_WEB_SQLITE3 "$(prefix_of sqlite3 "$(source_version sqlite3)")")
set(EH_WEB_IMGUI "$(prefix_of imgui "$(source_version imgui)")")
CMAKE
echo "$libs"
