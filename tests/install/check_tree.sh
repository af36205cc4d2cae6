# Checks shared by the install test and the package test; sourced, with fail() defined.

# The files under $1, relative to it, sorted.
tree_files() { (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort); }

# The expected layout (layout.txt beside this file) under the prefix $1 ("" or "usr/"), sorted.
expected_files() {
  grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/layout.txt" | sed "s|^|$1|" | LC_ALL=C sort
}

is_elf() { [ "$(head -c 4 "$1" | od -An -tx1 | tr -d ' \n')" = "7f454c46" ]; }

# The loader's search path of an ELF file in the private directory is $ORIGIN alone: each finds
# the platform library beside itself, and nothing from the current directory.
check_runpath_is_origin() {
  local f=$1 paths
  paths=$(readelf -d "$f" 2>/dev/null | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]$/\1/p')
  [ "$paths" = '$ORIGIN' ] || fail "$f has the search path '$paths', not \$ORIGIN alone"
  ! readelf -d "$f" | grep -q '(RPATH)' || fail "$f has an RPATH, not a RUNPATH"
}

# Each hicolor PNG is as large as its directory says; the scalable icon is an SVG.
check_icons() {
  local theme=$1 size png
  for size in 16 22 24 32 48 64 128 256; do
    png="$theme/${size}x${size}/apps/porlen.png"
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$png is not a PNG"
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ')" = " $size $size" ] || fail "$png is not $size x $size"
  done
  grep -q '<svg' "$theme/scalable/apps/porlen.svg" || fail "the scalable icon is not an SVG"
}
