#!/usr/bin/env bash
# The program as a user meets it, on an X server of its own: start it, click "Пуск / Стоп", see a
# cell of the sample strip in the drawing area, leave by "Файл" -> "Выход" and get exit status 0.
#   e2e_test.sh FLIPSTRIP FRAME_CHECK SAMPLE_STRIP
set -euo pipefail
program=$1 frame_check=$2 sample_strip=$3
source "$(dirname "$0")/e2e_lib.sh"

start_xvfb
start_program "$program"
shows_cell_of "$sample_strip" >/dev/null && fail "the drawing area shows a frame before playback started"
click_start
sleep 1
shown=$(shows_cell_of "$sample_strip") || fail "no cell of the sample strip in the drawing area while playing"
echo "e2e: playing, the drawing area shows $shown"
quit_by_the_menu
