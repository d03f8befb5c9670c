#!/usr/bin/env bash
# Checks a staged install the way a desktop finds the program: every file in place and nothing
# more, the executable runnable, each icon drawn at the size its folder promises, the menu entry
# pointing at the installed program and icon, and the metainfo announcing this version.
# Usage: check_install_tree.sh STAGE_DIR INSTALLED_FILES_LIST VERSION
set -euo pipefail
stage=$1 list=$2 version=$3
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
[ "$mime_types" = "image/bmp;image/png;" ] || fail "the menu entry opens '$mime_types', not BMP and PNG pictures"
for type in image/bmp image/png; do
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

echo "The staged install holds the program, its menu entry, its icons and its metainfo."
