#!/usr/bin/env bash
# Records what goes on the wire: a write of each of the five models and a read-back of each model
# that has one, each against its own simulated modem on a pseudo-terminal (in real time, all side
# by side, about 40 s), plus what `orvant-cli commands` prints for each file and revision. Both
# the simulator's byte log and the tool's --log are kept, with their time stamps stripped.
#
#   scripts/compare-wire.sh BIN_DIR OUT_DIR [EARLIER_OUT_DIR]
#
# BIN_DIR holds orvant-cli and orvant-modem-sim. Given EARLIER_OUT_DIR (a recording of other
# programs), the two recordings are compared and any difference fails the script.
set -euo pipefail

bin_dir=$(cd "${1:?BIN_DIR}" && pwd)
out=${2:?OUT_DIR}
earlier=${3:-}
files=$(cd "$(dirname "$0")/../tests/e2e/wire" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
run=$(mktemp -d)
pids=()
tool_pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT

# The simulator logs "   MS < BYTES"; the tool logs "HH:MM:SS.mmm PORT > BYTES" and a dated
# first line. Keep direction and bytes, and name the port by its case.
strip_sim() { sed -E 's/^ *[0-9]+ //' "$1"; }
strip_cli() {
  sed -E -e '1s/started [0-9-]+ [0-9:]+/started -/' -e 's/^[0-9:.]+ //' \
    -e "s#$run/[a-z0-9-]+/modem#PORT#g" "$1"
}

# start_case NAME MODEL SIM-OPTIONS...: a modem of MODEL at $run/NAME/modem.
start_case() {
  local name=$1 model=$2
  shift 2
  mkdir -p "$run/$name"
  "$bin_dir/orvant-modem-sim" --model "$model" --link "$run/$name/modem" --log "$run/$name/sim.log" \
    "$@" >"$run/$name/sim.out" 2>"$run/$name/sim.err" &
  pids+=($!)
  for _ in $(seq 50); do
    [ -L "$run/$name/modem" ] && return 0
    sleep 0.1
  done
  echo "the simulated modem $name did not start: $(cat "$run/$name/sim.err")" >&2
  return 1
}

# run_case NAME VERB FILE [OPTIONS...]: the tool's VERB on the modem of NAME.
run_case() {
  local name=$1 verb=$2 file=$3
  shift 3
  cp "$files/$file" "$run/$name/in.qmx"
  (
    set +e
    "$bin_dir/orvant-cli" "$verb" "$run/$name/in.qmx" --port "$run/$name/modem" \
      --log "$run/$name/cli.log" "$@" >"$run/$name/out" 2>"$run/$name/err"
    echo "exit $?" >>"$run/$name/out"
  ) &
  tool_pids+=($!)
}

start_case write-1 1 --revision "Rev 2"
start_case write-1r1 1 --revision "Rev 1"
start_case write-1r3 1 --revision "Rev 3"
start_case write-2 2 --revision "Rev 3"
start_case write-3 3 --revision "Rev 2"
start_case write-4 4
start_case write-5 5
start_case read-back-2 2 --revision "Rev 3"
start_case read-back-3 3 --revision "Rev 2"
start_case password-5 5

run_case write-1 write model1.qmx
run_case write-1r1 write model1.qmx
run_case write-1r3 write model1.qmx
run_case write-2 write model2.qmx
run_case write-3 write model3.qmx
run_case write-4 write model4.qmx --choose leased
run_case write-5 write model5.qmx --choose 56k
run_case read-back-2 read-back model2.qmx --out "$run/read-back-2/saved.qmx"
run_case read-back-3 read-back model3.qmx --out "$run/read-back-3/saved.qmx"
run_case password-5 write model5-old-password.qmx --choose 56k
wait "${tool_pids[@]}"
# Read back what the writes stored, on the same modems (the second exchange is in their log).
tool_pids=()
for model in 2 3; do
  (
    set +e
    "$bin_dir/orvant-cli" read-back "$run/write-$model/in.qmx" --port "$run/write-$model/modem" \
      --out "$run/write-$model/saved.qmx" --log "$run/write-$model/cli-read-back.log" \
      >>"$run/write-$model/out" 2>>"$run/write-$model/err"
    echo "exit $?" >>"$run/write-$model/out"
  ) &
  tool_pids+=($!)
done
wait "${tool_pids[@]}"

for dir in "$run"/*/; do
  name=$(basename "$dir")
  strip_sim "$dir/sim.log" >"$out/$name.sim"
  strip_cli "$dir/cli.log" >"$out/$name.cli"
  if [ -f "$dir/cli-read-back.log" ]; then
    strip_cli "$dir/cli-read-back.log" >"$out/$name.read-back.cli"
  fi
  sed -e "s#$run/$name/##g" "$dir/out" >"$out/$name.out"
  sed -e "s#$run/$name/##g" "$dir/err" >"$out/$name.err"
  if [ -f "$dir/saved.qmx" ]; then cp "$dir/saved.qmx" "$out/$name.saved.qmx"; fi
done

for file in "$files"/*.qmx; do
  for rev in "" "Rev 1" "Rev 2" "Rev 3"; do
    for fw in "" 1.00 1.06; do
      args=()
      [ -n "$rev" ] && args+=(--revision "$rev")
      [ -n "$fw" ] && args+=(--firmware "$fw")
      name="commands-$(basename "$file" .qmx)-${rev// /}-$fw"
      set +e
      "$bin_dir/orvant-cli" commands "$file" "${args[@]}" >"$out/$name.out" 2>&1
      echo "exit $?" >>"$out/$name.out"
      set -e
    done
  done
done

# The writes and read-backs (both logs, what the tool printed, the files it saved) must match to
# the byte; what `commands` printed is compared too and each difference is listed, since a
# change there may be meant (a file that fails its checks has no commands to show).
if [ -n "$earlier" ]; then
  status=0
  if diff -r -x 'commands-*' "$earlier" "$out"; then
    echo "PASS: the wire is byte for byte as in $earlier"
  else
    echo "FAIL: the wire differs from $earlier" >&2
    status=1
  fi
  changed=$(diff -rq "$earlier" "$out" | grep -c 'commands-' || true)
  echo "commands: $changed of $(ls "$out" | grep -c '^commands-') outputs differ from $earlier"
  exit "$status"
fi
