#!/usr/bin/env bash
# The Debian package as Debian makes it: scripts/make-deb.sh runs dpkg-buildpackage -b on this
# tree and collects the packages into build/package/. Then the package is checked as a Debian
# packager checks one (lintian, pedantic, failing on errors and warnings; the desktop entry,
# the AppStream description and the manual pages by their own validators; the hardening of the
# programs), installed with apt, and tried as a user of a desktop tries it: the .qmx type is
# the wizard's, the menu entry's command with a .qmx file brings up the window and loads the
# file, and Help finds the guide with /usr/share/doc/orvant-wizard removed. Last, the package is
# purged and nothing of it may stay behind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export ORVANT_BIN_DIR=$root/build/src
source "$root/tests/e2e/lib.bash"
title="VELNOR ORVANT Wizard"

started=$SECONDS
deb=$("$root/scripts/make-deb.sh" | tail -n 1)
echo "deb: scripts/make-deb.sh took $((SECONDS - started)) s"
[ -f "$deb" ] || fail "scripts/make-deb.sh made no package"
package_dir=$(dirname "$deb")
ls "$package_dir"/orvant-wizard-dbgsym_*.deb >/dev/null 2>&1 || fail "no debug symbol package"

# --- what the package holds ---------------------------------------------------------------
contents=$(dpkg-deb -c "$deb")
for path in usr/bin/orvant-wizard usr/bin/orvant-cli usr/bin/orvant-modem-sim \
  usr/share/applications/orvant-wizard.desktop \
  usr/share/icons/hicolor/scalable/apps/orvant-wizard.svg \
  usr/share/icons/hicolor/scalable/mimetypes/application-x-orvant-qmx.svg \
  usr/share/mime/packages/orvant-wizard.xml \
  usr/share/metainfo/org.example.orvant_wizard.metainfo.xml \
  usr/share/man/man1/orvant-wizard.1.gz usr/share/man/man1/orvant-cli.1.gz \
  usr/share/man/man1/orvant-modem-sim.1.gz \
  usr/share/bash-completion/completions/orvant-cli \
  usr/share/bash-completion/completions/orvant-wizard \
  usr/share/bash-completion/completions/orvant-modem-sim \
  usr/share/orvant-wizard/user-guide.md usr/share/orvant-wizard/LICENSE \
  usr/share/orvant-wizard/images/open-page.png \
  usr/share/doc/orvant-wizard/copyright usr/share/doc/orvant-wizard/changelog.gz; do
  grep -q " \./$path\$" <<<"$contents" || fail "the package lacks /$path"
done
[ "$(dpkg-deb -f "$deb" Section)" = comm ] || fail "the package is not in section comm"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libudev1; do
  grep -q "$library" <<<"$depends" || fail "the package's dependencies lack $library: $depends"
done
grep -q bash-completion <<<"$(dpkg-deb -f "$deb" Recommends)" ||
  fail "the package does not recommend bash-completion"

# --- checked as Debian checks packages ----------------------------------------------------
lintian --pedantic --fail-on error,warning \
  "$package_dir"/*.changes >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log" >&2
  fail "lintian found errors or warnings"
}
dpkg-deb -x "$deb" "$work/unpacked"
usr="$work/unpacked/usr"
desktop-file-validate "$usr/share/applications/orvant-wizard.desktop" ||
  fail "desktop-file-validate refused the menu entry"
appstreamcli validate --no-net --pedantic \
  "$usr/share/metainfo/org.example.orvant_wizard.metainfo.xml" >"$work/appstream.log" 2>&1 || {
  cat "$work/appstream.log" >&2
  fail "appstreamcli refused the AppStream description"
}
for page in "$usr"/share/man/man1/*.1.gz; do
  zcat "$page" >"$work/page.1"
  mandoc -T lint "$work/page.1" >&2 || fail "mandoc -T lint found faults in $(basename "$page")"
done
for program in orvant-wizard orvant-cli orvant-modem-sim; do
  binary="$usr/bin/$program"
  dynamic=$(readelf -d "$binary")
  grep -q 'FLAGS.*BIND_NOW' <<<"$dynamic" || fail "$program is not linked with bind-now"
  grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$program is not position independent"
  symbols=$(readelf --dyn-syms -W "$binary")
  grep -q '__[a-z_]*_chk@' <<<"$symbols" || fail "$program is not fortified"
done
echo "deb: $(basename "$deb") is lintian clean (pedantic), its menu entry, AppStream" \
  "description and manual pages are valid, and its programs are hardened"

if [ "$(id -u)" -ne 0 ]; then
  echo "deb: not root, so the package is not installed here"
  exit 0
fi
if dpkg-query -W orvant-wizard >/dev/null 2>&1; then
  fail "orvant-wizard is installed on this machine already; not touching it"
fi

# --- installed ----------------------------------------------------------------------------
# Every file where packages put theirs (programs, data, settings, state), before the install,
# to see afterwards that purging left none new; the package's own list is checked besides.
list_files() {
  find /usr /etc /opt /var -xdev \( -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache \
    -o -path /var/log -o -path /var/tmp -o -path /var/lock -o -path /var/run \) -prune \
    -o -print 2>/dev/null | sort
}
list_files >"$work/before.list"
trap 'apt-get purge -y -qq orvant-wizard >/dev/null 2>&1 || true; cleanup' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt could not install the package"
}
dpkg-query -L orvant-wizard >"$work/package.list"
! command -v man >/dev/null || man -w orvant-wizard >/dev/null || fail "man does not find orvant-wizard(1)"

# The desktop's database gives .qmx files, by name and by content, to the wizard.
export XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_DATA_HOME="$work/data"
default=$(xdg-mime query default application/x-orvant-qmx)
[ "$default" = orvant-wizard.desktop ] ||
  fail "xdg-mime names \"$default\", not the wizard, for application/x-orvant-qmx"
mkdir -p "$work/files"
printf '[Modem Settings]\r\nModem Type=ORVANT-4 (Leased Line Industrial Modem)\r\nCountry=Canada\r\n' \
  >"$work/files/pump station.qmx"
cp "$work/files/pump station.qmx" "$work/files/pump-station-copy"
for file in "pump station.qmx" pump-station-copy; do
  type=$(xdg-mime query filetype "$work/files/$file")
  [ "$type" = application/x-orvant-qmx ] || fail "xdg-mime takes $file for $type"
done
echo "deb: xdg-mime gives .qmx files (and a copy without the ending) to the wizard"

# Starts a command under strace, which writes what it opens into the file $1, and waits for the
# wizard's window named $2 (its id in $started_window). Both strace and the program it started
# are stopped with stop_started.
start_traced() {
  local log=$1 window=$2
  shift 2
  (cd / && exec strace -f -qq -e trace=openat -o "$log" "$@") >>"$work/installed.log" 2>&1 &
  local tracer=$!
  pids+=("$tracer")
  started_window=$(wait_for_window "$window")
  started=("$tracer" $(pgrep -P "$tracer" || true))
  pids+=("${started[@]:1}")
}
stop_started() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  done
  started=()
}

# The menu entry's command with a .qmx file, as a file manager runs it on a double-click: the
# window comes up and the wizard reads the file. strace shows what the program opens.
start_display
command=$(sed -n 's/^Exec=//p' /usr/share/applications/orvant-wizard.desktop)
[ "$(command -v "${command%% *}")" = /usr/bin/orvant-wizard ] ||
  fail "the menu entry's command is not the installed wizard"
read -r -a words <<<"$command"
for index in "${!words[@]}"; do
  [ "${words[$index]}" != %f ] || words[$index]="$work/files/pump station.qmx"
done
# The window's title names the file it loaded.
start_traced "$work/opened.log" "pump station.qmx "$'\xe2\x80\x93'" $title" "${words[@]}"
for _ in $(seq 100); do
  grep -q "pump station.qmx\", O_RDONLY.* = [0-9]" "$work/opened.log" && break
  sleep 0.1
done
grep -q "pump station.qmx\", O_RDONLY.* = [0-9]" "$work/opened.log" ||
  fail "the wizard started from the menu entry's command did not read the .qmx file"
# A file it could not take would bring up a box beside the window.
sleep 2
[ "$(windows_named "$title" | wc -l)" -eq 0 ] || fail "the wizard did not take the .qmx file quietly"
echo "deb: the menu entry's command brought up the wizard with the .qmx file loaded (named in its title)"

# Help without /usr/share/doc/orvant-wizard (which an administrator may drop): the guide comes
# up from the program's own data folder. A fresh wizard shows the open page, whose large
# "Run On-line Modem Documentation" button is reached with the Tab key; each try starts a
# fresh copy, moves the focus one step further and presses Space, until the guide's window
# comes up.
stop_started
rm -rf /usr/share/doc/orvant-wizard
help_up=""
for tabs in $(seq 1 10); do
  start_traced "$work/help.log" "$title" /usr/bin/orvant-wizard
  window=$started_window
  sleep 1
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --delay 100 $(printf 'Tab %.0s' $(seq "$tabs")) space
  for _ in $(seq 30); do
    help_up=$(windows_named "User Guide - $title" | head -n 1)
    [ -z "$help_up" ] || break 2
    sleep 0.1
  done
  stop_started
done
[ -n "$help_up" ] || fail "the open page's documentation button brought up no help window"
for _ in $(seq 50); do
  grep -q '/usr/share/orvant-wizard/images/[a-z-]*\.png", O_RDONLY.* = [0-9]' "$work/help.log" && break
  sleep 0.1
done
grep -q '/usr/share/orvant-wizard/user-guide.md", O_RDONLY.* = [0-9]' "$work/help.log" ||
  fail "Help did not open the installed guide"
grep -q '/usr/share/orvant-wizard/images/[a-z-]*\.png", O_RDONLY.* = [0-9]' "$work/help.log" ||
  fail "Help did not show the guide's pictures"
echo "deb: Help showed the guide with /usr/share/doc/orvant-wizard removed"

# --- purged -------------------------------------------------------------------------------
stop_started
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq orvant-wizard >"$work/purge.log" 2>&1 || {
  cat "$work/purge.log" >&2
  fail "apt could not purge the package"
}
list_files >"$work/after.list"
left=$(comm -13 "$work/before.list" "$work/after.list")
[ -z "$left" ] || fail "purging left files behind: $left"
while read -r path; do
  [ ! -f "$path" ] && [ ! -L "$path" ] || fail "purging left $path of the package behind"
done <"$work/package.list"
echo "deb: purged, leaving no file behind"
