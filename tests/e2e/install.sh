#!/usr/bin/env bash
# cmake --install into a scratch DESTDIR: the three programs in bin/ and runnable, the wizard's
# desktop entry naming its program, icon and the .qmx type, the icons well-formed SVGs, the
# type itself, the AppStream description, the guide in the program's data folder, and the
# manual page of orvant-cli describing every verb that orvant-cli --help lists.
set -euo pipefail

bin_dir=${ORVANT_BIN_DIR:?ORVANT_BIN_DIR must name the build folder of the programs}
build=$(dirname "$bin_dir")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"
root="$work/root/usr"

for program in orvant-wizard orvant-cli orvant-modem-sim; do
  [ -x "$root/bin/$program" ] || fail "bin/$program is missing or not executable"
done
"$root/bin/orvant-cli" --version | grep -q '^orvant-cli [0-9]*\.[0-9]*\.[0-9]* (built ' || fail "the installed orvant-cli does not run"

desktop="$root/share/applications/orvant-wizard.desktop"
[ -f "$desktop" ] || fail "the desktop entry is missing"
grep -qx 'Type=Application' "$desktop" || fail "the desktop entry is no application"
grep -qx 'Exec=orvant-wizard %f' "$desktop" || fail "the desktop entry does not start the wizard with a file"
grep -qx 'MimeType=application/x-orvant-qmx;' "$desktop" || fail "the desktop entry does not take .qmx files"
grep -qx 'Icon=orvant-wizard' "$desktop" || fail "the desktop entry does not name the icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
fi

for icon in "$root/share/icons/hicolor/scalable/apps/orvant-wizard.svg" \
  "$root/share/icons/hicolor/scalable/mimetypes/application-x-orvant-qmx.svg"; do
  [ -f "$icon" ] || fail "the icon $icon is missing"
  python3 -c 'import sys, xml.etree.ElementTree as et
root = et.parse(sys.argv[1]).getroot()
sys.exit(0 if root.tag == "{http://www.w3.org/2000/svg}svg" else 1)' "$icon" ||
    fail "the icon $icon is not a well-formed SVG"
done

# The .qmx type by name and by content, as the desktop's database makes of it.
types="$root/share/mime/packages/orvant-wizard.xml"
[ -f "$types" ] || fail "the .qmx type is missing"
if command -v update-mime-database >/dev/null; then
  update-mime-database "$root/share/mime" || fail "update-mime-database refused the .qmx type"
  grep -qx 'application/x-orvant-qmx:\*\.qmx' "$root/share/mime/globs" || fail "no glob for *.qmx"
  grep -q 'application/x-orvant-qmx' "$root/share/mime/magic" || fail "no content match for .qmx"
fi
metainfo="$root/share/metainfo/org.example.orvant_wizard.metainfo.xml"
[ -f "$metainfo" ] || fail "the AppStream description is missing"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null || fail "the AppStream description is not valid"
fi
for document in user-guide.md LICENSE images/open-page.png; do
  [ -f "$root/share/orvant-wizard/$document" ] || fail "share/orvant-wizard/$document is missing"
done

manual="$root/share/man/man1/orvant-cli.1"
[ -f "$manual" ] || fail "the manual page is missing"
head -n 1 "$manual" | grep -q '^\.TH ORVANT-CLI 1' || fail "the manual page has no title line"
# Every verb of the help text has its own entry (".TP" then the verb in bold).
verbs=$("$root/bin/orvant-cli" --help | sed -n '/^Verbs:/,/^$/p' | awk 'NF && !/^Verbs:/ { print $1 }')
[ -n "$verbs" ] || fail "orvant-cli --help lists no verbs"
for verb in $verbs; do
  grep -A1 -x '\.TP' "$manual" | grep -q "^\\\\fB$verb\\\\fR" || fail "the manual page lacks the verb $verb"
done

# The bash completions are installed; orvant-cli's offers the verbs.
for program in orvant-cli orvant-wizard orvant-modem-sim; do
  [ -f "$root/share/bash-completion/completions/$program" ] || fail "the bash completion of $program is missing"
done
completion="$root/share/bash-completion/completions/orvant-cli"
offered=$(bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"
  COMP_LINE="orvant-cli "; COMP_POINT=${#COMP_LINE}; COMP_WORDS=(orvant-cli ""); COMP_CWORD=1
  _orvant_cli orvant-cli "" orvant-cli; printf "%s\n" "${COMPREPLY[@]}"' completion "$completion")
for verb in $verbs; do
  grep -qx "$verb" <<<"$offered" || fail "the bash completion does not offer $verb"
done
echo "PASS"
