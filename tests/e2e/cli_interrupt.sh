#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP in the middle of a site-wide write, in real time: an 8-port write
# of general-purpose and self-dialing modems, and beside it (in the same session, signalled at
# the same moment) a 2-port write of leased-line modems. Each signal comes at three points that
# the simulators' own logs announce: while a self-dial microcontroller takes its strings, while
# a general write sends its AT settings, and while a modem saves its profile. For every case:
# each modem's log ends at a safe point (a microcontroller that was called has been left with
# "X" or "R", and the last command came whole), every port is either written or interrupted
# with its step named (in the JSON, or in the summary and the port's message), and the exit
# status is 128 + the signal.
source "$(dirname "$0")/lib.bash"

printf '[Modem Settings]\r\nAnswer Rings=3\r\n[Self-Dial Settings]\r\nEnable Self-Dial=TRUE\r\nPhone Number1=5551234\r\n' \
  >"$work/site.qmx"
printf '[Modem Settings]\r\nModem Type=ORVANT-4 (Leased Line Industrial Modem)\r\n[Leased Line Settings]\r\nLeased Line Mode=2\r\n' \
  >"$work/leased.qmx"

site_ports=(gp1 gp2 gp3 gp4 sd1 sd2 sd3 sd4)
leased_ports=(ll1 ll2)

# start_sims CASE: fresh simulated modems for one case, in $work/CASE/.
start_sims() {
  local dir=$work/$1 name model
  mkdir -p "$dir"
  for name in "${site_ports[@]}" "${leased_ports[@]}"; do
    case $name in gp*) model=1 ;; sd*) model=2 ;; ll*) model=4 ;; esac
    "$bin_dir/orvant-modem-sim" --model "$model" --link "$dir/$name" --log "$dir/$name.log" \
      >"$dir/$name.out" 2>"$dir/$name.err" &
    pids+=($!)
  done
  for name in "${site_ports[@]}" "${leased_ports[@]}"; do
    for _ in $(seq 50); do
      [ -s "$dir/$name.out" ] && break
      sleep 0.1
    done
    [ -L "$dir/$name" ] || fail "the simulated modem $name did not start: $(cat "$dir/$name.err")"
  done
}

# wait_for_command DIR NAME PATTERN: until the modem NAME has received a command matching
# PATTERN (as its log shows it).
wait_for_command() {
  for _ in $(seq 1200); do
    grep -qE "^ *[0-9]+ < $3" "$1/$2.log" && return 0
    sleep 0.05
  done
  fail "$2 never received $3"
}

# check_safe_point DIR NAME: the modem's log ends at a safe point (for a self-dialing modem:
# its microcontroller was left after it was last called).
check_safe_point() {
  local has_microcontroller=no
  case $2 in sd*) has_microcontroller=yes ;; esac
  python3 - "$1/$2.log" "$has_microcontroller" <<'PY' ||
import re, sys
received = []
for line in open(sys.argv[1], encoding="utf-8"):
    match = re.match(r"\s*\d+ < (.*)$", line.rstrip("\n"))
    if match:
        received.append(match.group(1))
assert received, "nothing was received"
calls = [n for n, text in enumerate(received) if text == "@"]
if calls and sys.argv[2] == "yes":
    assert any(text in ("X", "R") for text in received[calls[-1] + 1:]), "a microcontroller listens"
last = received[-1]
assert last in ("+++", "@", "X", "R") or last.endswith("\\r\\n") or re.fullmatch(r"[A-Z][0-9A-F]+", last), last
PY
    fail "$2 was left at no safe point: $(tail -n 5 "$1/$2.log")"
}

# check_json FILE PORTS...: every port is written or interrupted with its step.
check_json() {
  local file=$1
  shift
  python3 - "$file" "$@" <<'PY' || fail "the JSON does not name the steps: $(cat "$file")"
import json, sys
document = json.load(open(sys.argv[1]))
ports = document["ports"]
assert document["ok"] == all(p["ok"] for p in ports), document["ok"]
assert [p["port"].rsplit("/", 1)[1] for p in ports] == sys.argv[2:], [p["port"] for p in ports]
for port in ports:
    if port["ok"]:
        assert port["result"] == "written" and port["step"] is None, port
        continue
    assert port["result"] == "interrupted", port
    assert isinstance(port["step"], str) and port["step"], port
    said = " ".join(port["messages"])
    assert "Interrupted before " + port["step"] + "." in said, port
print(sum(1 for p in ports if not p["ok"]))
PY
}

# check_summary OUT ERR PORTS...: the summary has a row per port, written or interrupted, and
# each interrupted port's message names its step.
check_summary() {
  local out=$1 err=$2 name
  shift 2
  grep -q "ports succeeded" "$out" || fail "no summary: $(cat "$out")"
  for name in "$@"; do
    local row
    row=$(grep "/$name " "$out") || fail "no summary row for $name: $(cat "$out")"
    case $row in
      *" written "*) ;;
      *"Interrupted before "*)
        grep -q "/$name: Interrupted before .*\." "$err" ||
          fail "$name's message lacks its step: $(cat "$err")"
        ;;
      *) fail "$name is neither written nor interrupted: $row" ;;
    esac
  done
}

# run_case NUMBER SIGNAL TRIGGER-MODEM PATTERN MODE
run_case() {
  local number=$1 signal=$2 trigger=$3 pattern=$4 mode=$5
  local dir=$work/case$number status_site=0 status_leased=0 expected name
  start_sims "case$number"
  local site_args=() leased_args=()
  for name in "${site_ports[@]}"; do site_args+=(--port "$dir/$name"); done
  for name in "${leased_ports[@]}"; do leased_args+=(--port "$dir/$name"); done
  local json=()
  [ "$mode" = json ] && json=(--json)
  "$bin_dir/orvant-cli" write "$work/site.qmx" "${site_args[@]}" "${json[@]}" \
    >"$dir/site.out" 2>"$dir/site.err" &
  local site_pid=$!
  "$bin_dir/orvant-cli" write "$work/leased.qmx" "${leased_args[@]}" "${json[@]}" \
    >"$dir/leased.out" 2>"$dir/leased.err" &
  local leased_pid=$!
  wait_for_command "$dir" "$trigger" "$pattern"
  kill -s "$signal" "$site_pid"
  # The shorter leased-line write may have ended already: it then ended as a whole write does.
  local leased_expected=$((128 + $(kill -l "$signal")))
  kill -s "$signal" "$leased_pid" 2>/dev/null || leased_expected=0
  wait "$site_pid" || status_site=$?
  wait "$leased_pid" || status_leased=$?
  expected=$((128 + $(kill -l "$signal")))
  [ "$status_site" -eq "$expected" ] ||
    fail "case $number: SIG$signal gave the site write status $status_site: $(cat "$dir/site.err")"
  [ "$status_leased" -eq "$leased_expected" ] ||
    fail "case $number: SIG$signal gave the leased-line write status $status_leased"
  grep -q "interrupted by SIG$signal: every job stops at its next safe point" "$dir/site.err" ||
    fail "case $number: the interruption was not said: $(cat "$dir/site.err")"
  for name in "${site_ports[@]}" "${leased_ports[@]}"; do
    check_safe_point "$dir" "$name"
  done
  if [ "$mode" = json ]; then
    local interrupted
    interrupted=$(check_json "$dir/site.out" "${site_ports[@]}")
    [ "$interrupted" -gt 0 ] || fail "case $number: no port of the site write was interrupted"
    check_json "$dir/leased.out" "${leased_ports[@]}" >/dev/null
  else
    check_summary "$dir/site.out" "$dir/site.err" "${site_ports[@]}"
    check_summary "$dir/leased.out" "$dir/leased.err" "${leased_ports[@]}"
    grep -q "Interrupted before" "$dir/site.out" ||
      fail "case $number: no port of the site write was interrupted: $(cat "$dir/site.out")"
  fi
  # The modems of a case are done with: the next case starts fresh ones.
  for name in "${site_ports[@]}" "${leased_ports[@]}"; do
    [ -L "$dir/$name" ] || fail "case $number: $name's simulator is gone"
  done
}

# The points: the self-dial acknowledge string ("K...") of the write's first pass (microcontroller
# work), the factory reset of a general write (AT work), the save of a leased-line modem's
# general write (the save; its leased-line settings are still to come).
number=0
for signal in INT TERM HUP; do
  number=$((number + 1))
  run_case "$number" "$signal" sd1 'K[0-9A-F]' json
  number=$((number + 1))
  run_case "$number" "$signal" gp1 'AT&F0W0' text
  number=$((number + 1))
  run_case "$number" "$signal" ll1 'AT&W0' json
done

# A second signal ends at once, saying so.
start_sims second
"$bin_dir/orvant-cli" write "$work/site.qmx" --port "$work/second/sd1" >"$work/second.out" \
  2>"$work/second.err" &
cli_pid=$!
wait_for_command "$work/second" sd1 'K[0-9A-F]'
kill -INT "$cli_pid"
sleep 0.2
kill -INT "$cli_pid"
status=0
wait "$cli_pid" || status=$?
[ "$status" -eq 130 ] || fail "a second SIGINT gave status $status"
grep -q "interrupted again by SIGINT: ending at once" "$work/second.err" ||
  fail "the second interruption was not said: $(cat "$work/second.err")"
# Ending at once takes the program's own lock files with it.
if [ -w /run/lock ]; then
  lock_of_cli=$(grep -lx " *$cli_pid" /run/lock/LCK..* 2>/dev/null || true)
  [ -z "$lock_of_cli" ] || fail "the lock file $lock_of_cli was left behind"
fi
echo "PASS"
