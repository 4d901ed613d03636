#!/usr/bin/env bash
# A second copy started with a file hands it to the running wizard instead of dropping it: the
# name is taken in the folder the second copy was started in, the second copy exits at once,
# and the running copy opens the file (a missing one brings up its "File not found" box).
source "$(dirname "$0")/lib.bash"
title="VELNOR ORVANT Wizard"

start_display
mkdir "$work/first" "$work/second"
printf '[Modem Settings]\r\nModem Type=ORVANT-4 (Leased Line Industrial Modem)\r\nCountry=Canada\r\n' \
  >"$work/second/plant.qmx"
(cd "$work/first" && exec "$bin_dir/orvant-wizard") >"$work/first.log" 2>&1 &
pids+=($!)
first=$!
wait_for_window "$title" >/dev/null

# Hands the file named $1 over from the second folder; the second copy must exit 0 at once.
hand_over() {
  local start elapsed_ms
  start=$(date +%s%N)
  (cd "$work/second" && timeout 10 "$bin_dir/orvant-wizard" "$1") >"$work/second.log" 2>&1 ||
    fail "second copy with $1 failed: $? $(cat "$work/second.log")"
  elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$elapsed_ms" -lt 10000 ] || fail "second copy with $1 took ${elapsed_ms} ms to exit"
  [ ! -s "$work/second.log" ] || fail "second copy with $1 said: $(cat "$work/second.log")"
}

# plant.qmx lies only in the second copy's folder: taken there, it opens without a word, and
# the window's title names it.
hand_over plant.qmx
sleep 2
xwininfo -root -children 2>/dev/null | grep -qF '"plant.qmx' ||
  fail "plant.qmx was not found: it was looked for outside the second copy's folder"
[ "$(windows_named "$title" | wc -l)" -eq 0 ] || fail "a box came up over plant.qmx"

# A file that is nowhere: the running copy tries it and says so in a box over its window.
hand_over missing.qmx
for _ in $(seq 100); do
  [ "$(windows_named "$title" | wc -l)" -ge 1 ] && break
  sleep 0.1
done
[ "$(windows_named "$title" | wc -l)" -eq 1 ] || fail "no box came up for the missing file"
kill -0 "$first" || fail "the first copy is gone"
echo "wizard hand-over: the file went to the running copy"
