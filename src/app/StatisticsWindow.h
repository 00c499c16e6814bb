#pragma once
// A small non-modal window beside the viewer: the desaturation statistics of
// a chosen stretch (the visible time window, the whole measurement or a
// phase between markers) beside those of the whole measurement, and in the
// "全区間" tab one row per phase, with the levels and the baseline interval
// editable. The markers' excluded intervals are no data in all of them. The main dialog tells it
// when the view or the moving average changed; it recomputes once the event
// loop is idle, and only when what it computes from has changed.

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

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
    // `averageLength` answers the moving average the graph draws with (a
    // value of 1 draws the raw arrays). The record and the view belong to
    // the main dialog and outlive this window, its child.
    // `markers` answers the markers of the measurement shown.
    StatisticsWindow(const MeasurementRecord& record, const GraphView& view, std::function<int()> averageLength,
                     std::function<std::vector<Marker>()> markers, const QFont& controlFont, QWidget* parent);

    // The view, the moving average or the measurement may have changed.
    void viewChanged();
    // Recomputes now when anything it computes from changed.
    void refresh();

    // The settings of the boxes (without the excluded intervals, which come
    // from the markers).
    StatisticsSettings settings() const;
    const std::vector<StatisticsRow>& rows() const { return rows_; }
    const std::vector<PhaseStatistics>& phases() const { return phases_; }
    QTableWidget* table() const { return table_; }
    // The stretch of the first column: "表示範囲", "測定全体", then the phases.
    QComboBox* rangeBox() const { return range_; }
    QTableWidget* phaseTable() const { return phaseTable_; }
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
    void fillTable();
    void fillPhaseTable(const StatisticsSettings& settings);
    // The selector's items for the phases, keeping the choice while it exists.
    void offerPhases();
    void fitToTable();
    void copyTable();

    const MeasurementRecord& record_;
    const GraphView& view_;
    std::function<int()> averageLength_;
    std::function<std::vector<Marker>()> markers_;
    QTableWidget* table_ = nullptr;
    QTableWidget* phaseTable_ = nullptr;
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
