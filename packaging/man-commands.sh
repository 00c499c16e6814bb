#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Writes the COMMANDS section of nirs-vx31-tool's manual page for help2man's
# --include: each command's own --help, as the tool prints it.
#
#   man-commands.sh TOOL OUT
set -eu
tool=$1
out=$2
{
    echo '[COMMANDS]'
    # The commands the tool's own help lists, so that a new one is never missed.
    for command in $("$tool" --help | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p'); do
        echo ".SS $command"
        echo '.nf'
        # Backslashes and lines starting with a dot or a quote mean something to roff.
        "$tool" "$command" --help | sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
        echo '.fi'
    done
} >"$out"
