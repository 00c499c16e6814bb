// SPDX-License-Identifier: Apache-2.0
#pragma once
// The application object: creates the main dialog, runs it modally and ends.

#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

namespace vx31 {

class CNIRS_VX31App : public QApplication {
    Q_OBJECT
public:
    CNIRS_VX31App(int& argc, char** argv);
    // Runs the main dialog; returns the process exit status: 1 when the
    // system refused a command what it needed (see notify).
    int InitInstance();

    // Every event's handling, where an exception a command let through
    // (std::bad_alloc, std::system_error: memory, a thread the system
    // refused) would otherwise abort the viewer: it is told on standard
    // error and in a message box, and the viewer ends with status 1.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void endRefused(const std::string& cause);
    bool refused_ = false;
    // The arguments after the program name in the system's own form, Qt's
    // own options removed: on Linux the bytes the system passed (a file name
    // need not be valid UTF-8, and QString would not give its bytes back);
    // on Windows the UTF-16 of the wide command line (argv there is in the
    // ANSI code page, which loses what it cannot spell).
    std::vector<std::filesystem::path::string_type> rawArguments_;
};

// The command line's files as full paths: relative ones joined to
// `workingDirectory`, "." and ".." resolved by name, names kept losslessly
// (bytes through pathFromNative on Linux, UTF-16 units on Windows).
std::vector<std::u16string> commandLinePaths(const std::vector<std::filesystem::path::string_type>& arguments,
                                             const std::filesystem::path::string_type& workingDirectory);

}  // namespace vx31
