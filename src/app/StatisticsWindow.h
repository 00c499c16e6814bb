#pragma once
// A small non-modal window beside the viewer: the desaturation statistics of
// the visible time window and of the whole measurement side by side, with
// the levels and the baseline interval editable. The main dialog tells it
// when the view or the moving average changed; it recomputes once the event
// loop is idle, and only when what it computes from has changed.

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "analysis/Statistics.h"
#include "app/StatisticsTable.h"

class QDoubleSpinBox;
class QPushButton;
class QTableWidget;

namespace vx31 {

struct GraphView;

class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    // `averageLength` answers the moving average the graph draws with (a
    // value of 1 draws the raw arrays). The record and the view belong to
    // the main dialog and outlive this window, its child.
    StatisticsWindow(const MeasurementRecord& record, const GraphView& view, std::function<int()> averageLength,
                     const QFont& controlFont, QWidget* parent);

    // The view, the moving average or the measurement may have changed.
    void viewChanged();
    // Recomputes now when anything it computes from changed.
    void refresh();

    StatisticsSettings settings() const;
    const std::vector<StatisticsRow>& rows() const { return rows_; }
    QTableWidget* table() const { return table_; }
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
        bool operator==(const Inputs& o) const;
    };
    Inputs currentInputs() const;
    void fillTable();
    void fitToTable();
    void copyTable();

    const MeasurementRecord& record_;
    const GraphView& view_;
    std::function<int()> averageLength_;
    QTableWidget* table_ = nullptr;
    QDoubleSpinBox *threshold_ = nullptr, *drop_ = nullptr, *minEvent_ = nullptr, *bridge_ = nullptr,
                   *baselineFrom_ = nullptr, *baselineTo_ = nullptr;
    QPushButton* copy_ = nullptr;
    QTimer pending_;
    std::optional<Inputs> shown_;
    std::vector<StatisticsRow> rows_;
    int computations_ = 0;
};

}  // namespace vx31
