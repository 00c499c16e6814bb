#pragma once
// The statistics window's table as text: one row per measure, a column for
// the visible time window and one for the whole measurement. Kept apart
// from the widgets so that the copy and the tests see the same cells.

#include <QString>
#include <QStringList>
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

// The headings and the rows, tab-separated, one line each (for a spreadsheet).
QString statisticsTsv(const std::vector<StatisticsRow>& rows);

// The "全区間" table: one row per phase, its name, elapsed start and end,
// and the rSO2 measures of both levels.
QStringList phaseHeadings(const StatisticsSettings& settings);
std::vector<QStringList> phaseRows(const std::vector<PhaseStatistics>& phases);
// The headings and the rows, tab-separated.
QString phaseTsv(const QStringList& headings, const std::vector<QStringList>& rows);

// A phase as the selector names it: "name (h:mm:ss–h:mm:ss)", elapsed.
QString phaseTitle(const Phase& phase);

}  // namespace vx31
