// SPDX-License-Identifier: Apache-2.0
#pragma once
// The statistics window's table as text: one row per measure, a column for
// the visible time window and one for the whole measurement. Kept apart
// from the widgets so that the copy and the tests see the same cells.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "analysis/Statistics.h"
#include "markers/PhaseStatistics.h"

namespace vx31 {

struct StatisticsRow {
    QString label;
    QString visible;
    QString whole;
};

// The column headings: "項目", "表示範囲", "測定全体".
QStringList statisticsHeadings();

std::vector<StatisticsRow> statisticsRows(const MeasurementStatistics& visible, const MeasurementStatistics& whole,
                                          const StatisticsSettings& settings);

// The stretch the first column holds, as the copy names it.
struct CopiedInterval {
    QString file;                            // the measurement's file name, without its folder
    QString name;                            // "表示範囲", "測定全体" or the phase's name
    int64_t startOfDay = 0, endOfDay = 0;    // half seconds of the day: the first sample's start, the last one's end
    int64_t elapsedFrom = 0, elapsedTo = 0;  // the same as elapsed half seconds
};

// What "表をコピー" gives of the 統計 tab, tab-separated for a spreadsheet:
// the file, the interval's name and its period (time of day and elapsed),
// an empty line, then the headings (the first column named after the
// interval, as on screen) and the rows. Pasted anywhere, the numbers still
// say which stretch of which recording they are.
QString statisticsCopy(const CopiedInterval& interval, const std::vector<StatisticsRow>& rows);

// The "全区間" table: one row per phase, its name, elapsed start and end,
// and the rSO2 measures of both levels.
QStringList phaseHeadings(const StatisticsSettings& settings);
std::vector<QStringList> phaseRows(const std::vector<PhaseStatistics>& phases);
// The headings and the rows, tab-separated.
QString phaseTsv(const QStringList& headings, const std::vector<QStringList>& rows);

// A phase as the selector names it: "name (h:mm:ss–h:mm:ss)", elapsed.
QString phaseTitle(const Phase& phase);
// A phase's name as the window shows it: the opening phase in the window's
// language ("開始"), a marker's phase by the marker's label as it was chosen.
QString phaseName(const Phase& phase);

}  // namespace vx31
