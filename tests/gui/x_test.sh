#!/usr/bin/env bash
# Runs a test program of the windows on an X server of its own, on Qt's xcb platform, so that the
# input it gives through xdotool is real; with --openbox, under that window manager.
#   x_test.sh [--openbox] TEST_PROGRAM [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
window_manager=
if [ "$1" = --openbox ]; then
  window_manager=openbox
  shift
fi

start_xvfb
# Qt warns without one, and a warning fails the test it happens in.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
if [ -n "$window_manager" ]; then
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  trap 'kill "$wm_pid" 2>/dev/null || true; cleanup' EXIT
  # A window manager that follows the desktop's conventions tells the current desktop.
  wait_for xdotool get_desktop || fail "openbox did not start: $(cat "$work/openbox.log")"
fi
"$@"
