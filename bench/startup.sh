#!/usr/bin/env bash
# Start-up benchmark: from launching orvant-wizard to its window being up and painted, under a
# virtual X display. Prints each run and the median (target: under 0.5 s).
# Usage: bench/startup.sh [RUNS]   (build first: scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
wizard=${ORVANT_BIN_DIR:-$root/build/src}/orvant-wizard
runs=${1:-10}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
read -r -t 10 -u "$display_fd" number
export DISPLAY=":$number"

times=()
for run in $(seq "$runs"); do
  mark="$work/mark.$run"
  start=$(date +%s%N)
  ORVANT_STARTUP_MARK="$mark" "$wizard" &
  pid=$!
  for _ in $(seq 500); do [ -s "$mark" ] && break; sleep 0.01; done
  painted=$(cat "$mark")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  ms=$(( (painted - start) / 1000000 ))
  times+=("$ms")
  echo "run $run: ${ms} ms"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
echo "start to first paint, median of $runs: ${median} ms (target < 500 ms)"
