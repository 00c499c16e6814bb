#pragma once
// Subcommands of nirs-vx31-tool register themselves here, one file each, so
// that the entry point never needs to know them.
//
// Exit status: 0 success, 1 a file could not be read or written, 2 usage.

#include <functional>
#include <string>
#include <vector>

namespace vx31::tool {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitUsage = 2;

struct Command {
    std::string name;
    std::string usage;                                             // one line, shown by --help
    std::function<int(const std::vector<std::string>& args)> run;  // args after the name
    // The command's full usage ("usage: ..." and what the options mean),
    // printed on standard output for "COMMAND --help" and on standard error
    // after a usage error.
    std::string help;
};

std::vector<Command>& commands();

// A usage error: "nirs-vx31-tool: <error>" (when given) and `help` (when
// given) on standard error. Returns kExitUsage.
int usageError(const std::string& help, const std::string& error = {});

struct Registrar {
    explicit Registrar(Command c) { commands().push_back(std::move(c)); }
};

}  // namespace vx31::tool
