#!/usr/bin/env bash
# orvant-cli write --verify and verify against orvant-modem-sim on real pseudo-terminals, in real
# time. Eight modems of models 1, 2 and 3 are written and verified with one call, two of them
# keeping a field of their microcontroller's memory wrongly: six verify, the two fail with the
# field named, the exit status is 1 and the JSON holds what the manual page says. At the same
# time a leased-line and an advanced 56K modem are written and verified in calls of their own
# (those two models answer alike and are told apart by --choose, which refuses every other
# model). The history then holds a row per port with the file's SHA-256 and the verify's
# outcome, and the site report names all eight. Last, verify alone tells a modem written
# earlier (verified) from one that kept a field wrongly.
source "$(dirname "$0")/lib.bash"
cli="$bin_dir/orvant-cli"
export XDG_DATA_HOME="$work/data"
manual="$(cd "$(dirname "$0")/../.." && pwd)/packaging/orvant-cli.1"

site=(gp1 gp2 sd1 sd2 sd3 mp1 mp2 mp3)
start_sim gp1 1
start_sim gp2 1 --revision "Rev 3"
start_sim sd1 2
start_sim sd2 2 --fault store-wrong:retry-count
start_sim sd3 2 --revision "Rev 3"
start_sim mp1 3
start_sim mp2 3 --fault store-wrong:mode
start_sim mp3 3 --firmware 1.02
start_sim ll1 4
start_sim ad1 5
wait_for_sims "${site[@]}" ll1 ad1

# A file without a model takes any modem it is written into; its numbers go to every model.
printf '[Modem Settings]\r\nAnswer Rings=2\r\n[Self-Dial Settings]\r\nEnable Self-Dial=TRUE\r\nPhone Number1=5551234\r\nPhone Number2=5559876\r\n' \
  >"$work/site.qmx"
printf '[Modem Settings]\r\nModem Type=ORVANT-4 (Leased Line Industrial Modem)\r\n[Self-Dial Settings]\r\nPhone Number1=5550001\r\n' \
  >"$work/leased.qmx"
printf '[Modem Settings]\r\nModem Type=ORVANT-5 (Advanced 56K Modem)\r\n[Self-Dial Settings]\r\nPhone Number1=5550002\r\n' \
  >"$work/advanced.qmx"
ports=()
for name in "${site[@]}"; do ports+=(--port "$work/$name"); done

set +e
"$cli" write "$work/leased.qmx" --port "$work/ll1" --verify --json >"$work/ll1.json" \
  2>"$work/ll1.cli.err" &
leased_pid=$!
"$cli" write "$work/advanced.qmx" --port "$work/ad1" --verify --json >"$work/ad1.json" \
  2>"$work/ad1.cli.err" &
advanced_pid=$!
"$cli" write "$work/site.qmx" "${ports[@]}" --verify --json >"$work/site.json" 2>"$work/site.err"
site_status=$?
wait "$leased_pid"
leased_status=$?
wait "$advanced_pid"
advanced_status=$?
set -e

[ "$site_status" -eq 1 ] || fail "two differing ports must give status 1, not $site_status: $(cat "$work/site.err")"
[ "$leased_status" -eq 0 ] || fail "the leased-line modem did not verify: $(cat "$work/ll1.json" "$work/ll1.cli.err")"
[ "$advanced_status" -eq 0 ] || fail "the 56K modem did not verify: $(cat "$work/ad1.json" "$work/ad1.cli.err")"

python3 - "$work" "$manual" <<'PY' || fail "the JSON is wrong: $(cat "$work/site.json")"
import json, re, sys
work, manual = sys.argv[1], open(sys.argv[2]).read()
section = manual.split(".SS Port jobs", 1)[1].split(".PP", 1)[0]
documented = set(re.findall(r"^\.TP\n\.B (\w+)$", section, re.M)) | {"verify"}
document = json.load(open(f"{work}/site.json"))
assert document["verb"] == "write" and document["ok"] is False, document
ports = {port["port"].rsplit("/", 1)[1]: port for port in document["ports"]}
assert len(ports) == 8, ports.keys()
wrong = {"sd2": "Self-Dial Retry Count", "mp2": "Communication Mode"}
for name, port in ports.items():
    assert set(port) == documented, (name, sorted(port))
    verify = port["verify"]
    assert set(verify) == {"result", "differences", "verified", "not_verifiable", "message"}, verify
    assert "User Command String" in verify["not_verifiable"], verify
    if name in wrong:
        assert port["ok"] is False, port
        assert verify["result"] == "different", verify
        assert [d["field"] for d in verify["differences"]] == [wrong[name]], verify
        assert wrong[name] in port["result"] and port["result"].startswith("written, but"), port
    else:
        assert port["ok"] is True and port["result"] == "written and verified", port
        assert verify["result"] == "verified" and verify["differences"] == [], verify
        assert {"First Phone #", "Second Phone #"} <= set(verify["verified"]), verify
        assert verify["message"] == "", verify
difference = ports["sd2"]["verify"]["differences"][0]
assert (difference["sent"], difference["read"]) == ("2", "3"), difference
assert ports["mp2"]["verify"]["differences"][0]["sent"] == "RS422/RS485 Port Disabled"
assert "Enable Self-Dial" in ports["sd1"]["verify"]["verified"]
# Firmware before V1.03 is sent no block byte: it is neither verified nor said to differ.
assert "Block Com Port Till Connected" not in ports["mp3"]["verify"]["verified"]
assert "Block Com Port Till Connected" in ports["mp1"]["verify"]["verified"]
for name, extra in (("ll1", "Leased Line Mode String"),
                    ("ad1", "Callback Security Enable/Disable String")):
    port = json.load(open(f"{work}/{name}.json"))["ports"][0]
    assert port["ok"] and port["verify"]["result"] == "verified", port
    assert port["verify"]["verified"] == ["First Phone #", "Second Phone #"], port
    assert extra in port["verify"]["not_verifiable"], port
PY

# The history: a write row per port of the site, each with the file's SHA-256 and the verify.
"$cli" history --file "$work/site.qmx" --json >"$work/history.json" 2>"$work/err" ||
  fail "history failed: $(cat "$work/err")"
sum=$(sha256sum "$work/site.qmx" | cut -d' ' -f1)
python3 - "$work" "$sum" <<'PY' || fail "the history is wrong: $(cat "$work/history.json")"
import json, sys
work, sum = sys.argv[1], sys.argv[2]
jobs = json.load(open(f"{work}/history.json"))["jobs"]
assert len(jobs) == 8, jobs
for job in jobs:
    name = job["port"].rsplit("/", 1)[1]
    assert job["job"] == "write" and job["file_sha256"] == sum, job
    assert job["sent_commands"] and "AT&Z0=5551234" in job["sent_commands"], job
    if name in ("sd2", "mp2"):
        assert job["result"] == "failed" and job["verify"].startswith("different: "), job
    else:
        assert job["result"] == "succeeded" and job["verify"] == "verified", job
PY

# The site report names every port of the site.
"$cli" report --out "$work/site.html" >"$work/out" 2>"$work/err" ||
  fail "report failed: $(cat "$work/err")"
python3 - "$work" "${site[@]}" <<'PY' || fail "the report does not name every port"
import html.parser, sys
work, names = sys.argv[1], sys.argv[2:]
class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.text = []
    def handle_data(self, data):
        self.text.append(data)
cells = Cells()
cells.feed(open(f"{work}/site.html", encoding="utf-8").read())
text = "\n".join(cells.text)
for name in names:
    assert f"{work}/{name}" in text, name
PY

# Verify alone: the modem written before still holds the file, the spoiling one does not.
"$cli" verify "$work/site.qmx" --port "$work/sd1" >"$work/verify.out" 2>"$work/verify.err" ||
  fail "verify of a written modem failed: $(cat "$work/verify.out" "$work/verify.err")"
grep -q "^$work/sd1: verified$" "$work/verify.out" || fail "unexpected output: $(cat "$work/verify.out")"
grep -q "^  not verifiable: Modem Setup String, Modem Speed String, User Command String$" \
  "$work/verify.out" || fail "no not-verifiable line: $(cat "$work/verify.out")"
set +e
"$cli" verify "$work/site.qmx" --port "$work/mp2" --json >"$work/verify.json" 2>"$work/verify.err"
status=$?
set -e
[ "$status" -eq 1 ] || fail "a differing modem must give status 1, not $status"
python3 - "$work/verify.json" <<'PY' || fail "the verify JSON is wrong: $(cat "$work/verify.json")"
import json, sys
document = json.load(open(sys.argv[1]))
assert document["verb"] == "verify" and document["ok"] is False, document
port = document["ports"][0]
assert port["ok"] is False and port["verify"]["result"] == "different", port
# (The detection writes the port setup back, which such a modem spoils once more: what it
# reads is some other mode.)
[difference] = port["verify"]["differences"]
assert difference["field"] == "Communication Mode", port
assert difference["sent"] == "RS422/RS485 Port Disabled" != difference["read"], port
PY
"$cli" history --since 2000-01-01 --json >"$work/all.json"
python3 -c "
import json, sys
jobs = json.load(open('$work/all.json'))['jobs']
verifies = [job for job in jobs if job['job'] == 'verify']
assert len(verifies) == 2, verifies
" || fail "the verify jobs are not in the history: $(cat "$work/all.json")"
echo "PASS"
