# Shared by the scripts: the project root, and installing the Debian packages a script needs.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

# Packages every build needs: the tools, libdeflate and zlib for inflating PNG image data,
# nlohmann-json for the sheet data reader, and giflib and libwebp for exporting animations.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libdeflate-dev zlib1g-dev nlohmann-json3-dev libgif-dev libwebp-dev)
# Building the Qt windows, and what the program needs beside them to look as designed: the stand-in
# faces of the design's fonts and Qt's Russian texts.
GUI_PACKAGES=(qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2
  qt6-translations-l10n)
# The tests (libpng as the reference the PNG reader is checked against; Pillow and Chromium read
# exported APNGs back as a viewer and a browser do), and the end-to-end tests' own X server,
# keyboard and mouse, screenshots, and a window manager to run under; Qt's window-system
# interface, to close a window as a window manager asks; for the Wayland desktop, a compositor run
# inside that X server, its clipboard tools and Qt's Wayland plugin.
TEST_PACKAGES=(googletest libgtest-dev zlib1g-dev libpng-dev xvfb xauth xdotool x11-apps imagemagick openbox
  qt6-base-private-dev weston wl-clipboard qt6-wayland python3-pil chromium)
SANITIZER_PACKAGES=(clang libclang-rt-14-dev)
# The export benchmark sets each file's size beside what gifsicle, img2webp (webp) and apngopt make of
# the same frames.
BENCH_PACKAGES=(libbenchmark-dev libpng-dev libstb-dev libx11-dev xvfb gifsicle webp apngopt)
# Building and checking the Debian package: dpkg-shlibdeps, both desktop validators, file, and
# Debian's own package checker.
PACKAGING_PACKAGES=(dpkg-dev desktop-file-utils appstream file lintian)

# Installs whichever of the given packages are missing: apt-get update first, sudo when not root,
# nothing at all when everything is there.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$' \
      || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures (once) and builds one build folder: configure_and_build DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$JOBS"
}
