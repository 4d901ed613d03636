# Shared helpers of the end-to-end tests: a private virtual X display, private runtime and
# configuration folders, and waiting for windows.
set -euo pipefail

bin_dir=${ORVANT_BIN_DIR:?ORVANT_BIN_DIR must name the build folder of the programs}
work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
pids=()

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a free display and exports DISPLAY.
start_display() {
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  local number=""
  for _ in $(seq 100); do
    read -r -t 0.1 -u "$display_fd" number && break || true
  done
  [ -n "$number" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$number"
}

# Top-level windows named exactly $1, topmost first, one id per line.
windows_named() {
  xwininfo -root -children 2>/dev/null | grep -F " \"$1\": " | awk '{ print $1 }' || true
}

# Waits up to 30 s for a window named $1; prints its id.
wait_for_window() {
  for _ in $(seq 300); do
    local id
    id=$(windows_named "$1" | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  fail "no window named '$1' appeared"
}

# start_sim NAME MODEL [SIM OPTIONS...]: a simulated modem at $work/NAME, logging to NAME.log.
start_sim() {
  local name=$1 model=$2
  shift 2
  "$bin_dir/orvant-modem-sim" --model "$model" --link "$work/$name" --log "$work/$name.log" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
}

# wait_for_sims NAME...: waits up to 5 s for each simulated modem to serve its link.
wait_for_sims() {
  local name
  for name in "$@"; do
    for _ in $(seq 50); do
      [ -s "$work/$name.out" ] && break
      sleep 0.1
    done
    [ -L "$work/$name" ] || fail "the simulated modem $name did not start: $(cat "$work/$name.err")"
  done
}
