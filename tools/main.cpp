// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool: batch work on measurement files with the viewer's own code.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "Command.h"
#include "CommandLine.h"
#include "platform/ConsoleServices.h"
#include "platform/InterruptedWrites.h"
#include "platform/ProgramArguments.h"
#include "platform/qt/CoreWords.h"

namespace vx31::tool {

std::vector<Command>& commands() {
    static std::vector<Command> list;
    return list;
}

namespace {

void printHelp(FILE* out) {
    std::fprintf(out, "usage: nirs-vx31-tool COMMAND [ARGS]\n\ncommands:\n");
    auto sorted = commands();
    std::sort(sorted.begin(), sorted.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const auto& c : sorted) std::fprintf(out, "  %s\n", c.usage.c_str());
    std::fprintf(out,
                 "\n  --help      this text\n  --version   the program version\n"
                 "\n'nirs-vx31-tool COMMAND --help' tells a command's arguments and options.\n"
                 "Exit status: 0 success, 1 a file could not be read or written (or the system\n"
                 "refused memory or a thread), 2 usage.\n"
                 "Its messages are in English whatever the locale.\n");
}

// "--help" or "-h" among the options (not after "--", where it names a file).
bool asksForHelp(int argc, char** argv) {
    for (int k = 2; k < argc; ++k) {
        if (std::strcmp(argv[k], "--") == 0) return false;
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) return true;
    }
    return false;
}

// Reads the command's arguments; kExitOk when they are good, else the usage
// error has been told. An unknown option or a stray argument is named
// before anything else, as the likeliest slip.
int parseArguments(const Command& command, CLI::App& app, int argc, char** argv) {
    auto stray = [&]() -> int {
        // CLI11 keeps the "--" it met among what it did not use.
        auto rest = app.remaining();
        std::erase(rest, "--");
        if (rest.empty()) return -1;
        const std::string& a = rest.front();
        return usageError(command.name, (a.size() > 1 && a[0] == '-' ? "unknown option " : "unexpected argument ") + a);
    };
    try {
        // The command name stands where parse expects the program's.
        app.parse(argc - 1, argv + 1);
    } catch (const UsageProblem& e) {
        if (const int s = stray(); s >= 0) return s;
        return usageError(command.name, e.what());
    } catch (const CLI::ArgumentMismatch& e) {
        if (const int s = stray(); s >= 0) return s;
        // An option given without its value, or given twice.
        const std::string what = e.what();
        const auto colon = what.find(':');
        const std::string name = colon == std::string::npos ? std::string() : what.substr(0, colon);
        const auto* option = name.empty() ? nullptr : app.get_option_no_throw(name);
        if (option && what.find("missing") != std::string::npos)
            return usageError(command.name, name + " needs a value: " + option->get_type_name());
        // An option of two values ("--add ONSET LABEL") given only one.
        if (option && option->get_items_expected_min() > 1 && what.find("At Most") == std::string::npos)
            return usageError(command.name, name + " needs " + std::to_string(option->get_items_expected_min()) +
                                                " values: " + option->get_type_name());
        if (option) return usageError(command.name, name + " is given more than once");
        return usageError(command.name, what);
    } catch (const CLI::ParseError& e) {
        if (const int s = stray(); s >= 0) return s;
        return usageError(command.name, e.what());
    }
    if (const int s = stray(); s >= 0) return s;
    return kExitOk;
}

// Runs the command; what the system refuses it (memory, a thread, a lock)
// ends it with a message and status 1 like any other failure, instead of
// an abort (134) that tells nothing and leaves a core.
int runCommand(const Command& command, CLI::App& app, int argc, char** argv) {
    const auto refused = [&](const std::string& what) {
        std::fflush(stdout);
        std::fprintf(stderr, "nirs-vx31-tool: %s: %s\n", command.name.c_str(), oneLine(what).c_str());
        return kExitFile;
    };
    try {
        const CommandRun run = command.define(app);
        if (const int status = parseArguments(command, app, argc, argv); status != kExitOk) return status;
        return run();
    } catch (const std::bad_alloc&) {
        return refused("out of memory; stopped");
    } catch (const std::system_error& e) {
        return refused("the system refused it (" + e.code().message() + "); stopped");
    }
}

}  // namespace
}  // namespace vx31::tool

int main(int systemArgc, char** systemArgv) {
    using namespace vx31::tool;
    // File names and texts in UTF-8 on every system (Windows gives argv in
    // its ANSI code page), and a console that shows the UTF-8 written.
    vx31::useUtf8Console();
    std::vector<std::string> arguments = vx31::programArguments(systemArgc, systemArgv);
    std::vector<char*> argvUtf8{systemArgv[0]};
    for (std::string& a : arguments) argvUtf8.push_back(a.data());
    argvUtf8.push_back(nullptr);
    const int argc = static_cast<int>(argvUtf8.size()) - 1;
    char** argv = argvUtf8.data();
    if (argc < 2) {
        printHelp(stderr);
        return kExitUsage;
    }
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        printHelp(stdout);
        return std::fflush(stdout) == 0 ? kExitOk : kExitFile;
    }
    if (first == "--version") {
        std::printf("nirs-vx31-tool %s\n", VX31_VERSION);
        return std::fflush(stdout) == 0 ? kExitOk : kExitFile;
    }
#if defined(SIGXFSZ)
    // A file size limit (ulimit -f) makes a write fail with EFBIG instead of
    // killing the tool half-way, so the writer can clean up and say why.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Ctrl+C, SIGTERM and SIGHUP remove the files being written and say which
    // outputs were not made; the tool then ends by the signal (130, 143, 129).
    // On Windows the console's Ctrl+C and close box do the same.
    vx31::installInterruptCleanup("nirs-vx31-tool");
    // The viewer's messages that a command passes on ("Wrong file format.")
    // in the tool's language, English, from the viewer's own catalogue.
    vx31::ConsoleServices::speak(vx31::englishCoreWordsU16);
    for (const auto& c : commands()) {
        if (c.name != first) continue;
        if (asksForHelp(argc, argv)) {
            std::fputs(c.help.c_str(), stdout);
            return std::fflush(stdout) == 0 ? kExitOk : kExitFile;
        }
        CLI::App app(c.usage, "nirs-vx31-tool " + c.name);
        app.set_help_flag();  // answered above, with the command's own text
        app.allow_extras();   // told by parseArguments, naming the first
        return runCommand(c, app, argc, argv);
    }
    std::fprintf(stderr, "nirs-vx31-tool: unknown command '%s'\nTry 'nirs-vx31-tool --help'.\n",
                 oneLine(first).c_str());
    return kExitUsage;
}
