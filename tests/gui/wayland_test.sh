#!/usr/bin/env bash
# Runs a test program of the windows natively on Wayland: weston with its X11 backend inside an X
# server of the test's own (weston's headless backend has no seat, so nothing could type there),
# the program on Qt's wayland platform, and xdotool's input into the X server, which weston passes
# on to the program as a seat's keyboard and pointer.
#   wayland_test.sh TEST_PROGRAM [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

start_xvfb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No configuration of the user's; the output fills the X server's screen from its top-left corner,
# where xdotool's coordinates start.
weston --backend=x11-backend.so --no-config --socket=flipstrip-test --width=1024 --height=768 --idle-time=0 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null || true; cleanup' EXIT
wait_for test -S "$XDG_RUNTIME_DIR/flipstrip-test" || fail "weston did not start: $(cat "$work/weston.log")"
export WAYLAND_DISPLAY=flipstrip-test QT_QPA_PLATFORM=wayland
# The pointer starts over weston's output, so that the X server gives weston the keyboard.
xdotool mousemove 512 384
status=0
"$@" || status=$?
# What wl-copy left behind serving the clipboard ends with weston.
[ "$status" = 0 ] || echo "weston's log: $(tail -n 20 "$work/weston.log")" >&2
exit "$status"
