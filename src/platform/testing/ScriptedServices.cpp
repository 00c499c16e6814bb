// SPDX-License-Identifier: Apache-2.0
#include "platform/testing/ScriptedServices.h"

#include <cerrno>

namespace vx31 {

// Stands in for the window side of a program in tests while leaving the file work real. Message
// boxes and file dialogs record their arguments, then take the front entry of their answer queue,
// or fall back to a fixed default when it is empty. File calls go on to NativeFileSystem unless a
// switch or preset answer cuts in first. A test therefore sets up answers and switches before the
// code under test runs and reads the records afterwards.
int refuseLinkCall(const char*, const char*) {
    errno = EPERM;
    return -1;
}

int refuseRenameNoReplaceCall(const char*, const char*) {
    errno = EINVAL;
    return -1;
}

MessageBoxResult ScriptedServices::messageBox(std::u16string_view text, const std::optional<std::u16string>& caption,
                                              MessageBoxType type) {
    messages.push_back({std::u16string(text), caption, type});
    if (!messageAnswers.empty()) {
        const auto a = messageAnswers.front();
        messageAnswers.pop_front();
        return a;
    }
    // An empty queue gives Ok for a plain Ok box and Cancel for each other type, so an unexpected
    // question is declined.
    return type == MessageBoxType::Ok ? MessageBoxResult::Ok : MessageBoxResult::Cancel;
}

std::vector<std::u16string> ScriptedServices::openFileDialog(std::u16string_view filter, bool) {
    openFilters.emplace_back(filter);
    // A queued empty list gives the same result but uses up its turn, so a test can cancel the
    // first dialog and answer the second.
    if (openAnswers.empty()) return {};
    auto a = openAnswers.front();
    openAnswers.pop_front();
    return a;
}

std::optional<std::u16string> ScriptedServices::saveFileDialog(std::u16string_view filter,
                                                               std::u16string_view startPath) {
    saveFilters.emplace_back(filter);
    saveStartPaths.emplace_back(startPath);
    if (saveAnswers.empty()) return std::nullopt;
    auto a = saveAnswers.front();
    saveAnswers.pop_front();
    return a;
}

std::unique_ptr<PrintJob> ScriptedServices::printDialog() { return printAnswer ? printAnswer() : nullptr; }

void ScriptedServices::setBusyCursor(bool busy) {
    if (busy) {
        ++busyDepth;
        ++busyCount;
    } else {
        // Not held at zero: one release too many shows as -1.
        --busyDepth;
    }
}

void ScriptedServices::processPendingEvents() {
    // Counted first, so onPump already sees this call in pumpCount.
    ++pumpCount;
    if (onPump) onPump();
}

FileWriteResult ScriptedServices::writeNewFileDetailed(std::u16string_view path, const std::vector<uint8_t>& bytes) {
    if (failWrites) return FileWriteResult{EIO, "Input/output error"};
    return NativeFileSystem::writeNewFileDetailed(path, bytes);
}

FileWriteResult ScriptedServices::replaceFileKeepingBackup(std::u16string_view path, const std::vector<uint8_t>& bytes,
                                                           std::u16string_view backup) {
    // Returns before the disk is touched, so the old file and the backup stay as they were.
    if (failWrites) return FileWriteResult{EIO, "Input/output error"};
    return NativeFileSystem::replaceFileKeepingBackup(path, bytes, backup);
}

FileLockResult ScriptedServices::lockFile(std::u16string_view lockPath, int waitMilliseconds) {
    if (lockAnswer) {
        FileLockResult out;
        // Only the state is filled in, so even a forced Locked comes without a held lock.
        out.state = *lockAnswer;
        return out;
    }
    return NativeFileSystem::lockFile(lockPath, waitMilliseconds);
}

std::vector<std::u16string> ScriptedServices::rememberedTexts(std::string_view key) {
    const auto it = remembered.find(key);
    return it == remembered.end() ? std::vector<std::u16string>{} : it->second;
}

void ScriptedServices::rememberTexts(std::string_view key, const std::vector<std::u16string>& texts) {
    remembered[std::string(key)] = texts;
}

std::u16string ScriptedServices::currentDirectory() {
    return currentDirectoryOverride ? *currentDirectoryOverride : NativeFileSystem::currentDirectory();
}

}  // namespace vx31
