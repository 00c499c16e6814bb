// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/LastFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace vx31 {

namespace {

// Keeps one folder path under a single key in an INI file. Both methods open the settings anew
// through openSettings, so an object holds nothing but the name of the settings file.
constexpr char kKey[] = "dialogs/lastFolder";

std::unique_ptr<QSettings> openSettings(const QString& file) {
    if (!file.isEmpty()) return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("nirs-vx31"),
                                       QStringLiteral("nirs-vx31"));
}

}  // namespace

QString LastFolder::startFolder() const {
    const QString folder = openSettings(settingsFile_)->value(kKey).toString();
    // A folder on a stick that has been pulled out, or one since removed.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QDir::currentPath();
}

void LastFolder::remember(const QString& chosenFile) {
    // Drops the file name and makes a relative path absolute: /data/a.txt gives /data.
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (folder.isEmpty()) return;
    // The temporary QSettings is destroyed at the end of this statement, which writes the value
    // out.
    openSettings(settingsFile_)->setValue(kKey, folder);
}

}  // namespace vx31
