#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it the way apt sees it: its name and
# version, the Qt, GIF and WebP libraries it depends on, the packages of what it loads at run time,
# apt able to resolve those, and exactly the files of the install, owned by root, the program executable; then
# the way Debian does, with lintian, which is to find no error and no warning in it.
# Usage: check_deb.sh CPACK BUILD_DIR OUTPUT_DIR INSTALLED_FILES_LIST VERSION
set -euo pipefail
cpack=$1 build=$2 out=$3 list=$4 version=$5
source "$(dirname "$0")/check_helpers.sh"

rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 \
  || { cat "$out/cpack.log"; fail "cpack could not build the package"; }

deb=$out/flipstrip_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") was built: $(cat "$out/cpack.log")"

field() {
  dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = flipstrip ] || fail "the package is called '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "the package has version '$(field Version)', the program is $version"
[ "$(field Section)" = graphics ] || fail "the package is in section '$(field Section)'"

# Package names only, without their version constraints.
names() {
  field "$1" | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g'
}
depends=$(names Depends)
recommends=$(names Recommends)
# Qt, and the libraries animations are written with: giflib, and libwebp with its muxer.
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libgif7 libwebp7 libwebpmux3; do
  grep -qx "$needed" <<< "$depends" || fail "the package does not depend on $needed: $(field Depends)"
done
# What the program loads without linking it comes from whichever package holds it on this system:
# the X11 platform plugin, without which no window opens, is a dependency; Qt's Russian translation
# is recommended.
owner() {
  dpkg -S "$1" | head -n 1 | cut -d: -f1
}
plugin=$(owner '*/qt6/plugins/platforms/libqxcb.so')
grep -qx "$plugin" <<< "$depends" || fail "the X11 platform plugin is in $plugin, which the package does not depend on"
translation=$(owner '*/qt6/translations/qtbase_ru.qm')
grep -qx "$translation" <<< "$recommends" \
  || fail "Qt's Russian translation is in $translation, which the package does not recommend: $(field Recommends)"
# The Wayland plugin is suggested, not recommended, as Debian's own Qt packages have it: a Wayland
# desktop runs the program through its X layer without it.
grep -qx qt6-wayland <<< "$(names Suggests)" || fail "the package does not suggest qt6-wayland: $(field Suggests)"
if grep -qx qt6-wayland <<< "$recommends"$'\n'"$depends"; then fail "the package needs qt6-wayland, not only suggests it"; fi
apt-get install --simulate --quiet "$deb" > "$out/apt.log" 2>&1 \
  || { cat "$out/apt.log"; fail "apt cannot resolve the package's dependencies"; }

contents=$(dpkg-deb -c "$deb")
grep -v '^d' <<< "$contents" | awk '{ print $6 }' | sed 's|^\./||' | expect_file_list "$list" "the package"
owners=$(awk '{ print $2 }' <<< "$contents" | sort -u)
[ "$owners" = root/root ] || fail "the package's files are owned by $owners, not root/root"
grep -q '^-rwxr-xr-x .* \./usr/bin/flipstrip$' <<< "$contents" || fail "usr/bin/flipstrip is not installed as an executable"

# Informational and pedantic findings are shown but pass. Lintian runs every check as root too and
# only warns that it is root, which --allow-root silences; as any other user the option changes nothing.
lintian --allow-root --display-info --pedantic --fail-on error,warning "$deb" > "$out/lintian.log" 2>&1 \
  || { cat "$out/lintian.log"; fail "lintian finds errors or warnings in the package, or could not check it"; }
cat "$out/lintian.log"

echo "$(basename "$deb"): Depends: $(field Depends)"
