# shellcheck shell=bash
# Sourced by the end-to-end tests: an X server of their own, the program started on it, and what a
# user does with the main window. Where things are comes from the window's layout: the client area
# is exactly the menu bar plus 546 pixels high, so the menu bar is what is left above it.

# The drawing area's and the strip view's top-left corners and the middle of "Пуск / Стоп", below the
# menu bar; the "Файл" menu's title in it.
readonly game_box_left=190 game_box_top=231
readonly strip_view_left=184 strip_view_top=7
readonly start_button_x=88 start_button_y=520
readonly client_height=546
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
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  export QT_QPA_PLATFORM=xcb
}

# start_program PROGRAM [ARGUMENTS...]: sets app_pid, window, its X, Y, WIDTH, HEIGHT and menu_bar.
start_program() {
  "$@" 2>"$work/program.log" &
  app_pid=$!
  wait_for xdotool search --onlyvisible --name '^Flipstrip \(v1\.0\)$' || fail "no main window"
  window=$(xdotool search --onlyvisible --name '^Flipstrip \(v1\.0\)$' | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  menu_bar=$((HEIGHT - client_height))
  if [ "$WIDTH" != 600 ] || [ "$menu_bar" -le 0 ] || [ "$menu_bar" -gt 40 ]; then
    fail "main window is ${WIDTH}x$HEIGHT, not 600 wide and a menu bar plus $client_height high"
  fi
}

click_start() {
  xdotool mousemove --window "$window" $start_button_x $((start_button_y + menu_bar)) click 1
}

# click_strip_view X Y: a left click on pixel (X, Y) of the strip shown at 1× in the strip view.
click_strip_view() {
  xdotool mousemove --window "$window" $((strip_view_left + $1)) $((strip_view_top + menu_bar + $2)) click 1
}

# shows_cell_of STRIP: whether the drawing area shows a cell of STRIP (of any of its rows) now;
# prints which. A screenshot may catch the area between two frames, so a few are taken.
shows_cell_of() {
  local _
  for _ in 1 2 3; do
    import -window root "$work/screen.png"
    if "$frame_check" "$work/screen.png" "$1" $cell_side $((X + game_box_left)) \
        $((Y + menu_bar + game_box_top)) $((Y + menu_bar + game_box_top)); then
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# Chooses "Файл" -> "Выход" and expects the program to end by itself with status 0.
quit_by_the_menu() {
  xdotool mousemove --window "$window" $file_menu_x $file_menu_y click 1
  # The menu opens as a window of its own; "Выход" is its last item.
  menu_window() {
    xdotool search --onlyvisible --pid "$app_pid" | grep -v "^$window\$" | head -n 1 | grep .
  }
  wait_for menu_window || fail "the \"Файл\" menu did not open"
  local menu
  menu=$(menu_window)
  eval "$(xdotool getwindowgeometry --shell "$menu")"
  xdotool mousemove --window "$menu" 20 $((HEIGHT - 10)) click 1
  # After 10 s the program is stopped, which fails the test.
  (sleep 10 && kill "$app_pid") >/dev/null 2>&1 &
  local watchdog=$! status=0
  wait "$app_pid" || status=$?
  app_pid=
  kill "$watchdog" 2>/dev/null || true
  [ "$status" = 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"
  echo "e2e: \"Выход\" ended the program with status 0"
}
