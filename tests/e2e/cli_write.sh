#!/usr/bin/env bash
# orvant-cli write against orvant-modem-sim on a real pseudo-terminal, in real time: a
# general-purpose configuration file is detected, checked and written, the modem stores it, and
# the success text is the only thing on standard output.
set -euo pipefail

bin_dir=${ORVANT_BIN_DIR:?ORVANT_BIN_DIR must name the build folder of the programs}
work=$(mktemp -d)
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$bin_dir/orvant-modem-sim" --model 1 --revision "Rev 2" --link "$work/modem" \
  --log "$work/log" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$work/sim.out" ] && break
  sleep 0.1
done
[ -L "$work/modem" ] || fail "the simulated modem did not start: $(cat "$work/sim.err")"

printf '[Modem Settings]\r\nModem Type=ORVANT-1 (Industrial Modem)\r\nAnswer Rings=3\r\n' \
  >"$work/plant.qmx"
set +e
"$bin_dir/orvant-cli" write "$work/plant.qmx" --port "$work/modem" >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" -eq 0 ] || fail "write ended with status $status: $(cat "$work/err")"
[ "$(cat "$work/out")" = "General Purpose Modem Configuration Loaded" ] ||
  fail "unexpected output: $(cat "$work/out")"
grep -q '< AT&W0\\r\\n' "$work/log" || fail "the profile was not saved: $(cat "$work/log")"
grep -q 'S0=3' "$work/log" || fail "the rings did not reach the modem: $(cat "$work/log")"
echo "PASS"
