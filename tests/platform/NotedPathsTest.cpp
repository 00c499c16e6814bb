// SPDX-License-Identifier: Apache-2.0
// What an interrupt names as not written once an output is in place: the
// command's own noting of it (held until the command ends, after its last
// lines) once named a complete file as missing.

#include <gtest/gtest.h>

#include <string>

#include "platform/NotedPaths.h"

namespace vx31 {
namespace {

std::string told(const NotedPaths<256>& noted) {
    std::string text;
    noted.tellInterrupted("tool", "SIGTERM", [&](const char* part) { text += part; });
    return text;
}

TEST(NotedPaths, AnOutputInPlaceIsNoLongerNamedWhoeverNotedIt) {
    NotedPaths<256> noted;
    int command = noted.note("out.csv", NotedKind::Output);
    int writer = noted.note("out.csv", NotedKind::Output);
    int other = noted.note("other.csv", NotedKind::Output);
    EXPECT_EQ(told(noted),
              "tool: out.csv: not written (interrupted by SIGTERM)\n"
              "tool: other.csv: not written (interrupted by SIGTERM)\n");

    noted.placed("out.csv");
    EXPECT_EQ(told(noted), "tool: other.csv: not written (interrupted by SIGTERM)\n");
    // The owners still free their slots, and a slot freed is taken again.
    noted.release(writer);
    noted.release(command);
    noted.release(other);
    EXPECT_EQ(told(noted), "tool: interrupted by SIGTERM\n");
    int again = noted.note("out.csv", NotedKind::Output);
    EXPECT_EQ(told(noted), "tool: out.csv: not written (interrupted by SIGTERM)\n");
    noted.release(again);
}

}  // namespace
}  // namespace vx31
