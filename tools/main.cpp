// nirs-vx31-tool: batch work on measurement files with the viewer's own code.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "Command.h"
#include "platform/InterruptedWrites.h"

namespace vx31::tool {

std::vector<Command>& commands() {
    static std::vector<Command> list;
    return list;
}

int usageError(const std::string& help, const std::string& error) {
    if (!error.empty()) std::fprintf(stderr, "nirs-vx31-tool: %s\n", error.c_str());
    std::fputs(help.c_str(), stderr);
    return kExitUsage;
}

namespace {

void printHelp(FILE* out) {
    std::fprintf(out, "usage: nirs-vx31-tool COMMAND [ARGS]\n\ncommands:\n");
    auto sorted = commands();
    std::sort(sorted.begin(), sorted.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const auto& c : sorted) std::fprintf(out, "  %s\n", c.usage.c_str());
    std::fprintf(out, "\n  --help      this text\n  --version   the program version\n");
}

}  // namespace
}  // namespace vx31::tool

int main(int argc, char** argv) {
    using namespace vx31::tool;
    if (argc < 2) {
        printHelp(stderr);
        return kExitUsage;
    }
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        printHelp(stdout);
        return kExitOk;
    }
    if (first == "--version") {
        std::printf("nirs-vx31-tool %s\n", VX31_VERSION);
        return kExitOk;
    }
    // A file size limit (ulimit -f) makes a write fail with EFBIG instead of
    // killing the tool half-way, so the writer can clean up and say why.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ctrl+C, SIGTERM and SIGHUP remove the files being written and say which
    // outputs were not made; the tool then ends by the signal (130, 143, 129).
    vx31::installInterruptCleanup("nirs-vx31-tool");
    for (const auto& c : commands()) {
        if (c.name != first) continue;
        const std::vector<std::string> args(argv + 2, argv + argc);
        if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })) {
            std::fputs(c.help.c_str(), stdout);
            return std::fflush(stdout) == 0 ? kExitOk : kExitFile;
        }
        return c.run(args);
    }
    std::fprintf(stderr, "nirs-vx31-tool: unknown command '%s'\n", first.c_str());
    printHelp(stderr);
    return kExitUsage;
}
