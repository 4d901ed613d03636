#!/usr/bin/env bash
# What a save may write over: orvant-cli read-back --out against a table of things that can stand
# at the output path, run as root and as an unprivileged user. A device node, a named pipe, a
# symbolic link to a missing file, a read-only file and (for the unprivileged user) a file of
# another user are refused before the modem is asked, and stay exactly as they were. A good
# symbolic link, another user's file (as root) and a new name of the longest legal length are
# saved after a real read-back from a simulated self-dialing modem: the link stays a link, the
# file keeps its owner, group and mode. In every case nothing else in the folder changes and no
# temporary file is left behind.
set -euo pipefail

bin_dir=${ORVANT_BIN_DIR:?ORVANT_BIN_DIR must name the build folder of the programs}
work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
  for pid_file in "$work"/*/sim.pid; do
    [ -f "$pid_file" ] && kill "$(cat "$pid_file")" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

old=$'[Modem Settings]\r\nDescription=kept from last week\r\n'
long_name=$(printf 'n%.0s' $(seq 250)).qmx  # 254 characters

# Who runs the tool: ourselves, and as root also the user nobody.
users=("$(id -un)")
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    users+=(nobody)
  else
    echo "SKIP the unprivileged runs: running as root without setpriv or the user nobody"
  fi
fi

as_user() {  # USER COMMAND...
  local user=$1
  shift
  if [ "$user" = "$(id -un)" ]; then
    "$@"
  else
    setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups "$@"
  fi
}

# Every entry of a folder but $2 with its kind, inode, owner, group, mode, size and content.
snapshot() {  # FOLDER [SKIPPED-NAME]
  local entry
  for entry in "$1"/* "$1"/.[!.]*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    [ "${entry##*/}" != "${2:-}" ] || continue
    stat -c '%n %F %i %u %g %a %s' "$entry"
    if [ -L "$entry" ]; then
      echo "  -> $(readlink "$entry")"
    elif [ -f "$entry" ]; then
      echo "  $(md5sum <"$entry")"
    fi
  done
}

# A case's folder: the thing at the target path made by $3 (a shell snippet run in the folder,
# as root or ourselves) and a neighbour that must never change; $4 names the file a save is
# meant to change.
prepare() {  # USER CASE SETUP [MEANT]
  local user=$1 name=$2 setup=$3 dir=$work/$1-$2
  mkdir -p "$dir/target"
  chmod 777 "$dir"
  printf '[Modem Settings]\r\nModem Type=ORVANT-2 (PLC Self-Dialing Modem)\r\n' >"$dir/in.qmx"
  chmod 644 "$dir/in.qmx"
  printf '%s' "$old" >"$dir/target/neighbour.qmx"
  (cd "$dir/target" && eval "$setup")
  [ "$user" = "$(id -un)" ] || chown "$user" "$dir/target"
  snapshot "$dir/target" >"$dir/before"
  snapshot "$dir/target" "${4:-}" >"$dir/before_others"
}

# A refused save: exit status 1 before any modem job, the reason told, nothing changed.
refused_case() {  # USER CASE TARGET REASON
  local user=$1 name=$2 target=$3 reason=$4 dir=$work/$1-$2 status=0
  as_user "$user" timeout 20 "$bin_dir/orvant-cli" read-back "$dir/in.qmx" \
    --port /nonexistent/ttyORVANT --out "$dir/target/$target" >"$dir/out" 2>"$dir/err" ||
    status=$?
  [ "$status" -eq 1 ] || { echo "status $status: $(cat "$dir/err")"; return 1; }
  grep -qF "could not be saved to $dir/target/$target: $reason; the modem was not read" \
    "$dir/err" || { echo "not told: $(cat "$dir/err")"; return 1; }
  snapshot "$dir/target" | cmp -s - "$dir/before" || { echo "the folder changed"; return 1; }
}

# A save that goes through after a read-back from a simulated modem: $4 is the file meant to
# change (a link's target), $5 checks the result. Nothing else in the folder changes and no
# temporary file is left.
saved_case() {  # USER CASE TARGET MEANT CHECK
  local user=$1 name=$2 target=$3 meant=$4 check=$5 dir=$work/$1-$2 status=0
  # The simulator itself runs in the background (not a shell around it), so that the pid saved
  # is the one to stop.
  if [ "$user" = "$(id -un)" ]; then
    "$bin_dir/orvant-modem-sim" --model 2 --link "$dir/modem" >"$dir/sim.out" 2>"$dir/sim.err" &
  else
    setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
      "$bin_dir/orvant-modem-sim" --model 2 --link "$dir/modem" >"$dir/sim.out" 2>"$dir/sim.err" &
  fi
  echo $! >"$dir/sim.pid"
  for _ in $(seq 50); do [ -s "$dir/sim.out" ] && break; sleep 0.1; done
  [ -L "$dir/modem" ] || { echo "the simulated modem did not start: $(cat "$dir/sim.err")"; return 1; }
  as_user "$user" timeout 90 "$bin_dir/orvant-cli" read-back "$dir/in.qmx" \
    --port "$dir/modem" --out "$dir/target/$target" >"$dir/out" 2>"$dir/err" || status=$?
  [ "$status" -eq 0 ] || { echo "status $status: $(cat "$dir/err")"; return 1; }
  grep -q '^Modem Type=ORVANT-2' "$dir/target/$meant" || { echo "not saved"; return 1; }
  (cd "$dir/target" && eval "$check") || { echo "check failed: $check"; return 1; }
  snapshot "$dir/target" "$meant" | cmp -s - "$dir/before_others" ||
    { echo "something else changed: $(snapshot "$dir/target")"; return 1; }
}

run() {  # USER CASE KIND ARGS...
  local user=$1 name=$2 kind=$3
  shift 3
  if "${kind}_case" "$user" "$name" "$@" >"$work/$user-$name/result" 2>&1; then
    echo ok >>"$work/$user-$name/result"
  fi
}

cases=()
for user in "${users[@]}"; do
  owner=$(id -u "$user"):$(id -g "$user")
  other=root
  [ "$user" = root ] && other=nobody
  if [ "$(id -u)" -eq 0 ]; then
    cases+=("$user-device")
    prepare "$user" device 'mknod plant.qmx c 1 3 && chmod 666 plant.qmx'
    run "$user" device refused plant.qmx "It is a device, not a regular file; it was left as it is" &
  fi
  cases+=("$user-fifo" "$user-dangling" "$user-read_only" "$user-link" "$user-long")
  prepare "$user" fifo 'mkfifo -m 666 plant.qmx'
  run "$user" fifo refused plant.qmx "It is a named pipe, not a regular file; it was left as it is" &
  prepare "$user" dangling 'ln -s gone.qmx plant.qmx'
  run "$user" dangling refused plant.qmx \
    "It is a symbolic link to a missing file; the link was left as it is" &
  prepare "$user" read_only "printf '%s' \"\$old\" >plant.qmx && chmod 444 plant.qmx && chown $owner plant.qmx"
  run "$user" read_only refused plant.qmx "The file is read-only" &
  prepare "$user" link "printf '%s' \"\$old\" >real.qmx && chown $owner real.qmx && ln -s real.qmx plant.qmx" real.qmx
  run "$user" link saved plant.qmx real.qmx "[ -L plant.qmx ] && [ \$(stat -c %u:%g real.qmx) = $owner ]" &
  prepare "$user" long ':' "$long_name"
  run "$user" long saved "$long_name" "$long_name" "[ \$(stat -c %u:%g '$long_name') = $owner ]" &
  if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    other_uid=$(id -u "$other")
    other_gid=$(id -g "$other")
    cases+=("$user-theirs")
    prepare "$user" theirs "printf '%s' \"\$old\" >plant.qmx && chown $other_uid:$other_gid plant.qmx && chmod 0646 plant.qmx" plant.qmx
    if [ "$user" = root ]; then
      run "$user" theirs saved plant.qmx plant.qmx \
        "[ \"\$(stat -c '%u %g %a' plant.qmx)\" = '$other_uid $other_gid 646' ]" &
    else
      run "$user" theirs refused plant.qmx \
        "The file belongs to another user or group, which a save here could not keep; it was left as it is" &
    fi
  fi
done
wait

failed=0
for name in "${cases[@]}"; do
  if [ "$(tail -n 1 "$work/$name/result")" = ok ]; then
    echo "PASS $name"
  else
    echo "FAIL $name: $(cat "$work/$name/result")" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
