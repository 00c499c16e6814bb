// nirs-vx31: the measurement viewer.

#include "app/CNIRS_VX31App.h"

int main(int argc, char** argv) {
    vx31::CNIRS_VX31App app(argc, argv);
    return app.InitInstance();
}
