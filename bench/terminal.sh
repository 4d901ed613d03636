#!/usr/bin/env bash
# The terminal under a steady stream: orvant-cli terminal against orvant-modem-sim on a real
# pseudo-terminal, asking "AT&V" every 40 ms so that the modem's answers stream in faster than a
# 115200 baud line could carry them. Checks that no byte is lost (every answer printed whole
# and alike) and measures the terminal's CPU use (target: under 5 %) and peak memory.
# Usage: bench/terminal.sh [COMMANDS]   (default 250, about ten seconds)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${ORVANT_BIN_DIR:-$root/build/src}
count=${1:-250}
work=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$bin/orvant-modem-sim" --model 1 --link "$work/modem" >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done

{
  date +%s.%N >"$work/stream.start"
  for _ in $(seq "$count"); do
    echo 'AT&V'
    sleep 0.04
  done
  date +%s.%N >"$work/stream.end"
} | /usr/bin/time -f '%e %U %S %M' -o "$work/time" \
  "$bin/orvant-cli" terminal --port "$work/modem" >"$work/out" 2>"$work/err"

read -r wall user sys rss_kb <"$work/time"
bytes=$(wc -c <"$work/out")
# The echo of each command opens a block; every block must be the same, whole answer. What
# comes before the first (the echo of "+++" and the modem's "OK" to it) is no answer; an "OK"
# that came late would stand in the first block and make it differ.
blocks=$(awk '/AT&V$/ { n++ } END { print n + 0 }' "$work/out")
distinct=$(awk '/AT&V$/ { if (seen) print block; seen = 1; block = "" }
                { block = block $0 "|" } END { print block }' "$work/out" | sort -u | wc -l)
stream=$(awk -v a="$(cat "$work/stream.start")" -v b="$(cat "$work/stream.end")" 'BEGIN { print b - a }')
rate=$(awk -v b="$bytes" -v w="$stream" 'BEGIN { printf "%.0f", b / w }')
cpu=$(awk -v u="$user" -v s="$sys" -v w="$wall" 'BEGIN { printf "%.2f", 100 * (u + s) / w }')
echo "terminal: $count answers, $bytes bytes printed while streaming ${stream} s (${rate} bytes/s; 115200 baud carries 11520)"
echo "terminal: answers printed $blocks of $count, all alike: $([ "$distinct" -eq 1 ] && echo yes || echo NO)"
echo "terminal: CPU ${cpu} % (target < 5 %), peak memory $((rss_kb / 1024)) MB"
[ "$blocks" -eq "$count" ] && [ "$distinct" -eq 1 ] &&
  awk -v c="$cpu" 'BEGIN { exit !(c < 5) }'
