#!/bin/sh
# Makes the Debian package from a build and runs lintian on it: any error
# fails (warnings and notes are shown, not counted).
#
#   check-deb.sh BUILD_FOLDER SCRATCH_FOLDER
set -eu
build=$1
scratch=$2

rm -rf "$scratch"
mkdir -p "$scratch"
(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log") || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/nirs-vx31_*.deb)
lintian --fail-on error --no-tag-display-limit "$deb"
