#!/usr/bin/env bash
# Opening a configuration file and showing its page (target: under 50 ms). Builds the
# benchmark (ORVANT_BUILD_BENCH) in the build folder and runs it off screen.
# Usage: bench/open_file.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANT_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DORVANT_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target bench_open_file >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/bench_open_file"
