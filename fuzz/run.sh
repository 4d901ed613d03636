#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer, libFuzzer) in
# build-fuzz/ and runs each for SECONDS (default 15), two at a time. Each target starts from its
# seed corpus in fuzz/corpus/<target>/ and keeps what it finds in build-fuzz/corpus/<target>/;
# a crash is saved in build-fuzz/artifacts/ and makes the script fail.
# Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANT_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-15}

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANT_BUILD_FUZZERS=ON -DORVANT_WERROR=ON >/dev/null
fi
cmake --build "$build" -j2 --target fuzzers

mkdir -p "$build/artifacts" "$build/logs"
targets=()
for source in "$root"/fuzz/*_fuzzer.cpp; do
  targets+=("$(basename "$source" .cpp)")
done

run_one() {
  local target=$1
  mkdir -p "$build/corpus/$target"
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
    "$build/corpus/$target" "$root/fuzz/corpus/$target" >"$build/logs/$target.log" 2>&1
}

failed=0
summarize() {
  local target=$1 status=$2 runs
  runs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$build/logs/$target.log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "$target: ok (${runs:-no final stats})"
  else
    echo "$target: FAILED (status $status), see $build/logs/$target.log:"
    grep -E 'ERROR|check failed|SUMMARY|Test unit written' "$build/logs/$target.log" | head -n 8
    failed=1
  fi
}

# Two at a time: the machine has two cores.
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  batch=("${targets[@]:i:2}")
  for target in "${batch[@]}"; do
    run_one "$target" &
    pids+=($!)
  done
  for j in "${!batch[@]}"; do
    status=0
    wait "${pids[$j]}" || status=$?
    summarize "${batch[$j]}" "$status"
  done
done
exit "$failed"
