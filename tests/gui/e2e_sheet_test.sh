#!/usr/bin/env bash
# A grid sheet given on the command line: started, it plays its first row; a click with the mouse on
# a cell of its second row in the strip view picks it, and from then on that row plays, cell after
# cell, and no cell of another.
#   e2e_sheet_test.sh FLIPSTRIP FRAME_CHECK SAMPLE_STRIP
set -euo pipefail
program=$1 frame_check=$2 sample_strip=$3
source "$(dirname "$0")/e2e_lib.sh"

# Two rows of six cells: the sample's first six, and its next six in other colours.
convert "$sample_strip" -crop 174x29+0+0 +repage "$work/row0.png"
convert "$sample_strip" -crop 174x29+174+0 +repage -negate "$work/row1.png"
convert "$work/row0.png" "$work/row1.png" -append "PNG24:$work/sheet.png"

# row_shown: the row of the sheet the drawing area shows now, and the cell, as "ROW CELL".
row_shown() {
  local shown
  shown=$(shows_cell_of "$work/sheet.png") || return 1
  read -r _ cell _ _ row _ <<< "$shown"
  echo "$row $cell"
}

start_xvfb
start_program "$program" "$work/sheet.png"
click_start
sleep 1
read -r row _ < <(row_shown) || fail "no cell of the sheet in the drawing area while playing"
[ "$row" = 0 ] || fail "started, the sheet plays row $row, not its first"

click_strip_view $((3 * cell_side + 14)) $((cell_side + 14))  # the middle of cell 3 of row 1
sleep 0.5
cells=()
for _ in $(seq 10); do
  read -r row cell < <(row_shown) || fail "no cell of the sheet in the drawing area after the click"
  [ "$row" = 1 ] || fail "after the click the sheet plays row $row, not its second"
  cells+=("$cell")
  sleep 0.1
done
distinct=$(printf '%s\n' "${cells[@]}" | sort -u | wc -l)
[ "$distinct" -ge 2 ] || fail "row 1 does not play on: only cell ${cells[0]} shows"
echo "e2e: after a click on its second row the sheet plays that row, cells ${cells[*]}"
quit_by_the_menu
