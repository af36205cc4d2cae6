#!/usr/bin/env bash
# scripts/run, with its package installation and build replaced by stand-ins that leave a mark
# and the real build beside it: a display that cannot be opened is said before anything is
# built, and a Ctrl-C (SIGINT to run) closes Porlen with SIGINT, which Porlen names as it closes
# and then writes its settings.
set -euo pipefail
source_dir=$1
build=$2
scratch=$(mktemp -d)
run_pid=""
finish() {
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then kill -TERM "$run_pid" 2>/dev/null || true; wait "$run_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap finish EXIT
fail() { echo "run_script_test: $*" >&2; exit 1; }

mkdir -p "$scratch/scripts"
cp "$source_dir/scripts/run" "$scratch/scripts/run"
printf '#!/bin/sh\ntouch "%s/installed"\n' "$scratch" >"$scratch/scripts/install-deps"
printf '#!/bin/sh\ntouch "%s/built"\n' "$scratch" >"$scratch/scripts/build"
chmod +x "$scratch/scripts/"*
ln -s "$(cd "$build" && pwd)" "$scratch/build"

# A display nobody serves: run stops with its message before it builds.
set +e
said=$(DISPLAY=:65001 "$scratch/scripts/run" 2>&1 >/dev/null)
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status with a display nobody serves, expected 1"
grep -q "cannot open the X display ':65001'" <<<"$said" || fail "said: $said"
[ ! -e "$scratch/built" ] || fail "built before it found the display missing"

# No display: run starts its own and Porlen on it; a SIGINT to run (what a Ctrl-C in its
# terminal sends) reaches Porlen as SIGINT. Job control keeps SIGINT deliverable to the
# background job.
set -m
env -u DISPLAY "$scratch/scripts/run" >"$scratch/stdout" 2>"$scratch/stderr" &
run_pid=$!
set +m
for _ in $(seq 600); do
  grep -q "press Ctrl-C to stop it" "$scratch/stdout" && break
  kill -0 "$run_pid" 2>/dev/null || fail "run ended early: $(cat "$scratch/stderr")"
  sleep 0.1
done
grep -q "press Ctrl-C to stop it" "$scratch/stdout" || fail "run never said Porlen runs: $(cat "$scratch/stdout")"
[ -e "$scratch/built" ] || fail "run did not build"
kill -INT "$run_pid"
set +e
wait "$run_pid"
status=$?
set -e
run_pid=""
[ "$status" -eq 130 ] || fail "exit status $status after SIGINT, expected 130"
grep -q "SIGINT received; closing" "$scratch/stderr" || fail "Porlen did not name SIGINT: $(cat "$scratch/stderr")"
! grep -q "SIGTERM received" "$scratch/stderr" || fail "Porlen was sent SIGTERM: $(cat "$scratch/stderr")"
[ "$(stat -c %s "$scratch/out/prln.ini" 2>/dev/null)" = 100 ] || fail "Porlen did not write its 100-byte prln.ini"
echo "1 passed, 0 failed"
