#!/usr/bin/env bash
# orvant-cli history and report on a job history that an earlier version of the program left:
# the history lists its eight jobs newest first (the failed ones with --failed), the report is a
# page that names all eight, failures first, and the history has been brought up to the current
# layout in place; a history of a newer layout is refused and left byte for byte as it was.
source "$(dirname "$0")/lib.bash"
export XDG_DATA_HOME="$work/data"
history="$XDG_DATA_HOME/orvant-wizard/history.sqlite"
cli="$bin_dir/orvant-cli"
mkdir -p "$(dirname "$history")"

# The first layout, with eight writes of one file on a test bench; ttyUSB2 and ttyUSB5 failed.
python3 - "$history" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("""
CREATE TABLE jobs (id INTEGER PRIMARY KEY, at TEXT NOT NULL, program TEXT NOT NULL,
 user TEXT NOT NULL, port TEXT NOT NULL, by_id TEXT NOT NULL, usb_serial TEXT NOT NULL,
 model INTEGER NOT NULL, revision TEXT NOT NULL, firmware INTEGER NOT NULL, file TEXT NOT NULL,
 file_sha256 TEXT NOT NULL, job TEXT NOT NULL, result TEXT NOT NULL, failed_step TEXT NOT NULL,
 message TEXT NOT NULL, verify TEXT);
CREATE INDEX jobs_at ON jobs(at);
PRAGMA user_version = 1;""")
for n in range(8):
    failed = n in (2, 5)
    db.execute("INSERT INTO jobs (at, program, user, port, by_id, usb_serial, model, revision,"
               " firmware, file, file_sha256, job, result, failed_step, message, verify)"
               " VALUES (?, 'orvant-cli', 'tech', ?, '', '', 2, 'Rev 2', 262, '/sites/p7.qmx',"
               " ?, 'write', ?, ?, ?, NULL)",
               (f"2026-12-13T08:0{n}:00Z", f"/dev/ttyUSB{n}", "ab" * 32,
                "failed" if failed else "succeeded", "Sending the ID message" if failed else "",
                "ERRORSD" if failed else ""))
db.commit()
PY

"$cli" history --json >"$work/all.json" 2>"$work/err" || fail "history failed: $(cat "$work/err")"
"$cli" history --json --failed >"$work/failed.json" 2>"$work/err" ||
  fail "history --failed failed: $(cat "$work/err")"
"$cli" report --since 2026-12-13 --out "$work/site.html" >"$work/out" 2>"$work/err" ||
  fail "report failed: $(cat "$work/err")"
grep -qx "saved 8 jobs to $work/site.html" "$work/out" || fail "report said: $(cat "$work/out")"

python3 - "$work" "$history" <<'PY' || fail "the listing, the page or the layout is wrong"
import json, sqlite3, sys
from html.parser import HTMLParser
work, history = sys.argv[1], sys.argv[2]
ports = [job["port"] for job in json.load(open(f"{work}/all.json"))["jobs"]]
assert ports == [f"/dev/ttyUSB{n}" for n in range(7, -1, -1)], ports
failed = [job["port"] for job in json.load(open(f"{work}/failed.json"))["jobs"]]
assert failed == ["/dev/ttyUSB5", "/dev/ttyUSB2"], failed

class Rows(HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag == "td":
            self.cell = ""
    def handle_endtag(self, tag):
        if tag == "td":
            self.rows[-1].append(self.cell)
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
page = Rows()
page.feed(open(f"{work}/site.html", encoding="utf-8").read())
rows = [row for row in page.rows if row]
assert [row[0] for row in rows] == ["/dev/ttyUSB5", "/dev/ttyUSB2"] + [
    f"/dev/ttyUSB{n}" for n in (7, 6, 4, 3, 1, 0)], rows
assert all(row[6] == "ab" * 32 for row in rows), rows
assert rows[0][8].startswith("failed"), rows[0]
version = sqlite3.connect(history).execute("PRAGMA user_version").fetchone()[0]
assert version == 2, version
PY

# A newer layout: refused, named, and left as it was.
python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute('PRAGMA user_version = 7'); c.commit(); c.execute('PRAGMA journal_mode=DELETE')" "$history"
cp "$history" "$work/before.sqlite"
if "$cli" history >"$work/out" 2>"$work/err"; then
  fail "a newer history was listed: $(cat "$work/out")"
fi
grep -q "newer version of the program (layout 7, this one knows layouts up to 2); it is left as it is" "$work/err" ||
  fail "the refusal does not say why: $(cat "$work/err")"
cmp -s "$history" "$work/before.sqlite" || fail "the newer history was changed"
echo "history and report: eight jobs listed, the page names all eight, a newer layout refused"
