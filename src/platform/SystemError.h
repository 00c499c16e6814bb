// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one place where a system error number becomes the words a user reads
// ("No space left on device", "File too large"), so that every command and
// message names a failure's cause the same way.

#include <string>

namespace vx31 {

// The system's text for `error` (an errno value); "Input/output error" for 0,
// since a failure without a recorded cause is still a failure.
std::string systemErrorText(int error);

}  // namespace vx31
