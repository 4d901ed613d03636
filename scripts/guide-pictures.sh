#!/usr/bin/env bash
# Renews the pictures of the user guide (docs/images/) after a change to a view: takes every
# picture afresh with scripts/screenshots.sh, keeps exactly the ones docs/user-guide.md shows,
# under the guide's names, made small (a palette of 48 colours, no metadata, so a view that did
# not change gives the same file), and removes any other picture from docs/images/. Fails when
# the guide shows a picture that no shot below stands for.
# Usage: scripts/guide-pictures.sh   (build first: scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
guide="$root/docs/user-guide.md"
images="$root/docs/images"

# The guide's picture names and the shots they come from.
declare -A shot_of=(
  [open-page]=model1-0-welcome-to-the-modem-wizard
  [com-page]=model1-1-communications-parameters
  [detect-modem]=model1-detect-modem
  [detect-modem-choice]=model4-detect-modem-choice
  [modem-page]=model1-2-modem-parameters
  [self-dial-page]=model2-2-self-dial-parameters
  [rs485-page]=model3-2-rs485-rs232-modem-parameters
  [leased-line-page]=model4-2-leased-line-configuration
  [advanced-page]=model5-2-advanced-feature-parameters
  [write-page]=model2-5-write-page-detected-and-saved
  [terminal]=dialog-terminal
  [ports]=dialog-ports
  [skin-selection]=dialog-skin-selection
)

if ! command -v convert >/dev/null; then
  echo "guide-pictures: ImageMagick's convert is needed to make the pictures small" \
    "(apt-get install imagemagick)" >&2
  exit 1
fi

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
# On the laptop screen the guide's readers have (1366x768), where the Ports dialog shows every
# column without scrolling.
"$root/scripts/screenshots.sh" --screen 1366x768 "$shots" >/dev/null

mapfile -t used < <(grep -o 'images/[A-Za-z0-9_-]*\.png' "$guide" | sed 's|images/||; s|\.png$||' |
  sort -u)
mkdir -p "$images"
for name in "${used[@]}"; do
  shot=${shot_of[$name]:-}
  if [ -z "$shot" ] || [ ! -f "$shots/$shot.png" ]; then
    echo "guide-pictures: the guide shows images/$name.png, but no shot stands for it" >&2
    exit 1
  fi
  convert "$shots/$shot.png" -strip +dither -colors 48 "PNG8:$images/$name.png"
done
for picture in "$images"/*.png; do
  name=$(basename "$picture" .png)
  if ! printf '%s\n' "${used[@]}" | grep -qx -- "$name"; then
    rm -f "$picture"
  fi
done
echo "${#used[@]} pictures of the guide in $images"
