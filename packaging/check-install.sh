#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Installs the build into a scratch folder and checks that every file of
# the desktop program is there, the documentation of SOURCE_FOLDER included
# (every file of its docs/, and CHANGELOG.md when it has one).
#
#   check-install.sh BUILD_FOLDER APP_ID SCRATCH_FOLDER SOURCE_FOLDER
set -eu
build=$1
id=$2
root=$3
source=$4

rm -rf "$root"
cmake --install "$build" --prefix "$root" >/dev/null

missing=0
for f in \
    bin/nirs-vx31 \
    bin/nirs-vx31-tool \
    "share/applications/$id.desktop" \
    share/mime/packages/nirs-vx31.xml \
    "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/16x16/apps/$id.png" \
    "share/icons/hicolor/32x32/apps/$id.png" \
    "share/icons/hicolor/48x48/apps/$id.png" \
    "share/icons/hicolor/64x64/apps/$id.png" \
    "share/icons/hicolor/128x128/apps/$id.png" \
    "share/icons/hicolor/256x256/apps/$id.png" \
    "share/icons/hicolor/scalable/apps/$id.svg" \
    share/nirs-vx31/examples/morning.VMR \
    share/doc/nirs-vx31/README.md \
    share/doc/nirs-vx31/copyright \
    share/doc/nirs-vx31/LICENSE \
    share/doc/nirs-vx31/changelog.gz \
    share/doc/nirs-vx31/docs/user-guide.md \
    share/doc/nirs-vx31/docs/user-guide.ja.md \
    share/man/man1/nirs-vx31.1.gz \
    share/man/man1/nirs-vx31-tool.1.gz
do
    if [ ! -s "$root/$f" ]; then
        echo "missing: $f"
        missing=1
    fi
done
docs=$(cd "$source" && find docs -type f | sort)
[ -f "$source/CHANGELOG.md" ] && docs="$docs CHANGELOG.md"
for f in $docs; do
    if ! cmp -s "$source/$f" "$root/share/doc/nirs-vx31/$f"; then
        echo "missing or not the source's: share/doc/nirs-vx31/$f"
        missing=1
    fi
done
[ -x "$root/bin/nirs-vx31" ] || { echo "not executable: bin/nirs-vx31"; missing=1; }
exit $missing
