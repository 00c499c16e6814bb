// SPDX-License-Identifier: Apache-2.0
#pragma once
// Paths coming from Qt (file dialogs) back to the viewer's lossless UTF-16
// form. Qt decodes a file name that is not valid UTF-8 with U+FFFD in place
// of the bad bytes and cannot give the bytes back; the folder is then read
// again to find the entry that Qt's text stands for, so that the file the
// user chose is the file that is opened.

#include <QString>
#include <string>

namespace vx31 {

// The absolute path as pathFromNative gives it. Each component that does not
// exist under Qt's own encoding is looked up in its folder: the one entry
// whose name Qt decodes to the same text is taken. A component without such
// an entry (the new name typed into a save dialog) keeps Qt's encoding.
std::u16string pathFromQt(const QString& absolutePath);

}  // namespace vx31
