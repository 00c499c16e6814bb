#pragma once
// The JSON the subcommands print (info, stats).

#include <string>

namespace vx31::tool {

// `utf8` as a JSON string literal: quotes and backslashes escaped, control
// characters as \u00XX, everything else (UTF-8 included) as it is.
std::string jsonString(const std::string& utf8);

}  // namespace vx31::tool
