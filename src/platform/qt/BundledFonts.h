// SPDX-License-Identifier: Apache-2.0
#pragma once
// The fonts a program carries beside it, in the "fonts" folder of its own
// folder: the Windows installation brings the IPA Gothic faces the graph is
// drawn with on Linux, so the pictures match those of Linux. No such
// folder: nothing to do.

namespace vx31 {

// Call once the application object exists.
void loadBundledFonts();

}  // namespace vx31
