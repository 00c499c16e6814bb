#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Makes the Debian package from a build, checks that it carries the
# documentation of SOURCE_FOLDER (README.md, LICENSE, CHANGELOG.md when
# present, every file of docs/) and runs lintian on it: any error fails
# (warnings and notes are shown, not counted).
#
#   check-deb.sh BUILD_FOLDER SCRATCH_FOLDER SOURCE_FOLDER
set -eu
build=$1
scratch=$2
source=$3

rm -rf "$scratch"
mkdir -p "$scratch"
(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log") || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/nirs-vx31_*.deb)
dpkg -c "$deb" | awk '{print $6}' >"$scratch/contents"
docs=$(cd "$source" && find docs -type f | sort)
[ -f "$source/CHANGELOG.md" ] && docs="$docs CHANGELOG.md"
missing=0
for f in README.md LICENSE copyright changelog.gz $docs; do
    if ! grep -qxF "./usr/share/doc/nirs-vx31/$f" "$scratch/contents"; then
        echo "not in the package: /usr/share/doc/nirs-vx31/$f"
        missing=1
    fi
done
[ "$missing" -eq 0 ] || exit 1
lintian --fail-on error --no-tag-display-limit "$deb"
