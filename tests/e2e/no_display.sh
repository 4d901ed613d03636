#!/usr/bin/env bash
# Without a display the wizard says so in one line and exits with status 1, never a crash.
source "$(dirname "$0")/lib.bash"

check_one_line_exit_1() {
  local what=$1
  shift
  set +e
  "$@" >"$work/out.log" 2>"$work/err.log"
  local status=$?
  set -e
  [ "$status" -eq 1 ] || fail "$what: exit status $status, stderr: $(cat "$work/err.log")"
  [ "$(wc -l <"$work/err.log")" -eq 1 ] || fail "$what: stderr is not one line: $(cat "$work/err.log")"
  grep -q "display" "$work/err.log" || fail "$what: no word of the display: $(cat "$work/err.log")"
}

check_one_line_exit_1 "no DISPLAY" env -u DISPLAY "$bin_dir/orvant-wizard"
check_one_line_exit_1 "unreachable DISPLAY" env DISPLAY=:9876 "$bin_dir/orvant-wizard"
# --help and --version need no display at all.
for option in --help --version; do
  env -u DISPLAY "$bin_dir/orvant-wizard" "$option" >"$work/out.log" 2>"$work/err.log" ||
    fail "$option without a display: status $?, stderr: $(cat "$work/err.log")"
  [ ! -s "$work/err.log" ] || fail "$option wrote to stderr: $(cat "$work/err.log")"
done
grep -q '^Usage: orvant-wizard ' "$work/out.log" && fail "--version printed the usage"
grep -qx 'orvant-wizard [0-9]*\.[0-9]*\.[0-9]* (built [0-9]*[A-Z]*[0-9]*)' "$work/out.log" ||
  fail "--version printed: $(cat "$work/out.log")"
env -u DISPLAY "$bin_dir/orvant-wizard" --help | grep -q '^Usage: orvant-wizard ' ||
  fail "--help printed no usage"
echo "no display: one line, status 1; --help and --version print and exit 0"
