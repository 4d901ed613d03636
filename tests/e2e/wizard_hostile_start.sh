#!/usr/bin/env bash
# The wizard starts under hostile surroundings with its window up: a background picture path in
# "modemwiz.ini" that names a named pipe (opened, it would block for ever), a copy that holds
# the one-copy lock but never answers (the new copy says so and runs on its own), and a runtime
# folder that anyone may write into (the copies meet in the user's private folder instead, so a
# second copy still raises the first).
source "$(dirname "$0")/lib.bash"
title="VELNOR ORVANT Wizard"

start_display
mkdir -p "$XDG_CONFIG_HOME/orvant-wizard"
mkfifo "$work/picture.bmp"
printf '[Skin - Main]\r\nBackgroundType=0\r\nBackgroundPath=%s\r\nBackgroundStyle=1\r\n[Skin - Open]\r\nBackgroundType=0\r\nBackgroundPath=%s\r\n' \
  "$work/picture.bmp" "$work/picture.bmp" >"$XDG_CONFIG_HOME/orvant-wizard/modemwiz.ini"

# A stuck copy: it holds the lock, and nobody listens on the socket.
(exec 9>"$XDG_RUNTIME_DIR/orvant-wizard.lock" && flock 9 && exec sleep 120) >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  flock -n "$XDG_RUNTIME_DIR/orvant-wizard.lock" true || break
  sleep 0.1
done

"$bin_dir/orvant-wizard" >"$work/first.log" 2>&1 &
pids+=($!)
first=$!
wait_for_window "$title" >/dev/null
kill -0 "$first" || fail "the wizard ended: $(cat "$work/first.log")"
grep -qF "another copy of the wizard is running but did not answer; starting on its own." \
  "$work/first.log" || fail "the stuck copy was not mentioned: $(cat "$work/first.log")"
echo "window up with a named pipe as picture and a stuck copy holding the lock"
kill "$first"
wait "$first" 2>/dev/null || true

# A runtime folder that anyone may write into: the guard moves to the private folder.
mkdir -m 777 "$work/shared-runtime"
chmod 777 "$work/shared-runtime"
export XDG_RUNTIME_DIR="$work/shared-runtime" TMPDIR="$work/private-temp"
mkdir "$TMPDIR"
"$bin_dir/orvant-wizard" >"$work/guarded.log" 2>&1 &
pids+=($!)
guarded=$!
wait_for_window "$title" >/dev/null
[ -S "$TMPDIR/orvant-wizard-$(id -u)/orvant-wizard.socket" ] ||
  fail "no guard in the private folder: $(ls -la "$TMPDIR" 2>&1)"
timeout 10 "$bin_dir/orvant-wizard" >"$work/second.log" 2>&1 || fail "second copy failed: $?"
[ "$(windows_named "$title" | wc -l)" -eq 1 ] || fail "a second wizard window opened"
kill -0 "$guarded" || fail "the first copy is gone"
echo "unsafe runtime folder: the second copy raised the first"
