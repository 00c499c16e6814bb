// SPDX-License-Identifier: Apache-2.0
#include "app/StartUp.h"

#include <QCoreApplication>

#include "app/AppMessages.h"
#include "data/Smoothing.h"
#include "platform/Text.h"

namespace vx31 {

// Prepares the data folders, checks the working directory's length and builds the lists of texts
// for start-up. The functions keep no state between calls; prepareDataFolder relies on
// isFolderPresent to create just the folders not found.
bool isFolderPresent(FileSystem& fs, const std::u16string& path) {
    for (const DirEntry& e : fs.findFiles(path)) {
        if (e.isDirectory && !e.isTemporary && e.name != u"." && e.name != u"..") return true;
    }
    return false;
}

bool prepareDataFolder(SystemServices& services, const std::u16string& workingDirectory) {
    const std::u16string p1 = joinPath(workingDirectory, u"NIRS_VX31");
    if (!isFolderPresent(services, p1) && !services.createDirectory(p1)) {
        services.messageBox(formatS(u"not create %s", p1));
        return false;
    }
    // The outer folder comes first because this path lies inside it.
    const std::u16string p2 = joinPath(p1, u"Data");
    if (!isFolderPresent(services, p2) && !services.createDirectory(p2)) {
        services.messageBox(formatS(u"not create %s", p2));
        return false;
    }
    return true;
}

std::optional<std::u16string> dataWorkingDirectory(const std::u16string& currentDirectory) {
    // A length of exactly 255 still passes; 256 gives nullopt.
    if (currentDirectory.size() > kMaxWorkingDirectory) return std::nullopt;
    return currentDirectory;
}

std::u16string workingDirectoryTooLongMessage(const std::u16string& currentDirectory) {
    return formatS(appMessage(AppMessage::WorkingDirectoryTooLong).toStdU16String(), currentDirectory);
}

std::vector<std::u16string> zoomItemTexts() {
    static const char* const kItems[] = {
        QT_TRANSLATE_NOOP("StartUp", "1/2倍  "), QT_TRANSLATE_NOOP("StartUp", "  1倍  "),
        QT_TRANSLATE_NOOP("StartUp", "  2倍  "), QT_TRANSLATE_NOOP("StartUp", "  4倍  "),
        QT_TRANSLATE_NOOP("StartUp", "  8倍  ")};
    std::vector<std::u16string> out;
    // The table holds untranslated keys; the lookup happens at each call, so a translator must be
    // installed before it to have an effect.
    for (const char* item : kItems) out.push_back(QCoreApplication::translate("StartUp", item).toStdU16String());
    return out;
}

std::vector<std::u16string> averageItemTexts() {
    std::vector<std::u16string> out;
    // Padding keeps each text three characters wide: two spaces before 9, one before 10.
    for (int n = Smoothing::kRaw; n <= Smoothing::kMax; ++n) out.push_back((n <= 9 ? u"  " : u" ") + toU16(n));
    return out;
}

std::array<std::u16string, 256> makeComPortNames() {
    std::array<std::u16string, 256> out;
    // Index and port number differ by one: index 0 holds COM1 and index 255 holds COM256.
    for (int i = 0; i < 256; ++i) out[static_cast<size_t>(i)] = u"COM" + toU16(i + 1);
    return out;
}

}  // namespace vx31
