// SPDX-License-Identifier: Apache-2.0
#include "app/FileDrops.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "platform/qt/QtControls.h"

namespace vx31 {

// Filters a drop's URLs down to absolute paths. Null data gives an empty list, and a local path
// that does not exist passes, since isDir is false for it.
std::vector<std::u16string> droppedFiles(const QMimeData* data) {
    std::vector<std::u16string> paths;
    if (!data) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir()) continue;
        paths.push_back(fromQString(info.absoluteFilePath()));
    }
    return paths;
}

}  // namespace vx31
