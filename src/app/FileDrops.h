// SPDX-License-Identifier: Apache-2.0
#pragma once
// Files dropped on the window: listed as one batch of the open dialog would
// be, without the dialog.

#include <string>
#include <vector>

class QMimeData;

namespace vx31 {

// Local files of a drop, in the order given; folders and remote URLs left out.
std::vector<std::u16string> droppedFiles(const QMimeData* data);

}  // namespace vx31
