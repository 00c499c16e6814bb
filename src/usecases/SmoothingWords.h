// SPDX-License-Identifier: Apache-2.0
#pragma once
// The words of the moving average for people: the --average option's help,
// written once for every command of the tool, and the name a report gives
// the values it was computed from.

#include <cstddef>
#include <string>

#include "data/Smoothing.h"

namespace vx31 {

// "  --average N" and what N means, its description starting at `column`
// (each command aligns its options' descriptions at its own column), two
// lines, each ended by a new line.
std::string averageOptionHelp(size_t column);

// What the values are: "raw", or "moving average N" with the box's N.
std::string smoothingName(Smoothing smoothing);

}  // namespace vx31
