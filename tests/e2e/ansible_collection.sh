#!/usr/bin/env bash
# The Ansible collection of contrib/ansible as an administrator uses it: built with
# ansible-galaxy, installed into a collections folder, and the user guide's example playbook run
# with ansible-playbook against three site computers (local connections, each with its own
# simulated modems and job history):
#   pumping-north  two self-dialing modems (ORVANT-2), which can be compared with the file
#   pumping-east   a self-dialing modem that refuses the modem setup line
#   reservoir-hill an industrial modem (ORVANT-1), which cannot be compared
# The first run writes and verifies; pumping-east fails its write task alone, at the step
# "write", with the modem's message, and the region's report holds every host's jobs. A second
# run leaves the verified modems alone (changed false, nothing written on their lines) and
# writes the ORVANT-1 again. A check-mode run says what would be written and writes nothing.
# ansible-doc renders every module, and the guide shows the very playbook that ran.
# Without a verify verb in orvant-cli the runs go without verify and the second run is skipped.
source "$(dirname "$0")/lib.bash"
root=$(cd "$(dirname "$0")/../.." && pwd)
collection=$root/contrib/ansible
playbook=$collection/examples/site.yml
command -v ansible-playbook >/dev/null ||
  fail "ansible-playbook is missing: scripts/setup.sh installs ansible-core"

# Ansible keeps everything in the test's folder: its own configuration, temporary folders and
# collections, no ~/.ansible, no retry files, no cows.
touch "$work/ansible.cfg"
export HOME=$work/home ANSIBLE_CONFIG=$work/ansible.cfg ANSIBLE_LOCAL_TEMP=$work/ansible-local \
  ANSIBLE_REMOTE_TEMP=$work/ansible-remote ANSIBLE_COLLECTIONS_PATH=$work/collections \
  ANSIBLE_GALAXY_CACHE_DIR=$work/galaxy-cache ANSIBLE_NOCOWS=1 ANSIBLE_RETRY_FILES_ENABLED=0 \
  ANSIBLE_CALLBACK_PLUGINS=$work/callbacks ANSIBLE_CALLBACKS_ENABLED=task_record \
  ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3 PATH=$bin_dir:$PATH
mkdir -p "$HOME" "$work/callbacks"
cd "$work" || exit 1

# Every task's result of a run, one JSON object a line, into $ORVANT_TASK_RECORD.
cat >"$work/callbacks/task_record.py" <<'PY'
import json, os
from ansible.plugins.callback import CallbackBase

class CallbackModule(CallbackBase):
    CALLBACK_VERSION = 2.0
    CALLBACK_TYPE = "aggregate"
    CALLBACK_NAME = "task_record"
    CALLBACK_NEEDS_ENABLED = True

    def record(self, result, state):
        line = {"task": result._task.get_name(), "host": result._host.get_name(), "state": state,
                "result": result._result}
        with open(os.environ["ORVANT_TASK_RECORD"], "a", encoding="utf-8") as record:
            record.write(json.dumps(line, default=str) + "\n")

    def v2_runner_on_ok(self, result):
        self.record(result, "ok")

    def v2_runner_on_failed(self, result, ignore_errors=False):
        self.record(result, "failed")
PY

if orvant-cli verify --help >/dev/null 2>&1; then
  verify=true
else
  verify=false
  echo "SKIP: this orvant-cli has no verify verb: the runs go without verify, and the run that" \
    "must leave verified modems alone is skipped"
fi

# --- the collection, built and installed as the guide says ----------------------------------
version=$(sed -n 's/^project(OrvantWizard VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
grep -qx "version: $version" "$collection/galaxy.yml" ||
  fail "the collection's version in galaxy.yml is not the program's ($version)"
ansible-galaxy collection build "$collection" --output-path "$work/dist" >"$work/build.log" 2>&1 ||
  fail "ansible-galaxy collection build failed: $(cat "$work/build.log")"
ansible-galaxy collection install --offline -p "$work/collections" "$work/dist/orvant-modem-$version.tar.gz" \
  >"$work/install.log" 2>&1 || fail "ansible-galaxy collection install failed: $(cat "$work/install.log")"

for module in ports detect write history; do
  ansible-doc "orvant.modem.$module" >"$work/doc-$module.txt" 2>&1 ||
    fail "ansible-doc orvant.modem.$module: $(cat "$work/doc-$module.txt")"
  for part in "OPTIONS" "EXAMPLES:" "RETURN VALUES:"; do
    grep -q "^$part" "$work/doc-$module.txt" ||
      fail "ansible-doc orvant.modem.$module lacks $part: $(cat "$work/doc-$module.txt")"
  done
done
tr -s ' \n' ' ' <"$work/doc-write.txt" | grep -q "cannot be compared and are always written" ||
  fail "the write module's documentation does not say which models are always written"
[ "$(ansible-doc -l orvant.modem 2>/dev/null | grep -c '^orvant\.modem\.')" -eq 4 ] ||
  fail "ansible-doc does not list the four modules: $(ansible-doc -l orvant.modem 2>&1)"

# The guide shows the playbook that runs here, byte for byte.
python3 - "$root/docs/user-guide.md" "$playbook" <<'PY' || fail "the guide's playbook is not $playbook"
import sys
guide, playbook = (open(path, encoding="utf-8").read() for path in sys.argv[1:])
assert "```yaml\n" + playbook + "```\n" in guide
PY

# --- three site computers -----------------------------------------------------------------
start_sim north1 2 --revision "Rev 3"
start_sim north2 2 --revision "Rev 3"
start_sim east1 2 --revision "Rev 3" --fault error:AT\&D
start_sim hill1 1 --revision "Rev 2"
wait_for_sims north1 north2 east1 hill1
cat >"$work/inventory.yml" <<EOF
orvant_sites:
  vars:
    ansible_connection: local
    orvant_site_file: files/pumping-station.qmx
    orvant_verify: $verify
  hosts:
    pumping-north:
      orvant_ports: ["$work/north1", "$work/north2"]
      orvant_environment: {XDG_DATA_HOME: "$work/pumping-north"}
    pumping-east:
      orvant_ports: ["$work/east1"]
      orvant_environment: {XDG_DATA_HOME: "$work/pumping-east"}
    reservoir-hill:
      orvant_site_file: files/reservoir.qmx
      orvant_ports: ["$work/hill1"]
      orvant_environment: {XDG_DATA_HOME: "$work/reservoir-hill"}
EOF

# run NAME STATUS [ansible-playbook options]: runs the example playbook, which must end with
# STATUS (2: a host failed); its tasks' results go to $work/NAME.json, its output to NAME.out.
run() {
  local name=$1 expected=$2 status=0
  shift 2
  ORVANT_TASK_RECORD=$work/$name.json timeout 500 ansible-playbook -i "$work/inventory.yml" \
    "$playbook" -e "orvant_report=$work/$name.csv" "$@" >"$work/$name.out" 2>&1 || status=$?
  [ "$status" -eq "$expected" ] || fail "ansible-playbook ($name) ended with $status: $(cat "$work/$name.out")"
}

# write_lines NAME: the lines of a write that reached the simulated modem NAME: every write
# begins the modem's AT settings with the factory reset (AT&F) and ends them with saving the
# profile (AT&W); a detection or a compare sends neither.
write_lines() {
  grep -c '< AT&[FW]' "$work/$1.log" || true
}

# check RUN: the assertions of the run on its JSON account (see below).
check() {
  python3 - "$work" "$1" "$verify" <<'PY' || fail "$1: $(cat "$work/$1.out")"
import csv, json, sys

work, run, verify = sys.argv[1], sys.argv[2], sys.argv[3] == "true"
results, failures = {}, {}
for line in open(f"{work}/{run}.json", encoding="utf-8"):
    line = json.loads(line)
    results[(line["task"], line["host"])] = line["result"]
    failures[line["host"]] = failures.get(line["host"], 0) + (line["state"] == "failed")
write = lambda host: results[("Write the site configuration into every modem and verify it", host)]
history = lambda host: results[("Gather this run's jobs from the host's history", host)]
actions = lambda host: [port["action"] for port in write(host)["ports"]]

# The failing port fails its own host's write task, with the port, the step and the message.
for host in ("pumping-north", "reservoir-hill"):
    assert failures[host] == 0, (host, write(host))
if run == "check":
    assert failures["pumping-east"] == 0, write("pumping-east")
else:
    east = write("pumping-east")
    assert failures["pumping-east"] == 1, east
    assert east["msg"].startswith(f"{work}/east1: step write failed at Writing Modem "
                                  "Configuration: Sending Modem Setup String"), east["msg"]
    assert "ERROR: Problems encountered while sending" in east["msg"], east["msg"]
    assert [p["step"] for p in east["failed_ports"]] == ["write"], east["failed_ports"]
    assert east["changed"] is True, east  # the self-dial strings went before the refusal
    # The host's jobs still reached the report, the failed one with its message.
    jobs = history("pumping-east")["ansible_facts"]["orvant_history"]
    assert any(j["job"] == "write" and j["result"] == "failed" for j in jobs), jobs
    rows = list(csv.DictReader(open(f"{work}/{run}.csv", encoding="utf-8")))
    assert {row["host"] for row in rows} == {"pumping-north", "pumping-east", "reservoir-hill"}, rows
    assert any(r["host"] == "pumping-east" and r["job"] == "write" and r["result"] == "failed"
               and r["failed_step"] for r in rows), rows

if run == "first":
    for host, count in (("pumping-north", 2), ("reservoir-hill", 1)):
        assert write(host)["changed"] is True and actions(host) == ["written"] * count, write(host)
    if verify:
        for port in write("pumping-north")["ports"]:
            assert port["verify"]["result"] == "verified", port
elif run == "again":
    # The self-dialing modems held the file: read, compared, left alone. The ORVANT-1 cannot be
    # compared and is written again.
    assert write("pumping-north")["changed"] is False, write("pumping-north")
    assert actions("pumping-north") == ["unchanged", "unchanged"], write("pumping-north")
    assert write("reservoir-hill")["changed"] is True, write("reservoir-hill")
    assert actions("reservoir-hill") == ["written"], write("reservoir-hill")
elif run == "check":
    hill = write("reservoir-hill")
    assert hill["changed"] is True and actions("reservoir-hill") == ["would write"], hill
    sent = {slot["name"]: slot["text"] for slot in hill["ports"][0]["commands"]}
    assert sent["save_profile"] == "AT&W0\r\n" and sent["setup"].startswith("AT&D0"), sent
    assert not any(name.startswith(("self_dial_", "rs485_")) for name in sent), sent
    east = write("pumping-east")
    assert actions("pumping-east") == ["would write"], east
    assert any(s["name"] == "self_dial_id" for s in east["ports"][0]["commands"]), east
    north = write("pumping-north")
    assert actions("pumping-north") == (["unchanged"] * 2 if verify else ["would write"] * 2), north
PY
}

# The modules on their own, from the command line: the ports of a site computer, and the
# detection of its modem beside a port that is not there, which fails at the step "detect".
ORVANT_TASK_RECORD=$work/adhoc.json ANSIBLE_LOAD_CALLBACK_PLUGINS=1 ansible reservoir-hill \
  -i "$work/inventory.yml" -m orvant.modem.ports >"$work/adhoc.out" 2>&1 ||
  fail "orvant.modem.ports failed: $(cat "$work/adhoc.out")"
set +e
ORVANT_TASK_RECORD=$work/adhoc.json ANSIBLE_LOAD_CALLBACK_PLUGINS=1 ansible reservoir-hill \
  -i "$work/inventory.yml" -m orvant.modem.detect -a "ports=$work/hill1,$work/gone" \
  >>"$work/adhoc.out" 2>&1
detect_status=$?
set -e
[ "$detect_status" -eq 2 ] || fail "a missing port did not fail the detect task: $(cat "$work/adhoc.out")"
python3 - "$work" <<'PY' || fail "the modules' results: $(cat "$work/adhoc.out")"
import json, sys
work = sys.argv[1]
ports, detect = (json.loads(line) for line in open(f"{work}/adhoc.json", encoding="utf-8"))
assert ports["state"] == "ok", ports
listed = ports["result"]["ansible_facts"]["orvant_ports"]["com_ports"]
assert [entry["port"] for entry in listed] == [f"COM{n}" for n in range(1, 10)], listed
assert detect["state"] == "failed", detect
assert detect["result"]["msg"].startswith(f"{work}/gone: step detect failed: the port could not be opened"), detect
found = detect["result"]["ansible_facts"]["orvant_modems"]
assert found[f"{work}/hill1"]["model"] == 1 and found[f"{work}/hill1"]["revision"] == "Rev 2", found
assert found[f"{work}/gone"]["detected"] is False, found
PY

run first 2
check first
for name in north1 north2 east1 hill1; do
  [ "$(write_lines "$name")" -gt 0 ] || fail "nothing was written into $name"
done

if [ "$verify" = true ]; then
  north1_before=$(write_lines north1) north2_before=$(write_lines north2)
  run again 2
  check again
  if [ "$(write_lines north1)" -ne "$north1_before" ] || [ "$(write_lines north2)" -ne "$north2_before" ]; then
    fail "a verified self-dialing modem was written again"
  fi
fi

declare -A before
for name in north1 north2 east1 hill1; do before[$name]=$(write_lines "$name"); done
run check 0 --check
check check
for name in north1 north2 east1 hill1; do
  [ "$(write_lines "$name")" -eq "${before[$name]}" ] || fail "check mode wrote into $name"
done
[ ! -e "$work/check.csv" ] || fail "check mode wrote the region's report"
# The copies of the site files went with the tasks' temporary folders.
[ -z "$(find "$work/ansible-remote" -name '*.qmx')" ] || fail "a copy of a site file was left on the host"
echo "PASS"
