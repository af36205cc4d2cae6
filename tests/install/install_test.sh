#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a user gets: the program, its platform
# library and vantrel.dll side by side, a launcher that starts the program by its full path (so
# it finds the hook library beside itself), the desktop entry and a 40 x 40 PNG icon.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(find "$prefix" -type d -name porlen -path '*lib*' | head -n 1)
[ -n "$libdir" ] || fail "no lib/porlen directory"
for f in porlen libpmplatform.so vantrel.dll; do [ -f "$libdir/$f" ] || fail "missing $libdir/$f"; done
[ -x "$prefix/bin/porlen" ] || fail "no launcher in bin"
if ldd "$libdir/porlen" | grep -q "not found"; then fail "the installed program misses a library"; fi
grep -q '^Exec=porlen$' "$prefix/share/applications/porlen.desktop" || fail "no desktop entry"
icon="$prefix/share/pixmaps/porlen.png"
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the icon is not a PNG"
[ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')" = " 0 0 0 40 0 0 0 40" ] || fail "the icon is not 40 x 40"

# Without a display the program stops with a message and status 2, after it has looked for the
# hook library beside itself (its trace names the path it built).
set +e
out=$(cd "$prefix" && env -u DISPLAY "$prefix/bin/porlen" 2>/dev/null)
status=$?
set -e
[ "$status" -eq 2 ] || fail "exit status $status without a display, expected 2"
grep -qF "<<$libdir/vantrel.dll>>" <<<"$out" || fail "looked for the hook library elsewhere: $out"
echo "1 passed, 0 failed"
