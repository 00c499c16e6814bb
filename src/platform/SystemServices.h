// SPDX-License-Identifier: Apache-2.0
#pragma once
// Window and system services that the commands talk through: message boxes,
// file dialogs, folders and files, the clock, the busy cursor and the nested
// event pump. The Qt implementation lives in platform/qt, the scriptable
// double for tests in platform/testing.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Message.h"
#include "platform/NewFile.h"

namespace vx31 {

class DrawingSurface;

enum class MessageBoxType { Ok, YesNo, YesNoCancel };
enum class MessageBoxResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct DirEntry {
    std::u16string name;
    bool isDirectory = false;
    bool isTemporary = false;
    bool isSymbolicLink = false;  // the entry is a link; the other fields describe its target
    bool targetMissing = false;   // a link whose target does not exist (a dangling link)
    uint64_t size = 0;            // bytes of a regular file (of the link's target)
};

// A print job chosen in the print dialog: a printer surface in device pixels.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual DrawingSurface& surface() = 0;
    virtual bool startDocument(std::u16string_view name) = 0;
    virtual bool startPage() = 0;
    virtual bool endPage() = 0;
    virtual bool endDocument() = 0;
    virtual void abortDocument() = 0;

    // A job whose printer makes a file (Qt's PDF printer) instead of paper:
    // the file's path; empty for a paper printer.
    virtual std::u16string outputFile() const { return {}; }
    // How making that file ended, once endDocument() has run. A paper
    // printer's answers are not examined, so it reports nothing.
    virtual FileWriteResult outputResult() const { return {}; }
};

// A regular file opened for reading in pieces (FileSystem::openFile), for
// readers that must not hold a large file whole.
class FileReader {
public:
    virtual ~FileReader() = default;
    // The file's size when it was opened.
    virtual uint64_t size() const = 0;
    // Up to `count` bytes into `out`; 0 at the end; -1 on an error, or once
    // more bytes than the limit have come (the file grew while being read).
    virtual ptrdiff_t read(uint8_t* out, size_t count) = 0;
    // Back to the first byte for another pass.
    virtual bool rewind() = 0;
};

// The entries of one folder, or why it could not be listed. Unlike
// findFiles, which finds nothing in a folder it cannot read, an unreadable
// folder (no permission, an I/O error on a card) is not an empty one.
struct FolderListing {
    std::vector<DirEntry> entries;  // without "." and ".."; in the system's order
    int error = 0;                  // an errno value: 0 when the folder was listed whole
    bool ok() const { return error == 0; }
};

// An advisory lock on a lock file, held while the object lives (see
// FileSystem::lockFile).
class FileLock {
public:
    virtual ~FileLock() = default;
};

struct FileLockResult {
    enum class State {
        Locked,       // `lock` holds it
        Unsupported,  // the file system refuses locks (FAT/exFAT through FUSE): no lock, go on checking
        Busy,         // another program held it for the whole wait
        Failed,       // the lock file cannot be made or opened (`error`, `reason`)
    };
    State state = State::Unsupported;
    std::unique_ptr<FileLock> lock;
    int error = 0;
    std::string reason;
};

// File system access. Implemented on POSIX; shared by the real services and
// the test double so that tests work on real temporary folders.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual std::u16string currentDirectory() = 0;
    virtual std::u16string systemDirectory() = 0;
    // `pattern` is a path whose last component may hold * and ?; names match
    // without regard to case. A pattern without wildcards finds that entry.
    virtual std::vector<DirEntry> findFiles(std::u16string_view pattern) = 0;
    // Every entry of `folder`, described as findFiles describes them.
    virtual FolderListing listFolder(std::u16string_view folder) = 0;
    virtual bool createDirectory(std::u16string_view path) = 0;
    virtual bool fileExists(std::u16string_view path) = 0;
    // Whole file, or nullopt when it cannot be opened, is not a regular file,
    // or is larger than `maxBytes`.
    virtual std::optional<std::vector<uint8_t>> readFile(std::u16string_view path, size_t maxBytes) = 0;
    // The file opened for reading in pieces, with readFile's checks: null
    // when it cannot be opened, is not a regular file or is larger than
    // `maxBytes` (checked before anything is read).
    virtual std::unique_ptr<FileReader> openFile(std::u16string_view path, size_t maxBytes) = 0;
    // The first `count` bytes of a regular file (fewer when it is shorter),
    // or nullopt when it cannot be opened. Lets headers be read without
    // loading whole measurements. The fallback reads files up to 1 MB whole.
    virtual std::optional<std::vector<uint8_t>> readFileHead(std::u16string_view path, size_t count) {
        auto bytes = readFile(path, size_t{1} << 20);
        if (bytes && bytes->size() > count) bytes->resize(count);
        return bytes;
    }
    // Creates `path` with `bytes` only if it does not exist yet; written to a
    // temporary name, flushed and put in place without replacing anything
    // (see platform/NewFile.h), so a failure never leaves a partial file
    // behind. Every file the viewer and the tool write goes through here.
    // The result tells the cause of a failure for messages that name it.
    virtual FileWriteResult writeNewFileDetailed(std::u16string_view path, const std::vector<uint8_t>& bytes) = 0;
    bool writeNewFile(std::u16string_view path, const std::vector<uint8_t>& bytes) {
        return writeNewFileDetailed(path, bytes).ok();
    }
    // The one file the program replaces on purpose (a measurement's
    // markers): atomically, never through a symbolic link, the previous
    // contents kept as `backup` (see replaceFile in platform/NewFile.h). A
    // file system without it refuses (ENOSYS).
    virtual FileWriteResult replaceFileKeepingBackup(std::u16string_view path, const std::vector<uint8_t>& bytes,
                                                     std::u16string_view backup) {
        (void)path;
        (void)bytes;
        (void)backup;
        return FileWriteResult{ENOSYS, "Function not implemented"};
    }
    // An exclusive advisory lock on `lockPath` (created empty when missing,
    // never through a symbolic link, and left in place: removing it would
    // let a waiting program lock a name another one has just made anew),
    // waited for up to `waitMilliseconds`. Programs that change the same
    // file take the same lock around their read-modify-write. A file system
    // without locks answers Unsupported.
    virtual FileLockResult lockFile(std::u16string_view lockPath, int waitMilliseconds) {
        (void)lockPath;
        (void)waitMilliseconds;
        return {};
    }
};

class SystemServices : public virtual FileSystem {
public:
    // caption: nullopt shows the application's name, u"" an empty caption.
    virtual MessageBoxResult messageBox(std::u16string_view text,
                                        const std::optional<std::u16string>& caption = std::nullopt,
                                        MessageBoxType type = MessageBoxType::Ok) = 0;
    // A message of the core in the words of the services' language.
    MessageBoxResult messageBox(const Message& message, const std::optional<std::u16string>& caption = std::nullopt,
                                MessageBoxType type = MessageBoxType::Ok) {
        return messageBox(std::u16string_view(words(message)), caption, type);
    }
    // How the core's messages, dialog filters and list lines become words:
    // the source wording, unless the services speak another language (the
    // window's services word them through the translation catalogue).
    virtual MessageWording wording() { return sourceWords; }
    std::u16string words(const Message& message) { return wording()(message); }
    // Full paths in the dialog's order; empty when cancelled. `filter` uses
    // the "name(patterns)|patterns||" form. Both dialogs start in the folder
    // last used, or in the working directory.
    virtual std::vector<std::u16string> openFileDialog(std::u16string_view filter, bool multiSelect) = 0;
    // `startPath`: a full path (folder and name) to start from instead,
    // such as the name chosen before when the dialog is shown again; a bare
    // name (no separator) is suggested in the folder the dialog starts in.
    virtual std::optional<std::u16string> saveFileDialog(std::u16string_view filter,
                                                         std::u16string_view startPath = {}) = 0;
    virtual std::unique_ptr<PrintJob> printDialog() = 0;
    // The print dialog for a command that never replaces a file: when the
    // user picks a printer that makes a file (the PDF printer) and names an
    // entry that exists already (a file or a link), the dialog hands the
    // path to `existing`, which tells the user, and stays open for another
    // name. The default dialog has no such printer. `suggestedName` (a bare
    // name) is the file that printer offers, in the folder last used.
    using ExistingFileNotice = std::function<void(std::u16string_view path)>;
    virtual std::unique_ptr<PrintJob> printDialogToNewFile(const ExistingFileNotice& existing,
                                                           std::u16string_view suggestedName = {}) {
        (void)existing;
        (void)suggestedName;
        return printDialog();
    }

    // A short list of texts kept between runs under `key` (the marker
    // labels used before). Without settings of their own, services keep
    // nothing.
    virtual std::vector<std::u16string> rememberedTexts(std::string_view key) {
        (void)key;
        return {};
    }
    virtual void rememberTexts(std::string_view key, const std::vector<std::u16string>& texts) {
        (void)key;
        (void)texts;
    }

    virtual Clock& clock() = 0;
    virtual void setBusyCursor(bool busy) = 0;
    // Lets the window handle what is queued (the nested wait of the device link).
    virtual void processPendingEvents() = 0;
};

// Shows a busy cursor for the life of the object.
class BusyCursor {
public:
    explicit BusyCursor(SystemServices& s) : s_(s) { s_.setBusyCursor(true); }
    ~BusyCursor() { s_.setBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    SystemServices& s_;
};

}  // namespace vx31
