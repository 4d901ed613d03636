#!/usr/bin/env bash
# Ports that another program holds, against a simulated modem on a real pseudo-terminal: a UUCP
# lock file of a running program (text and binary form) and a program that merely has the port
# open are refused with the holder named and not one byte sent; a stale lock file is removed
# and said; our own lock file names orvant-cli while a write runs and is gone after it, and the
# line gets back the speed it had. The program's own terminal is refused as a port.
source "$(dirname "$0")/lib.bash"

"$bin_dir/orvant-modem-sim" --model 1 --link "$work/modem" --log "$work/sim.log" \
  >"$work/sim.out" 2>"$work/sim.err" &
pids+=($!)
for _ in $(seq 50); do
  [ -s "$work/sim.out" ] && break
  sleep 0.1
done
[ -L "$work/modem" ] || fail "the simulated modem did not start: $(cat "$work/sim.err")"
pty=$(readlink -f "$work/modem")
printf '[Modem Settings]\r\nModem Type=ORVANT-1 (Industrial Modem)\r\nAnswer Rings=3\r\n' \
  >"$work/plant.qmx"

sent() { stat -c %s "$work/sim.log"; }

# CASE PATTERN: detect is refused with the pattern on standard error and nothing is sent.
refused() {
  local name=$1 pattern=$2 before status=0
  before=$(sent)
  timeout 20 "$bin_dir/orvant-cli" detect --port "$work/modem" >"$work/out" 2>"$work/err" ||
    status=$?
  [ "$status" -eq 1 ] || fail "$name: status $status: $(cat "$work/err")"
  grep -qE "$pattern" "$work/err" || fail "$name: the holder is not named: $(cat "$work/err")"
  [ "$(sent)" = "$before" ] || fail "$name: bytes reached the modem"
  echo "PASS $name"
}

# A program that opened the port without any lock.
python3 -c 'import os, sys, time; os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY); time.sleep(60)' \
  "$pty" &
opener=$!
pids+=("$opener")
sleep 0.5
refused open-without-lock "^$work/modem is in use by python3 \\(pid $opener\\)\\.$"
kill "$opener"
wait "$opener" 2>/dev/null || true

if [ -w /run/lock ]; then
  lock=/run/lock/LCK..pts_${pty#/dev/pts/}
  trap 'rm -f "$lock"; cleanup' EXIT
  sleep 60 &
  holder=$!
  pids+=("$holder")
  lock_pattern="^$work/modem is in use by sleep \\(pid $holder\\): its lock file is /(var|run)/lock/LCK\\.\\.pts_${pty#/dev/pts/}\\.$"
  printf '%10d\n' "$holder" >"$lock"
  refused live-lock "$lock_pattern"
  [ "$(cat "$lock")" = "$(printf '%10d' "$holder")" ] || fail "live-lock: the lock file changed"
  python3 -c 'import struct, sys; open(sys.argv[1], "wb").write(struct.pack("=i", int(sys.argv[2])))' \
    "$lock" "$holder"
  refused binary-lock "$lock_pattern"

  # The holder ends: its lock file is stale, removed and said.
  kill "$holder"
  wait "$holder" 2>/dev/null || true
  printf '%10d\n' "$holder" >"$lock"
  "$bin_dir/orvant-cli" detect --port "$work/modem" >"$work/out" 2>"$work/err" ||
    fail "stale-lock: $(cat "$work/err")"
  grep -qE "removed the stale lock file /(var|run)/lock/LCK\\.\\.pts_[0-9]+ of pid $holder, which has ended" \
    "$work/err" || fail "stale-lock: not said: $(cat "$work/err")"
  [ ! -e "$lock" ] || fail "stale-lock: the lock file is still there"
  echo "PASS stale-lock"

  # Our own lock file while a write runs, gone after; the line's speed comes back.
  stty -F "$pty" 2400
  "$bin_dir/orvant-cli" write "$work/plant.qmx" --port "$work/modem" >"$work/out" 2>"$work/err" &
  writer=$!
  seen=""
  for _ in $(seq 100); do
    if [ "$(cat "$lock" 2>/dev/null)" = "$(printf '%10d' "$writer")" ]; then
      seen=yes
      break
    fi
    sleep 0.1
  done
  wait "$writer" || fail "own-lock: the write failed: $(cat "$work/err")"
  [ -n "$seen" ] || fail "own-lock: no lock file of ours while the write ran"
  [ ! -e "$lock" ] || fail "own-lock: our lock file outlived the write"
  [ "$(stty -F "$pty" speed)" = 2400 ] || fail "own-lock: the line's speed was not given back"
  echo "PASS own-lock"
else
  echo "SKIP the lock file cases: /run/lock is not writable here"
fi

# The program's own terminal, under a terminal of its own.
if command -v script >/dev/null; then
  status=0
  script -q -e -c "'$bin_dir/orvant-cli' detect --port /dev/tty" /dev/null </dev/null \
    >"$work/tty.out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "own-terminal: status $status: $(cat "$work/tty.out")"
  grep -qF "/dev/tty is the terminal this program runs in, not a modem's port." "$work/tty.out" ||
    fail "own-terminal: not refused: $(cat "$work/tty.out")"
  if grep -qF '+++' "$work/tty.out"; then fail "own-terminal: bytes went to the terminal"; fi
  echo "PASS own-terminal"
else
  echo "SKIP own-terminal: script(1) is not installed"
fi
echo "PASS"
