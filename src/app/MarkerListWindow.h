// SPDX-License-Identifier: Apache-2.0
#pragma once
// "マーカー一覧…": the markers of the measurement shown, one row each (time of
// day, elapsed, duration, label, note), in the saved order. A double-click
// on a row asks for the view to be centred on that marker. Non-modal; the
// controller fills it after every change.

#include <QWidget>
#include <functional>
#include <vector>

#include "markers/Marker.h"

class QTableWidget;

namespace vx31 {

class MarkerListWindow : public QWidget {
    Q_OBJECT
public:
    // `centreOn` gets the index of the marker double-clicked.
    MarkerListWindow(std::function<void(size_t)> centreOn, const QFont& font, QWidget* parent);

    void setMarkers(const std::vector<Marker>& markers, int64_t startHalfSeconds);
    QTableWidget* table() const { return table_; }

private:
    std::function<void(size_t)> centreOn_;
    QTableWidget* table_ = nullptr;
};

}  // namespace vx31
