// SPDX-License-Identifier: Apache-2.0
#pragma once
// Start-up steps of the main window that need no window: the data folder,
// the working directory, the texts of the two selection boxes and the COM
// port names. No window, so that tests drive them with the scripted services;
// the texts are in the installed language.

#include <array>
#include <string>
#include <vector>

#include "platform/SystemServices.h"

namespace vx31 {

// Longest working directory from which data paths are built.
constexpr size_t kMaxWorkingDirectory = 255;

// A path is present when a search for it returns an entry that is a
// directory, is not temporary and is not "." or "..".
bool isFolderPresent(FileSystem& fs, const std::u16string& path);

// Creates <wd>/NIRS_VX31 and <wd>/NIRS_VX31/Data where missing; shows
// "not create %s" for the first failing path (the Data folder is not
// attempted when NIRS_VX31 fails). Returns whether both exist.
bool prepareDataFolder(SystemServices& services, const std::u16string& workingDirectory);

// The working directory from which data paths are built, or nullopt when it
// is longer than kMaxWorkingDirectory UTF-16 units: cutting it would put
// every archive into a different folder.
std::optional<std::u16string> dataWorkingDirectory(const std::u16string& currentDirectory);

// Message for a working directory that is too long.
std::u16string workingDirectoryTooLongMessage(const std::u16string& currentDirectory);

// "1/2倍  ", "  1倍  ", "  2倍  ", "  4倍  ", "  8倍  " (translated).
std::vector<std::u16string> zoomItemTexts();
// "  1" … "  9", " 10" … " 30".
std::vector<std::u16string> averageItemTexts();
// "COM1" … "COM256".
std::array<std::u16string, 256> makeComPortNames();

}  // namespace vx31
