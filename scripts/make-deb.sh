#!/usr/bin/env bash
# Builds the three programs in build/ (as scripts/run-wizard does) and makes the Debian package
# from them: build/package/orvant-wizard_<version>_<arch>.deb, its dependencies worked out from
# the programs' libraries. Install it with: sudo apt install ./build/package/orvant-wizard_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANT_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
ORVANT_BUILD_DIR="$build" ORVANT_TARGETS="orvant-wizard orvant-cli orvant-modem-sim" \
  "$root/scripts/build.sh"
# Packages made earlier would be listed below as if they were this one.
rm -rf "$build/package"
if ! (cd "$build" && cpack -G DEB -B "$build/package" >"$build/cpack.log" 2>&1); then
  cat "$build/cpack.log" >&2
  echo "make-deb: cpack failed (its messages above)" >&2
  exit 1
fi
ls "$build"/package/*.deb
