// nirs-vx31: the measurement viewer.

#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/CNIRS_VX31App.h"
#include "platform/InterruptedWrites.h"

namespace {

constexpr const char* kHelp =
    "usage: nirs-vx31 [FILE...]\n"
    "Shows VX31 measurements. Each FILE (extension vmr, VMR, csv or CSV) is listed as an opened file.\n"
    "The SD card archive is kept in NIRS_VX31/Data below the working directory.\n"
    "\n"
    "  --help      this text\n"
    "  --version   the program version\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before the application object exists: no window opens and
    // nothing is created in the working directory.
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            std::printf("nirs-vx31 %s\n", VX31_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    // A file size limit makes a write fail (and be reported) instead of
    // killing the viewer half-way through it.
    std::signal(SIGXFSZ, SIG_IGN);
    // Stopped by SIGTERM (a session ending), SIGHUP or Ctrl+C in the middle of
    // a save, the viewer removes the files it was writing and says which were
    // not saved before it ends.
    vx31::installInterruptCleanup("nirs-vx31");
    vx31::CNIRS_VX31App app(argc, argv);
    return app.InitInstance();
}
