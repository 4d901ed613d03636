#!/usr/bin/env bash
# Every orvant-cli port job leaves its row in the job history: a write on a simulated modem is
# listed with the file's SHA-256, a write on a port that is not there with its message; and a
# history that cannot be written is said once and leaves the job's result as it was.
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
cli="$bin_dir/orvant-cli"
export XDG_DATA_HOME="$work/data"

"$bin_dir/orvant-modem-sim" --model 1 --revision "Rev 2" --link "$work/modem" \
  >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$work/sim.out" ] && break
  sleep 0.1
done
[ -L "$work/modem" ] || fail "the simulated modem did not start: $(cat "$work/sim.err")"

printf '[Modem Settings]\r\nModem Type=ORVANT-1 (Industrial Modem)\r\nAnswer Rings=3\r\n' \
  >"$work/plant.qmx"
"$cli" write "$work/plant.qmx" --port "$work/modem" >"$work/out" 2>"$work/err" ||
  fail "write failed: $(cat "$work/err")"
if "$cli" write "$work/plant.qmx" --port "$work/absent" >"$work/out" 2>"$work/err"; then
  fail "a write on a missing port succeeded"
fi
"$cli" history --json >"$work/history.json" 2>"$work/err" ||
  fail "history failed: $(cat "$work/err")"

sum=$(sha256sum "$work/plant.qmx" | cut -d' ' -f1)
python3 - "$work" "$sum" <<'PY' || fail "the history is wrong: $(cat "$work/history.json")"
import json, sys
work, sum = sys.argv[1], sys.argv[2]
jobs = json.load(open(f"{work}/history.json"))["jobs"]
assert len(jobs) == 2, jobs
failed, written = jobs
assert written["program"] == "orvant-cli" and written["job"] == "write", written
assert written["port"] == f"{work}/modem" and written["result"] == "succeeded", written
assert written["file"] == f"{work}/plant.qmx" and written["file_sha256"] == sum, written
assert written["model"] == 1 and written["revision"] == "Rev 2", written
assert written["message"] is None, written
assert failed["port"] == f"{work}/absent" and failed["result"] == "failed", failed
assert failed["message"].startswith("the port could not be opened"), failed
assert failed["file_sha256"] == sum, failed
PY

# The data folder is a plain file: the history cannot be written, the write still succeeds and
# says so once.
printf 'not a folder' >"$work/blocked"
XDG_DATA_HOME="$work/blocked" "$cli" write "$work/plant.qmx" --port "$work/modem" \
  >"$work/out" 2>"$work/err" || fail "a write failed for its history: $(cat "$work/err")"
[ "$(cat "$work/out")" = "General Purpose Modem Configuration Loaded" ] ||
  fail "unexpected output: $(cat "$work/out")"
[ "$(grep -c 'the job history could not be written' "$work/err")" -eq 1 ] ||
  fail "the history problem was not said once: $(cat "$work/err")"
echo "PASS"
