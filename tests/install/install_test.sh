#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a user gets: exactly the files of
# layout.txt (the program, its platform library and vantrel.dll side by side in libexec/porlen,
# the launcher in bin, the desktop entry, the icon theme's icons at every size, the metainfo,
# the manual page and the README), a launcher that starts the program by its full path (so it
# finds the hook library beside itself), and no binary that loads from the current directory.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }
. "$(dirname "$0")/check_tree.sh"

cmake --install "$build" --prefix "$prefix" >/dev/null
if ! diff -u <(expected_files "") <(tree_files "$prefix") >&2; then fail "the installed files differ from layout.txt"; fi
libdir=$prefix/libexec/porlen
[ -x "$prefix/bin/porlen" ] || fail "the launcher is not executable"
if ldd "$libdir/porlen" | grep -q "not found"; then fail "the installed program misses a library"; fi
for f in "$libdir"/*; do check_runpath_is_origin "$f"; done

# The build tree's binaries carry no empty or relative search path entry either: either would
# make them load a library from whatever the current directory is.
check_runpath() {
  local f=$1 paths entry
  paths=$(readelf -d "$f" 2>/dev/null | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]$/\1/p')
  [ -n "$paths" ] || return 0
  while IFS= read -r entry; do
    case "$entry" in
      '$ORIGIN'|'$ORIGIN/'*|/*) ;;
      *) fail "$f has the search path entry '$entry' in '$paths'" ;;
    esac
  done < <(tr ':' '\n' <<<"$paths")
}
checked=0
for f in "$build"/bin/*; do
  if [ -f "$f" ] && is_elf "$f"; then
    check_runpath "$f"
    checked=$((checked + 1))
  fi
done
[ "$checked" -ge 6 ] || fail "only $checked binaries found to check"
grep -q '^Exec=porlen$' "$prefix/share/applications/porlen.desktop" || fail "no desktop entry"
check_icons "$prefix/share/icons/hicolor"

# Without a display the program stops with a message and status 2, after it has looked for the
# hook library beside itself (its trace names the path it built).
set +e
out=$(cd "$prefix" && env -u DISPLAY "$prefix/bin/porlen" 2>/dev/null)
status=$?
set -e
[ "$status" -eq 2 ] || fail "exit status $status without a display, expected 2"
grep -qF "<<$libdir/vantrel.dll>>" <<<"$out" || fail "looked for the hook library elsewhere: $out"

# --help and --version answer on standard output and start nothing: no display needed, no
# settings file, no hook library looked for.
for option in --help --version; do
  set +e
  out=$(cd "$prefix" && env -u DISPLAY "$prefix/bin/porlen" "$option" 2>&1)
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "porlen $option: exit status $status"
  grep -q '^porlen\|^Usage: porlen' <<<"$out" || fail "porlen $option said: $out"
  ! grep -q 'vantrel.dll>>' <<<"$out" || fail "porlen $option started the program: $out"
done
[ ! -e "$prefix/prln.ini" ] || fail "--help or --version wrote a settings file"

# The launcher runs the program in $XDG_CONFIG_HOME/porlen (a relative one is ignored), else in
# ~/.config/porlen, made private to the user. A stand-in for the program reports where it runs.
real_program=$libdir/porlen
mv "$real_program" "$real_program.real"
printf '#!/bin/sh\npwd\n' >"$real_program"
chmod +x "$real_program"
home="$prefix/home"
mkdir -p "$home"
check_launcher() {  # expected directory, then env assignments
  local expected=$1
  shift
  local where
  where=$(cd / && env "$@" "$prefix/bin/porlen") || fail "the launcher failed with $*"
  [ "$where" = "$expected" ] || fail "with $*: ran in $where, expected $expected"
  [ "$(stat -c %a "$expected")" = 700 ] || fail "$expected is not private: $(stat -c %a "$expected")"
}
check_launcher "$prefix/xdg/porlen" HOME="$home" XDG_CONFIG_HOME="$prefix/xdg"
check_launcher "$home/.config/porlen" HOME="$home" XDG_CONFIG_HOME=
check_launcher "$home/.config/porlen" HOME="$home" XDG_CONFIG_HOME=relative/dir
chmod 0755 "$home/.config/porlen"
check_launcher "$home/.config/porlen" -u XDG_CONFIG_HOME HOME="$home"
[ ! -e "/relative/dir" ] || fail "a relative XDG_CONFIG_HOME was used"
mv "$real_program.real" "$real_program"
echo "1 passed, 0 failed"
