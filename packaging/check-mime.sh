#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Builds a MIME database from our package alone in a scratch folder and
# checks that the desktop's two lookups (gio, xdg-mime) name the measurement
# type by file name and by content, and leave CSV files as text/csv.
#
#   check-mime.sh PACKAGE_XML SCRATCH_FOLDER
set -eu
xml=$1
dir=$2
type=application/x-nirs-vx31-measurement

rm -rf "$dir"
mkdir -p "$dir/data/mime/packages" "$dir/home" "$dir/files"
cp "$xml" "$dir/data/mime/packages/"

# Our tree first, the system's after it for the types it already knows;
# an empty user folder keeps the caller's own MIME settings out.
export XDG_DATA_DIRS="$dir/data:/usr/share"
export XDG_DATA_HOME="$dir/home"
export HOME="$dir/home"
# xdg-mime asks the desktop's own tool when it knows the desktop; without
# one it reads the shared MIME database, which is what is checked here.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
update-mime-database "$dir/data/mime"

f=$dir/files
printf 'PZ48\001\002\003\004rest of a header' > "$f/M0001.VMR"  # name and content
printf '\000\000\000\000' > "$f/renamed.vmr"                       # name only
printf 'PZ48\001\002\003\004rest of a header' > "$f/M0002"      # content only
printf 'time,rSO2\r\n0,70\r\n' > "$f/export.csv"

failed=0
expect() {  # TOOL FILE TYPE
    case $1 in
        gio) got=$(gio info -a standard::content-type "$2" | sed -n 's/^ *standard::content-type: //p') ;;
        xdg-mime) got=$(xdg-mime query filetype "$2") ;;
    esac
    if [ "$got" = "$3" ]; then
        echo "ok   $1 $(basename "$2"): $got"
    else
        echo "FAIL $1 $(basename "$2"): $got, expected $3"
        failed=1
    fi
}
for tool in gio xdg-mime; do
    expect $tool "$f/M0001.VMR" $type
    expect $tool "$f/renamed.vmr" $type
    expect $tool "$f/M0002" $type
    expect $tool "$f/export.csv" text/csv
done
exit $failed
