# Shared by ./play and ./test: install what is missing, then configure and build in build/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev librsvg2-dev libcairo2-dev
  libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev fonts-dejavu-core
  librsvg2-bin
)
# The install tests validate the installed menu entry and metainfo, make the Debian package
# (dpkg-shlibdeps works out its dependencies) and check it with lintian.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev python3 clang-format
  desktop-file-utils appstream lintian dpkg-dev file)
# clang and its sanitizer runtimes build the fuzz targets.
SANITIZE_PACKAGES=(clang libclang-rt-14-dev)
# The browser version (./play --web): emscripten (its JS optimiser runs on Debian's acorn),
# python3 to put the page together and serve it, the font the page serves (cut down to the
# game's characters as WOFF2 by fonttools and brotli, which also packs the site's files), sox
# for the WAV copies of the effects (browsers without Vorbis), rsvg-convert for the app icons.
WEB_PACKAGES=(emscripten node-acorn python3 fonts-dejavu-core sox python3-fonttools
  python3-brotli librsvg2-bin)
# Its tests drive Debian's chromium (npm brings playwright-core).
WEB_TEST_PACKAGES=(chromium)

# Installs the Debian packages among "$@" that are not installed yet.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Whisker House needs some packages first. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures the build folder "$1" with the arguments after it, when it has no build yet or was
# last configured with other arguments (./play and ./test ask for different builds): the
# arguments cmake last ran with are kept in the folder.
configure() {
  local dir="$1"
  shift
  local args=(-S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@")
  local want
  want="$(printf '%s\n' "${args[@]}")"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/wh-cmake-args" 2>/dev/null)" != "$want" ]; then
    cmake "${args[@]}" >/dev/null
    printf '%s\n' "$want" >"$dir/wh-cmake-args"
  fi
}

configure_and_build() {
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  configure "$BUILD" "$@"
  cmake --build "$BUILD" -j "$jobs" "${BUILD_TARGETS[@]/#/--target=}"
}
