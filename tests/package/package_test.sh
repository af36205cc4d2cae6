#!/usr/bin/env bash
# Checks the Debian package that scripts/package built, from a temporary root it is extracted
# into: its files against tests/install/layout.txt, each binary's search path and stripping
# (with its debugging symbols in the -dbgsym package), `porlen --version` from the extracted
# launcher, one start on a private display with openbox that lists a test client's window and
# saves the settings where the launcher keeps them, the autostart entry, and lintian's verdict.
# As root on CI (CI=true) it also installs the package with apt-get and removes it again.
#
#   tests/package/package_test.sh DEB BUILD     BUILD: the normal build (for the test client)
set -euo pipefail
deb=$(readlink -f "$1") build=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "package_test: $*" >&2; exit 1; }
. "$here/../install/check_tree.sh"

scratch=$(mktemp -d)
pids=()
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill -TERM "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "porlen_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"
dbgsym=$(dirname "$deb")/porlen-dbgsym_${version}_${arch}.deb
[ -f "$dbgsym" ] || fail "no $dbgsym"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libc6 (>=' <<<"$depends" && grep -q 'libcairo2 (>=' <<<"$depends" || fail "Depends is not from the libraries: $depends"

# The files: the layout under /usr, with the manual page and larger documents compressed, and
# the package's copyright and changelog.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
expected=$( (expected_files usr/; printf '%s\n' usr/share/doc/porlen/copyright usr/share/doc/porlen/changelog) | LC_ALL=C sort)
actual=$(tree_files "$root" | sed -E 's#^(usr/share/(doc|man)/.*)\.gz$#\1#' | LC_ALL=C sort)
if ! diff -u <(echo "$expected") <(echo "$actual") >&2; then fail "the package's files differ from the layout"; fi
[ "$(gzip -dc "$root/usr/share/man/man1/porlen.1.gz" | grep -c '^\.SH')" -ge 8 ] || fail "the manual page has lost its sections"
check_icons "$root/usr/share/icons/hicolor"

# Every ELF: RUNPATH $ORIGIN alone, stripped, and its debugging symbols in the -dbgsym package.
dbgsym_files=$(dpkg-deb -c "$dbgsym")
elves=0
while IFS= read -r f; do
  is_elf "$f" || continue
  elves=$((elves + 1))
  check_runpath_is_origin "$f"
  ! readelf -S "$f" | grep -q -e '\.symtab' -e '\.debug_info' || fail "$f is not stripped"
  id=$(readelf -n "$f" | sed -n 's/.*Build ID: \([0-9a-f]*\)/\1/p')
  [ -n "$id" ] || fail "$f has no build id"
  grep -q "usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" <<<"$dbgsym_files" || fail "no debugging symbols for $f"
done < <(find "$root" -type f)
[ "$elves" -eq 3 ] || fail "$elves ELF files in the package, expected the program and two libraries"

launcher=$root/usr/bin/porlen
[ "$(env -u DISPLAY "$launcher" --version)" = "porlen $version" ] || fail "porlen --version does not say $version"

# The autostart entry starts the launcher it was written by.
xdg=$scratch/xdg
XDG_CONFIG_HOME=$xdg "$launcher" --autostart on >/dev/null || fail "porlen --autostart on failed"
grep -qx "Exec=$launcher" "$xdg/autostart/porlen.desktop" || fail "the autostart entry does not start $launcher"
XDG_CONFIG_HOME=$xdg "$launcher" --autostart off >/dev/null || fail "porlen --autostart off failed"
[ ! -e "$xdg/autostart/porlen.desktop" ] || fail "porlen --autostart off left the entry"

# One start on a private display with a window manager and a test client: the list counts
# every window of the client list, the settings go to ~/.config/porlen when it is ended.
home=$scratch/home runtime=$scratch/runtime
mkdir -p "$home" "$runtime"
chmod 0700 "$runtime"
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
pids+=($!)
read -r -t 20 display_number <&3 || fail "Xvfb did not start"
export DISPLAY=":$display_number"
# Polls a condition (a command) every 50 ms for at most 20 s.
wait_for() { for _ in $(seq 400); do "$@" && return 0; sleep 0.05; done; return 1; }
openbox --sm-disable >/dev/null 2>&1 </dev/null & pids+=($!)
wait_for eval "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" || fail "openbox did not start"
# openbox announces itself before it handles requests, and a window mapped in between is never
# managed (so never mapped): a client that is not ready within 5 s is started again, at most 6 times.
line=
for attempt in 1 2 3 4 5 6; do
  coproc client { exec "$build/bin/porlen-testclient" --window "Package test window" 2>>"$scratch/client.err"; }
  client_pid=$client_PID
  fd=${client[0]:-}
  while [ -n "$fd" ] && read -r -t 5 line <&"$fd"; do [ "$line" = ready ] && break; done
  [ "${line:-}" = ready ] && break
  kill -TERM "$client_pid" 2>/dev/null || true
  wait "$client_pid" 2>/dev/null || true
done
pids+=("$client_pid")
[ "${line:-}" = ready ] || fail "the test client did not get ready: $(cat "$scratch/client.err")"

HOME=$home XDG_RUNTIME_DIR=$runtime env -u XDG_CONFIG_HOME "$launcher" >"$scratch/porlen.out" 2>&1 &
porlen_pid=$!
pids+=("$porlen_pid")
# The frame's title counts the entries of the client list: the test client's and its own.
title_counts_client_list() {
  local id name count
  id=$(xdotool search --name '^Porlen\.' 2>/dev/null | head -n 1) || return 1
  [ -n "$id" ] || return 1
  name=$(xdotool getwindowname "$id") || return 1
  count=$(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' | wc -l)
  [ "$count" -ge 2 ] && [ "$name" = "Porlen.$count active(0 invisible)." ]
}
wait_for title_counts_client_list || fail "Porlen's title never counted the client list: $(cat "$scratch/porlen.out")"
grep -qF "<<$root/usr/libexec/porlen/vantrel.dll>>" "$scratch/porlen.out" || fail "the hook library was looked for elsewhere"
kill -TERM "$porlen_pid"
set +e
wait "$porlen_pid"
status=$?
set -e
[ "$status" -eq 1 ] || fail "Porlen ended with status $status after SIGTERM, expected its usual 1"
settings=$home/.config/porlen
[ "$(stat -c %s "$settings/prln.ini" 2>/dev/null)" = 100 ] || fail "no 100-byte prln.ini in $settings"
[ "$(stat -c %a "$settings")" = 700 ] || fail "$settings is not private"

# lintian on the package and the .changes: no error, no warning. Its informational tags show.
changes=$(dirname "$deb")/porlen_${version}_${arch}.changes
[ -f "$changes" ] || fail "no $changes"
verdict=$(lintian -I "$changes" 2>&1 | grep -v '^running with root privileges is not recommended!$') || true
[ -z "$verdict" ] || printf '%s\n' "$verdict"
! grep -q '^[EW]: ' <<<"$verdict" || fail "lintian reports errors or warnings"

# Installing it for real changes the machine: only as root on CI.
if [ "$(id -u)" -eq 0 ] && [ "${CI:-}" = true ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
  [ "$(env -u DISPLAY porlen --version)" = "porlen $version" ] || fail "the installed porlen --version"
  man -w porlen >/dev/null || fail "man porlen finds no page"
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq porlen >/dev/null
  left=$(find /usr -name '*porlen*' 2>/dev/null)
  [ -z "$left" ] || fail "removing the package left: $left"
fi
echo "package_test: 1 passed, 0 failed"
