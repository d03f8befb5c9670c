#!/usr/bin/env bash
# The program's command line as a terminal or a build script meets it, with no display at all: help
# and the version on standard output with status 0; an unknown option, a wrong value or a second
# file as one line and the usage on standard error with status 2; an export written with status 0,
# or one that fails with the message box's text on standard error and status 1, leaving nothing.
#   command_line_test.sh FLIPSTRIP SAMPLE_STRIP
set -uo pipefail
program=$1 sample=$2
# Neither an X server nor a platform plugin to fall back on: a window, or an application object
# that needs a display, would fail at once.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0

fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

# expect NAME STATUS STDOUT_START STDERR_START ARGUMENTS...: a non-empty STDERR_START is a usage
# error, which the usage follows.
expect() {
  local name=$1 status=$2 out_start=$3 err_start=$4
  shift 4
  local out err got
  out=$("$program" "$@" 2>"$work/err")
  got=$?
  err=$(cat "$work/err")
  if [ "$got" != "$status" ] || [[ "$out" != "$out_start"* ]] || [[ "$err" != "$err_start"* ]]; then
    fail "$name: status $got, stdout '${out%%$'\n'*}', stderr '${err%%$'\n'*}'"
    return
  fi
  if [ -n "$err_start" ] && ! grep -q '^Usage: flipstrip \[options\] \[file\]$' <<< "$err"; then
    fail "$name: no usage after the error"
    return
  fi
  echo "ok $name"
}

# export NAME STATUS STDERR ARGUMENTS...: an export, which prints nothing on standard output and
# exactly STDERR (nothing, or one line) on standard error.
export_as() {
  local name=$1 status=$2 err_expected=$3
  shift 3
  local out err got
  out=$("$program" "$@" 2>"$work/err")
  got=$?
  err=$(cat "$work/err")
  if [ "$got" != "$status" ] || [ -n "$out" ] || [ "$err" != "$err_expected" ]; then
    fail "$name: status $got, stdout '${out%%$'\n'*}', stderr '$err'"
    return
  fi
  echo "ok $name"
}

# frames_of FILE: how many frames ImageMagick finds in an animation.
frames_of() {
  identify "$1" 2>/dev/null | wc -l
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out
mkdir "$out"

expect Help 0 $'Usage: flipstrip [options] [file]\n' '' --help
expect ShortHelp 0 'Usage: flipstrip [options] [file]' '' -h
expect Version 0 'flipstrip 1.0' '' --version
expect UnknownOption 2 '' $'flipstrip: Unknown option \'loop\'.\nUsage:' --loop
expect QtsOwnOptionIsNotOurs 2 '' "flipstrip: Unknown option 'platform'." -platform offscreen
expect TwoFiles 2 '' $'flipstrip: one file at a time, not 2\nUsage:' a.png b.png
for option in '--export <OUT>' '--size <WxH>' '--pause <MS>' '--delay <TICKS>' --backward '--row <N>' --all-rows \
  '--margin <X,Y>' '--gap <X,Y>' '--zoom <Z>' '--backdrop <B>' '--tag <NAME>' --list-tags; do
  "$program" --help | grep -q -- "^  $option " || fail "HelpListsTheExport: no $option"
done

# The sample at the window's settings: its 18 cells, in either format.
export_as ExportsAGif 0 '' --export "$out/walk.gif" "$sample"
[ "$(head -c 6 "$out/walk.gif")" = GIF89a ] || fail "ExportsAGif: not a GIF"
[ "$(frames_of "$out/walk.gif")" = 18 ] || fail "ExportsAGif: $(frames_of "$out/walk.gif") frames, not the sample's 18"
export_as ExportsAWebpWithEverySetting 0 '' --export "$out/walk.webp" --size 29x29 --pause 50 --delay 2 --backward \
  --row 0 --margin 0,0 --gap 0,0 --zoom 2 --backdrop '#FF00AA' "$sample"
[ "$(head -c 4 "$out/walk.webp")$(tail -c +9 "$out/walk.webp" | head -c 4)" = RIFFWEBP ] ||
  fail "ExportsAWebpWithEverySetting: not a WebP"
[ "$(frames_of "$out/walk.webp")" = 18 ] || fail "ExportsAWebpWithEverySetting: not the sample's 18 frames"
export_as AllRowsOverTheCheckerboard 0 '' --export "$out/all.gif" --all-rows --backdrop checker "$sample"
export_as ATooFastGifIsWrittenWithANote 0 \
  'flipstrip: frames shorter than 20 ms: browsers play this GIF slower than the window would' \
  --export "$out/fast.gif" --pause 10 "$sample"
[ -s "$out/fast.gif" ] || fail "ATooFastGifIsWrittenWithANote: no file"
export_as AShortApngFrameIsWrittenWithANote 0 \
  'flipstrip: frames of 10 ms or less: browsers play them at 100 ms, slower than the window would' \
  --export "$out/fast.apng" --pause 10 "$sample"
[ "$(head -c 4 "$out/fast.apng" | tail -c 3)" = PNG ] || fail "AShortApngFrameIsWrittenWithANote: not a PNG"

# A sprite tool's data file over the sample's first four cells, each lasting 40 ms: a tag of it
# exported, its tags listed.
frames_json=
for i in 0 1 2 3; do
  frames_json+="${frames_json:+,}{\"filename\":\"f$i\",\"frame\":{\"x\":$((i * 29)),\"y\":0,\"w\":29,\"h\":29},"
  frames_json+="\"rotated\":false,\"trimmed\":false,\"spriteSourceSize\":{\"x\":0,\"y\":0,\"w\":29,\"h\":29},"
  frames_json+="\"sourceSize\":{\"w\":29,\"h\":29},\"duration\":40}"
done
sheet=$work/sheet.json
printf '{"frames":[%s],"meta":{"image":"%s","frameTags":[%s,%s]}}' "$frames_json" "$sample" \
  '{"name":"walk","from":0,"to":3,"direction":"pingpong"}' '{"name":"idle","from":0,"to":1,"direction":"forward"}' \
  > "$sheet"
export_as ExportsATagOfASheet 0 '' --export "$out/walk.webp" --tag walk "$sheet"
[ "$(frames_of "$out/walk.webp")" = 6 ] || fail "ExportsATagOfASheet: $(frames_of "$out/walk.webp") frames, not walk's 0 1 2 3 2 1"
export_as ExportsEveryFrameOfASheetAtAPause 0 '' --export "$out/all.webp" --pause 70 "$sheet"
[ "$(frames_of "$out/all.webp")" = 4 ] || fail "ExportsEveryFrameOfASheetAtAPause: not its 4 frames"
[ "$(webpmux -info "$out/all.webp" | awk '$1 ~ /^[0-9]+:$/ {print $7}' | sort -u)" = 70 ] ||
  fail "ExportsEveryFrameOfASheetAtAPause: not every frame at 70 ms"
expect ListsTheTags 0 $'walk\t0-3\tpingpong\nidle\t0-1\tforward' '' --list-tags "$sheet"
[ "$("$program" --list-tags "$sheet" | wc -l)" = 2 ] || fail "ListsTheTags: not one line a tag"
export_as AnUnknownTag 1 "flipstrip: The sprite sheet has no tag 'run'; its tags are: 'walk', 'idle'" \
  --export "$out/x.webp" --tag run "$sheet"
export_as ATagOfAPicture 1 "flipstrip: $sample is a picture: only a sprite sheet's data file has tags." \
  --export "$out/x.webp" --tag walk "$sample"
export_as TheTagsOfAPicture 1 'flipstrip: Sprite sheet data is not valid JSON.' --list-tags "$sample"
expect ListTagsWithExport 2 '' $'flipstrip: --list-tags and --export exclude each other\nUsage:' \
  --list-tags --export "$out/x.webp" "$sheet"

# Failures of reading or writing: the box's text, status 1, nothing written.
rm "$out"/*
mkdir "$out/folder.gif"
export_as AStripThatCannotBeRead 1 "flipstrip: Cannot open file $work/missing.bmp." \
  --export "$out/x.gif" "$work/missing.bmp"
export_as ADirectoryAsTheName 1 "flipstrip: Cannot create file $out/folder.gif: Is a directory." --export "$out/folder.gif" "$sample"
export_as AFolderThatIsNotThere 1 "flipstrip: Cannot create file $work/none/x.webp: No such file or directory." \
  --export "$work/none/x.webp" "$sample"
export_as ARowTheSheetHasNot 1 'flipstrip: The sheet has no row 1.' --export "$out/x.gif" --row 1 "$sample"
export_as NoCellAtThatSize 1 'flipstrip: No cell of the strip plays at this size.' \
  --export "$out/x.gif" --size 600x29 "$sample"
[ "$(ls -A "$out")" = folder.gif ] && [ -z "$(ls -A "$out/folder.gif")" ] || fail "FailuresLeaveNothing: $(ls -A "$out")"

# Wrong values: one line and the usage, status 2.
expect AnExportOptionWithoutExport 2 '' $'flipstrip: --zoom needs --export\nUsage:' --zoom 2 "$sample"
expect NoStrip 2 '' $'flipstrip: --export needs the strip to export\nUsage:' --export "$out/x.gif"
expect NoOut 2 '' "flipstrip: Missing value after '--export'." "$sample" --export
expect TwoStrips 2 '' $'flipstrip: one file at a time, not 2\nUsage:' --export "$out/x.gif" "$sample" "$sample"
expect AnUnknownFormat 2 '' "flipstrip: --export: Unknown animation format: $out/x.bmp"$'\nUsage:' \
  --export "$out/x.bmp" "$sample"
expect ASizeThatIsNoNumber 2 '' $'flipstrip: --size: \'q\' is not a number\nUsage:' --export "$out/x.gif" --size 29xq "$sample"
expect ASizeOfOneNumber 2 '' $'flipstrip: --size: \'29\' is not two numbers with \'x\' between them\nUsage:' \
  --export "$out/x.gif" --size 29 "$sample"
expect AWidthOf0 2 '' $'flipstrip: --size: 0 is not from 1 to 2147483647\nUsage:' --export "$out/x.gif" --size 0x29 "$sample"
expect APauseOf0 2 '' $'flipstrip: --pause: 0 is not from 1 to 2147483647\nUsage:' --export "$out/x.gif" --pause 0 "$sample"
expect APausePastTheTimer 2 '' $'flipstrip: --pause: 2147483648 is not from 1 to 2147483647\nUsage:' \
  --export "$out/x.gif" --pause 2147483648 "$sample"
expect ANegativeDelay 2 '' $'flipstrip: --delay: -1 is not from 0 to 2147483647\nUsage:' \
  --export "$out/x.gif" --delay -1 "$sample"
expect ARowThatIsNoNumber 2 '' $'flipstrip: --row: \'one\' is not a number\nUsage:' --export "$out/x.gif" --row one "$sample"
expect RowWithAllRows 2 '' $'flipstrip: --row and --all-rows exclude each other\nUsage:' \
  --export "$out/x.gif" --row 1 --all-rows "$sample"
expect ANegativeMargin 2 '' $'flipstrip: --margin: -2 is not from 0 to 2147483647\nUsage:' \
  --export "$out/x.gif" --margin -2,0 "$sample"
expect AGapOfThreeNumbers 2 '' $'flipstrip: --gap: \'1,2,3\' is not two numbers with \',\' between them\nUsage:' \
  --export "$out/x.gif" --gap 1,2,3 "$sample"
expect AZoomOf9 2 '' $'flipstrip: --zoom: 9 is not from 1 to 8\nUsage:' --export "$out/x.gif" --zoom 9 "$sample"
expect AZoomOf0 2 '' $'flipstrip: --zoom: 0 is not from 1 to 8\nUsage:' --export "$out/x.gif" --zoom 0 "$sample"
expect AnUnknownBackdrop 2 '' \
  $'flipstrip: --backdrop: \'pink\' is none of black, checker, white, magenta, #RRGGBB\nUsage:' \
  --export "$out/x.gif" --backdrop pink "$sample"
expect AShortColour 2 '' $'flipstrip: --backdrop: \'#FFF\' is none of black, checker, white, magenta, #RRGGBB\nUsage:' \
  --export "$out/x.gif" --backdrop '#FFF' "$sample"
[ "$(ls -A "$out")" = folder.gif ] || fail "WrongValuesWriteNothing: $(ls -A "$out")"
# A strip of any name is never replaced by its own animation, under whatever name it is given: a
# BMP called strip.gif, also through "./", ".." or a link.
rm -rf "$out"/*
cp "$sample" "$out/strip.gif"
ln -s strip.gif "$out/link.gif"
mkdir "$out/sub"
for name in strip.gif ./strip.gif sub/../strip.gif link.gif; do
  (cd "$out" && export_as "TheStripItselfAs_$name" 1 "flipstrip: Cannot replace the strip $name with its own animation." \
    --export "$name" strip.gif)
done
cmp -s "$sample" "$out/strip.gif" || fail "TheStripItself: the strip changed"
[ "$(ls -A "$out")" = "$(printf 'link.gif\nstrip.gif\nsub')" ] || fail "TheStripItself: $(ls -A "$out")"

# Names in the system's bytes, not UTF-8: a Latin-1 "é" (byte 0xE9) in the strip's name and the
# animation's, read and written as given.
rm -rf "$out"/*
latin1=$(printf 'caf\351')
cp "$sample" "$out/$latin1.bmp"
export_as ALatin1Name 0 '' --export "$out/$latin1.gif" "$out/$latin1.bmp"
[ "$(ls -A "$out" | od -An -c | tr -d ' \n')" = "$(printf '%s.bmp\n%s.gif\n' "$latin1" "$latin1" | od -An -c | tr -d ' \n')" ] ||
  fail "ALatin1Name: the folder holds $(ls -A "$out" | od -c | head -2)"

# A signal during a long export (a large strip of noise, a long pause, 8x zoom) ends it, leaving no
# temporary file, with the signal's status, as a shell reports it: 128 + its number.
rm -rf "$out"/*
convert -size 8192x256 xc:gray +noise Random -type TrueColor "BMP3:$work/noise.bmp" ||
  fail "LongExport: no noise strip"
for signal in INT TERM HUP; do
  "$program" --export "$out/noise.webp" --size 256x256 --pause 5000 --zoom 8 "$work/noise.bmp" 2>"$work/err" &
  pid=$!
  # Until the temporary file is there: the writing has begun.
  for _ in $(seq 600); do
    [ -n "$(ls -A "$out")" ] && break
    sleep 0.1
  done
  [ -n "$(ls -A "$out")" ] || fail "Interrupted_$signal: the export never began writing"
  kill -s "$signal" "$pid"
  wait "$pid" 2>/dev/null
  got=$?
  expected=$((128 + $(kill -l "$signal")))
  [ "$got" = "$expected" ] || fail "Interrupted_$signal: status $got, not $expected; $(cat "$work/err")"
  [ -z "$(ls -A "$out")" ] && echo "ok Interrupted_$signal" || fail "Interrupted_$signal: left $(ls -A "$out")"
done


# "-" is standard input, fed by a pipeline: the same picture, the same refusals as a file, and read
# no further than the picture reaches.
piped=$work/piped
mkdir "$piped"
export_as APipedStrip 0 '' --export "$piped/walk.gif" - < <(cat "$sample")
"$program" --export "$piped/from-file.gif" "$sample" && cmp -s "$piped/walk.gif" "$piped/from-file.gif" ||
  fail "APipedStrip: not the file the strip's own file gives"
export_as AnEmptyStream 1 'flipstrip: Bitmap image is not valid.' --export "$piped/empty.gif" - < <(true)
# The headers of a picture larger than any strip, then zeros that never end: refused for its size at
# once, having read the headers; the endless writer then stops on its own.
too_large_head() {
  printf 'BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x28\xa0\0\0\0\x08\0\0\x01\0\x20\0'
  head -c 24 /dev/zero
  cat /dev/zero
}
export_as AStreamPastTheBound 1 'flipstrip: Out of system resources.' --export "$piped/large.gif" - \
  < <(too_large_head 2>/dev/null)
[ "$(ls -A "$piped")" = "$(printf 'from-file.gif\nwalk.gif')" ] || fail "RefusedStreamsWriteNothing: $(ls -A "$piped")"
[ "$failures" = 0 ]
