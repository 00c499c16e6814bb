// SPDX-License-Identifier: Apache-2.0
#pragma once
// One QApplication for all GUI tests of this program (offscreen platform).

#include <QApplication>

#include "platform/qt/QtSurface.h"

namespace vx31::test {

inline QApplication& ensureApp() {
    static int argc = 1;
    static char name[] = "nirs-vx31";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        registerFontSubstitutions();
        return a;
    }();
    return *app;
}

}  // namespace vx31::test
