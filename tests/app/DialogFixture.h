// SPDX-License-Identifier: Apache-2.0
#pragma once
// A main window under the offscreen platform, started in a temporary working
// directory of its own, with scriptable services.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <filesystem>
#include <fstream>
#include <memory>

#include "QtAppFixture.h"
#include "TestPlatform.h"
#include "app/CNIRS_VX31Dlg.h"
#include "app/DialogControls.h"
#include "data/SyntheticMeasurement.h"
#include "platform/Text.h"
#include "platform/testing/ScriptedServices.h"

namespace vx31::test {

template <class Services = ScriptedServices>
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        dir = std::filesystem::temp_directory_path() /
              ("vx31-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        services.currentDirectoryOverride = fromUtf8(dir.string());
    }
    void TearDown() override {
        dlg.reset();
        std::filesystem::remove_all(dir);
    }
    // Creates the window and runs its start-up.
    void startDialog(ScreenMetrics screen = ScreenMetrics{1280, 960, 20}) {
        dlg = std::make_unique<CNIRS_VX31Dlg>(services, testPlatform(), screen);
        ASSERT_TRUE(dlg->OnInitDialog());
    }
    std::u16string path(const std::string& name) const { return fromUtf8((dir / name).string()); }
    // Writes a synthesized measurement as M.VMR in the folder, opens it in the
    // started window and selects it, as a user would.
    void openSynthesized(const SynthOptions& options = {}) {
        const auto bytes = synthesizeBinaryMeasurement(options);
        std::ofstream(dir / "M.VMR", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        dlg->openFiles({path("M.VMR")});
        static_cast<QListWidget*>(dlg->control(IDC_LIST))->setCurrentRow(0);
    }

    // The plot's context menu after a right click at `p` (the dialog's
    // coordinates); null when none opened there.
    QMenu* rightClick(QPoint p) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, dlg->mapToGlobal(p));
        QApplication::sendEvent(dlg.get(), &e);
        return dlg->findChild<QMenu*>(QStringLiteral("plotContextMenu"));
    }
    // The same at graph x `gx`, 50 pixels below the plot's top.
    QMenu* rightClickAt(int gx) {
        const QPoint p =
            dlg->control(IDC_GRAPH)->geometry().topLeft() + QPoint(gx, dlg->state().layout.graph.plotTop + 50);
        return rightClick(p);
    }

    std::filesystem::path dir;
    Services services;
    std::unique_ptr<CNIRS_VX31Dlg> dlg;
};

}  // namespace vx31::test
