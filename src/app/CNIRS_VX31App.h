#pragma once
// The application object: creates the main dialog, runs it modally and ends.

#include <QApplication>
#include <string>
#include <vector>

namespace vx31 {

class CNIRS_VX31App : public QApplication {
    Q_OBJECT
public:
    CNIRS_VX31App(int& argc, char** argv);
    // Runs the main dialog; returns the process exit status.
    int InitInstance();

private:
    // The arguments after the program name as the bytes the system passed,
    // Qt's own options removed: a file name need not be valid UTF-8, and
    // QString would not give its bytes back.
    std::vector<std::string> rawArguments_;
};

// The command line's files as full paths: relative ones joined to
// `workingDirectory`, "." and ".." resolved by name, bytes kept losslessly
// (see pathFromNative).
std::vector<std::u16string> commandLinePaths(const std::vector<std::string>& arguments,
                                             const std::string& workingDirectory);

}  // namespace vx31
