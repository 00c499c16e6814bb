// SPDX-License-Identifier: Apache-2.0
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/ProgramArguments.h"
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win/WinText.h"

namespace vx31 {

std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> out;
    if (!wide) {
        for (int k = 1; k < argc; ++k) out.emplace_back(argv[k]);
        return out;
    }
    for (int k = 1; k < count; ++k) out.push_back(utf8FromWide(wide[k]));
    ::LocalFree(wide);
    return out;
}

namespace {
UINT g_previousCodePage = 0;
void restoreCodePage() {
    if (g_previousCodePage != 0) ::SetConsoleOutputCP(g_previousCodePage);
}
}  // namespace

void useUtf8Console() {
    // The bytes as on Linux: no CR added before each LF, so what a command
    // writes to a file or a pipe is the same file on both systems (the
    // console starts a new line at an LF alone).
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const UINT now = ::GetConsoleOutputCP();
    if (now == 0 || now == CP_UTF8) return;  // no console, or UTF-8 already
    if (!::SetConsoleOutputCP(CP_UTF8)) return;
    g_previousCodePage = now;
    std::atexit(restoreCodePage);
}

}  // namespace vx31
