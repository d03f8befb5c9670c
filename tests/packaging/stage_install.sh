#!/usr/bin/env bash
# Installs a build into a fresh staging root under usr/, the layout the Debian package has, so the
# checks see exactly what a user's machine would get and nothing left from an earlier run.
# Usage: stage_install.sh CMAKE BUILD_DIR STAGE_DIR
set -euo pipefail
cmake=$1 build=$2 stage=$3

rm -rf "$stage"
DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr
