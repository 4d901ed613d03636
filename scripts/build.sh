#!/usr/bin/env bash
# Configures (once) and builds the wizard, the command-line tool, the simulator and the tests.
# Arguments are extra CMake options for the first configuration of the build folder, e.g.
# ORVANT_BUILD_DIR=build-check scripts/build.sh -DORVANT_SANITIZE=ON
#
#   ORVANT_BUILD_DIR  the build folder (default build/)
#   ORVANT_WERROR     ON makes compiler warnings errors (CI and developers' checks); a user's
#                     build keeps them as warnings, so a newer or older compiler cannot stop it
#   ORVANT_TARGETS    the targets to build, separated by blanks (default: everything)
#
# The compiler's and CMake's own messages are shown; a failure says which step failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANT_BUILD_DIR:-$root/build}
werror=${ORVANT_WERROR:-OFF}
read -r -a targets <<<"${ORVANT_TARGETS:-}"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

configure() {
  local log
  log=$(mktemp)
  if ! cmake -S "$root" -B "$build" "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "build: configuring $build failed (CMake's messages above)" >&2
    exit 1
  fi
  rm -f "$log"
}

if [ ! -f "$build/build.ninja" ]; then
  echo "Configuring $build"
  configure -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANT_WERROR="$werror" \
    "${launcher[@]}" "$@"
elif ! grep -qx "ORVANT_WERROR:BOOL=$werror" "$build/CMakeCache.txt"; then
  configure -DORVANT_WERROR="$werror"
fi

target_args=()
[ ${#targets[@]} -eq 0 ] || target_args=(--target "${targets[@]}")
if ! cmake --build "$build" -j2 "${target_args[@]}"; then
  echo "build: building in $build failed (the compiler's messages are above)" >&2
  exit 1
fi
