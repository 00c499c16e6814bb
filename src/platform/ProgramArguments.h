// SPDX-License-Identifier: Apache-2.0
#pragma once
// The command line and the console of a command-line program in UTF-8, the
// text the rest of the program speaks, on every system.

#include <string>
#include <vector>

namespace vx31 {

// The arguments after the program's name as UTF-8 bytes of native names.
// On POSIX they are argv as given; on Windows argv is in the ANSI code page
// (CP932 on a Japanese system), which cannot hold every file name, so they
// are taken from the wide command line instead.
std::vector<std::string> programArguments(int argc, char** argv);

// Makes the console show the UTF-8 the program writes to standard output
// and error (a CP932 console would show it garbled), and has both streams
// pass the program's bytes unchanged (no CR before LF) on Windows. The
// console's code page is set back when the program ends. Nothing to do on
// POSIX.
void useUtf8Console();

}  // namespace vx31
