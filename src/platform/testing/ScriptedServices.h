// SPDX-License-Identifier: Apache-2.0
#pragma once
// Test double of the window and system services: records every message box
// and answers dialogs from queues. File operations are the real ones (POSIX,
// or Win32 on Windows), so tests work on temporary folders; a test may make
// writes fail.

#include <deque>
#include <functional>
#include <map>

#include "platform/NativeFileSystem.h"

namespace vx31 {

struct RecordedMessage {
    std::u16string text;
    std::optional<std::u16string> caption;
    MessageBoxType type = MessageBoxType::Ok;
};

// Writer calls (for setNewFileCalls) of a medium that refuses hard links, as
// FAT and exFAT do (EPERM), and of one that cannot rename without replacing
// (EINVAL).
int refuseLinkCall(const char* from, const char* to);
int refuseRenameNoReplaceCall(const char* from, const char* to);

class ScriptedServices : public SystemServices, public NativeFileSystem {
public:
    using SystemServices::messageBox;
    MessageBoxResult messageBox(std::u16string_view text, const std::optional<std::u16string>& caption,
                                MessageBoxType type) override;
    std::vector<std::u16string> openFileDialog(std::u16string_view filter, bool multiSelect) override;
    std::optional<std::u16string> saveFileDialog(std::u16string_view filter, std::u16string_view startPath) override;
    std::unique_ptr<PrintJob> printDialog() override;
    std::unique_ptr<PrintJob> printDialogToNewFile(const ExistingFileNotice& existing,
                                                   std::u16string_view suggestedName = {}) override {
        printSuggestedNames.emplace_back(suggestedName);
        return SystemServices::printDialogToNewFile(existing, suggestedName);
    }
    Clock& clock() override { return clock_; }
    // The source wording unless a test speaks the window's language
    // (`coreWordsU16` of the Qt side).
    MessageWording wording() override { return language; }
    void setBusyCursor(bool busy) override;
    void processPendingEvents() override;

    FileWriteResult writeNewFileDetailed(std::u16string_view path, const std::vector<uint8_t>& bytes) override;
    FileWriteResult replaceFileKeepingBackup(std::u16string_view path, const std::vector<uint8_t>& bytes,
                                             std::u16string_view backup) override;
    FileLockResult lockFile(std::u16string_view lockPath, int waitMilliseconds) override;
    std::vector<std::u16string> rememberedTexts(std::string_view key) override;
    void rememberTexts(std::string_view key, const std::vector<std::u16string>& texts) override;
    std::u16string currentDirectory() override;

    // What happened.
    std::vector<RecordedMessage> messages;
    std::vector<std::u16string> openFilters;
    std::vector<std::u16string> saveFilters;
    std::vector<std::u16string> saveStartPaths;       // empty: the folder last used
    std::vector<std::u16string> printSuggestedNames;  // the PDF printer's file, one per print dialog
    int busyDepth = 0;                                // current nesting of busy cursors
    int busyCount = 0;                                // how often a busy cursor was shown
    int pumpCount = 0;                                // calls of processPendingEvents

    // Answers, taken from the front; when empty: OK/Cancel/none.
    std::deque<MessageBoxResult> messageAnswers;
    std::deque<std::vector<std::u16string>> openAnswers;
    std::deque<std::optional<std::u16string>> saveAnswers;
    std::function<std::unique_ptr<PrintJob>()> printAnswer;

    // Hooks.
    std::function<void()> onPump;  // runs inside processPendingEvents
    bool failWrites = false;       // every new or replaced file fails with EIO
    // Set: lockFile answers this without locking (Unsupported: a medium
    // without locks; Busy: another program holds the lock).
    std::optional<FileLockResult::State> lockAnswer;
    // The texts kept between runs (rememberTexts), by key.
    std::map<std::string, std::vector<std::u16string>, std::less<>> remembered;
    std::optional<std::u16string> currentDirectoryOverride;
    MessageWording language = sourceWords;

    ManualClock clock_;
};

}  // namespace vx31
