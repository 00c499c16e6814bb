// SPDX-License-Identifier: Apache-2.0
#pragma once
// Text and paths between the viewer and the Win32 wide-character API.
//
// The viewer's UTF-16 is Windows' own form of a name, so a path reaches the
// W functions unit for unit: a name holding a lone surrogate (NTFS allows
// them) is still the file on disk. UTF-8 (the command line of the tool, the
// narrow names some libraries take) crosses through the system's CP_UTF8
// conversion.

#include <string>
#include <string_view>

namespace vx31 {

std::wstring toWide(std::u16string_view text);
std::u16string fromWide(std::wstring_view text);

// CP_UTF8 both ways; invalid UTF-8 becomes U+FFFD, a lone surrogate U+FFFD.
std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

// The folder part of a path with its final separator ('\\' or '/'), "" when
// the path has none: "E:\\a.VMR" gives "E:\\", so a drive root stays a root.
std::wstring folderWithSeparator(std::wstring_view path);

}  // namespace vx31
