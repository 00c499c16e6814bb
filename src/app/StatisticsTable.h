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

// The "全区間" table: one row per phase, its name, start and end (time of
// day with the elapsed time in brackets; `startOfDay` is the recording's
// start as half seconds of the day), and the rSO2 measures of both levels.
// The level headings take two lines (the level, then the measure) so that
// the table fits a 1280-pixel screen.
QStringList phaseHeadings(const StatisticsSettings& settings);
std::vector<QStringList> phaseRows(const std::vector<PhaseStatistics>& phases, int64_t startOfDay);
// The headings (on one line each) and the rows, tab-separated.
QString phaseTsv(const QStringList& headings, const std::vector<QStringList>& rows);

// The "イベント" table: every event below the threshold, then every event
// below the drop level, of one stretch, as the statistics found them.
struct EventRow {
    QStringList cells;
    int32_t firstSample = 0, endSample = 0;  // for showing the event in the plot
};
QStringList eventHeadings();
std::vector<EventRow> eventRows(const MeasurementStatistics& statistics, const StatisticsSettings& settings);

// A phase as the selector names it: "name (hh:mm:ss–hh:mm:ss, h:mm:ss–h:mm:ss)",
// time of day and elapsed.
QString phaseTitle(const Phase& phase, int64_t startOfDay);
// A phase's name as the window shows it: the opening phase in the window's
// language ("開始"), a marker's phase by the marker's label as it was chosen.
QString phaseName(const Phase& phase);

}  // namespace vx31
