#!/usr/bin/env bash
# Configures (once) and builds the wizard, the command-line tool, the simulator and the tests.
# Arguments are extra CMake options for the first configuration of the build folder, e.g.
# ORVANT_BUILD_DIR=build-check scripts/build.sh -DORVANT_SANITIZE=ON
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANT_BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANT_WERROR=ON \
    "$@" >/dev/null
fi
cmake --build "$build" -j2
