#!/usr/bin/env bash
# The Debian package cpack makes from the build: the game in /usr/games and its data in
# /usr/share/games/whiskerhouse, depending on the libraries it links and on Debian's DejaVu
# font, and lintian reports no error in it.
# Arguments: the build folder, a work dir.
set -uo pipefail
BUILD="$1"
WORK="$2"
rm -rf "$WORK"
mkdir -p "$WORK"
fail() {
  echo "FAIL: $*"
  for f in "$WORK"/*.err; do [ -s "$f" ] && sed "s|^|  $(basename "$f"): |" "$f"; done
  exit 1
}

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/pkg" >"$WORK/cpack.err" 2>&1 ||
  fail "cpack -G DEB failed"
deb=$(ls "$WORK"/pkg/whiskerhouse_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package made"
dpkg-deb -c "$deb" >"$WORK/contents"
for path in ./usr/games/whiskerhouse ./usr/share/games/whiskerhouse/scenes/ \
  ./usr/share/man/man6/whiskerhouse.6.gz ./usr/share/doc/whiskerhouse/copyright; do
  grep -q " $path\$" "$WORK/contents" || fail "the package holds no $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-dejavu-core libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 librsvg2-2 \
  libsqlite3-0; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "the package does not depend on $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
lintian --fail-on error --tag-display-limit 0 "$deb" >"$WORK/lintian.err" 2>&1 ||
  fail "lintian reports errors"
echo "package: ok ($(stat -c %s "$deb") bytes)"
