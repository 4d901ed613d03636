#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT end the wizard without a question: at once when it is idle, and
# during a modem job (a detection from the COM page's Next) only once the job has finished,
# its last exchange answered; the exit status is 128 and the signal's number, and standard
# error says what was left undone. A second signal ends it at once.
source "$(dirname "$0")/lib.bash"
title="VELNOR ORVANT Wizard"
job_title="Detecting Modem Type"

start_display
"$bin_dir/orvant-modem-sim" --model 1 --link "$work/modem" --log "$work/sim.log" \
  >"$work/sim.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  [ -e "$work/modem" ] && break
  sleep 0.1
done
[ -e "$work/modem" ] || fail "the simulated modem did not start: $(cat "$work/sim.out")"

# Starts the wizard with COM1 on the simulated modem; sets $wizard to its pid.
start_wizard() {
  ORVANT_COM1="$work/modem" "$bin_dir/orvant-wizard" >"$work/wizard.out" 2>"$work/wizard.err" &
  wizard=$!
  pids+=("$wizard")
  window=$(wait_for_window "$title")
}

# Starts a detection through the COM page's Next and waits for its progress window.
start_detection() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --delay 300 alt+n alt+n
  local detect
  detect=$(wait_for_window "Detect Modem")
  xdotool windowfocus --sync "$detect" 2>/dev/null || true
  sleep 0.3
  xdotool key Return
  wait_for_window "$job_title" >/dev/null
  sleep 1
}

# Waits for the wizard to end; sets $status to its exit status.
wait_for_wizard() {
  status=0
  wait "$wizard" || status=$?
}

# Idle: SIGHUP ends it at once.
start_wizard
kill -HUP "$wizard"
wait_for_wizard
[ "$status" -eq 129 ] || fail "SIGHUP on the idle wizard: status $status"
grep -qxF "orvant-wizard: ended by SIGHUP." "$work/wizard.err" ||
  fail "SIGHUP on the idle wizard said: $(cat "$work/wizard.err")"

# During the detection: the job runs to its end first.
start_wizard
start_detection
kill -TERM "$wizard"
sleep 0.5
kill -0 "$wizard" 2>/dev/null || fail "SIGTERM ended the wizard in the middle of the detection"
[ -n "$(windows_named "$job_title")" ] || fail "the detection's window went with the SIGTERM"
wait_for_wizard
[ "$status" -eq 143 ] || fail "SIGTERM during the detection: status $status"
grep -qF "orvant-wizard: ended by SIGTERM once the modem job had finished." "$work/wizard.err" ||
  fail "SIGTERM during the detection said: $(cat "$work/wizard.err")"
tail -n 1 "$work/sim.log" | grep -qF 'V2.06-ORVANT DM336P' ||
  fail "the detection did not end with its last answer: $(tail -n 3 "$work/sim.log")"

# A second signal does not wait.
start_wizard
start_detection
kill -INT "$wizard"
sleep 0.3
kill -INT "$wizard"
start=$(date +%s%N)
wait_for_wizard
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$status" -eq 130 ] || fail "two SIGINTs during the detection: status $status"
[ "$elapsed_ms" -lt 1000 ] || fail "the second SIGINT took ${elapsed_ms} ms to end the wizard"
grep -qF "orvant-wizard: a second signal: ending at once" "$work/wizard.err" ||
  fail "the second SIGINT said: $(cat "$work/wizard.err")"
echo "wizard signals: idle at once, during a job after it, a second signal at once"
