// SPDX-License-Identifier: Apache-2.0
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/DevWatcher.h"
#include "platform/PosixSerialPort.h"
#include "platform/SysfsSerialDiscovery.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace vx31 {
namespace {

// Gives a test an empty folder of its own. The process id keeps parallel runs apart. Within one
// process the same name gives the same path, so a second call wipes what the first one built. The
// folder is not removed when the test ends.
fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("vx31-serial-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Creates missing parent folders, so a caller can name a deep path at once. An existing file is
// overwritten. The stream is a temporary and closes within the statement, so the text can be read
// back as soon as this returns.
void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A fake sysfs in the kernel's layout: class/tty/<name> links to the tty's
// folder below its device; device/driver links to the driver; the USB device
// two levels above the serial port carries idVendor.
class FakeSysfs {
public:
    // The class folder must exist before a tty is added, since the links made below go into it. A
    // root without it stands for a list that is unavailable, not one that is empty.
    explicit FakeSysfs(const std::string& name) : root(freshDir(name)) {
        fs::create_directories(root / "class" / "tty");
    }

    // With "ttyUSB0" and "usb1/1-1" the tty's folder becomes
    // devices/pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0, and idVendor lies in usb1/1-1. With
    // acm set, the level between 1-1:1.0 and tty is left out, so idVendor is one level nearer.
    void addUsbSerial(const std::string& tty, const std::string& usbPath, const std::string& vendor,
                      const std::string& driver, bool acm = false) {
        const fs::path usbDevice = root / "devices" / "pci0000:00" / usbPath;
        writeText(usbDevice / "idVendor", vendor + "\n");
        // The interface is named after the last part of the path: "usb1/1-1/1-1.4" gives
        // "1-1.4:1.0". Without a slash, rfind returns npos, which plus one wraps to 0 and takes
        // the whole string.
        const fs::path iface = usbDevice / (usbPath.substr(usbPath.rfind('/') + 1) + ":1.0");
        // usb-serial drivers put a port device between interface and tty; cdc_acm does not.
        const fs::path port = acm ? iface : iface / tty;
        const fs::path ttyDir = port / "tty" / tty;
        fs::create_directories(ttyDir);
        writeText(ttyDir / "uevent", "MAJOR=188\nMINOR=0\nDEVNAME=" + tty + "\n");
        // Links are relative, here "../..", so they resolve inside the fake tree wherever the root
        // lies.
        fs::create_directory_symlink(fs::relative(port, ttyDir), ttyDir / "device");
        const fs::path drv = root / "bus" / "usb-serial" / "drivers" / driver;
        fs::create_directories(drv);
        fs::create_directory_symlink(fs::relative(drv, port), port / "driver");
        fs::create_directory_symlink(fs::relative(ttyDir, root / "class" / "tty"), root / "class" / "tty" / tty);
    }

    // A tty with no device link, hence no driver or vendor to find: the discovery must pass over
    // it.
    void addVirtualTerminal(const std::string& tty) {
        const fs::path dir = root / "devices" / "virtual" / "tty" / tty;
        fs::create_directories(dir);
        fs::create_directory_symlink(fs::relative(dir, root / "class" / "tty"), root / "class" / "tty" / tty);
    }

    // Each port becomes "name=node", so one comparison covers both fields and the order. An
    // unavailable list fails the test here and yields an empty vector. ASSERT cannot be used in a
    // function that returns a value, hence the check before the loop.
    std::vector<std::string> list() {
        SysfsSerialDiscovery d(fromUtf8(root.string()), u"/dev");
        auto ports = d.listFtdiPorts();
        EXPECT_TRUE(ports.has_value());
        std::vector<std::string> out;
        if (ports)
            for (const auto& p : *ports) out.push_back(toUtf8(p.name) + "=" + toUtf8(p.deviceNode));
        return out;
    }

    fs::path root;
};

TEST(SysfsSerialDiscovery, ListsOnlyFtdiPortsInNaturalOrder) {
    struct Case {
        const char* name;
        std::function<void(FakeSysfs&)> build;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"none", [](FakeSysfs& s) { s.addVirtualTerminal("tty0"); }, {}},
        {"one FTDI",
         [](FakeSysfs& s) {
             s.addVirtualTerminal("tty0");
             s.addUsbSerial("ttyUSB0", "usb1/1-1", "0403", "ftdi_sio");
         },
         {"ttyUSB0=/dev/ttyUSB0"}},
        {"two FTDI",
         [](FakeSysfs& s) {
             // Added first, and also first in plain string order, yet expected last: only
             // comparing the numbers puts 2 before 10.
             s.addUsbSerial("ttyUSB10", "usb1/1-2", "0403", "ftdi_sio");
             s.addUsbSerial("ttyUSB2", "usb1/1-1", "0403", "ftdi_sio");
         },
         {"ttyUSB2=/dev/ttyUSB2", "ttyUSB10=/dev/ttyUSB10"}},
        {"other USB serial converters",
         [](FakeSysfs& s) {
             s.addUsbSerial("ttyUSB0", "usb1/1-1", "10c4", "cp210x");
             s.addUsbSerial("ttyACM0", "usb1/1-3", "2341", "cdc_acm", true);
             s.addUsbSerial("ttyUSB1", "usb2/2-1", "0403", "ftdi_sio");
         },
         {"ttyUSB1=/dev/ttyUSB1"}},
        {"FTDI vendor under another driver name",
         [](FakeSysfs& s) { s.addUsbSerial("ttyUSB0", "usb1/1-1/1-1.4", "0403", "usbserial_generic"); },
         {"ttyUSB0=/dev/ttyUSB0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases but the first share the folder "case". The constructor empties it, so no port
        // of an earlier case is listed in a later one.
        FakeSysfs sys(c.name[0] == 'n' ? "none" : "case");
        c.build(sys);
        EXPECT_EQ(sys.list(), c.expected);
    }
}

TEST(SysfsSerialDiscovery, MissingTtyClassMeansTheListIsUnavailable) {
    const fs::path root = freshDir("empty");
    SysfsSerialDiscovery d(fromUtf8(root.string()));
    EXPECT_FALSE(d.listFtdiPorts().has_value());
}

TEST(SysfsSerialDiscovery, NaturalOrder) {
    EXPECT_TRUE(naturalLess("ttyUSB2", "ttyUSB10"));
    EXPECT_FALSE(naturalLess("ttyUSB10", "ttyUSB2"));
    // The text before the digits decides first: 'A' sorts before 'U', although 9 is more than 0.
    EXPECT_TRUE(naturalLess("ttyACM9", "ttyUSB0"));
    // Equal names are not less than each other, as std::sort requires of its comparison.
    EXPECT_FALSE(naturalLess("ttyUSB1", "ttyUSB1"));
}

// The watcher is asked right after each file operation, without a wait, so a change must be
// pending by the time the operation returns. Nodes with other names, such as sdb1, do not count as
// changes.
TEST(DevWatcher, ReportsTerminalNodesComingAndGoing) {
    const fs::path dev = freshDir("dev");
    DevWatcher w(fromUtf8(dev.string()));
    EXPECT_FALSE(w.takeChanges());  // not started
    ASSERT_TRUE(w.start());
    EXPECT_GE(w.fd(), 0);
    EXPECT_FALSE(w.takeChanges());
    writeText(dev / "sdb1", "");
    EXPECT_FALSE(w.takeChanges());
    writeText(dev / "ttyUSB0", "");
    EXPECT_TRUE(w.takeChanges());
    EXPECT_FALSE(w.takeChanges());  // drained
    fs::remove(dev / "ttyUSB0");
    EXPECT_TRUE(w.takeChanges());
    w.stop();
    EXPECT_EQ(w.fd(), -1);
}

TEST(DevWatcher, FailsToStartOnAMissingFolder) {
    DevWatcher w(u"/nonexistent-vx31-dev");
    EXPECT_FALSE(w.start());
}

// A pseudo-terminal pair: the port under test opens the slave by its node, and the test plays the
// device on the master. The master does not block, so a read with nothing there returns at once
// instead of hanging the test. The node stays empty when openpty fails, which a test must check
// first.
class PtyPair {
public:
    PtyPair() {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) node = fromUtf8(name);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() {
        ::close(master);
        ::close(slave);
    }
    int master = -1, slave = -1;
    std::u16string node;
};

TEST(PosixSerialPort, OpensConfiguresAndCarriesBytes) {
    PtyPair pty;
    ASSERT_FALSE(pty.node.empty());
    // Flow control is left as the port had it.
    termios before{};
    ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
    // Switched on beforehand, so that the check after applyLineSettings shows the flag was kept.
    before.c_cflag |= CRTSCTS;
    ::tcsetattr(pty.slave, TCSANOW, &before);

    PosixSerialPort port;
    ASSERT_TRUE(port.open(pty.node));
    EXPECT_FALSE(port.open(pty.node));  // already open
    ASSERT_TRUE(port.applyLineSettings());
    termios t{};
    // Settings belong to the terminal, not to a descriptor, so the slave shows what the port
    // applied through its own.
    ASSERT_EQ(::tcgetattr(pty.slave, &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), B38400);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
    // With ICANON on, input would wait for a line end. With ECHO on, the reply would come back to
    // the master and mix with the frame read there below.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);

    const uint8_t frame[] = {0x02, 'L', 'N', 0x03};
    EXPECT_EQ(port.write(frame, 4), 4u);
    // Bytes that a terminal would translate or swallow arrive unchanged.
    const uint8_t reply[] = {0x02, 0x11, 0x13, '\r', '\n', 0x7f, 0x03};
    // In a terminal's usual modes 0x11 and 0x13 are taken as flow control, '\r' becomes '\n' and
    // 0x7f erases a character.
    ASSERT_EQ(::write(pty.master, reply, sizeof reply), static_cast<ssize_t>(sizeof reply));
    // Delivery may lag behind the write, so this polls up to 20000 times 50 microseconds, about a
    // second, and then lets the assertion fail.
    for (int i = 0; i < 20000 && port.bytesQueued() < sizeof reply; ++i) ::usleep(50);
    ASSERT_EQ(port.bytesQueued(), sizeof reply);
    uint8_t got[16] = {};
    EXPECT_EQ(port.read(got, sizeof reply), sizeof reply);
    EXPECT_EQ(std::vector<uint8_t>(got, got + sizeof reply), std::vector<uint8_t>(reply, reply + sizeof reply));
    EXPECT_EQ(port.read(got, 4), 0u);  // nothing queued: returns at once

    uint8_t sent[8] = {};
    ssize_t n = 0;
    // A read that finds nothing gives -1 and is tried again. The loop ends at the first bytes, so
    // the frame is expected in one piece.
    for (int i = 0; i < 20000 && n <= 0; ++i) {
        n = ::read(pty.master, sent, sizeof sent);
        if (n <= 0) ::usleep(50);
    }
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::vector<uint8_t>(sent, sent + 4), std::vector<uint8_t>(frame, frame + 4));

    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.bytesQueued(), 0u);
    EXPECT_EQ(port.write(frame, 4), 0u);
    port.close();  // closing twice does nothing
}

TEST(PosixSerialPort, RefusesAbsentOrLockedPorts) {
    PosixSerialPort port;
    EXPECT_FALSE(port.open(u"/nonexistent-vx31/ttyUSB0"));
    EXPECT_FALSE(port.open(u""));

    PtyPair pty;
    const int other = ::open(toUtf8(pty.node).c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file description, so a second open conflicts with it even
    // within this process. Closing the descriptor releases it, and the same port object can then
    // open the node.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);  // another program holds the port
    EXPECT_FALSE(port.open(pty.node));
    ::close(other);
    EXPECT_TRUE(port.open(pty.node));
}

TEST(PosixSerialPort, NonTerminalTakesNoLineSettings) {
    const fs::path file = freshDir("file") / "ttyFake";
    writeText(file, "x");
    PosixSerialPort port;
    // Opening does not require a terminal; a plain file is refused only when the line settings are
    // applied.
    ASSERT_TRUE(port.open(fromUtf8(file.string())));
    EXPECT_FALSE(port.applyLineSettings());
}

}  // namespace
}  // namespace vx31
