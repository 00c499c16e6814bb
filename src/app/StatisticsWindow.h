// SPDX-License-Identifier: Apache-2.0
#pragma once
// A small non-modal window beside the viewer: the desaturation statistics of
// a chosen stretch (the visible time window, the whole measurement or a
// phase between markers) beside those of the whole measurement, and in the
// "全区間" tab one row per phase, in the "イベント" tab every event of the
// chosen stretch, with the levels and the baseline interval
// editable. The markers' excluded intervals are no data in all of them. The main dialog tells it
// when the view or the moving average changed; it recomputes once the event
// loop is idle, and only when what it computes from has changed.

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "analysis/AnalysisSettings.h"
#include "analysis/Statistics.h"
#include "app/StatisticsTable.h"
#include "markers/Marker.h"
#include "markers/PhaseStatistics.h"

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vx31 {

struct GraphView;

class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    // `smoothing` answers the moving average the graph draws with, `markers`
    // the markers of the measurement shown and `file` its path. The record,
    // the view and `shared` belong to the main dialog and outlive this
    // window, its child. `shared` holds the settings of the boxes (the folder
    // table takes them from there, also before the window is first made):
    // the boxes start from it, and each change is written back into it and
    // handed to `remember`, which keeps it for the next run.
    StatisticsWindow(const MeasurementRecord& record, const GraphView& view, std::function<Smoothing()> smoothing,
                     std::function<std::vector<Marker>()> markers, std::function<std::u16string()> file,
                     AnalysisSettings& shared, std::function<void(const AnalysisSettings&)> remember,
                     const QFont& controlFont, QWidget* parent);
    // A double-click on an event's row hands its samples [first, end) to
    // `show`, which centres the plot on them.
    void onShowEvent(std::function<void(int32_t first, int32_t end)> show) { showEvent_ = std::move(show); }

    // The view, the moving average or the measurement may have changed.
    void viewChanged();
    // Recomputes now when anything it computes from changed.
    void refresh();

    // The settings of the boxes (without the excluded intervals, which come
    // from the markers).
    StatisticsSettings settings() const;
    const std::vector<StatisticsRow>& rows() const { return rows_; }
    // The stretch of the first column as the copy names it, with the file
    // shown now (a file of the same recording does not recompute).
    CopiedInterval copiedInterval() const;
    const std::vector<PhaseStatistics>& phases() const { return phases_; }
    QTableWidget* table() const { return table_; }
    // The stretch of the first column: "表示範囲", "測定全体", then the phases.
    QComboBox* rangeBox() const { return range_; }
    QTableWidget* phaseTable() const { return phaseTable_; }
    // The "イベント" tab: the events of the first column's stretch.
    QTableWidget* eventTable() const { return eventTable_; }
    const std::vector<EventRow>& events() const { return events_; }
    QTabWidget* tabs() const { return tabs_; }
    QDoubleSpinBox* thresholdBox() const { return threshold_; }
    QDoubleSpinBox* dropBox() const { return drop_; }
    QDoubleSpinBox* minEventBox() const { return minEvent_; }
    QDoubleSpinBox* bridgeBox() const { return bridge_; }
    QDoubleSpinBox* baselineFromBox() const { return baselineFrom_; }
    QDoubleSpinBox* baselineToBox() const { return baselineTo_; }
    QPushButton* copyButton() const { return copy_; }
    // How often the statistics were computed (for the tests).
    int computations() const { return computations_; }

private:
    // Everything the two columns are computed from.
    struct Inputs {
        int32_t sampleCount, windowStart, windowEnd;
        const float* values;
        int32_t startSecondOfDay, startDate;
        std::u16string deviceId;
        StatisticsSettings settings;
        std::vector<Marker> markers;
        int range;
        bool operator==(const Inputs& o) const;
    };
    Inputs currentInputs() const;
    CopiedInterval copiedIntervalOf(const MeasurementStatistics& s, const RecordingClock& clock,
                                    const QString& name) const;
    void fillTable();
    void fillPhaseTable(const StatisticsSettings& settings, int64_t startOfDay);
    void fillEventTable();
    // The selector's items for the phases, keeping the choice while it exists.
    void offerPhases();
    void fitToTable();
    void widenToTab();
    void copyTable();
    // A box changed: into the shared settings, kept, and computed.
    void settingsEdited();

    const MeasurementRecord& record_;
    const GraphView& view_;
    std::function<Smoothing()> smoothing_;
    std::function<std::vector<Marker>()> markers_;
    std::function<std::u16string()> file_;
    AnalysisSettings& shared_;
    std::function<void(const AnalysisSettings&)> remember_;
    CopiedInterval copied_;
    QTableWidget* table_ = nullptr;
    QTableWidget* phaseTable_ = nullptr;
    QTableWidget* eventTable_ = nullptr;
    std::function<void(int32_t, int32_t)> showEvent_;
    std::vector<EventRow> events_;
    QTabWidget* tabs_ = nullptr;
    QComboBox* range_ = nullptr;
    QDoubleSpinBox *threshold_ = nullptr, *drop_ = nullptr, *minEvent_ = nullptr, *bridge_ = nullptr,
                   *baselineFrom_ = nullptr, *baselineTo_ = nullptr;
    QPushButton* copy_ = nullptr;
    QTimer pending_;
    std::optional<Inputs> shown_;
    std::vector<StatisticsRow> rows_;
    std::vector<PhaseStatistics> phases_;
    QStringList phaseHeadings_;
    std::vector<QStringList> phaseRows_;
    int computations_ = 0;
};

}  // namespace vx31
