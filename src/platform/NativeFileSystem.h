#pragma once
// The real file system of the system being built for: PosixFileSystem, or
// WinFileSystem on Windows. For code that needs files on disk without
// caring whose calls reach them (the test doubles).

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
