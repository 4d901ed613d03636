#!/usr/bin/env bash
# orvant-cli write on several orvant-modem-sim ports at once, in real time, with two calls side
# by side: three general-purpose modems that all take the configuration; and two self-dialing
# modems, one of which refuses to save its profile half-way through the write, logged with
# --log. The JSON holds the fields the manual page documents, the failing port does not stop the
# other, the exit status says not all succeeded, and the --log file holds exactly the bytes
# that the simulator's own log recorded. Then: a port's messages on standard error with its
# port, a table of failures that each print one JSON document with ok false (usage, missing
# file, log, refused --out, a port that cannot be opened, one device named twice, an
# interruption), and output that cannot be written failing the run.
source "$(dirname "$0")/lib.bash"
manual="$(cd "$(dirname "$0")/../.." && pwd)/packaging/orvant-cli.1"

for name in gp1 gp2 gp3; do start_sim "$name" 1 --revision "Rev 2"; done
start_sim sd1 2 --revision "Rev 3"
start_sim sd2 2 --revision "Rev 3" --fault error:AT\&W0
start_sim mp1 3 --fault error:C
start_sim slow 1 --fault silence:@
wait_for_sims gp1 gp2 gp3 sd1 sd2 mp1 slow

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
# With several ports and no --json, a port's messages reach standard error with the port before
# them, and the failed port fails the run.
set +e
"$bin_dir/orvant-cli" detect --port "$work/gp1" --port "$work/mp1" >"$work/detect.out" \
  2>"$work/detect.err"
detect_status=$?
set -e
[ "$detect_status" -eq 1 ] || fail "a failed detection gave status $detect_status"
grep -qF "$work/mp1: ERROR: Problems encountered while sending RS485" "$work/detect.err" ||
  fail "the port's message is missing: $(cat "$work/detect.err")"
grep -qF "$work/mp1: Return Value: ERRORMP" "$work/detect.err" ||
  fail "the modem's reply is missing: $(cat "$work/detect.err")"

# Every way out with --json prints one JSON document, ok false, and the reason: the exit status,
# and a piece of the reason (or of a port's result).
json_case() {  # STATUS REASON ARGS...
  local expected=$1 reason=$2 status=0
  shift 2
  timeout 60 "$bin_dir/orvant-cli" "$@" >"$work/case.json" 2>"$work/case.err" || status=$?
  [ "$status" -eq "$expected" ] || fail "orvant-cli $* ended with $status: $(cat "$work/case.err")"
  python3 -m json.tool "$work/case.json" >/dev/null || fail "orvant-cli $* printed no JSON: $(cat "$work/case.json")"
  python3 - "$work/case.json" "$reason" <<'PY' || fail "orvant-cli $*: $(cat "$work/case.json")"
import json, sys
document = json.load(open(sys.argv[1]))
assert document["ok"] is False, document
said = document.get("error", "") + " ".join(p["result"] for p in document.get("ports", []))
assert sys.argv[2] in said, said
PY
}
json_case 2 "unknown option '--fast'" detect --json --fast
json_case 1 "no such file" write "$work/missing.qmx" --port "$work/gp1" --json
json_case 1 "log" detect --json --port "$work/gp1" --log "$work/no/such/folder/log"
json_case 1 "the modem was not read" read-back "$work/pump.qmx" --port "$work/sd1" \
  --out /dev/null --json
json_case 1 "the port could not be opened: $work/gone does not exist" detect --json \
  --port "$work/gone"
json_case 2 "are the same device" detect --json --port "$work/gp1" --port "$work/./gp1"
# "--" ends the options: a file named after it is read as a file.
"$bin_dir/orvant-cli" show --json -- "$work/plant.qmx" | python3 -m json.tool >/dev/null ||
  fail "show -- FILE did not print the file"
# An interruption in the middle of a detection (a modem that does not answer "@").
"$bin_dir/orvant-cli" detect --json --port "$work/slow" >"$work/interrupted.json" 2>/dev/null &
cli_pid=$!
sleep 0.5
kill -INT "$cli_pid"
set +e
wait "$cli_pid"
interrupted_status=$?
set -e
[ "$interrupted_status" -eq 130 ] || fail "an interrupted detect ended with $interrupted_status"
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); assert d["ok"] is False and "interrupted" in d["error"], d' \
  "$work/interrupted.json" || fail "no JSON on an interruption: $(cat "$work/interrupted.json")"

# Output that cannot be written is a failure.
for verb in "detect --port $work/gp1" "detect --json --port $work/gp1" "ports"; do
  set +e
  # shellcheck disable=SC2086
  "$bin_dir/orvant-cli" $verb >/dev/full 2>/dev/null
  full_status=$?
  set -e
  [ "$full_status" -eq 1 ] || fail "orvant-cli $verb > /dev/full ended with $full_status"
done
echo "PASS"
