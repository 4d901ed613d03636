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
echo "no display: one line, status 1"
