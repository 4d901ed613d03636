#!/usr/bin/env bash
# Peak memory of one orvant-cli write on 16 ports against the same write on one port, both over
# a configuration file of about 10 MB (a long description), each modem an orvant-modem-sim on
# its own pseudo-terminal. The file is loaded and checked once; each port's job holds only its
# own plan, so the 16-port figure may exceed the one-port figure by at most 16 times what a
# job needs, measured as the one-port write of a small file over `orvant-cli commands` of the
# same small file (which loads it but opens no port). Prints the figures and the ratio of the
# 16-port peak to that target (at most 1); fails when it is missed or a write fails.
# About half a minute. Usage: bench/many_ports_memory.sh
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
ports=16

# peak_kb NAME COMMAND...: runs the command, keeps its peak resident memory in $work/NAME.kb.
peak_kb() {
  local name=$1
  shift
  /usr/bin/time -f '%M' -o "$work/$name.kb" "$@" >"$work/$name.out" 2>"$work/$name.err" ||
    { echo "$name failed:"; cat "$work/$name.out" "$work/$name.err"; exit 1; }
}

for n in $(seq 0 $((ports + 1))); do
  "$bin/orvant-modem-sim" --model 1 --link "$work/m$n" >"$work/m$n.out" 2>"$work/m$n.err" &
  pids+=($!)
done
for n in $(seq 0 $((ports + 1))); do
  for _ in $(seq 50); do [ -s "$work/m$n.out" ] && break; sleep 0.1; done
done

printf '[Modem Settings]\r\nModem Type=ORVANT-1 (Industrial Modem)\r\nAnswer Rings=3\r\n' \
  >"$work/small.qmx"
{
  printf '[Modem Settings]\r\nModem Type=ORVANT-1 (Industrial Modem)\r\nAnswer Rings=3\r\n'
  printf 'Description=Pump station 7\r\n'
  line=$(printf 'Panel %01000d' 0)
  for n in $(seq 2 10000); do printf 'Description %d=%s\r\n' "$n" "$line"; done
  printf 'Description Lines=10000\r\n'
} >"$work/large.qmx"

many=()
for n in $(seq 1 $ports); do many+=(--port "$work/m$n"); done
peak_kb commands "$bin/orvant-cli" commands "$work/small.qmx"
runs=()
peak_kb small "$bin/orvant-cli" write "$work/small.qmx" --port "$work/m0" &
runs+=($!)
peak_kb one "$bin/orvant-cli" write "$work/large.qmx" --port "$work/m$((ports + 1))" &
runs+=($!)
peak_kb many "$bin/orvant-cli" write "$work/large.qmx" "${many[@]}" &
runs+=($!)
for run in "${runs[@]}"; do wait "$run"; done

mb() { awk "BEGIN { printf \"%.1f\", $1 / 1024 }"; }
file_mb=$(awk "BEGIN { printf \"%.1f\", $(stat -c %s "$work/large.qmx") / 1048576 }")
job_kb=$(($(cat "$work/small.kb") - $(cat "$work/commands.kb")))
[ "$job_kb" -gt 0 ] || job_kb=0
target_kb=$(($(cat "$work/one.kb") + ports * job_kb))
ratio=$(awk "BEGIN { printf \"%.3f\", $(cat "$work/many.kb") / $target_kb }")
echo "file: $file_mb MB"
echo "1 port: $(mb "$(cat "$work/one.kb")") MB; $ports ports: $(mb "$(cat "$work/many.kb")") MB"
echo "what a port's job needs: $(mb "$job_kb") MB; target: $(mb "$target_kb") MB"
echo "ratio $ports ports / target: $ratio (at most 1)"
awk "BEGIN { exit !($ratio <= 1) }"
