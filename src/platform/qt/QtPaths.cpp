// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/QtPaths.h"

#if defined(_WIN32)

#include <QDir>

namespace vx31 {

// Windows names are UTF-16, which QString holds unit for unit: nothing is
// lost on the way, and only the separators become the system's own.
std::u16string pathFromQt(const QString& absolutePath) {
    const QString native = QDir::toNativeSeparators(absolutePath);
    return std::u16string(reinterpret_cast<const char16_t*>(native.utf16()), static_cast<size_t>(native.size()));
}

}  // namespace vx31

#else

#include <dirent.h>

#include <QFile>
#include <QStringList>

#include "platform/PathEntry.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

bool exists(const std::string& path) { return entryAt(path) != EntryKind::None; }

// The bytes of the one entry of `folder` whose decoded name is `name`.
std::string entryNamed(const std::string& folder, const QString& name) {
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) return {};
    std::string found;
    int matches = 0;
    while (dirent* d = ::readdir(dir)) {
        if (QFile::decodeName(d->d_name) == name) {
            found = d->d_name;
            ++matches;
        }
    }
    ::closedir(dir);
    return matches == 1 ? found : std::string();
}

}  // namespace

std::u16string pathFromQt(const QString& absolutePath) {
    const std::string plain = QFile::encodeName(absolutePath).toStdString();
    if (exists(plain) || !absolutePath.contains(QChar::ReplacementCharacter)) return pathFromNative(plain);
    std::string path;
    const QStringList parts = absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        std::string next = path + "/" + QFile::encodeName(part).toStdString();
        if (!exists(next) && part.contains(QChar::ReplacementCharacter)) {
            const std::string bytes = entryNamed(path, part);
            if (!bytes.empty()) next = path + "/" + bytes;
        }
        path = std::move(next);
    }
    return pathFromNative(path.empty() ? "/" : path);
}

}  // namespace vx31

#endif
