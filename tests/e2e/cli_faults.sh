#!/usr/bin/env bash
# orvant-cli against misbehaving simulated modems on real pseudo-terminals, in real time: the
# line drops in the middle of each kind of write, a modem answers late, answers line noise, or
# echoes everything twice. In each case the person gets one clear message and the right exit
# status, nothing claims a configuration was written that was not, the port is let go, and the
# next job on the same device works at once. The cases run side by side to keep the wall time
# down (the longest, a self-dial write, takes about half a minute).
set -euo pipefail

bin_dir=${ORVANT_BIN_DIR:?ORVANT_BIN_DIR must name the build folder of the programs}
work=$(mktemp -d)
cleanup() {
  kill $(jobs -p) 2>/dev/null || true
  for pid_file in "$work"/*.sim.pid; do
    [ -f "$pid_file" ] && kill "$(cat "$pid_file")" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# --- configuration files, one per model -----------------------------------------------------
qmx() {  # NAME MODEL-NAME EXTRA-LINES
  printf '[Modem Settings]\r\nModem Type=%s\r\nAnswer Rings=3\r\n%s' "$2" "$3" >"$work/$1.qmx"
}
qmx model1 "ORVANT-1 (Industrial Modem)" ""
qmx model2 "ORVANT-2 (PLC Self-Dialing Modem)" \
  $'[Self-Dial Settings]\r\nEnable Self-Dial=TRUE\r\nPhone Number1=5551234\r\nID Message=PUMP\r\n'
qmx model3 "ORVANT-3 (Modem with RS485 Port)" $'[RS422/RS485 Settings]\r\nRS422/RS485 Mode=2\r\n'
qmx model4 "ORVANT-4 (Leased Line Industrial Modem)" \
  $'[Leased Line Settings]\r\nLeased Line Mode=TRUE\r\n'
qmx model5 "ORVANT-5 (Advanced 56K Modem)" \
  $'[Callback Security Settings]\r\nEnable Security=TRUE\r\nConfig Password=abc\r\nLocation Password=def\r\nCallback Phone=5551234\r\n'

# --- helpers --------------------------------------------------------------------------------
# Starts a simulated modem for case $1 (model $2, more options after); waits for its device.
start_sim() {
  local name=$1 model=$2
  shift 2
  "$bin_dir/orvant-modem-sim" --model "$model" --link "$work/$name.tty" --log "$work/$name.log" \
    "$@" >"$work/$name.sim.out" 2>"$work/$name.sim.err" &
  echo $! >"$work/$name.sim.pid"
  for _ in $(seq 50); do
    [ -s "$work/$name.sim.out" ] && return 0
    sleep 0.1
  done
  echo "the simulated modem did not start: $(cat "$work/$name.sim.err")"
  return 1
}

# Runs orvant-cli for case $1 (label $2) with the remaining arguments; never longer than a
# minute, so a hang fails the case instead of the whole run. Sets status, out and err.
cli() {
  local name=$1 label=$2
  shift 2
  status=0
  timeout 60 "$bin_dir/orvant-cli" "$@" >"$work/$name.$label.out" 2>"$work/$name.$label.err" ||
    status=$?
  out=$(cat "$work/$name.$label.out")
  err=$(cat "$work/$name.$label.err")
  [ "$status" -ne 124 ] || { echo "orvant-cli $1 hung: $err"; return 1; }
}

# A failed write: status 1, exactly one error message (naming $2 when given), no success text.
expect_failed_write() {
  local expected=$1
  [ "$status" -eq 1 ] || { echo "write ended with status $status (out: $out, err: $err)"; return 1; }
  [ "$(grep -c '^ERROR' <<<"$err")" -eq 1 ] || { echo "not one error message: $err"; return 1; }
  [ -z "$expected" ] || grep -qF -- "$expected" <<<"$err" ||
    { echo "the message does not name $expected: $err"; return 1; }
  ! grep -q 'Loaded' <<<"$out$err" || { echo "a failed write claims success: $out"; return 1; }
  grep -q 'not written completely' <<<"$err" || { echo "no word that the write failed: $err"; return 1; }
}

# The next job on the device: a detection that must name the model at once.
expect_next_job_works() {
  local name=$1 model=$2 choose="--choose leased"
  [ "$model" -ne 5 ] || choose="--choose 56k"
  cli "$name" next detect --port "$work/$name.tty" $choose
  [ "$status" -eq 0 ] && grep -q "^model $model\$" <<<"$out" ||
    { echo "the next job failed (status $status): $out $err"; return 1; }
}

# --- the cases ------------------------------------------------------------------------------
# The line drops after BYTES received bytes, in the middle of the model's own part of the write
# (counted on a clean run: the AT settings, the self-dial ID message, the last RS485 setup
# string, the leased-line phone numbers, the callback security commands).
drop_case() {
  local model=$1 bytes=$2 choose=$3 step=$4 name=drop$1
  start_sim "$name" "$model" --fault "drop-after:$bytes" || return 1
  cli "$name" write write "$work/model$model.qmx" --port "$work/$name.tty" $choose || return 1
  expect_failed_write "$step" || return 1
  # The modem's side saw the line go; a modem put back on the same device answers at once.
  local sim_pid
  sim_pid=$(cat "$work/$name.sim.pid")
  for _ in $(seq 20); do kill -0 "$sim_pid" 2>/dev/null || break; sleep 0.1; done
  grep -q 'dropped' "$work/$name.sim.err" || { echo "the line never dropped"; return 1; }
  rm -f "$work/$name.tty" "$work/$name.sim.out"
  start_sim "$name" "$model" || return 1
  expect_next_job_works "$name" "$model"
}

# A general-purpose modem with one command fault on its AT settings line; the write must fail
# at that line, and the same modem must serve the next job at once (a late answer arriving
# then must not confuse it).
command_fault_case() {
  local name=$1 fault=$2
  start_sim "$name" 1 --fault "$fault" || return 1
  cli "$name" write write "$work/model1.qmx" --port "$work/$name.tty" || return 1
  expect_failed_write "AT&D0" || return 1
  expect_next_job_works "$name" 1
}

# A modem that echoes every byte twice still takes the whole configuration.
double_echo_case() {
  local name=double_echo
  start_sim "$name" 1 --fault double-echo || return 1
  cli "$name" write write "$work/model1.qmx" --port "$work/$name.tty" || return 1
  [ "$status" -eq 0 ] && [ "$out" = "General Purpose Modem Configuration Loaded" ] ||
    { echo "write ended with status $status: $out $err"; return 1; }
  grep -q '< AT&W0\\r\\n' "$work/$name.log" || { echo "the profile was not saved"; return 1; }
  expect_next_job_works "$name" 1
}

# A self-dialing modem that answers ERROR to the memory dump: the detection fails (exit 1) and
# says that the microcontroller may still be listening, though it knew the model.
dump_refused_case() {
  local name=dump_refused
  start_sim "$name" 2 --fault error:M || return 1
  cli "$name" detect detect --port "$work/$name.tty" || return 1
  [ "$status" -eq 1 ] || { echo "detect ended with status $status: $out $err"; return 1; }
  grep -q '^model 2$' <<<"$out" || { echo "what was found is not printed: $out"; return 1; }
  grep -q 'microcontroller may still be listening' <<<"$err" ||
    { echo "the modem's state is not said: $err"; return 1; }
}

run_case() {  # NAME FUNCTION ARGS...
  local name=$1
  shift
  if "$@" >"$work/$name.result" 2>&1; then echo ok >>"$work/$name.result"; fi
}

cases=(drop1 drop2 drop3 drop4 drop5 late garbage double_echo dump_refused)
run_case drop1 drop_case 1 60 "" "Modem Phone2 String" &
run_case drop2 drop_case 2 100 "" "Self-Dial ID String" &
run_case drop3 drop_case 3 160 "" "RS485/RS422 Setup String" &
run_case drop4 drop_case 4 100 "--choose leased" "Modem Speed String" &
run_case drop5 drop_case 5 160 "--choose 56k" "Callback Security" &
run_case late command_fault_case late "late:AT&D:2500" &
run_case garbage command_fault_case garbage "garbage:AT&D" &
run_case double_echo double_echo_case &
run_case dump_refused dump_refused_case &
wait

failed=0
for name in "${cases[@]}"; do
  if [ "$(tail -n 1 "$work/$name.result")" = ok ]; then
    echo "PASS $name"
  else
    echo "FAIL $name: $(cat "$work/$name.result")" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
