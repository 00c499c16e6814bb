// SPDX-License-Identifier: Apache-2.0
#pragma once
// The Qt surfaces need a GUI application object; the graph tests make one
// the first time they draw into a Qt surface.

#include <QGuiApplication>

namespace vx31::test {

inline void ensureGui() {
    if (QGuiApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_graph";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives for the whole test program
}

}  // namespace vx31::test
