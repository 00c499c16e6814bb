// SPDX-License-Identifier: Apache-2.0
// The rest of the Windows platform layer: paths between UTF-8 and UTF-16,
// error codes, the clock, removable drives, FTDI port discovery, the serial
// port and the polling device watcher.

#include <gtest/gtest.h>

#include <cerrno>

#include "WinTestSupport.h"
#include "platform/Clock.h"
#include "platform/SystemError.h"
#include "platform/win/PollingDeviceWatcher.h"
#include "platform/win/WinRemovableVolumes.h"
#include "platform/win/WinSerialDiscovery.h"
#include "platform/win/WinSerialPort.h"
#include "platform/win/WinSystemError.h"
#include "platform/win/WinText.h"

namespace vx31 {
namespace {

// Exercises the platform layer in two ways: conversions and selections run on fixed tables, and a
// few calls to the real system that assert only what does not depend on the machine's hardware.
// Hardware is played by handing the code its data: drives through calls that read one shared
// global, device lists as plain vectors, and ports through a test-owned list the watcher polls.
// For the drive and port lists, an absent optional means the list could not be had, which the
// tests keep apart from an empty list.
TEST(WinText, PathsCrossUnitForUnit) {
    // A lone surrogate (NTFS allows one in a name) survives the crossing.
    const std::u16string name = u"測定\xD800.VMR";
    EXPECT_EQ(fromWide(toWide(name)), name);
    EXPECT_EQ(wideFromUtf8("\xE6\xB8\xAC\xE5\xAE\x9A.csv"), L"\u6e2c\u5b9a.csv");
    EXPECT_EQ(utf8FromWide(L"\u6e2c\u5b9a.csv"), "\xE6\xB8\xAC\xE5\xAE\x9A.csv");
    // E9 opens a three-byte UTF-8 sequence that ends right there; the broken tail becomes one
    // U+FFFD instead of failing the whole conversion.
    EXPECT_EQ(wideFromUtf8("caf\xE9"), L"caf\uFFFD");
    EXPECT_EQ(wideFromUtf8(""), L"");

    // The folder keeps its last separator, of either kind, so a name can be appended directly. A
    // bare name gives an empty folder, which keeps the result relative.
    const std::pair<std::wstring, std::wstring> folders[] = {
        {L"E:\\a.VMR", L"E:\\"},
        {L"C:\\x\\y/z.csv", L"C:\\x\\y/"},
        {L"\\\\server\\share\\f", L"\\\\server\\share\\"},
        {L"plain.csv", L""},
    };
    for (const auto& [path, folder] : folders) EXPECT_EQ(folderWithSeparator(path), folder);
}

TEST(WinSystemError, CodesBecomeTheCausesThePortableCallersKnow) {
    const std::pair<DWORD, int> codes[] = {
        {ERROR_FILE_EXISTS, EEXIST},      {ERROR_ALREADY_EXISTS, EEXIST},   {ERROR_DISK_FULL, ENOSPC},
        {ERROR_HANDLE_DISK_FULL, ENOSPC}, {ERROR_PATH_NOT_FOUND, ENOENT},   {ERROR_ACCESS_DENIED, EACCES},
        {ERROR_WRITE_PROTECT, EROFS},     {ERROR_SHARING_VIOLATION, EBUSY}, {ERROR_GEN_FAILURE, EIO},
    };
    for (const auto& [code, error] : codes) EXPECT_EQ(errnoFromWin32(code), error) << code;
    EXPECT_EQ(systemErrorText(ENOSPC), "No space left on device");
    // Zero is no error code, so it gets the general I/O text and a failure without a known cause
    // does not read as success.
    EXPECT_EQ(systemErrorText(0), systemErrorText(EIO));
}

TEST(WinClock, NeverRunsBackwards) {
    SystemClock clock;
    const uint32_t first = clock.milliseconds();
    ::Sleep(2);
    // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFFE to 3 is 5. One step
    // backwards would give 0xFFFFFFFF and fail here.
    EXPECT_LT(elapsedMs(clock.milliseconds(), first), 0x80000000u);  // not before `first`, by unsigned difference
}

// Drives played through the injected calls.
struct DrivePlay {
    // Bit 0 is A:, bit 1 is B: and so on; `types` uses the same index.
    uint32_t mask = 0;
    unsigned types[26] = {};
    wchar_t system = L'C';
};
DrivePlay drives;
// The lambdas capture nothing, so they reach the played state through the global. The range check
// keeps the index inside `types`.
const DriveCalls kPlayedDrives{
    [] { return drives.mask; },
    [](const wchar_t* root) { return root[0] >= L'A' && root[0] <= L'Z' ? drives.types[root[0] - L'A'] : 0u; },
    [] { return drives.system; },
};

TEST(WinRemovableVolumes, RemovableDrivesInLetterOrderWithoutTheSystemDrive) {
    struct Case {
        const char* name;
        std::vector<std::pair<wchar_t, unsigned>> present;
        wchar_t system;
        // Absent when no answer can be given, empty when there are simply no removable drives.
        std::optional<std::vector<std::u16string>> roots;
    };
    // The first case names F before E, yet expects E first. With the system drive unknown, E:
    // might be that drive, so no list is returned at all.
    const Case cases[] = {
        {"card reader and stick",
         {{L'C', DRIVE_FIXED}, {L'D', DRIVE_CDROM}, {L'F', DRIVE_REMOVABLE}, {L'E', DRIVE_REMOVABLE}},
         L'C',
         std::vector<std::u16string>{u"E:\\", u"F:\\"}},
        {"Windows started from a stick",
         {{L'E', DRIVE_REMOVABLE}, {L'G', DRIVE_REMOVABLE}},
         L'E',
         std::vector<std::u16string>{u"G:\\"}},
        {"network and fixed drives only",
         {{L'C', DRIVE_FIXED}, {L'Z', DRIVE_REMOTE}},
         L'C',
         std::vector<std::u16string>{}},
        {"system drive unknown", {{L'E', DRIVE_REMOVABLE}}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's drives, which would otherwise stay in the global.
        drives = DrivePlay{};
        for (const auto& [letter, type] : c.present) {
            // E is 4 letters after A, so it sets bit 4, 0x10.
            drives.mask |= 1u << (letter - L'A');
            drives.types[letter - L'A'] = type;
        }
        drives.system = c.system;
        EXPECT_EQ(WinRemovableVolumes(kPlayedDrives).removableRoots(), c.roots);
    }
}

TEST(WinRemovableVolumes, TheRealDrivesCanBeListed) { EXPECT_TRUE(WinRemovableVolumes().removableRoots().has_value()); }

TEST(WinSerialDiscovery, FtdiPortsFromInstanceIdsAndPortNames) {
    const std::vector<PresentDevice> devices = {
        {u"USB\\VID_046D&PID_C52B\\5&1", false, std::nullopt},
        {u"FTDIBUS\\VID_0403+PID_6001+A10KZ1ABA\\0000", true, u"COM12"},
        {u"FTDIBUS\\VID_0403+PID_6001+B\\0000", true, u"COM3"},
        {u"FTDIBUS\\VID_0403+PID_6001+C\\0000", false, std::nullopt},  // key cannot be opened: skipped
        {u"FTDIBUS\\VID_0403+PID_6001+D\\0000", true, std::nullopt},   // no "PortName": listed, no port
        {u"ftdibus\\lower\\0000", true, u"COM4"},                      // the driver spells it in capitals
    };
    const auto ports = ftdiPortsOf(devices);
    ASSERT_EQ(ports.size(), 3u);
    // The port without a name sorts first and has no device node to open.
    EXPECT_EQ(ports[0].name, u"");
    EXPECT_EQ(ports[0].deviceNode, u"");
    EXPECT_EQ(ports[1].name, u"COM3");
    EXPECT_EQ(ports[1].deviceNode, u"\\\\.\\COM3");
    // Compared as text, COM12 would come before COM3.
    EXPECT_EQ(ports[2].name, u"COM12");  // by number, not by text
    EXPECT_EQ(ports[2].deviceNode, u"\\\\.\\COM12");

    // Equal entries are not merged; the list is cut at the limit.
    std::vector<PresentDevice> many(300, PresentDevice{u"FTDIBUS\\X", true, u"COM7"});
    EXPECT_EQ(ftdiPortsOf(many).size(), WinSerialDiscovery::kMaxPorts);
    EXPECT_FALSE(WinSerialDiscovery([] { return std::nullopt; }).listFtdiPorts().has_value());
}

TEST(WinSerialDiscovery, TheRealDeviceListCanBeRead) {
    const auto devices = listPresentDevices();
    ASSERT_TRUE(devices.has_value());
    EXPECT_TRUE(WinSerialDiscovery().listFtdiPorts().has_value());
}

TEST(WinSerialPort, OnlyAnExistingCommunicationsDeviceOpens) {
    wintest::TempFolder dir;
    wintest::writeFile(dir / L"port.txt", "x");
    WinSerialPort port;
    // The text file and NUL can both be opened by ordinary means, so getting a handle is not
    // enough: the port must also reject what is not a serial device.
    const std::u16string nodes[] = {u"", u"\\\\.\\COM231", dir.u16(L"port.txt"), u"NUL"};
    for (const auto& node : nodes) {
        EXPECT_FALSE(port.open(node));
        EXPECT_FALSE(port.isOpen());
    }
    uint8_t b[4] = {1, 2, 3, 4};
    EXPECT_FALSE(port.applyLineSettings());
    EXPECT_EQ(port.bytesQueued(), 0u);
    EXPECT_EQ(port.read(b, 4), 0u);
    EXPECT_EQ(port.write(b, 4), 0u);
    port.close();  // closing a port that is not open does nothing
}

class ListedPorts final : public SerialPortDiscovery {
public:
    // The list is borrowed, so it must outlive the watcher that owns this object.
    explicit ListedPorts(std::optional<std::vector<SerialPortInfo>>* ports) : ports_(ports) {}
    std::optional<std::vector<SerialPortInfo>> listFtdiPorts() override { return *ports_; }

private:
    std::optional<std::vector<SerialPortInfo>>* ports_;
};

TEST(PollingDeviceWatcher, ReportsAChangeOfTheSetOfPortsOnce) {
    std::optional<std::vector<SerialPortInfo>> ports = std::vector<SerialPortInfo>{};
    PollingDeviceWatcher watcher(std::make_unique<ListedPorts>(&ports));
    EXPECT_FALSE(watcher.takeChanges());  // not started
    ASSERT_TRUE(watcher.start());
    // There is no descriptor to wait on; changes are found only by calling takeChanges.
    EXPECT_EQ(watcher.fd(), -1);
    EXPECT_FALSE(watcher.takeChanges());
    ports->push_back({u"COM5", u"\\\\.\\COM5"});  // plugged in
    EXPECT_TRUE(watcher.takeChanges());
    EXPECT_FALSE(watcher.takeChanges());
    // A failed listing leaves the remembered set, COM5, untouched. Were it taken for an empty
    // list, this poll would report a change and the next one, with the list really empty, would
    // not.
    ports = std::nullopt;  // the list cannot be had: no news
    EXPECT_FALSE(watcher.takeChanges());
    ports = std::vector<SerialPortInfo>{};  // unplugged meanwhile
    EXPECT_TRUE(watcher.takeChanges());
    watcher.stop();
    // The set differs again, but a stopped watcher reports nothing.
    ports->push_back({u"COM6", u"\\\\.\\COM6"});
    EXPECT_FALSE(watcher.takeChanges());
}

}  // namespace
}  // namespace vx31
