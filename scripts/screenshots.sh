#!/usr/bin/env bash
# Pictures of the wizard for a person to look over: every page of every model at the window's
# default size, the dialogs and message boxes, and the real program as it comes up in its
# demonstration mode ("orvant-wizard --simulate N") on a virtual X display.
# Usage: scripts/screenshots.sh [--scale S] [--screen WxH] FOLDER   (build first: scripts/build.sh)
#   --scale S     Qt's scale factor (QT_SCALE_FACTOR), e.g. 1.5 or 2, as on a high-density screen
#   --screen WxH  the size of the screen the window opens on, e.g. 1366x768 (default: the
#                 offscreen platform's own screen, and 1024x768 for the real program)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANT_BUILD_DIR:-$root/build}
scale=
screen=
while [ $# -gt 1 ]; do
  case $1 in
    --scale) scale=${2:?--scale needs a factor}; shift 2 ;;
    --screen) screen=${2:?--screen needs WxH}; shift 2 ;;
    *) break ;;
  esac
done
out=${1:?usage: scripts/screenshots.sh [--scale S] [--screen WxH] FOLDER}
if [ -n "$screen" ] && ! [[ $screen =~ ^[0-9]+x[0-9]+$ ]]; then
  echo "screenshots: --screen takes WIDTHxHEIGHT, e.g. 1366x768" >&2
  exit 2
fi
if [ -n "$scale" ]; then
  export QT_SCALE_FACTOR=$scale
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Every page, walked through the real window against a simulated modem of each model.
platform=offscreen
if [ -n "$screen" ]; then
  cat >"$work/screen.json" <<JSON
{"screens": [{"name": "screen", "x": 0, "y": 0, "width": ${screen%x*}, "height": ${screen#*x},
  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
JSON
  platform="offscreen:configfile=$work/screen.json"
fi
QT_QPA_PLATFORM=$platform ORVANT_SCREENSHOT_DIR="$out" \
  "$build/tests/gui_page_screenshots_test" >"$work/pages.log" 2>&1 || {
  cat "$work/pages.log" >&2
  echo "screenshots: a page did not fit the window (see above)" >&2
  exit 1
}

# The program itself, one model after the other.
if command -v Xvfb >/dev/null && command -v import >/dev/null; then
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 "${screen:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 &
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
