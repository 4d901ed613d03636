#!/usr/bin/env bash
# A configuration saved where it cannot be: orvant-cli read-back reads a self-dialing modem's
# settings and saves them over an existing file, once with the disk "full" (a file size limit
# smaller than the file) and once into a folder the user may not write. Each time the old file
# stays as it was, no temporary file is left beside it, and the person is told why with a
# failing exit status. Both run side by side (a read-back takes about half a minute).
set -euo pipefail

bin_dir=${ORVANT_BIN_DIR:?ORVANT_BIN_DIR must name the build folder of the programs}
work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  for pid_file in "$work"/*/sim.pid; do
    [ -f "$pid_file" ] && kill "$(cat "$pid_file")" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

old=$'[Modem Settings]\r\nDescription=kept from last week\r\n'

# Runs the modem and the read-back of case $1 as the user in $2 (empty: as we are), with the
# target file in the folder $3; writes the outcome to $work/$1/result.
read_back_case() {
  local name=$1 user=$2 target_folder=$3
  local dir=$work/$name as_user=()
  if [ -n "$user" ]; then
    as_user=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups)
  fi
  "${as_user[@]}" "$bin_dir/orvant-modem-sim" --model 2 --link "$dir/modem" \
    >"$dir/sim.out" 2>"$dir/sim.err" &
  echo $! >"$dir/sim.pid"
  for _ in $(seq 50); do [ -s "$dir/sim.out" ] && break; sleep 0.1; done
  [ -L "$dir/modem" ] || { echo "the simulated modem did not start: $(cat "$dir/sim.err")"; return 1; }

  status=0
  ( [ "$name" != full ] || ulimit -f 1  # 512 bytes: less than any saved configuration
    exec timeout 90 "${as_user[@]}" "$bin_dir/orvant-cli" read-back "$dir/in.qmx" \
      --port "$dir/modem" --out "$target_folder/plant.qmx" ) >"$dir/out" 2>"$dir/err" || status=$?
  local err
  err=$(cat "$dir/err")
  [ "$status" -eq 1 ] || { echo "read-back ended with status $status: $err"; return 1; }
  grep -qF "could not be saved to $target_folder/plant.qmx" <<<"$err" || { echo "not told: $err"; return 1; }
  printf '%s' "$old" | cmp -s - "$target_folder/plant.qmx" || { echo "the old file changed"; return 1; }
  [ "$(ls -A "$target_folder")" = plant.qmx ] || { echo "left behind: $(ls -A "$target_folder")"; return 1; }
  # The history of the job may not be writable either (the same full disk): it is said after.
  echo "told: $(grep -vF "the job history could not be written" "$dir/err" | tail -n 1)"
}

# The modem's folder (open to the unprivileged user), the file read back, and the target
# folder with the old file.
prepare() {  # NAME FOLDER
  mkdir -p "$work/$1" "$2"
  chmod 777 "$work/$1"
  printf '[Modem Settings]\r\nModem Type=ORVANT-2 (PLC Self-Dialing Modem)\r\n' >"$work/$1/in.qmx"
  printf '%s' "$old" >"$2/plant.qmx"
}

run_case() {  # NAME REASON USER FOLDER
  local name=$1 reason=$2
  if read_back_case "$name" "$3" "$4" >"$work/$name/result" 2>&1 &&
    grep -q "$reason" "$work/$name/result"; then
    echo ok >>"$work/$name/result"
  fi
}

cases=(full)
prepare full "$work/full-target"
run_case full "File too large" "" "$work/full-target" &
# Root writes into any folder: as root the read-only case runs as an unprivileged user, for
# whom a folder of root's is read-only.
if [ "$(id -u)" -ne 0 ]; then
  cases+=(read_only)
  prepare read_only "$work/read_only-target"
  chmod 555 "$work/read_only-target"
  run_case read_only "Permission denied" "" "$work/read_only-target" &
elif command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  cases+=(read_only)
  prepare read_only "$work/read_only-target"
  run_case read_only "Permission denied" nobody "$work/read_only-target" &
else
  echo "SKIP read-only folder: running as root without setpriv or the user nobody"
fi
wait

failed=0
for name in "${cases[@]}"; do
  if [ "$(tail -n 1 "$work/$name/result")" = ok ]; then
    echo "PASS $name ($(head -n 1 "$work/$name/result"))"
  else
    echo "FAIL $name: $(cat "$work/$name/result")" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
