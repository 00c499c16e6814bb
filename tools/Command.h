// SPDX-License-Identifier: Apache-2.0
#pragma once
// Subcommands of nirs-vx31-tool register themselves here, one file each, so
// that the entry point never needs to know them.
//
// Exit status: 0 success, 1 a file could not be read or written, 2 usage.

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vx31::tool {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitUsage = 2;

// What runs a command once its options have been read.
using CommandRun = std::function<int()>;

struct Command {
    std::string name;
    std::string usage;  // one line, shown by the tool's --help
    // Defines the command's arguments and options on `app` (see
    // CommandLine.h) and returns what runs the command with their values.
    std::function<CommandRun(CLI::App& app)> define;
    // The command's full usage ("usage: ..." and what the options mean),
    // printed on standard output for "COMMAND --help".
    std::string help;
};

std::vector<Command>& commands();

struct Registrar {
    explicit Registrar(Command c) { commands().push_back(std::move(c)); }
};

}  // namespace vx31::tool
