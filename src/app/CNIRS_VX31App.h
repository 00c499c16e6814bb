#pragma once
// The application object: creates the main dialog, runs it modally and ends.

#include <QApplication>

namespace vx31 {

class CNIRS_VX31App : public QApplication {
    Q_OBJECT
public:
    CNIRS_VX31App(int& argc, char** argv);
    // Runs the main dialog; returns the process exit status.
    int InitInstance();
};

}  // namespace vx31
