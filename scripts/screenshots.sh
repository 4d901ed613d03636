#!/usr/bin/env bash
# Pictures of the wizard for a person to look over: every page of every model at the window's
# default size, the file dialogs, and the real program as it comes up in its demonstration
# mode ("orvant-wizard --simulate N") on a virtual X display.
# Usage: scripts/screenshots.sh FOLDER   (build first: scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANT_BUILD_DIR:-$root/build}
out=${1:?usage: scripts/screenshots.sh FOLDER}
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Every page, walked through the real window against a simulated modem of each model.
QT_QPA_PLATFORM=offscreen ORVANT_SCREENSHOT_DIR="$out" \
  "$build/tests/gui_page_screenshots_test" >"$work/pages.log" 2>&1 || {
  cat "$work/pages.log" >&2
  echo "screenshots: a page did not fit the window (see above)" >&2
  exit 1
}

# The program itself, one model after the other.
if command -v Xvfb >/dev/null && command -v import >/dev/null; then
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  read -r -t 10 -u "$display_fd" number
  export DISPLAY=":$number"
  for model in 1 2 3 4 5; do
    mark="$work/mark.$model"
    ORVANT_STARTUP_MARK="$mark" "$build/src/orvant-wizard" --simulate "$model" &
    pid=$!
    for _ in $(seq 500); do [ -s "$mark" ] && break; sleep 0.01; done
    sleep 0.3
    import -window root "$out/wizard-simulate-$model.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
else
  echo "screenshots: Xvfb or ImageMagick's import is missing; the program itself was not shot" >&2
fi
echo "$(find "$out" -name '*.png' | wc -l) pictures in $out"
