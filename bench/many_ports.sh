#!/usr/bin/env bash
# Eight modems written with one orvant-cli write call against one modem written alone, for each
# of the five models, side by side in one run: each modem is an orvant-modem-sim on its own
# pseudo-terminal. Prints the wall times, their ratio (target at most 1.05) and the peak memory
# and CPU time of the eight-port call. Fails when a ratio misses the target or a write fails.
# About five minutes (the settle times of thirteen writes per model).
# Usage: bench/many_ports.sh [MODEL...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${ORVANT_BIN_DIR:-$root/build/src}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config"

model_names=("" "ORVANT-1 (Industrial Modem)" "ORVANT-2 (PLC Self-Dialing Modem)"
  "ORVANT-3 (Modem with RS485 Port)" "ORVANT-4 (Leased Line Industrial Modem)"
  "ORVANT-5 (Advanced 56K Modem)")
target=1.05
models=("$@")
[ ${#models[@]} -gt 0 ] || models=(1 2 3 4 5)

now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }

missed=0
printf '%-6s %10s %10s %7s %12s %10s\n' model "1 port" "8 ports" ratio "peak memory" "CPU time"
for model in "${models[@]}"; do
  for n in $(seq 0 8); do
    "$bin/orvant-modem-sim" --model "$model" --link "$work/m$model-$n" \
      >"$work/m$model-$n.out" 2>"$work/m$model-$n.err" &
    pids+=($!)
  done
  for n in $(seq 0 8); do
    for _ in $(seq 50); do [ -s "$work/m$model-$n.out" ] && break; sleep 0.1; done
  done
  printf '[Modem Settings]\r\nModem Type=%s\r\n' "${model_names[$model]}" >"$work/m$model.qmx"

  start=$(now)
  "$bin/orvant-cli" write "$work/m$model.qmx" --port "$work/m$model-0" >/dev/null 2>"$work/one.err" ||
    { echo "model $model: the single write failed: $(cat "$work/one.err")"; exit 1; }
  one=$(calc "$(now) - $start")

  ports=()
  for n in $(seq 1 8); do ports+=(--port "$work/m$model-$n"); done
  start=$(now)
  /usr/bin/time -f '%M %U %S' -o "$work/eight.time" \
    "$bin/orvant-cli" write "$work/m$model.qmx" "${ports[@]}" >"$work/eight.out" 2>"$work/eight.err" ||
    { echo "model $model: the eight-port write failed:"; cat "$work/eight.out" "$work/eight.err"; exit 1; }
  eight=$(calc "$(now) - $start")

  ratio=$(calc "$eight / $one")
  read -r rss user system <"$work/eight.time"
  printf '%-6s %9.2fs %9.2fs %7.4f %9.1f MB %9.2fs\n' "$model" "$one" "$eight" "$ratio" \
    "$(calc "$rss / 1024")" "$(calc "$user + $system")"
  if [ "$(calc "($ratio > $target)")" != "0.0000" ]; then missed=1; fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
done
echo "target: 8 ports at most $target times 1 port"
exit "$missed"
