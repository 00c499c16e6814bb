// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/RememberedTexts.h"

#include <QSettings>
#include <QStringList>
#include <memory>

namespace vx31 {

namespace {

// Stores lists of texts in an INI settings file and reads them back. Each call opens its own
// short-lived QSettings, which writes pending changes when destroyed, so nothing is cached between
// calls.
std::unique_ptr<QSettings> openSettings(const QString& file) {
    if (!file.isEmpty()) return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("nirs-vx31"),
                                       QStringLiteral("nirs-vx31"));
}

QString keyName(std::string_view key) {
    return QStringLiteral("remembered/") + QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

std::vector<std::u16string> RememberedTexts::texts(std::string_view key) const {
    std::vector<std::u16string> out;
    // A key never stored gives an empty list, so the loop adds nothing.
    for (const QString& t : openSettings(settingsFile_)->value(keyName(key)).toStringList())
        out.push_back(t.toStdU16String());
    return out;
}

void RememberedTexts::remember(std::string_view key, const std::vector<std::u16string>& texts) {
    QStringList list;
    for (const std::u16string& t : texts) list << QString::fromStdU16String(t);
    // Replaces the whole stored list; callers wanting to keep older texts must pass them again.
    openSettings(settingsFile_)->setValue(keyName(key), list);
}

}  // namespace vx31
