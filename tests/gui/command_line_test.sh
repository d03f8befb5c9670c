#!/usr/bin/env bash
# The program's command line as a terminal meets it, with no display at all: help and the version
# on standard output with status 0; an unknown option or a second file as one line and the usage on
# standard error with status 2.
#   command_line_test.sh FLIPSTRIP
set -uo pipefail
program=$1
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb  # a window would fail at once: none may be made
failures=0

# expect NAME STATUS STDOUT_START STDERR_START ARGUMENTS...
expect() {
  local name=$1 status=$2 out_start=$3 err_start=$4
  shift 4
  local out err got
  out=$("$program" "$@" 2>"$work/err")
  got=$?
  err=$(cat "$work/err")
  if [ "$got" != "$status" ] || [[ "$out" != "$out_start"* ]] || [[ "$err" != "$err_start"* ]]; then
    echo "FAIL $name: status $got, stdout '${out%%$'\n'*}', stderr '${err%%$'\n'*}'"
    failures=$((failures + 1))
    return
  fi
  if [ -n "$err_start" ] && ! grep -q '^Usage: flipstrip \[options\] \[file\]$' <<< "$err"; then
    echo "FAIL $name: no usage after the error"
    failures=$((failures + 1))
    return
  fi
  echo "ok $name"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect Help 0 $'Usage: flipstrip [options] [file]\n' '' --help
expect ShortHelp 0 'Usage: flipstrip [options] [file]' '' -h
expect Version 0 'flipstrip 1.0' '' --version
expect UnknownOption 2 '' $'flipstrip: Unknown option \'loop\'.\nUsage:' --loop
expect QtsOwnOptionIsNotOurs 2 '' "flipstrip: Unknown option 'platform'." -platform offscreen
expect TwoFiles 2 '' $'flipstrip: one file at a time, not 2\nUsage:' a.png b.png
[ "$failures" = 0 ]
