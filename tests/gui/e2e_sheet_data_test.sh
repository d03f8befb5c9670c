#!/usr/bin/env bash
# A sprite tool's data file opened as a user opens it: its path typed into the open dialog; its tag
# "walk" chosen in the strip view's menu, which then plays; and what plays saved through the drawing
# area's menu, its path typed into the save dialog: a WebP of walk's frames, each for its duration.
#   e2e_sheet_data_test.sh FLIPSTRIP FRAME_CHECK SAMPLE_STRIP
set -euo pipefail
program=$1 frame_check=$2 sample_strip=$3
source "$(dirname "$0")/e2e_lib.sh"

# The sample's first six cells as the sheet's frames, frame i lasting 50 + 10 × i ms; walk plays
# frames 2 to 4 back and forth.
cp "$sample_strip" "$work/hero.bmp"
frames=
for i in 0 1 2 3 4 5; do
  frames+="${frames:+,}\"hero $i\":{\"frame\":{\"x\":$((i * 29)),\"y\":0,\"w\":29,\"h\":29},\"rotated\":false,"
  frames+="\"trimmed\":false,\"spriteSourceSize\":{\"x\":0,\"y\":0,\"w\":29,\"h\":29},\"sourceSize\":{\"w\":29,\"h\":29},"
  frames+="\"duration\":$((50 + 10 * i))}"
done
printf '{"frames":{%s},"meta":{"image":"hero.bmp","frameTags":[%s,%s]}}' "$frames" \
  '{"name":"idle","from":0,"to":1,"direction":"forward"}' '{"name":"walk","from":2,"to":4,"direction":"pingpong"}' \
  > "$work/hero.json"

# dialog_window: the program's window other than the main one, once there is one.
dialog_window() {
  xdotool search --onlyvisible --pid "$app_pid" | grep -v "^$window\$" | head -n 1 | grep .
}
# press KEY COUNT: one key pressed COUNT times.
press() {
  local _
  for _ in $(seq "$2"); do xdotool key "$1"; done
}

start_xvfb
start_program "$program"

# "Файл" -> "Открыть", its first item; the dialog's focus is in its file name field.
xdotool mousemove --window "$window" $file_menu_x $file_menu_y click 1
wait_for dialog_window || fail "the \"Файл\" menu did not open"
xdotool key Down Return
wait_for dialog_window || fail "the open dialog did not open"
sleep 0.5
xdotool type --delay 5 "$work/hero.json"
xdotool key Return
wait_for test -z "$(dialog_window)" || fail "the open dialog did not close"

# The strip view's menu: eight zoom factors, then "Все кадры", "idle", "walk".
xdotool mousemove --window "$window" $((strip_view_left + 10)) $((strip_view_top + menu_bar + 10)) click 3
wait_for dialog_window || fail "the strip view's menu did not open"
press Down 11
xdotool key Return
sleep 0.3
click_start
sleep 1
seen=()
for _ in $(seq 8); do
  shown=$(shows_cell_of "$work/hero.bmp") || fail "no frame of the sheet in the drawing area while playing"
  read -r _ cell _ <<< "$shown"
  seen+=("$cell")
  sleep 0.05
done
for cell in "${seen[@]}"; do
  [ "$cell" -ge 2 ] && [ "$cell" -le 4 ] || fail "walk plays frame $cell, not one of 2 to 4: ${seen[*]}"
done
echo "e2e: the data file typed into the dialog plays walk from the menu, frames ${seen[*]}"

# The drawing area's menu: eight factors, "Туда и обратно", "Паузы из файла", "Фон", then
# "Сохранить анимацию…".
xdotool mousemove --window "$window" $((game_box_left + 10)) $((game_box_top + menu_bar + 10)) click 3
wait_for dialog_window || fail "the drawing area's menu did not open"
press Down 12
xdotool key Return
wait_for dialog_window || fail "the save dialog did not open"
sleep 0.5
xdotool type --delay 5 "$work/walk.webp"
xdotool key Return
wait_for test -s "$work/walk.webp" || fail "no walk.webp written: $(cat "$work/program.log")"
sleep 0.5
delays=$(webpmux -info "$work/walk.webp" | awk '$1 ~ /^[0-9]+:$/ {printf "%s ", $7}')
[ "$delays" = "70 80 90 80 " ] || fail "walk.webp shows for '$delays' ms, not walk's 70 80 90 80"
echo "e2e: walk exported from the window, its frames for ${delays% } ms"
quit_by_the_menu
