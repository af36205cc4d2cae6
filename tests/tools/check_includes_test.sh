#!/usr/bin/env bash
# tools/check-includes on small trees of its own: a tree in layers passes and prints its graph;
# an include against the layers, one between peers, a folder the layers do not name and a
# folder cycle each fail with the file and the include named.
set -euo pipefail
python=$1
tool=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check_includes_test: $*" >&2; exit 1; }

# A tree: platform/include, platform/low, platform/high, src/base and src/top, in layers.
make_tree() {
  local root=$1
  rm -rf "$root"
  mkdir -p "$root/tools" "$root/platform/include/pm" "$root/platform/low" "$root/platform/high" \
           "$root/src/base" "$root/src/top" "$root/src/side"
  printf 'platform/include\nplatform/low\nplatform/high\nsrc/base\nsrc/top src/side\n' >"$root/tools/layers.txt"
  printf '#pragma once\n' >"$root/platform/include/pm/pm.h"
  printf '#include "pm/pm.h"\n' >"$root/platform/low/low.h"
  printf '#include "low/low.h"\n#include "generated-protocol.h"\n' >"$root/platform/high/high.h"
  printf '#include "high.h"\n' >"$root/platform/high/high.cpp"
  printf '#include "high/high.h"\n' >"$root/src/base/state.h"
  printf '#include "base/state.h"\n#include "pm/pm.h"\n' >"$root/src/top/main.cpp"
  printf '#include "base/state.h"\n' >"$root/src/side/side.cpp"
}

# Runs the tool on a tree; sets $status and $said (stderr and stdout together).
check() {
  set +e
  said=$("$python" "$tool" --root "$1" "${@:2}" 2>&1)
  status=$?
  set -e
}

tree=$scratch/tree
make_tree "$tree"
check "$tree" --graph
[ "$status" -eq 0 ] || fail "a tree in layers failed: $said"
grep -qx ' 2 platform/high -> platform/low (1)' <<<"$said" || fail "graph lacks high -> low: $said"
grep -qx ' 4 src/top -> platform/include (1), src/base (1)' <<<"$said" || fail "graph lacks src/top's arrows: $said"
grep -q 'generated-protocol' <<<"$said" && fail "an include of no file of the tree became an arrow: $said"

# Each damage, on a fresh tree, with what must be said.
cases=(
  "platform/low/up.cpp|#include \"high/high.h\"|platform/low/up.cpp:1: #include \"high/high.h\": platform/low includes platform/high, a layer above it"
  "src/top/peer.cpp|#include \"side/side.h\"|src/top/peer.cpp:1: #include \"side/side.h\": src/top includes src/side, a peer in its layer"
  "src/extra/x.cpp|#include \"base/state.h\"|src/extra: a folder the layers"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$c"
  make_tree "$tree"
  mkdir -p "$(dirname "$tree/$file")"
  printf '%s\n' "$line" >"$tree/$file"
  [ "$file" = src/top/peer.cpp ] && printf '#pragma once\n' >"$tree/src/side/side.h"
  check "$tree"
  [ "$status" -eq 1 ] || fail "$file: exit status $status, expected 1: $said"
  grep -qF "$expected" <<<"$said" || fail "$file: expected '$expected' in: $said"
done

# A cycle between two folders is found from the includes alone, whatever the layers say (here
# they name neither folder).
make_tree "$tree"
mkdir -p "$tree/src/a" "$tree/src/b"
printf '#include "b/b.h"\n' >"$tree/src/a/a.h"
printf '#include "a/a.h"\n' >"$tree/src/b/b.h"
check "$tree"
[ "$status" -eq 1 ] || fail "a cycle: exit status $status, expected 1: $said"
grep -qF 'folder cycle src/a -> src/b -> src/a:' <<<"$said" || fail "the cycle is not named: $said"
grep -qF 'src/a/a.h:1: #include "b/b.h"' <<<"$said" || fail "the cycle's includes are not named: $said"
echo "check_includes_test: passed"
