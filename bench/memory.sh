#!/usr/bin/env bash
# Peak memory (largest resident set) of the wizard, shown and left idle for two seconds off
# screen, and of orvant-cli detecting and writing a modem on a pseudo-terminal.
# Usage: bench/memory.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${ORVANT_BIN_DIR:-$root/build/src}
work=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"

megabytes() { awk '{ printf "%.1f", $1 / 1024 }' "$1"; }

# The wizard: up, painted, then closed.
QT_QPA_PLATFORM=offscreen /usr/bin/time -f '%M' -o "$work/wizard.rss" "$bin/orvant-wizard" 2>/dev/null &
time_pid=$!
sleep 2
wizard_pid=$(pgrep -P "$time_pid" || true)
[ -z "$wizard_pid" ] || kill "$wizard_pid"
wait "$time_pid" 2>/dev/null || true
echo "orvant-wizard: peak memory $(tail -n 1 "$work/wizard.rss" | awk '{ printf "%.1f", $1 / 1024 }') MB"

# orvant-cli: a whole write (detection included) of a general-purpose modem.
"$bin/orvant-modem-sim" --model 1 --link "$work/modem" >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
printf '[Modem Settings]\r\nModem Type=ORVANT-1 (Industrial Modem)\r\nAnswer Rings=3\r\n' \
  >"$work/plant.qmx"
/usr/bin/time -f '%M' -o "$work/cli.rss" "$bin/orvant-cli" write "$work/plant.qmx" \
  --port "$work/modem" >/dev/null
echo "orvant-cli write: peak memory $(megabytes "$work/cli.rss") MB"
