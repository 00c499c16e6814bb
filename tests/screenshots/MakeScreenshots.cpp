// SPDX-License-Identifier: Apache-2.0
// The pictures of the user guide: the real viewer under the offscreen
// platform, driven as a user drives it, each window grabbed and written as a
// PNG through the program's one safe writer.
//
//   make_screenshots LANG WORK_DIR OUT_DIR FILE...
//
// LANG is ja or en; WORK_DIR the viewer's working folder (the device
// archive a binary file is checked into); FILE... the measurements to list,
// the first one shown. Each picture is OUT_DIR/NAME.png in English and
// OUT_DIR/NAME.ja.png in Japanese. An existing picture is never replaced:
// scripts/make-screenshots removes the old ones first.

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CNIRS_VX31Dlg.h"
#include "app/DialogControls.h"
#include "app/FolderStatisticsController.h"
#include "app/MarkerController.h"
#include "app/MarkerDialog.h"
#include "app/MarkerListWindow.h"
#include "app/PlotMenuController.h"
#include "app/QtAppFixture.h"
#include "app/StatisticsWindow.h"
#include "app/TestPlatform.h"
#include "platform/Text.h"
#include "platform/qt/CoreWords.h"
#include "platform/qt/QtTranslations.h"
#include "platform/testing/ScriptedServices.h"

using namespace vx31;

namespace {

struct Shots {
    ScriptedServices& services;
    std::u16string outDir;
    std::u16string suffix;  // ".png" or ".ja.png"
    int failures = 0;

    // Encodes in memory, then writes through the safe writer: a picture is
    // complete or absent, never half a file left by an interrupted run.
    void save(const QImage& image, const char* name) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG", 9)) {
            std::fprintf(stderr, "make_screenshots: %s: nothing to save\n", name);
            ++failures;
            return;
        }
        const std::u16string path = outDir + u"/" + fromUtf8(name) + suffix;
        const std::vector<uint8_t> bytes(png.begin(), png.end());
        const FileWriteResult r = services.writeNewFileDetailed(path, bytes);
        if (!r) {
            std::fprintf(stderr, "make_screenshots: %s: %s\n", toUtf8(path).c_str(), r.reason.c_str());
            ++failures;
        }
    }
    void save(QWidget* w, const char* name) {
        if (!w) {
            std::fprintf(stderr, "make_screenshots: %s: the window did not open\n", name);
            ++failures;
            return;
        }
        QApplication::processEvents();
        save(w->grab().toImage(), name);
    }
};

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The plot's context menu after a right click at graph x `gx`.
QMenu* rightClickAt(CNIRS_VX31Dlg& dlg, int gx) {
    const QPoint p = dlg.control(IDC_GRAPH)->geometry().topLeft() + QPoint(gx, dlg.state().layout.graph.plotTop + 50);
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, dlg.mapToGlobal(p));
    QApplication::sendEvent(&dlg, &e);
    settle();
    return dlg.findChild<QMenu*>(QStringLiteral("plotContextMenu"));
}

// Graph x of a marker's onset: the plot spans the visible window evenly.
int plotXOf(CNIRS_VX31Dlg& dlg, int64_t elapsedHalfSeconds) {
    const auto& g = dlg.state().layout.graph;
    const auto& v = dlg.state().view;
    const double span = std::max<int32_t>(1, v.windowEnd - v.windowStart);
    return g.plotLeft() +
           static_cast<int>((static_cast<double>(elapsedHalfSeconds) - v.windowStart) * g.plotWidth / span);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: make_screenshots ja|en WORK_DIR OUT_DIR FILE...\n");
        return 2;
    }
    const std::string lang = argv[1];
    QApplication& app = test::ensureApp();
    const Language language = lang == "en" ? Language::English : Language::Japanese;
    installLanguage(app, language);

    ScriptedServices services;
    services.language = coreWordsU16;  // the subsystems' texts in the window's language
    services.currentDirectoryOverride = fromUtf8(argv[2]);
    Shots shots{services, fromUtf8(argv[3]), language == Language::English ? u".png" : u".ja.png"};

    // The window as a 1280 × 960 screen lays it out.
    CNIRS_VX31Dlg dlg(services, test::testPlatform(), ScreenMetrics{1280, 960, 20});
    if (!dlg.OnInitDialog()) return 1;
    dlg.show();
    std::vector<std::u16string> files;
    for (int i = 4; i < argc; ++i) files.push_back(fromUtf8(argv[i]));
    dlg.openFiles(files);
    static_cast<QListWidget*>(dlg.control(IDC_LIST))->setCurrentRow(0);
    settle();
    ViewerState& state = dlg.state();
    if (state.record.sampleCount <= 0) {
        std::fprintf(stderr, "make_screenshots: the measurement did not load\n");
        return 1;
    }

    // The whole measurement, as a double-click in the plot shows it, with a
    // moving average of 5 that calms the traces for a small picture.
    state.view.windowStart = 0;
    state.view.windowEnd = state.record.sampleCount - 1;
    state.selection.averageSelection = 4;
    static_cast<QComboBox*>(dlg.control(IDC_AVERAGE))->setCurrentIndex(4);
    dlg.renderGraph();
    settle();
    shots.save(&dlg, "window");

    const std::vector<Marker> markers = state.markers.markers();
    MarkerController& markerControl = dlg.plotMenu().markers();

    // The context menu near a marker: every entry the plot offers.
    if (!markers.empty()) {
        QMenu* menu = rightClickAt(dlg, plotXOf(dlg, markers.front().onsetHalfSeconds));
        shots.save(menu, "plot-menu");
        if (menu) menu->close();
    }

    // The marker form of an excluded interval, the settings a user reaches last.
    for (size_t i = 0; i < markers.size(); ++i)
        if (markers[i].exclude) {
            markerControl.edit(i);
            shots.save(markerControl.dialog(), "marker-dialog");
            if (markerControl.dialog()) markerControl.dialog()->close();
            break;
        }

    markerControl.showList();
    shots.save(markerControl.listWindow(), "marker-list");
    if (markerControl.listWindow()) markerControl.listWindow()->close();

    // The statistics window: its own tab and the phases between markers.
    QMenu* menu = rightClickAt(dlg, plotXOf(dlg, 60));
    if (menu) {
        menu->actions().front()->trigger();  // "統計…", always the first entry
        menu->close();
    }
    settle();
    StatisticsWindow* statistics = dlg.statisticsWindow();
    if (statistics) {
        // A level the example crosses, so that the rows below it have figures.
        statistics->thresholdBox()->setValue(65.0);
        settle();
        statistics->tabs()->setCurrentIndex(0);
        shots.save(statistics, "statistics");
        statistics->tabs()->setCurrentIndex(1);
        shots.save(statistics, "statistics-phases");
        statistics->close();
    } else {
        shots.save(static_cast<QWidget*>(nullptr), "statistics");
    }

    // The measurement list's menu and the folder table's progress, grabbed
    // while the table is being made (the dialog is gone afterwards).
    QMenu* listMenu = dlg.folderStatistics().makeMenu();
    listMenu->popup(dlg.mapToGlobal(dlg.control(IDC_LIST)->geometry().center()));
    settle();
    shots.save(listMenu, "list-menu");
    listMenu->close();
    bool progressSeen = false;
    QTimer::singleShot(0, &dlg, [&] {
        for (QProgressDialog* p : dlg.findChildren<QProgressDialog*>()) {
            if (progressSeen) break;
            p->show();
            // As at its first file, whichever file the run has reached:
            // the same picture from every run.
            p->setValue(p->minimum());
            shots.save(p, "folder-statistics");
            progressSeen = true;
        }
    });
    services.saveAnswers.push_back(fromUtf8(argv[2]) + u"/folder-statistics.csv");
    dlg.folderStatistics().saveFolderStatistics();
    if (!progressSeen) shots.save(static_cast<QWidget*>(nullptr), "folder-statistics");

    for (const RecordedMessage& m : services.messages)
        std::fprintf(stderr, "make_screenshots: the window said: %s\n", toUtf8(m.text).c_str());
    return shots.failures == 0 ? 0 : 1;
}
