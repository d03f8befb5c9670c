#!/usr/bin/env bash
# Checks a staged install the way a desktop finds the program: every file in place and nothing
# more, the executable runnable, each icon drawn at the size its folder promises, the menu entry
# pointing at the installed program and icon, the metainfo, manual page and changelog announcing
# this version, both compressed the same way every time, and the project's licence in the copyright.
# Usage: check_install_tree.sh STAGE_DIR INSTALLED_FILES_LIST VERSION LICENSE_FILE
set -euo pipefail
stage=$1 list=$2 version=$3 license=$4
source "$(dirname "$0")/check_helpers.sh"

(cd "$stage" && find . -type f -o -type l) | sed 's|^\./||' | expect_file_list "$list" "the staged install"

program=$stage/usr/bin/flipstrip
[ -x "$program" ] || fail "$program is not executable"
file -b "$program" | grep -q '^ELF .*executable' || fail "$program is not an ELF executable: $(file -b "$program")"

icons=$stage/usr/share/icons/hicolor
for png in "$icons"/*x*/apps/flipstrip.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "^PNG image data, ${size/x/ x }," \
    || fail "${png#"$stage"/} is not a $size PNG: $(file -b "$png")"
done
file -b "$icons/scalable/apps/flipstrip.svg" | grep -q '^SVG' \
  || fail "the scalable icon is not an SVG: $(file -b "$icons/scalable/apps/flipstrip.svg")"

desktop_entry=$stage/usr/share/applications/org.example.flipstrip.desktop
desktop_key() {
  sed -n "s/^$1=//p" "$desktop_entry"
}
exec_line=$(desktop_key Exec)
exec_name=${exec_line%% *}
[ -x "$stage/usr/bin/$exec_name" ] || fail "the menu entry runs '$exec_name', which is not in usr/bin"
# A file manager's "Open With" hands the chosen file over as the program's argument.
[ "$exec_line" = "$exec_name %f" ] || fail "the menu entry runs '$exec_line', which takes no file"
mime_types=$(desktop_key MimeType)
[ "$mime_types" = "image/bmp;image/png;application/json;" ] ||
  fail "the menu entry opens '$mime_types', not BMP and PNG pictures and sprite sheets' JSON data"
for type in image/bmp image/png application/json; do
  grep -q "<mediatype>$type</mediatype>" "$stage/usr/share/metainfo/org.example.flipstrip.metainfo.xml" \
    || fail "the metainfo does not list $type among what the program opens"
done
icon=$(desktop_key Icon)
for icon_file in "$icons"/*/apps/*; do
  name=$(basename "$icon_file")
  [ "${name%.*}" = "$icon" ] || fail "the menu entry shows icon '$icon', the theme holds ${icon_file#"$stage"/}"
done

metainfo=$stage/usr/share/metainfo/org.example.flipstrip.metainfo.xml
newest_release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest_release" = "$version" ] || fail "the metainfo's newest release is '$newest_release', the program is $version"

manual_page=$stage/usr/share/man/man1/flipstrip.1.gz
doc=$stage/usr/share/doc/flipstrip
# gzip -9n: the best compression, and neither the file's name nor its time in the header.
for compressed in "$manual_page" "$doc/changelog.gz"; do
  [[ "$(file -b "$compressed")" == "gzip compressed data, max compression, from Unix"* ]] \
    || fail "${compressed#"$stage"/} is not compressed with gzip -9n: $(file -b "$compressed")"
done
page_version=$(zcat "$manual_page" | sed -n 's/^\.TH .*"Flipstrip \([^"]*\)".*/\1/p')
[ "$page_version" = "$version" ] || fail "the manual page is of version '$page_version', the program is $version"
changelog_version=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] || fail "the changelog's newest entry is '$changelog_version', the program is $version"

# The copyright's licence paragraph, its last, is the LICENSE file's text in DEP-5's indented form.
copyright_text=$(tac "$doc/copyright" | sed '/^License:/q' | tac | tail -n +2 | sed 's/^ //; s/^\.$//')
[ "$copyright_text" = "$(sed -n '/^Permission/,$p' "$license")" ] \
  || fail "the copyright file's licence text is not that of $(basename "$license")"

echo "The staged install holds the program, its menu entry, its icons, its metainfo, its manual page,"
echo "its changelog and its copyright."
