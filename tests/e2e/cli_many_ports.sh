#!/usr/bin/env bash
# orvant-cli write on several orvant-modem-sim ports at once, in real time, with two calls side
# by side: three general-purpose modems that all take the configuration; and two self-dialing
# modems, one of which refuses to save its profile half-way through the write, logged with
# --log. The JSON holds the fields the manual page documents, the failing port does not stop the
# other, the exit status says not all succeeded, and the --log file holds exactly the bytes
# that the simulator's own log recorded.
source "$(dirname "$0")/lib.bash"
manual="$(cd "$(dirname "$0")/../.." && pwd)/packaging/orvant-cli.1"

# start_sim NAME MODEL [SIM OPTIONS...]: a simulated modem at $work/NAME, logging to NAME.log.
start_sim() {
  local name=$1 model=$2
  shift 2
  "$bin_dir/orvant-modem-sim" --model "$model" --link "$work/$name" --log "$work/$name.log" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
}
for name in gp1 gp2 gp3; do start_sim "$name" 1 --revision "Rev 2"; done
start_sim sd1 2 --revision "Rev 3"
start_sim sd2 2 --revision "Rev 3" --fault error:AT\&W0
for name in gp1 gp2 gp3 sd1 sd2; do
  for _ in $(seq 50); do
    [ -s "$work/$name.out" ] && break
    sleep 0.1
  done
  [ -L "$work/$name" ] || fail "the simulated modem $name did not start: $(cat "$work/$name.err")"
done

printf '[Modem Settings]\r\nModem Type=ORVANT-1 (Industrial Modem)\r\nAnswer Rings=3\r\n' \
  >"$work/plant.qmx"
printf '[Modem Settings]\r\nModem Type=ORVANT-2 (PLC Self-Dialing Modem)\r\n[Self-Dial Settings]\r\nEnable Self-Dial=TRUE\r\nPhone Number1=5551234\r\n' \
  >"$work/pump.qmx"

set +e
"$bin_dir/orvant-cli" write "$work/plant.qmx" --port "$work/gp1" --port "$work/gp2" \
  --port "$work/gp3" --json >"$work/all.json" 2>"$work/all.err" &
all_pid=$!
"$bin_dir/orvant-cli" write "$work/pump.qmx" --port "$work/sd1" --port "$work/sd2" \
  --log "$work/cli.log" >"$work/one-fails.out" 2>"$work/one-fails.err"
one_fails_status=$?
wait "$all_pid"
all_status=$?
set -e

[ "$all_status" -eq 0 ] || fail "the three good ports ended with status $all_status: $(cat "$work/all.err")"
[ "$one_fails_status" -eq 1 ] ||
  fail "a failed port must give status 1, not $one_fails_status: $(cat "$work/one-fails.err")"
for name in gp1 gp2 gp3 sd1; do
  grep -q '< AT&W0\\r\\n' "$work/$name.log" || fail "$name did not save its profile"
done
# Three lines that finished (no terminal), then the summary on standard output.
[ "$(grep -c ': written, ORVANT-1 Rev 2' "$work/all.err")" -eq 3 ] ||
  fail "one line per finished port expected: $(cat "$work/all.err")"
grep -q "^$work/sd1 .*ORVANT-2 .*Rev 3 .*V1.06 .*written" "$work/one-fails.out" ||
  fail "the summary lacks the good port: $(cat "$work/one-fails.out")"
grep -q "^$work/sd2 .*the configuration was not written completely" "$work/one-fails.out" ||
  fail "the summary lacks the failed port: $(cat "$work/one-fails.out")"
grep -q "^1 of 2 ports succeeded" "$work/one-fails.out" || fail "no count in the summary"

# The JSON document against the fields the manual page lists.
python3 - "$work/all.json" "$manual" <<'PY' || fail "the JSON does not match the manual page"
import json, re, sys
document = json.load(open(sys.argv[1]))
manual = open(sys.argv[2]).read()
section = manual.split(".SS Port jobs", 1)[1].split(".PP", 1)[0]
documented = set(re.findall(r"^\.TP\n\.B (\w+)$", section, re.M))
assert set(document) == {"verb", "ok", "ports"}, document.keys()
assert document["verb"] == "write" and document["ok"] is True
assert len(document["ports"]) == 3
for port in document["ports"]:
    assert set(port) == documented, (sorted(port), sorted(documented))
    assert port["ok"] is True and port["result"] == "written", port
    assert port["model"] == 1 and port["revision"] == "Rev 2" and port["firmware"] is None, port
    assert isinstance(port["seconds"], float) and port["seconds"] > 1, port
PY

# The --log file holds, for the good self-dialing modem, exactly the bytes its simulator saw:
# what orvant-cli sent is what the modem received, and the other way round.
python3 - "$work/cli.log" "$work/sd1.log" "$work/sd1" <<'PY' || fail "the --log file and the simulator's log differ"
import re, sys
cli_log, sim_log, device = sys.argv[1:]
cli = {">": "", "<": ""}
for line in open(cli_log, encoding="utf-8"):
    line = line.rstrip("\n")
    match = re.match(r"\d\d:\d\d:\d\d\.\d\d\d (\S+) ([<>]) (.*)$", line)
    if match and match.group(1) == device:
        cli[match.group(2)] += match.group(3)
sim = {">": "", "<": ""}
for line in open(sim_log, encoding="utf-8"):
    match = re.match(r"\s*\d+ ([<>]) (.*)$", line.rstrip("\n"))
    if match:
        sim[match.group(1)] += match.group(2)
assert cli[">"] and cli[">"] == sim["<"], ("sent", cli[">"][:200], sim["<"][:200])
assert cli["<"] == sim[">"], ("received", cli["<"][-200:], sim[">"][-200:])
PY
echo "PASS"
