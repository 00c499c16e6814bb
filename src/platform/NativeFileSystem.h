// SPDX-License-Identifier: Apache-2.0
#pragma once
// The real file system of the system being built for: PosixFileSystem, or
// WinFileSystem on Windows. The services of the viewer and the tool
// (QtServices, ConsoleServices) and the test doubles build on it.

#if defined(_WIN32)
#include "platform/win/WinFileSystem.h"
namespace vx31 {
using NativeFileSystem = WinFileSystem;
}
#else
#include "platform/PosixFileSystem.h"
namespace vx31 {
using NativeFileSystem = PosixFileSystem;
}
#endif
