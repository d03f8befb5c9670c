#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it the way apt sees it: its name and
# version, the Qt libraries and the platform plugin it depends on, apt able to resolve those, and
# exactly the files of the install, owned by root, the program executable.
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
depends=$(field Depends | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g')
for needed in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  grep -qx "$needed" <<< "$depends" || fail "the package does not depend on $needed: $(field Depends)"
done
apt-get install --simulate --quiet "$deb" > "$out/apt.log" 2>&1 \
  || { cat "$out/apt.log"; fail "apt cannot resolve the package's dependencies"; }

contents=$(dpkg-deb -c "$deb")
grep -v '^d' <<< "$contents" | awk '{ print $6 }' | sed 's|^\./||' | expect_file_list "$list" "the package"
owners=$(awk '{ print $2 }' <<< "$contents" | sort -u)
[ "$owners" = root/root ] || fail "the package's files are owned by $owners, not root/root"
grep -q '^-rwxr-xr-x .* \./usr/bin/flipstrip$' <<< "$contents" || fail "usr/bin/flipstrip is not installed as an executable"

echo "$(basename "$deb"): Depends: $(field Depends)"
