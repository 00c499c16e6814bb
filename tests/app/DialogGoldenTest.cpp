// SPDX-License-Identifier: Apache-2.0
// Golden outputs of the whole window: after each user action of a fixed
// table, the window as grabbed (pixel for pixel) and a log of the messages
// shown, the view's state and the files written. The window's inner
// structure may change; what a user sees and gets may not.
//
// VX31_UPDATE_GOLDEN=1 rewrites the stored outputs (only after a change
// meant to alter what the window shows).

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "DialogFixture.h"
#include "app/CNIRS_VX31Dlg.h"
#include "platform/Text.h"

namespace fs = std::filesystem;
using namespace vx31;

namespace {

// Lies in the source tree, not in the test's temporary folder, which TearDown deletes.
const fs::path kGoldenDir = fs::path(VX31_SOURCE_DIR) / "tests" / "app" / "golden";

// Only the presence of the variable counts: VX31_UPDATE_GOLDEN=0 switches rewriting on as well.
bool updating() { return std::getenv("VX31_UPDATE_GOLDEN") != nullptr; }

// Binary mode keeps line ends as they are, so digests and comparisons see the exact bytes. A file
// that cannot be opened reads as an empty string, so a missing stored log shows up as a
// difference.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// FNV-1a of a file's bytes: the log says whether a written file changed.
std::string digestOf(const fs::path& p) {
    uint64_t h = 1469598103934665603ull;
    // Xor comes first, then the multiplication, which wraps at 64 bits. The bytes are unsigned
    // because a signed one of 0x80 or more would be sign-extended and flip the upper bits of h.
    for (unsigned char c : readText(p)) h = (h ^ c) * 1099511628211ull;
    std::ostringstream out;
    // std::hex stays in force on the stream, hence std::dec before the size. file_size throws when
    // the file is absent, so callers test for it first.
    out << std::hex << h << " (" << std::dec << fs::file_size(p) << " bytes)";
    return out.str();
}

class DialogGoldenTest : public test::DialogFixture<> {
protected:
    // Turns graph coordinates into the dialog's, since mouse events are sent to the dialog and not
    // to the graph control.
    QPoint at(int gx, int gy) const { return dlg->control(IDC_GRAPH)->geometry().topLeft() + QPoint(gx, gy); }
    int midY() const {
        const GraphGeometry& g = dlg->state().layout.graph;
        return g.plotTop + g.plotHeight / 2;
    }
    // Qt separates the button that changed from the buttons held after the event: a move changes
    // none, and a release is passed with none held. sendEvent returns after the handlers have run,
    // so the next statement sees the new state.
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, QPointF(p), dlg->mapToGlobal(QPointF(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
        QApplication::sendEvent(dlg.get(), &e);
    }
    void dragBy(int gx, int gy, int dx, int dy) {
        mouse(QEvent::MouseButtonPress, at(gx, gy), Qt::LeftButton);
        // Multiplying before dividing keeps rounding from adding up: for dx = -300 the moves lie
        // at -37, -75, -112 and so on, and k = 8 lands exactly on -300, where the button is
        // released.
        for (int k = 1; k <= 8; ++k) mouse(QEvent::MouseMove, at(gx + dx * k / 8, gy + dy * k / 8), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at(gx + dx, gy + dy), Qt::NoButton);
    }
    // Keys go to the list control. The drags carry no keyboard modifiers of their own, so Shift or
    // Control can reach the window only through the presses and releases sent here.
    void key(QEvent::Type type, int k) {
        QKeyEvent e(type, k, Qt::NoModifier);
        QApplication::sendEvent(dlg->control(IDC_LIST), &e);
    }
    void choose(int id, int index) {
        auto* box = static_cast<QComboBox*>(dlg->control(id));
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so it is emitted by hand.
        emit box->activated(index);
    }

    // One line of the log: the view and every message since the last line.
    void logStep(const std::string& name) {
        const GraphView& v = dlg->state().view;
        const MeasurementRecord& r = dlg->state().record;
        log << name << ": window " << v.windowStart << ".." << v.windowEnd << " offset " << v.verticalOffset
            << " shown " << v.showRso2 << v.showOxHb << v.showDxHb << v.showToHb << " samples " << r.sampleCount
            << " list " << dlg->state().list.Count() << "\n";
        const std::string dirText = dir.string();
        // The counter persists between steps, so each message is written once, under the step
        // during which it came.
        for (; logged < services.messages.size(); ++logged) {
            const RecordedMessage& m = services.messages[logged];
            std::string text = toUtf8(m.text);
            // The folder's name contains the process id and would make the log differ from run to
            // run.
            for (size_t p; (p = text.find(dirText)) != std::string::npos;) text.replace(p, dirText.size(), "<dir>");
            log << "  message [" << (m.caption ? toUtf8(*m.caption) : std::string("-")) << "] "
                << static_cast<int>(m.type) << ": " << text << "\n";
        }
    }
    // The ASSERTs leave only this function and a differing picture is a non-fatal failure, so the
    // remaining actions still run and are compared.
    void grabStep(int number, const std::string& name) {
        logStep(name);
        // QImage treats images of different formats as unequal, so both pictures are brought to
        // RGB32 first.
        const QImage shot = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
        char file[64];
        // Step 4, average, gives dialog-04-average.png. The number is the position in the table,
        // so an action inserted in the middle renames the pictures of all later steps.
        std::snprintf(file, sizeof file, "dialog-%02d-%s.png", number, name.c_str());
        const fs::path golden = kGoldenDir / file;
        if (updating()) {
            fs::create_directories(kGoldenDir);
            ASSERT_TRUE(shot.save(QString::fromStdString(golden.string()), "PNG", 0));
            return;
        }
        const QImage want = QImage(QString::fromStdString(golden.string())).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(want.isNull()) << golden;
        if (shot != want) {
            const fs::path got = fs::temp_directory_path() / file;
            shot.save(QString::fromStdString(got.string()));
            ADD_FAILURE() << "window differs from " << golden << " after " << name << "; this run's picture: " << got;
        }
    }

    std::ostringstream log;
    size_t logged = 0;
};

TEST_F(DialogGoldenTest, WindowAndMessagesStayTheSameThroughATableOfActions) {
    startDialog();
    dlg->show();
    const fs::path example = fs::path(VX31_SOURCE_DIR) / "examples" / "pauses-and-restarts.VMR";
    fs::copy_file(example, dir / "pauses-and-restarts.VMR");
    fs::copy_file(fs::path(VX31_SOURCE_DIR) / "examples" / "over-midnight-smoothed.csv", dir / "over-midnight.csv");
    auto* list = static_cast<QListWidget*>(dlg->control(IDC_LIST));

    const std::vector<std::pair<std::string, std::function<void()>>> actions = {
        {"start", [] {}},
        {"open",
         [&] {
             // Answers are queued before the click, because the click runs its handler before it
             // returns. One recording is named twice to cover a duplicate.
             services.openAnswers.push_back(
                 {path("pauses-and-restarts.VMR"), path("over-midnight.csv"), path("pauses-and-restarts.VMR")});
             static_cast<QPushButton*>(dlg->control(IDC_OPEN))->click();
         }},
        {"load", [&] { list->setCurrentRow(0); }},
        {"zoom", [&] { choose(IDC_ZOOM, 2); }},
        {"average", [&] { choose(IDC_AVERAGE, 4); }},
        {"drag", [&] { dragBy(800, midY(), -300, 80); }},
        {"legend",
         [&] {
             // A copy, so press and release hit the same point even if the press causes a redraw
             // that changes the stored boxes.
             const Box box = dlg->state().drawn.legendBoxes[0];
             mouse(QEvent::MouseButtonPress, at(box.left + 2, box.top + 2), Qt::LeftButton);
             mouse(QEvent::MouseButtonRelease, at(box.left + 2, box.top + 2), Qt::NoButton);
         }},
        {"shift-drag",
         [&] {
             key(QEvent::KeyPress, Qt::Key_Shift);
             dragBy(700, midY(), -200, 0);
             key(QEvent::KeyRelease, Qt::Key_Shift);
         }},
        {"ctrl-drag",
         [&] {
             key(QEvent::KeyPress, Qt::Key_Control);
             dragBy(500, midY(), 0, -60);
             key(QEvent::KeyRelease, Qt::Key_Control);
         }},
        {"wheel",
         [&] {
             const QPoint p = at(600, midY());
             // Qt counts 120 units for one notch of a common wheel, so 240 is two notches.
             QWheelEvent e(QPointF(p), dlg->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, 240), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(dlg.get(), &e);
         }},
        {"double-click",
         [&] {
             // Qt reports the second press of a double click as MouseButtonDblClick, so there is
             // no second MouseButtonPress.
             mouse(QEvent::MouseButtonPress, at(600, midY()), Qt::LeftButton);
             mouse(QEvent::MouseButtonRelease, at(600, midY()), Qt::NoButton);
             mouse(QEvent::MouseButtonDblClick, at(600, midY()), Qt::LeftButton);
             mouse(QEvent::MouseButtonRelease, at(600, midY()), Qt::NoButton);
         }},
        {"csv-load", [&] { list->setCurrentRow(1); }},
        {"save-csv",
         [&] {
             services.saveAnswers.push_back(path("out.csv"));
             services.messageAnswers.push_back(MessageBoxResult::Yes);
             static_cast<QPushButton*>(dlg->control(IDC_SAVE_CSV))->click();
             // Written during the action, so the digest stands above the step's own line in the
             // log.
             if (fs::exists(dir / "out.csv")) log << "  out.csv " << digestOf(dir / "out.csv") << "\n";
         }},
        {"save-csv-again",
         [&] {
             // The name is taken: asked again; then the raw values.
             services.saveAnswers.push_back(path("out.csv"));
             // Names and message answers wait in separate queues, so each must follow the order in
             // which the window asks. The step depends on out.csv left by the one before.
             services.saveAnswers.push_back(path("raw.csv"));
             services.messageAnswers.push_back(MessageBoxResult::Ok);
             services.messageAnswers.push_back(MessageBoxResult::No);
             static_cast<QPushButton*>(dlg->control(IDC_SAVE_CSV))->click();
             if (fs::exists(dir / "raw.csv")) log << "  raw.csv " << digestOf(dir / "raw.csv") << "\n";
         }},
        {"remove", [&] { static_cast<QPushButton*>(dlg->control(IDC_REMOVE))->click(); }},
    };
    // Each action starts from the state the earlier ones left, so the order of the table is part
    // of the stored result.
    for (size_t i = 0; i < actions.size(); ++i) {
        actions[i].second();
        grabStep(static_cast<int>(i), actions[i].first);
    }

    const fs::path logFile = kGoldenDir / "dialog-log.txt";
    if (updating()) {
        std::ofstream(logFile, std::ios::binary) << log.str();
        return;
    }
    EXPECT_EQ(log.str(), readText(logFile));
}

}  // namespace
