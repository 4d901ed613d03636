#!/usr/bin/env bash
# Where orvant-cli's byte log (--log FILE) may go, against a simulated modem on a real
# pseudo-terminal. A table of places it must not write into: the configuration file (by its
# name, a link or a hard link), the file read-back saves to (new or existing), the port itself,
# a device node, /dev/full, a kernel setting in /proc, a named pipe without a reader, another
# user's link in a shared folder. For each: exit status 1 with the reason, the place exactly as
# it was, and not one byte sent to the modem. Then a log on a full file system: the write goes on and reaches the modem,
# the failure is said at the end and marked in the JSON, and the exit status is 1.
set -euo pipefail

bin_dir=${ORVANT_BIN_DIR:?ORVANT_BIN_DIR must name the build folder of the programs}
work=$(mktemp -d)
chmod 755 "$work"
sim_pid=""
mounted=""
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  if [ -n "$mounted" ]; then umount "$mounted" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$bin_dir/orvant-modem-sim" --model 1 --link "$work/modem" --log "$work/sim.log" \
  >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$work/sim.out" ] && break
  sleep 0.1
done
[ -L "$work/modem" ] || fail "the simulated modem did not start: $(cat "$work/sim.err")"
pty=$(readlink -f "$work/modem")

plant=$'[Modem Settings]\r\nModem Type=ORVANT-1 (Industrial Modem)\r\nAnswer Rings=3\r\n'
printf '%s' "$plant" >"$work/plant.qmx"
ln "$work/plant.qmx" "$work/plant-hard.qmx"
ln -s plant.qmx "$work/plant-link.qmx"
printf '%s' "$plant" >"$work/saved.qmx"
mkfifo "$work/pipe"
mkdir "$work/shared"
chmod 1777 "$work/shared"
printf 'keep me\n' >"$work/victim"

# What stands at a path: kind, inode, owner, mode, size and content (or "absent").
snapshot() {
  if [ -e "$1" ] || [ -L "$1" ]; then
    stat -c '%F %i %u %a %s %t:%T' "$1"
    if [ -f "$1" ]; then md5sum <"$1"; fi
  else
    echo absent
  fi
}

# VERB ARGS... -- TARGET REASON: the log refused with exit status 1, the target unchanged,
# nothing sent.
refused() {
  local name=$1 target=$2 reason=$3
  shift 3
  local before status=0
  before=$(snapshot "$target")
  timeout 20 "$bin_dir/orvant-cli" "$@" --log "$target" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "$name: status $status: $(cat "$work/err")"
  grep -qF "cannot write the log $target: $reason; no modem was touched" "$work/err" ||
    fail "$name: not told why: $(cat "$work/err")"
  [ "$(snapshot "$target")" = "$before" ] || fail "$name: $target changed"
  [ ! -s "$work/sim.log" ] || fail "$name: bytes reached the modem: $(cat "$work/sim.log")"
  echo "PASS $name"
}

refused input "$work/plant.qmx" "It is the configuration file to write; it was left as it is" \
  write "$work/plant.qmx" --port "$work/modem"
refused input-link "$work/plant-link.qmx" \
  "It is the configuration file to write; it was left as it is" \
  write "$work/plant.qmx" --port "$work/modem"
refused input-hard-link "$work/plant-hard.qmx" \
  "It is the configuration file to write; it was left as it is" \
  write "$work/plant.qmx" --port "$work/modem"
refused read-back-input "$work/plant.qmx" "It is the configuration file; it was left as it is" \
  read-back "$work/plant.qmx" --port "$work/modem"
refused out-new "$work/new.qmx" \
  "It is the file the settings are saved to; it was left as it is" \
  read-back "$work/plant.qmx" --port "$work/modem" --out "$work/new.qmx"
refused out-existing "$work/saved.qmx" \
  "It is the file the settings are saved to; it was left as it is" \
  read-back "$work/plant.qmx" --port "$work/modem" --out "$work/saved.qmx"
refused port-link "$work/modem" "It is the port of this job; it was left as it is" \
  detect --port "$work/modem"
refused port "$pty" "It is the port of this job; it was left as it is" \
  write "$work/plant.qmx" --port "$work/modem"
refused terminal-port "$pty" "It is the port of this job; it was left as it is" \
  terminal --port "$work/modem"
refused full-device /dev/full "It is a device, not a regular file; it was left as it is" \
  write "$work/plant.qmx" --port "$work/modem"
# As root a write here renamed the machine; should it ever happen again, the name comes back.
host=$(cat /proc/sys/kernel/hostname)
trap 'if [ "$(cat /proc/sys/kernel/hostname)" != "$host" ]; then echo "$host" >/proc/sys/kernel/hostname; fi; cleanup' EXIT
refused kernel-file /proc/sys/kernel/hostname \
  "It is a file of the running kernel (as in /proc or /sys), not a regular file; it was left as it is" \
  write "$work/plant.qmx" --port "$work/modem"
[ "$(cat /proc/sys/kernel/hostname)" = "$host" ] || fail "kernel-file: the machine was renamed"
refused fifo "$work/pipe" "It is a named pipe, not a regular file; it was left as it is" \
  write "$work/plant.qmx" --port "$work/modem"
if [ "$(id -u)" -eq 0 ]; then
  mknod "$work/node" c 1 3
  refused device-node "$work/node" "It is a device, not a regular file; it was left as it is" \
    detect --port "$work/modem"
  ln -s ../victim "$work/shared/line.log"
  chown -h nobody "$work/shared/line.log"
  refused their-link "$work/shared/line.log" \
    "It is a symbolic link of another user in a folder that everyone may write to; it was left as it is" \
    write "$work/plant.qmx" --port "$work/modem"
  [ "$(cat "$work/victim")" = "keep me" ] || fail "their-link: the file behind the link changed"
else
  echo "SKIP device-node and their-link: making a device node and giving a link away need root"
fi

# With --json the refusal is one document too.
status=0
"$bin_dir/orvant-cli" write "$work/plant.qmx" --port "$work/modem" --log "$work/plant.qmx" \
  --json >"$work/json" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "json refusal: status $status"
python3 - "$work/json" <<'PY' || fail "json refusal: $(cat "$work/json")"
import json, sys
document = json.load(open(sys.argv[1]))
assert document["ok"] is False, document
assert "It is the configuration file to write" in document["error"], document
PY
[ ! -s "$work/sim.log" ] || fail "json refusal: bytes reached the modem"
echo "PASS json-refusal"

# A log on a full file system: the write goes on to the modem; the log's failure is said at the
# end, marked in the JSON and makes the exit status 1.
full=$work/full
mkdir "$full"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null; then
  mounted=$full
  dd if=/dev/zero of="$full/filler" bs=4096 status=none 2>/dev/null || true
  status=0
  timeout 90 "$bin_dir/orvant-cli" write "$work/plant.qmx" --port "$work/modem" \
    --log "$full/line.log" --json >"$work/json" 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "full: status $status: $(cat "$work/err")"
  grep -qF "the byte log $full/line.log could not be written: No space left on device; it ends there" \
    "$work/err" || fail "full: not told: $(cat "$work/err")"
  python3 - "$work/json" "$full/line.log" <<'PY' || fail "full: $(cat "$work/json")"
import json, sys
document = json.load(open(sys.argv[1]))
assert document["log"] == {"path": sys.argv[2], "error": "No space left on device"}, document
assert document["ports"][0]["ok"] is True, document
PY
  grep -q '< AT&W0\\r\\n' "$work/sim.log" || fail "full: the write did not go on to the end"
  echo "PASS full-file-system"
else
  echo "SKIP full-file-system: mounting a small tmpfs needs root and a system that allows it"
fi

# A plain new file takes the log, and the JSON says it is whole.
: >"$work/sim.log"
"$bin_dir/orvant-cli" detect --port "$work/modem" --log "$work/good.log" --json \
  >"$work/json" 2>"$work/err" || fail "good: $(cat "$work/err")"
grep -q '> ATI3\\r\\n' "$work/good.log" || fail "good: the log lacks the bytes: $(cat "$work/good.log")"
python3 - "$work/json" "$work/good.log" <<'PY' || fail "good: $(cat "$work/json")"
import json, sys
document = json.load(open(sys.argv[1]))
assert document["log"] == {"path": sys.argv[2], "error": None}, document
PY
echo "PASS"
