#!/usr/bin/env bash
# cmake --install into a scratch DESTDIR: the three programs in bin/ and runnable, the wizard's
# desktop entry naming its program and icon, the icon a well-formed SVG, and the manual page
# of orvant-cli describing every verb that orvant-cli --help lists.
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
grep -qx 'Exec=orvant-wizard' "$desktop" || fail "the desktop entry does not start the wizard"
grep -qx 'Icon=orvant-wizard' "$desktop" || fail "the desktop entry does not name the icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
fi

icon="$root/share/icons/hicolor/scalable/apps/orvant-wizard.svg"
[ -f "$icon" ] || fail "the icon is missing"
python3 -c 'import sys, xml.etree.ElementTree as et
root = et.parse(sys.argv[1]).getroot()
sys.exit(0 if root.tag == "{http://www.w3.org/2000/svg}svg" else 1)' "$icon" ||
  fail "the icon is not a well-formed SVG"

manual="$root/share/man/man1/orvant-cli.1"
[ -f "$manual" ] || fail "the manual page is missing"
head -n 1 "$manual" | grep -q '^\.TH ORVANT-CLI 1' || fail "the manual page has no title line"
# Every verb of the help text has its own entry (".TP" then the verb in bold).
verbs=$("$root/bin/orvant-cli" --help | sed -n '/^Verbs:/,/^$/p' | awk 'NF && !/^Verbs:/ { print $1 }')
[ -n "$verbs" ] || fail "orvant-cli --help lists no verbs"
for verb in $verbs; do
  grep -A1 -x '\.TP' "$manual" | grep -q "^\\\\fB$verb\\\\fR" || fail "the manual page lacks the verb $verb"
done

# The bash completion is installed and offers the verbs.
completion="$root/share/bash-completion/completions/orvant-cli"
[ -f "$completion" ] || fail "the bash completion is missing"
offered=$(bash -c 'source "$1"; COMP_WORDS=(orvant-cli ""); COMP_CWORD=1; _orvant_cli
  printf "%s\n" "${COMPREPLY[@]}"' completion "$completion")
for verb in $verbs; do
  grep -qx "$verb" <<<"$offered" || fail "the bash completion does not offer $verb"
done
echo "PASS"
