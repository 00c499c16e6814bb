// SPDX-License-Identifier: Apache-2.0
// nirs-vx31: the measurement viewer.

#include <csignal>
#include <cstdio>
#include <new>
#include <system_error>
#include <vector>

#include "app/CNIRS_VX31App.h"
#include "app/LaunchArguments.h"
#include "platform/InterruptedWrites.h"
#include "platform/Text.h"

namespace {

constexpr const char* kHelp =
    "usage: nirs-vx31 [--home-folder] [--lang ja|en] [--] [FILE...]\n"
    "Shows VX31 measurements. Each FILE (extension vmr, VMR, csv or CSV) is listed as an opened file,\n"
    "and the first of them is shown. The SD card archive is kept in NIRS_VX31/Data below the working\n"
    "directory.\n"
    "\n"
    "  --home-folder   work in the home folder (the desktop menu's start)\n"
    "  --lang ja|en    the window's language: Japanese or English. Without it the setting\n"
    "                  language=ja|en of ~/.config/nirs-vx31/nirs-vx31.ini decides, else the\n"
    "                  locale (LC_ALL, LC_MESSAGES, LANG): Japanese for ja* and C/POSIX,\n"
    "                  English for any other\n"
    "  --              every argument after it is a FILE, also one starting with '-'\n"
    "  --help          this text\n"
    "  --version       the program version\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before the application object exists: no window opens and
    // nothing is created in the working directory. (On Windows argv is in
    // the ANSI code page; only the options are read from it here, the files
    // come from the wide command line in CNIRS_VX31App.)
    std::vector<std::u16string> args;
    for (int k = 1; k < argc; ++k) args.push_back(vx31::pathFromNative(argv[k]));
    const vx31::LaunchArguments launch = vx31::parseLaunchArguments(args);
    if (!launch.unknownOption.empty()) {
        std::fprintf(stderr, "nirs-vx31: unknown option %s\nTry 'nirs-vx31 --help'.\n",
                     vx31::toUtf8(launch.unknownOption).c_str());
        return 2;
    }
    if (launch.badLanguage) {
        std::fprintf(stderr, "nirs-vx31: --lang takes ja or en, not '%s'\nTry 'nirs-vx31 --help'.\n",
                     vx31::toUtf8(*launch.badLanguage).c_str());
        return 2;
    }
    if (launch.help) {
        std::fputs(kHelp, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (launch.version) {
        std::printf("nirs-vx31 %s\n", VX31_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
#if !defined(_WIN32)
    // A file size limit makes a write fail (and be reported) instead of
    // killing the viewer half-way through it.
    std::signal(SIGXFSZ, SIG_IGN);
    // Stopped by SIGTERM (a session ending), SIGHUP or Ctrl+C in the middle of
    // a save, the viewer removes the files it was writing and says which were
    // not saved before it ends. Windows ends a window program through its
    // window messages instead (not yet handled there).
    vx31::installInterruptCleanup("nirs-vx31");
#endif
    // Refused before or after the event loop (the window's making, the
    // fonts): a message and status 1, not an abort.
    try {
        vx31::CNIRS_VX31App app(argc, argv);
        return app.InitInstance();
    } catch (const std::bad_alloc&) {
        std::fputs("nirs-vx31: out of memory; the viewer ends\n", stderr);
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "nirs-vx31: the system refused what the viewer needed (%s); it ends\n",
                     e.code().message().c_str());
    }
    return 1;
}
