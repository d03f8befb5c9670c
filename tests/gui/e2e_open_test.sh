#!/usr/bin/env bash
# A strip given on the command line, as a file manager's "Open With" gives it: `flipstrip walk.png`
# shows the main window with the PNG opened; started, it plays the PNG's cells, not the sample's.
#   e2e_open_test.sh FLIPSTRIP FRAME_CHECK SAMPLE_STRIP
set -euo pipefail
program=$1 frame_check=$2 sample_strip=$3
source "$(dirname "$0")/e2e_lib.sh"

# The sample's cells in other colours, in a PNG with an alpha channel that is opaque everywhere.
convert "$sample_strip" -negate -alpha on "PNG32:$work/walk.png"

start_xvfb
start_program "$program" "$work/walk.png"
click_start
sleep 1
shown=$(shows_cell_of "$work/walk.png") || fail "no cell of walk.png in the drawing area while playing"
echo "e2e: walk.png given on the command line plays, the drawing area shows $shown"
shows_cell_of "$sample_strip" >/dev/null && fail "the sample strip still plays"
quit_by_the_menu
