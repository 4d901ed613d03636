#!/usr/bin/env bash
# orvant-cli ports against pseudo-terminals and the machine's own devices: a simulated modem
# named for COM1 is listed with its device and shown free; held by another program's lock it is
# shown held; the JSON document carries the same facts.
source "$(dirname "$0")/lib.bash"
for n in $(seq 9); do unset "ORVANT_COM$n"; done

"$bin_dir/orvant-modem-sim" --model 1 --link "$work/modem" >"$work/sim.out" 2>"$work/sim.err" &
pids+=($!)
for _ in $(seq 50); do
  [ -s "$work/sim.out" ] && break
  sleep 0.1
done
[ -L "$work/modem" ] || fail "the simulated modem did not start: $(cat "$work/sim.err")"
pty=$(readlink -f "$work/modem")

ORVANT_COM1="$work/modem" "$bin_dir/orvant-cli" ports >"$work/out" 2>"$work/err" ||
  fail "ports failed: $(cat "$work/err")"
grep -q "^COM1  $work/modem  *environment (ORVANT_COM1)$" "$work/out" ||
  fail "COM1 is not the simulated modem: $(cat "$work/out")"
grep -q "^Serial devices:" "$work/out" || fail "no device list: $(cat "$work/out")"
sed -n "\\|^$work/modem\$|,/state/p" "$work/out" >"$work/facts"
grep -q "^    device $pty$" "$work/facts" || fail "the pty behind the link is not named: $(cat "$work/out")"
grep -q "^    state free$" "$work/facts" || fail "the free pty is not shown free: $(cat "$work/out")"

# Another program locks the device the way the wizard does.
flock --exclusive --nonblock "$pty" sleep 30 &
pids+=($!)
for _ in $(seq 50); do
  ORVANT_COM1="$work/modem" "$bin_dir/orvant-cli" ports >"$work/out" 2>"$work/err"
  grep -q "state held by another program" "$work/out" && break
  sleep 0.1
done
grep -q "^    state held by another program (.*pid [0-9]*.*)$" "$work/out" ||
  fail "the locked pty is not shown held: $(cat "$work/out")"

# The JSON form, with the machine's own serial devices (whatever this machine has) after it.
ORVANT_COM1="$work/modem" "$bin_dir/orvant-cli" ports --json >"$work/json" 2>"$work/err" ||
  fail "ports --json failed: $(cat "$work/err")"
python3 - "$work/json" "$work/modem" <<'PY' || fail "the JSON is wrong: $(cat "$work/json")"
import json, sys
document = json.load(open(sys.argv[1]))
assert document["verb"] == "ports"
assert [p["port"] for p in document["com_ports"]] == ["COM%d" % n for n in range(1, 10)]
com1 = document["com_ports"][0]
assert com1["device"] == sys.argv[2] and com1["source"] == "environment", com1
first = document["devices"][0]
assert first["device"] == sys.argv[2] and first["state"] == "held", first
fields = {"device", "kernel_name", "by_id", "driver", "usb", "state", "state_text", "modem_manager"}
for device in document["devices"]:
    assert set(device) == fields, device
    assert device["state"] in ("free", "held", "no-access", "missing", "unknown"), device
PY
echo "PASS"
