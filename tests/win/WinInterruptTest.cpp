// SPDX-License-Identifier: Apache-2.0
// A console's Ctrl+C (or its close box) in the middle of a write: the
// temporary files are removed, the outputs not made are named, and the
// program ends as the system's own handler would end it. The handler is
// called as the system calls it, on a thread of its own, in a child process
// (which runs the test's statements again, so the folders have fixed names).

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "WinTestSupport.h"
#include "platform/InterruptedWrites.h"
#include "platform/win/WinInterruptedWrites.h"
#include "platform/win/WinText.h"

namespace vx31 {
namespace {

using wintest::readFile;
using wintest::TempFolder;
using wintest::writeFile;

const auto kInterrupted = ::testing::ExitedWithCode(static_cast<int>(kInterruptedExitCode));

bool exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(WinInterrupt, TemporaryFilesAreRemovedAndTheOutputsNotWrittenNamed) {
    TempFolder dir(L"vx31-win-interrupt-1");
    const std::wstring tmp = dir / L".vx31-0123456789abcdef.part";
    writeFile(tmp, "half a file");
    EXPECT_EXIT(
        {
            installInterruptCleanup("nirs-vx31-tool");
            RemoveOnInterrupt noted(utf8FromWide(tmp));
            PendingOutput pending(utf8FromWide(dir / L"出力.csv"));
            std::thread([] { endByConsoleEvent(CTRL_C_EVENT); }).join();
        },
        kInterrupted, "nirs-vx31-tool: .*出力.csv: not written \\(interrupted by Ctrl\\+C\\)");
    EXPECT_FALSE(exists(tmp)) << "the temporary file is left";
}

// The file being put in place when the event comes: the handler waits for
// that step, so the output is complete and its temporary name not removed
// after it became the output's.
TEST(WinInterrupt, AnEventDuringThePlacementWaitsForItsEnd) {
    TempFolder dir(L"vx31-win-interrupt-2");
    const std::wstring tmp = dir / L".vx31-00000000000000aa.part", out = dir / L"out.csv";
    writeFile(tmp, "complete");
    EXPECT_EXIT(
        {
            installInterruptCleanup("nirs-vx31-tool");
            std::optional<RemoveOnInterrupt> noted(utf8FromWide(tmp));
            std::optional<PendingOutput> pending(utf8FromWide(out));
            std::thread handler;
            {
                InterruptHold hold;
                handler = std::thread([] { endByConsoleEvent(CTRL_CLOSE_EVENT); });
                ::Sleep(100);  // the handler is waiting now, most likely
                ::MoveFileExW(tmp.c_str(), out.c_str(), 0);
                noted.reset();
                pending.reset();
            }
            handler.join();
        },
        kInterrupted, "nirs-vx31-tool: interrupted by the console's closing");
    EXPECT_EQ(readFile(out), "complete");
}

}  // namespace
}  // namespace vx31
