#!/usr/bin/env bash
# The Debian package made from build/: it holds the three programs, the desktop entry, the icon,
# a manual page for each program, orvant-cli's bash completion, the user guide and the licence;
# apt installs it with its dependencies, and the command of the menu entry starts the wizard.
# The package is removed again afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export ORVANT_BIN_DIR=$root/build/src
source "$root/tests/e2e/lib.bash"

deb=$("$root/scripts/make-deb.sh" | tail -n 1)
[ -f "$deb" ] || fail "scripts/make-deb.sh made no package"
contents=$(dpkg-deb -c "$deb")
for path in usr/bin/orvant-wizard usr/bin/orvant-cli usr/bin/orvant-modem-sim \
  usr/share/applications/orvant-wizard.desktop \
  usr/share/icons/hicolor/scalable/apps/orvant-wizard.svg \
  usr/share/man/man1/orvant-wizard.1 usr/share/man/man1/orvant-cli.1 \
  usr/share/man/man1/orvant-modem-sim.1 usr/share/bash-completion/completions/orvant-cli \
  usr/share/doc/orvant-wizard/user-guide.md \
  usr/share/doc/orvant-wizard/LICENSE usr/share/doc/orvant-wizard/copyright; do
  grep -q " \./$path\$" <<<"$contents" || fail "the package lacks /$path"
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q "libqt6widgets6" <<<"$depends" || fail "the package's dependencies lack Qt: $depends"
echo "deb: $(basename "$deb") holds the programs, the menu entry, the icon, three manual pages," \
  "the bash completion, the guide and the licence"

if [ "$(id -u)" -ne 0 ]; then
  echo "deb: not root, so the package is not installed here"
  exit 0
fi
if dpkg-query -W orvant-wizard >/dev/null 2>&1; then
  fail "orvant-wizard is installed on this machine already; not touching it"
fi
trap 'apt-get remove -y -qq orvant-wizard >/dev/null 2>&1 || true; cleanup' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt could not install the package"
}
command=$(sed -n 's/^Exec=//p' /usr/share/applications/orvant-wizard.desktop)
[ "$(command -v "${command%% *}")" = /usr/bin/orvant-wizard ] ||
  fail "the menu entry's command is not the installed wizard"
! command -v man >/dev/null || man -w orvant-wizard >/dev/null || fail "man does not find orvant-wizard(1)"

start_display
(cd / && exec $command) >"$work/installed.log" 2>&1 &
pids+=($!)
wait_for_window "VELNOR ORVANT Wizard" >/dev/null
echo "deb: installed with apt; the menu entry's command brought up the wizard"
