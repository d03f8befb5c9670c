#!/usr/bin/env bash
# The program as a user meets it, on an X server of its own: start it, click "Пуск / Стоп", see a
# cell of the sample strip in the drawing area, leave by "Файл" -> "Выход" and get exit status 0.
#   e2e_test.sh FLIPSTRIP FRAME_CHECK SAMPLE_STRIP
set -euo pipefail

program=$1
frame_check=$2
sample_strip=$3

# Where things are in the main window, from its layout: the drawing area's top-left corner and the
# middle of "Пуск / Стоп", both below the menu bar, whose height depends on the font; and the
# "Файл" menu's title.
readonly game_box_left=190 game_box_top=231
readonly start_button_x=88 start_button_y=520
readonly menu_bar_at_most=40 menu_bar_guess=21
readonly file_menu_x=20 file_menu_y=10
readonly cell_side=29

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "e2e: $*" >&2
  exit 1
}

# Waits up to 10 s for a command to succeed.
wait_for() {
  local _
  for _ in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# An X server of our own, on whichever display number is free.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(cat "$work/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb

"$program" 2>"$work/program.log" &
app_pid=$!
wait_for xdotool search --onlyvisible --name '^Flipstrip \(v1\.0\)$' || fail "no main window"
window=$(xdotool search --onlyvisible --name '^Flipstrip \(v1\.0\)$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"  # sets X, Y, WIDTH, HEIGHT
if [ "$WIDTH" != 600 ] || [ "$HEIGHT" != 600 ]; then fail "main window is ${WIDTH}x$HEIGHT, not 600x600"; fi

# Nothing plays before the click.
import -window root "$work/before.png"
if "$frame_check" "$work/before.png" "$sample_strip" $cell_side $((X + game_box_left)) \
    $((Y + game_box_top)) $((Y + game_box_top + menu_bar_at_most)) >/dev/null; then
  fail "the drawing area shows a frame before playback started"
fi

xdotool mousemove --window "$window" $start_button_x $((start_button_y + menu_bar_guess)) click 1
sleep 1

# A screenshot may catch the area between two frames; a few tries settle it.
shown=
for _ in 1 2 3; do
  import -window root "$work/playing.png"
  if shown=$("$frame_check" "$work/playing.png" "$sample_strip" $cell_side $((X + game_box_left)) \
      $((Y + game_box_top)) $((Y + game_box_top + menu_bar_at_most))); then
    break
  fi
  shown=
  sleep 0.2
done
[ -n "$shown" ] || fail "no cell of the sample strip in the drawing area while playing"
echo "e2e: playing, the drawing area shows $shown"

xdotool mousemove --window "$window" $file_menu_x $file_menu_y click 1
# The menu opens as a window of its own; "Выход" is its last item.
menu_window() {
  xdotool search --onlyvisible --pid "$app_pid" | grep -v "^$window\$" | head -n 1 | grep .
}
wait_for menu_window || fail "the \"Файл\" menu did not open"
menu=$(menu_window)
eval "$(xdotool getwindowgeometry --shell "$menu")"
xdotool mousemove --window "$menu" 20 $((HEIGHT - 10)) click 1

# The program must end by itself; after 10 s it is stopped, which fails the test.
(sleep 10 && kill "$app_pid") >/dev/null 2>&1 &
watchdog=$!
status=0
wait "$app_pid" || status=$?
app_pid=
kill "$watchdog" 2>/dev/null || true
[ "$status" = 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"
echo "e2e: \"Выход\" ended the program with status 0"
