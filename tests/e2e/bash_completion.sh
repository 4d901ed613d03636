#!/usr/bin/env bash
# The bash completions of the three programs, loaded by bash-completion in an interactive bash
# on a terminal as a user's shell loads them, completed with the Tab key: file names with blanks
# and folders for --out and --log, .qmx files for a verb's file, each program's options.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
main=/usr/share/bash-completion/bash_completion
[ -f "$main" ] || {
  echo "SKIP: bash-completion is not installed"
  exit 0
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/site logs/north" "$work/plain"
touch "$work/site logs/pump 7.log" "$work/site logs/site.qmx" "$work/plain/notes.txt" \
  "$work/station 3.qmx" "$work/station 3.txt"

# Each row: the program, what is typed before the Tab key, and the words of the command line
# after it (one Tab completes a single candidate; two list several, which leaves the line).
python3 - "$work" "$main" "$root/packaging" <<'PY'
import os, pty, select, sys, time

work, main, packaging = sys.argv[1:]
cases = [
    ("orvant-cli", "orvant-cli rea", ["orvant-cli", "read-back"]),
    ("orvant-cli", "orvant-cli hi", ["orvant-cli", "history"]),
    ("orvant-cli", "orvant-cli read-back x.qmx --out site\\ l",
     ["orvant-cli", "read-back", "x.qmx", "--out", "site logs/"]),
    ("orvant-cli", "orvant-cli read-back x.qmx --out site\\ logs/p",
     ["orvant-cli", "read-back", "x.qmx", "--out", "site logs/pump 7.log"]),
    ("orvant-cli", "orvant-cli detect --log \"site logs/n",
     ["orvant-cli", "detect", "--log", "site logs/north/"]),
    ("orvant-cli", "orvant-cli write st", ["orvant-cli", "write", "station 3.qmx"]),
    ("orvant-cli", "orvant-cli show pl", ["orvant-cli", "show", "plain/"]),
    ("orvant-cli", "orvant-cli terminal --parity e", ["orvant-cli", "terminal", "--parity", "even"]),
    ("orvant-cli", "orvant-cli ports --j", ["orvant-cli", "ports", "--json"]),
    ("orvant-wizard", "orvant-wizard --sim", ["orvant-wizard", "--simulate"]),
    ("orvant-wizard", "orvant-wizard --simulate 2 st", ["orvant-wizard", "--simulate", "2", "station 3.qmx"]),
    ("orvant-modem-sim", "orvant-modem-sim --model 2 --log site\\ logs/pu",
     ["orvant-modem-sim", "--model", "2", "--log", "site logs/pump 7.log"]),
    ("orvant-modem-sim", "orvant-modem-sim --fault drop-af",
     ["orvant-modem-sim", "--fault", "drop-after:"]),
    ("orvant-modem-sim", "orvant-modem-sim --un", ["orvant-modem-sim", "--until-stdin-closes"]),
]

def run(program, typed):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.environ.update(PS1="$ ", HOME=work, TERM="dumb", INPUTRC="/dev/null")
        os.execvp("bash", ["bash", "--norc", "--noprofile", "-i"])
    def send(text):
        os.write(fd, text.encode())
    out = b""
    def read_for(seconds):
        nonlocal out
        end = time.time() + seconds
        while time.time() < end:
            ready, _, _ = select.select([fd], [], [], 0.05)
            if ready:
                try:
                    out += os.read(fd, 4096)
                except OSError:
                    return
    send(f"source {main}; source {packaging}/{program}.bash-completion; bind 'set bell-style none'\n")
    read_for(1.0)
    out = b""
    # Tab, then turn the completed line into one that prints its words.
    send(typed + "\t")
    read_for(0.5)
    send("\x01printf '<%s>\\n' \x05 \n")
    read_for(0.7)
    send("exit\n")
    read_for(0.3)
    os.waitpid(pid, 0)
    text = out.decode(errors="replace")
    return [line[1:-1] for line in text.replace("\r", "").split("\n")
            if line.startswith("<") and line.endswith(">")]

failed = False
for program, typed, wanted in cases:
    got = run(program, typed)
    if got != wanted:
        failed = True
        print(f"FAIL: {program}: {typed!r} + Tab gave {got}, not {wanted}", file=sys.stderr)
sys.exit(1 if failed else 0)
PY
echo "PASS"
