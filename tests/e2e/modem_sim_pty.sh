#!/usr/bin/env bash
# orvant-modem-sim on a real pseudo-terminal, in real time: it prints its device, answers "+++"
# after the guard time and "ATI3" with the modem's version text, serves a second open of the
# device, logs the traffic, and removes its link when it is stopped.
set -euo pipefail

bin=${ORVANT_BIN_DIR:?ORVANT_BIN_DIR must name the build folder of the programs}/orvant-modem-sim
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

"$bin" --model 2 --revision "Rev 3" --link "$work/modem" --log "$work/log" >"$work/out" \
  2>"$work/err" &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$work/out" ] && break
  sleep 0.1
done
device=$(head -n 1 "$work/out")
[ -c "$device" ] || fail "no terminal device printed: '$device' $(cat "$work/err")"
[ "$(readlink "$work/modem")" = "$device" ] || fail "the link does not point at $device"

python3 - "$work/modem" <<'EOF' || fail "the modem did not answer as expected"
import os, select, sys, termios, time, tty

def talk(fd, text, settle):
    os.write(fd, text)
    time.sleep(settle)
    reply = b""
    while select.select([fd], [], [], 0)[0]:
        reply += os.read(fd, 4096)
    return reply

def check(what, reply, part):
    if part not in reply:
        sys.exit(f"{what}: {part!r} not in {reply!r}")

fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
termios.tcflush(fd, termios.TCIFLUSH)
check("+++", talk(fd, b"+++", 1.2), b"\r\nOK\r\n")
reply = talk(fd, b"ATI3\r\n", 0.3)
check("ATI3", reply, b"CX")
check("ATI3", reply, b"OK")
os.close(fd)

# The device serves the next program that opens it.
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
termios.tcflush(fd, termios.TCIFLUSH)
check("AT after reopening", talk(fd, b"AT\r\n", 0.3), b"OK")
os.close(fd)
EOF

grep -q '< ATI3\\r\\n' "$work/log" || fail "the log lacks the version query: $(cat "$work/log")"
kill -TERM "$sim_pid"
wait "$sim_pid" || fail "orvant-modem-sim did not end cleanly: $(cat "$work/err")"
sim_pid=""
[ ! -e "$work/modem" ] && [ ! -L "$work/modem" ] || fail "the link was left behind"
echo "PASS"
