#!/usr/bin/env bash
# Runs every benchmark on the plain optimised build (build/, with the benchmark programs):
# the modem jobs over a pseudo-terminal (each model's detection and write: wall time over the
# settle times, and the cost of each exchange beyond them; the verified write of models 2 and 3
# against the plain write), the wizard's start to first paint,
# opening a configuration file, the terminal under a stream, peak memory, eight modems written
# at once against one alone, sixteen ports over one large file against one port, and the cost of
# recording a job in the history. Each prints its figures and its target; the script fails when
# any target is missed. About ten minutes.
# Usage: bench/run-all.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANT_BUILD_DIR:-$root/build}
export ORVANT_BIN_DIR=$build/src

"$root/scripts/setup.sh"
ORVANT_BUILD_DIR="$build" "$root/scripts/build.sh" || exit 1
cmake -S "$root" -B "$build" -DORVANT_BUILD_BENCH=ON >/dev/null &&
  cmake --build "$build" -j2 >/dev/null || exit 1

failed=()
run() {
  local name=$1
  shift
  echo "== $name"
  "$@" || failed+=("$name")
}
run "modem jobs" "$build/bench/bench_link_jobs" "$build/src/orvant-modem-sim"
run "start-up" "$root/bench/startup.sh" 10
run "open a file" "$root/bench/open_file.sh"
run "terminal stream" "$root/bench/terminal.sh"
run "memory" "$root/bench/memory.sh"
run "eight ports at once" "$root/bench/many_ports.sh"
run "sixteen ports over one large file" "$root/bench/many_ports_memory.sh"
run "job history" "$build/bench/bench_job_history"

if [ ${#failed[@]} -gt 0 ]; then
  echo "missed: ${failed[*]}"
  exit 1
fi
echo "every target met"
