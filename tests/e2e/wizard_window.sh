#!/usr/bin/env bash
# The wizard comes up under a virtual X display with its caption, and a second copy started
# meanwhile exits at once and raises the first window instead of opening another.
source "$(dirname "$0")/lib.bash"
title="VELNOR ORVANT Wizard"

start_display
"$bin_dir/orvant-wizard" >"$work/first.log" 2>&1 &
pids+=($!)
first=$!
wizard=$(wait_for_window "$title")

# Cover the wizard with another window.
xmessage -name cover -geometry 1024x768+0+0 "cover" &
pids+=($!)
wait_for_window cover >/dev/null
top=$(xwininfo -root -children | awk '$2 ~ /^"(cover|VELNOR)/ { print $1; exit }')
[ "$top" != "$wizard" ] || fail "the cover window did not go on top"

start=$(date +%s%N)
timeout 10 "$bin_dir/orvant-wizard" >"$work/second.log" 2>&1 || fail "second copy failed: $?"
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$elapsed_ms" -lt 10000 ] || fail "second copy took ${elapsed_ms} ms to exit"

for _ in $(seq 100); do
  top=$(xwininfo -root -children | awk '$2 ~ /^"(cover|VELNOR)/ { print $1; exit }')
  [ "$top" = "$wizard" ] && break
  sleep 0.1
done
[ "$top" = "$wizard" ] || fail "the first wizard window was not raised"
[ "$(windows_named "$title" | wc -l)" -eq 1 ] || fail "a second wizard window opened"
kill -0 "$first" || fail "the first copy is gone"
echo "wizard window: up, single copy raised"
