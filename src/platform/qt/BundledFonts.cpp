// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/BundledFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace vx31 {

// Hands each .ttf and .otf file of the folder to Qt's font database in name order, which makes the
// faces usable by family name without installing them in the system.
void loadBundledFonts() {
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    if (!dir.exists()) return;
    const QStringList fonts =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QString& name : fonts) QFontDatabase::addApplicationFont(dir.filePath(name));
}

}  // namespace vx31
