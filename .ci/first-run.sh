#!/usr/bin/env bash
# The README's first command as a newcomer runs it: scripts/run-wizard on a clean clone, under a
# virtual display. It must set up, build the optimised build/ (warnings as errors here) and
# bring up the window "VELNOR ORVANT Wizard"; a second run of the same command must hand over
# to the first copy and exit, leaving one window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export ORVANT_BIN_DIR=$root/build/src
source "$root/tests/e2e/lib.bash"
title="VELNOR ORVANT Wizard"

start_display
"$root/scripts/run-wizard" >"$work/first.log" 2>&1 &
first=$!
pids+=("$first")
# The first build takes minutes; the script either brings up the window or ends with an error.
up=""
while kill -0 "$first" 2>/dev/null; do
  up=$(windows_named "$title" | head -n 1)
  [ -z "$up" ] || break
  sleep 1
done
if [ -z "$up" ]; then
  cat "$work/first.log" >&2
  fail "scripts/run-wizard ended without bringing up the window"
fi
grep -q "run-wizard: \[3/3\]" "$work/first.log" || fail "run-wizard did not report its steps"
echo "first-run: scripts/run-wizard built build/ and brought up the window"

timeout 60 "$root/scripts/run-wizard" >"$work/second.log" 2>&1 || {
  cat "$work/second.log" >&2
  fail "the second scripts/run-wizard did not hand over and exit"
}
[ "$(windows_named "$title" | wc -l)" -eq 1 ] || fail "a second wizard window opened"
kill -0 "$first" || fail "the first copy is gone"
echo "first-run: a second copy handed over to the first"
