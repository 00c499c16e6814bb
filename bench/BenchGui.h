// SPDX-License-Identifier: Apache-2.0
#pragma once
// The Qt application the drawing benchmarks need for fonts and images.

#include <QGuiApplication>

namespace vx31::bench {

inline void ensureGui() {
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vx31_bench";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends: tearing it down after the benchmark
    // library's own exit handling would race the font caches.
    new QGuiApplication(argc, argv);
}

}  // namespace vx31::bench
