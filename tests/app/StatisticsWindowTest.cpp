// SPDX-License-Identifier: Apache-2.0
// The plot's context menu and the statistics window through the real main
// window (offscreen): the columns follow the view, the moving average and
// the settings, and the copy gives the table as tab-separated text.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>

#include "DialogFixture.h"
#include "analysis/Statistics.h"
#include "app/StatisticsTable.h"
#include "app/StatisticsWindow.h"
#include "data/SyntheticMeasurement.h"
#include "graph/DrawingResources.h"

using namespace vx31;

namespace {

class StatisticsWindowTest : public test::DialogFixture<> {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        startDialog();
        dlg->show();
        SynthOptions o;
        o.hours = 1.0;
        o.pauses = 2;
        openSynthesized(o);
        ASSERT_GT(dlg->state().record.sampleCount, 7000);
    }
    void TearDown() override {
        // A menu left open would outlive the dialog's test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w)) w->close();
        DialogFixture::TearDown();
    }
    // Graph coordinates to the dialog's.
    QPoint at(int gx, int gy) const { return dlg->control(IDC_GRAPH)->geometry().topLeft() + QPoint(gx, gy); }
    StatisticsWindow* openStatistics() {
        const GraphGeometry& g = dlg->state().layout.graph;
        QMenu* menu = rightClick(at(g.plotLeft() + 100, g.plotTop + 50));
        if (!menu) return nullptr;
        menu->actions().at(0)->trigger();
        return dlg->statisticsWindow();
    }
    // The rows the window should show now, computed directly.
    std::vector<StatisticsRow> expectedRows(const StatisticsSettings& s) const {
        const MeasurementRecord& r = dlg->state().record;
        const GraphView& v = dlg->state().view;
        return statisticsRows(computeStatistics(r, {v.windowStart, v.windowEnd}, s),
                              computeStatistics(r, {0, r.sampleCount}, s), s);
    }
    static void expectSameRows(const std::vector<StatisticsRow>& a, const std::vector<StatisticsRow>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].label, b[k].label);
            EXPECT_EQ(a[k].visible, b[k].visible) << a[k].label.toStdString();
            EXPECT_EQ(a[k].whole, b[k].whole) << a[k].label.toStdString();
        }
    }
    static QString cell(const StatisticsWindow* w, const QString& label, int column) {
        for (int r = 0; r < w->table()->rowCount(); ++r)
            if (w->table()->item(r, 0)->text() == label) return w->table()->item(r, column)->text();
        return QStringLiteral("(no row)");
    }
};

TEST_F(StatisticsWindowTest, RightClickInThePlotOffersStatisticsAndNowhereElse) {
    const GraphGeometry& g = dlg->state().layout.graph;
    EXPECT_EQ(rightClick(at(g.plotLeft() + 5, g.plotTop - 3)), nullptr) << "above the plot (legend)";
    EXPECT_EQ(rightClick(at(g.plotRight() + 2, g.plotTop + 50)), nullptr) << "right of the plot";
    EXPECT_EQ(rightClick(QPoint(2, 2)), nullptr) << "outside the graph";

    QMenu* menu = rightClick(at(g.plotLeft() + 100, g.plotTop + 50));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // The markers' entries follow (no marker near this click), then the help.
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("統計…"));
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("EDF+形式で保存…"));
    EXPECT_EQ(menu->actions().at(2)->text(), QStringLiteral("マーカーを追加…"));
    EXPECT_EQ(menu->actions().at(3)->text(), QStringLiteral("マーカー一覧…"));
    EXPECT_EQ(menu->actions().at(4)->text(), QStringLiteral("ヘルプ"));
    menu->actions().at(0)->trigger();
    menu->close();

    StatisticsWindow* w = dlg->statisticsWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    EXPECT_EQ(w->table()->horizontalHeaderItem(1)->text(), QStringLiteral("表示範囲"));
    EXPECT_EQ(w->table()->horizontalHeaderItem(2)->text(), QStringLiteral("測定全体"));
    EXPECT_EQ(w->font(), makeCellHeightFont(kGothicFace, dlg->state().layout.units.controlUnit, false));

    // A second "統計…" shows the same window again.
    w->close();
    EXPECT_EQ(openStatistics(), w);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(StatisticsWindowTest, TheMenusEdfEntrySavesTheLoadedMeasurement) {
    const GraphGeometry& g = dlg->state().layout.graph;
    QMenu* menu = rightClick(at(g.plotLeft() + 100, g.plotTop + 50));
    ASSERT_NE(menu, nullptr);
    services.saveAnswers.push_back(path("out"));
    menu->actions().at(1)->trigger();
    menu->close();
    // The moving average is 1, so no smoothing question; ".edf" is appended.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "out.edf"));
    EXPECT_GT(std::filesystem::file_size(dir / "out.edf"), 256u);
}

TEST_F(StatisticsWindowTest, ColumnsFollowTheViewTheMovingAverageAndTheSettings) {
    StatisticsWindow* w = openStatistics();
    ASSERT_NE(w, nullptr);
    StatisticsSettings s;
    EXPECT_EQ(w->settings().smoothing, Smoothing{}) << "moving average 1 draws the raw values";
    expectSameRows(w->rows(), expectedRows(s));
    const GraphView& v = dlg->state().view;
    EXPECT_EQ(cell(w, QStringLiteral("長さ (秒)"), 1), QString::number(0.5 * (v.windowEnd - v.windowStart), 'f', 1));
    EXPECT_EQ(cell(w, QStringLiteral("長さ (秒)"), 2), QString::number(0.5 * dlg->state().record.sampleCount, 'f', 1));

    // Nothing changed: drawing again computes nothing.
    const int before = w->computations();
    dlg->renderGraph();
    QApplication::processEvents();
    EXPECT_EQ(w->computations(), before);

    // Another time window, drawn: the visible column follows.
    dlg->state().view.windowStart += 2000;
    dlg->state().view.windowEnd += 2000;
    dlg->renderGraph();
    QApplication::processEvents();
    EXPECT_EQ(w->computations(), before + 1);
    expectSameRows(w->rows(), expectedRows(s));

    // Moving average 5: the smoothed arrays.
    auto* average = static_cast<QComboBox*>(dlg->control(IDC_AVERAGE));
    average->setCurrentIndex(4);
    dlg->OnAverageSelChange();
    QApplication::processEvents();
    s.smoothing = *Smoothing::of(5);
    EXPECT_EQ(w->settings().smoothing, s.smoothing);
    expectSameRows(w->rows(), expectedRows(s));

    // The settings, each recomputing at once.
    w->thresholdBox()->setValue(65.0);
    w->dropBox()->setValue(10.0);
    w->minEventBox()->setValue(30.0);
    w->bridgeBox()->setValue(0.0);
    w->baselineFromBox()->setValue(600.0);
    w->baselineToBox()->setValue(1200.0);
    s.thresholdPercent = 65.0;
    s.dropPercent = 10.0;
    s.minEventSeconds = 30.0;
    s.bridgeSeconds = 0.0;
    s.baselineFromSeconds = 600.0;
    s.baselineToSeconds = 1200.0;
    expectSameRows(w->rows(), expectedRows(s));
    EXPECT_NE(cell(w, QStringLiteral("閾値 65.0 % 下回った時間 (秒)"), 2), QStringLiteral("0.0"))
        << "the synthetic rSO2 drifts through 65 %";

    // A baseline interval without data: no drop level, shown as a dash.
    w->baselineFromBox()->setValue(100000.0);
    w->baselineToBox()->setValue(200000.0);
    EXPECT_EQ(cell(w, QStringLiteral("ベースライン (%)"), 2), QStringLiteral("—"));
    EXPECT_EQ(cell(w, QStringLiteral("低下 10.0 % 水準 (%)"), 1), QStringLiteral("—"));
}

// The copy says which stretch of which recording its numbers are: with
// "測定全体" chosen the numbers of the whole measurement were pasted under
// the heading "表示範囲", and nothing named the file or the period.
TEST_F(StatisticsWindowTest, CopyNamesTheFileTheIntervalAndItsPeriodAboveTheNumbers) {
    StatisticsWindow* w = openStatistics();
    ASSERT_NE(w, nullptr);
    w->rangeBox()->setCurrentIndex(1);  // 測定全体
    QApplication::clipboard()->clear();
    w->copyButton()->click();
    const QString text = QApplication::clipboard()->text();
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 6);
    const MeasurementRecord& r = dlg->state().record;
    const MeasurementStatistics whole = computeStatistics(r, {0, r.sampleCount}, w->settings());
    const auto clock = [](int64_t half) {
        return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(half / 7200),
                                 static_cast<long long>(half / 120 % 60), static_cast<long long>(half / 2 % 60));
    };
    const int64_t last = elapsedOfSamples(r).back() + 1;
    EXPECT_EQ(lines.at(0), QStringLiteral("ファイル\tM.VMR"));
    EXPECT_EQ(lines.at(1), QStringLiteral("区間\t測定全体"));
    EXPECT_EQ(lines.at(2), QStringLiteral("時刻\t") + clock(whole.startOfDayHalfSeconds) + QStringLiteral("–") +
                               clock(whole.endOfDayHalfSeconds));
    EXPECT_EQ(lines.at(3),
              QString::asprintf("経過\t0:00:00–%lld:%02lld:%02lld", static_cast<long long>(last / 7200),
                                static_cast<long long>(last / 120 % 60), static_cast<long long>(last / 2 % 60)));
    EXPECT_EQ(lines.at(4), QString());
    EXPECT_EQ(lines.at(5), QStringLiteral("項目\t測定全体\t測定全体"));
    // Below the headings, the table's rows as shown, three cells each.
    EXPECT_EQ(lines.size() - 7, w->table()->rowCount());
    for (int k = 6; k < lines.size() - 1; ++k) EXPECT_EQ(lines.at(k).count(QLatin1Char('\t')), 2) << k;
    EXPECT_TRUE(lines.at(6).startsWith(QStringLiteral("区間\t")));
    EXPECT_EQ(text, statisticsCopy(w->copiedInterval(), w->rows()));
}

// The window's settings outlive it: each change goes into the viewer's
// state (which the folder table reads) and into the settings kept for the
// next run, and a new window starts from them.
TEST_F(StatisticsWindowTest, ChangedSettingsAreKeptForTheFolderTableAndTheNextRun) {
    StatisticsWindow* w = openStatistics();
    ASSERT_NE(w, nullptr);
    w->thresholdBox()->setValue(60.0);
    w->bridgeBox()->setValue(4.5);
    EXPECT_EQ(dlg->state().analysis.statistics.thresholdPercent, 60.0);
    EXPECT_EQ(dlg->state().analysis.statistics.bridgeSeconds, 4.5);
    const auto& kept = services.remembered["statistics"];
    EXPECT_NE(std::find(kept.begin(), kept.end(), u"threshold_percent=60"), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), u"bridge_s=4.5"), kept.end());

    // The next run: a new window starts from what was kept.
    dlg.reset();
    startDialog();
    openSynthesized();
    StatisticsWindow* again = openStatistics();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->thresholdBox()->value(), 60.0);
    EXPECT_EQ(again->bridgeBox()->value(), 4.5);
    EXPECT_EQ(again->dropBox()->value(), StatisticsSettings{}.dropPercent);
}

}  // namespace

// The events tab lists the very events the statistics found for the chosen
// stretch (those `stats` prints for the same settings), threshold first,
// then drop: a second event finder, or the events of another stretch, would
// differ here. A double-click on a row that lies out of view brings it into
// the middle of the plot, and the copy is the table as tab-separated text.
TEST_F(StatisticsWindowTest, EventsTabListsTheStretchsEventsAndADoubleClickShowsOne) {
    StatisticsWindow* w = openStatistics();
    ASSERT_NE(w, nullptr);
    w->rangeBox()->setCurrentIndex(1);  // 測定全体
    w->thresholdBox()->setValue(70.0);  // the synthetic rSO2 drifts about 70 %
    w->dropBox()->setValue(5.0);
    const MeasurementRecord& r = dlg->state().record;
    const StatisticsSettings s = w->settings();
    const MeasurementStatistics whole = computeStatistics(r, {0, r.sampleCount}, s);
    ASSERT_FALSE(whole.threshold.events.empty());
    ASSERT_TRUE(whole.drop && !whole.drop->events.empty());
    std::vector<std::pair<QString, DesaturationEvent>> expected;
    for (const DesaturationEvent& e : whole.threshold.events) expected.emplace_back(QStringLiteral("閾値 70.0 %"), e);
    for (const DesaturationEvent& e : whole.drop->events) expected.emplace_back(QStringLiteral("低下 5.0 %"), e);

    const auto dayClock = [](int64_t half) {
        return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(half / 7200),
                                 static_cast<long long>(half / 120 % 60), static_cast<long long>(half / 2 % 60));
    };
    const auto elapsed = [](int64_t half) {
        return QString::asprintf("%lld:%02lld:%02lld", static_cast<long long>(half / 7200),
                                 static_cast<long long>(half / 120 % 60), static_cast<long long>(half / 2 % 60));
    };
    QTableWidget* t = w->eventTable();
    ASSERT_EQ(t->rowCount(), static_cast<int>(expected.size()));
    for (int k = 0; k < t->rowCount(); ++k) {
        const auto& [level, e] = expected[static_cast<size_t>(k)];
        const QStringList want = {level,
                                  dayClock(e.startOfDayHalfSeconds) + " (" + elapsed(e.startElapsedHalfSeconds) + ")",
                                  dayClock(e.endOfDayHalfSeconds) + " (" + elapsed(e.endElapsedHalfSeconds) + ")",
                                  QString::number(e.seconds, 'f', 1),
                                  QString::number(e.nadir, 'f', 2),
                                  QString::number(e.areaPercentSeconds, 'f', 1)};
        for (int c = 0; c < want.size(); ++c) EXPECT_EQ(t->item(k, c)->text(), want[c]) << k << "," << c;
        EXPECT_GT(e.areaPercentSeconds, 0.0) << "a run below its level has area";
    }

    // An event out of view, a view's length clear of the end (where the
    // view stops).
    GraphView& v = dlg->state().view;
    v.windowStart = 0;
    v.windowEnd = 1200;  // ten minutes from the start
    dlg->renderGraph();
    const int32_t span = v.windowEnd - v.windowStart;
    int chosen = -1;
    for (int k = 0; k < t->rowCount() && chosen < 0; ++k) {
        const DesaturationEvent& c = expected[static_cast<size_t>(k)].second;
        if (c.firstSample > v.windowEnd && c.endSample < r.sampleCount - span) chosen = k;
    }
    ASSERT_GE(chosen, 0);
    const DesaturationEvent& e = expected[static_cast<size_t>(chosen)].second;
    emit t->cellDoubleClicked(chosen, 2);
    const int32_t middle = e.firstSample + (e.endSample - e.firstSample) / 2;
    EXPECT_LE(v.windowStart, middle);
    EXPECT_GE(v.windowEnd, middle);
    EXPECT_LE(std::abs((v.windowStart + v.windowEnd) / 2 - middle), 2);

    w->tabs()->setCurrentWidget(t);
    QApplication::clipboard()->clear();
    w->copyButton()->click();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), t->rowCount() + 2);
    EXPECT_EQ(lines.at(0), eventHeadings().join(QLatin1Char('\t')));
    for (int k = 0; k < t->rowCount(); ++k)
        EXPECT_EQ(lines.at(k + 1), w->events()[static_cast<size_t>(k)].cells.join(QLatin1Char('\t')));
}

// The 全区間 table with its widest numbers fits a 1280-pixel screen: its
// one-line headings made the window scroll sideways.
TEST_F(StatisticsWindowTest, ThePhaseTableFitsA1280PixelScreen) {
    StatisticsWindow* w = openStatistics();
    ASSERT_NE(w, nullptr);
    QTableWidget* t = w->phaseTable();
    t->resizeColumnsToContents();
    EXPECT_LT(t->horizontalHeader()->length() + 2 * t->frameWidth(), 1280 - 60);
}
