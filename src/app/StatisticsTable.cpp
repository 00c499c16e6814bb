// SPDX-License-Identifier: Apache-2.0
#include "app/StatisticsTable.h"

#include <QCoreApplication>
#include <functional>

#include "analysis/ClockText.h"

namespace vx31 {

namespace {

// Turns computed statistics into the text cells of three tables (measures, phases, events) and
// into tab-separated text for copying. The functions keep no state: each takes its numbers and
// settings as arguments and returns finished strings. Headings and rows come from separate
// functions and are matched by position alone, so a column added to one has to be added to the
// other at the same place. Times come in as half seconds and are cut down to whole seconds when
// shown. A measure that has no value is shown as the dash below, never as a zero.
const QString kNone = QStringLiteral("—");

// QString::number writes with the C locale, so the decimal sign is a point in every language of
// the window and in the copied text.
QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

// "hh:mm:ss" with the hours counted on past midnight, half seconds cut down.
QString clock(int64_t halfSeconds) {
    // 180001 half seconds give 90000 s and are shown as "25:00:00": only the minutes and seconds
    // wrap at 60, the hours do not wrap at 24.
    const int64_t s = halfSeconds / 2;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// With no valid sample there is no mean, minimum or maximum to show, so the whole cell is one
// dash. Otherwise three decimals give, for example, "0.120 (0.050–0.310)".
QString channelRange(const ChannelStatistics& c, int decimals) {
    if (c.valid == 0) return kNone;
    return QStringLiteral("%1 (%2–%3)").arg(fixed(c.mean, decimals), fixed(c.min, decimals), fixed(c.max, decimals));
}

}  // namespace

QStringList statisticsHeadings() {
    return {QCoreApplication::translate("StatisticsTable", "項目"),
            QCoreApplication::translate("StatisticsTable", "表示範囲"),
            QCoreApplication::translate("StatisticsTable", "測定全体")};
}

// The number and order of the rows do not depend on the data: 7 general rows, 4 for the threshold,
// 5 for the drop and 4 for the haemoglobin channels, 20 in all. A missing value changes a cell to
// a dash but never drops its row.
std::vector<StatisticsRow> statisticsRows(const MeasurementStatistics& visible, const MeasurementStatistics& whole,
                                          const StatisticsSettings& settings) {
    std::vector<StatisticsRow> rows;
    // Makes one row by calling the same cell function for both columns, so the two cannot differ
    // in format. The calls happen at once and nothing keeps `cell`, which is why the lambdas
    // passed in may capture locals by reference.
    auto row = [&](const QString& label, const std::function<QString(const MeasurementStatistics&)>& cell) {
        rows.push_back({label, cell(visible), cell(whole)});
    };
    // The member pointer picks the minimum, maximum or mean, so that one test for valid samples
    // guards all three rows.
    auto rso2 = [](const MeasurementStatistics& s, double ChannelStatistics::*field) {
        return s.rso2.valid > 0 ? fixed(s.rso2.*field, 2) : kNone;
    };
    row(QCoreApplication::translate("StatisticsTable", "区間"), [](const MeasurementStatistics& s) {
        return clock(s.startOfDayHalfSeconds) + QStringLiteral("–") + clock(s.endOfDayHalfSeconds);
    });
    row(QCoreApplication::translate("StatisticsTable", "長さ (秒)"),
        [](const MeasurementStatistics& s) { return fixed(s.seconds, 1); });
    // The share is an optional fraction: 0.875 is shown as "87.5". The test asks whether it is
    // present, not whether it is above zero, so a share of 0 is shown as "0.0" and only an absent
    // one as a dash.
    row(QCoreApplication::translate("StatisticsTable", "rSO2 有効データ (%)"),
        [](const MeasurementStatistics& s) { return s.rso2.share ? fixed(100.0 * *s.rso2.share, 1) : kNone; });
    row(QCoreApplication::translate("StatisticsTable", "rSO2 最小 (%)"),
        [&](const MeasurementStatistics& s) { return rso2(s, &ChannelStatistics::min); });
    row(QCoreApplication::translate("StatisticsTable", "rSO2 最大 (%)"),
        [&](const MeasurementStatistics& s) { return rso2(s, &ChannelStatistics::max); });
    row(QCoreApplication::translate("StatisticsTable", "rSO2 平均 (%)"),
        [&](const MeasurementStatistics& s) { return rso2(s, &ChannelStatistics::mean); });
    row(QCoreApplication::translate("StatisticsTable", "ベースライン (%)"),
        [](const MeasurementStatistics& s) { return s.baseline ? fixed(*s.baseline, 2) : kNone; });

    // The two levels: the absolute threshold and the drop from the baseline.
    // The threshold's level is its name; the drop's depends on the baseline.
    auto levelRows = [&](const QString& name, bool withLevel,
                         const std::function<const LevelStatistics*(const MeasurementStatistics&)>& of) {
        // Wraps a formatter of one level into a cell function of the whole statistics, with the
        // dash for a level that is absent. `of` is held by reference, which works because row()
        // calls the cell before levelRows returns; a cell stored for later would need its own
        // copy.
        auto cell = [&](const std::function<QString(const LevelStatistics&)>& f) {
            return [&of, f](const MeasurementStatistics& s) {
                const LevelStatistics* l = of(s);
                return l ? f(*l) : kNone;
            };
        };
        // Only a "%" followed by a digit is a place marker for arg(), so the unit "(%)" stays as
        // written.
        if (withLevel)
            row(QCoreApplication::translate("StatisticsTable", "%1 水準 (%)").arg(name),
                cell([](const LevelStatistics& l) { return fixed(l.level, 2); }));
        row(QCoreApplication::translate("StatisticsTable", "%1 下回った時間 (秒)").arg(name),
            cell([](const LevelStatistics& l) { return fixed(l.seconds, 1); }));
        row(QCoreApplication::translate("StatisticsTable", "%1 面積 (%·秒)").arg(name),
            cell([](const LevelStatistics& l) { return fixed(l.areaPercentSeconds, 1); }));
        row(QCoreApplication::translate("StatisticsTable", "%1 面積 (%·分)").arg(name),
            cell([](const LevelStatistics& l) { return fixed(l.areaPercentMinutes, 2); }));
        row(QCoreApplication::translate("StatisticsTable", "%1 イベント数").arg(name),
            cell([](const LevelStatistics& l) { return QString::number(l.events.size()); }));
    };
    // The name already carries the number, for example "閾値 50.0 %", so no level row is asked for.
    // The threshold's statistics are a plain member, so these cells never fall back to the dash.
    levelRows(QCoreApplication::translate("StatisticsTable", "閾値 %1 %").arg(fixed(settings.thresholdPercent, 1)),
              false, [](const MeasurementStatistics& s) { return &s.threshold; });
    // The drop's statistics are optional. When they are absent the null pointer turns all five of
    // its rows into dashes.
    levelRows(QCoreApplication::translate("StatisticsTable", "低下 %1 %").arg(fixed(settings.dropPercent, 1)), true,
              [](const MeasurementStatistics& s) { return s.drop ? &*s.drop : nullptr; });

    // The share shown for Hb is that of the oxHb channel alone; dxHb and toHb are not looked at
    // here.
    row(QCoreApplication::translate("StatisticsTable", "Hb 有効データ (%)"),
        [](const MeasurementStatistics& s) { return s.oxHb.share ? fixed(100.0 * *s.oxHb.share, 1) : kNone; });
    row(QCoreApplication::translate("StatisticsTable", "oxHb 平均 (最小–最大)"),
        [](const MeasurementStatistics& s) { return channelRange(s.oxHb, 3); });
    row(QCoreApplication::translate("StatisticsTable", "dxHb 平均 (最小–最大)"),
        [](const MeasurementStatistics& s) { return channelRange(s.dxHb, 3); });
    row(QCoreApplication::translate("StatisticsTable", "toHb 平均 (最小–最大)"),
        [](const MeasurementStatistics& s) { return channelRange(s.toHb, 3); });
    return rows;
}

namespace {

// "h:mm:ss" of an elapsed time, the half second cut down.
QString elapsedClock(int64_t halfSeconds) {
    return QString::fromStdString(hoursMinutesSeconds(halfSeconds, 1, HalfSecond::Dropped));
}

}  // namespace

// Only the opening phase goes through translation. A marker's phase keeps its label, which
// fromStdString reads as UTF-8.
QString phaseName(const Phase& phase) {
    if (phase.opening) return QCoreApplication::translate("StatisticsTable", "開始");
    return QString::fromStdString(phase.name);
}

// "hh:mm:ss (h:mm:ss)": time of day, then elapsed.
static QString dayAndElapsed(int64_t startOfDay, int64_t elapsedHalfSeconds) {
    // With a recording started at 10:00:00 (72000 half seconds) and 7200 elapsed this gives
    // "11:00:00 (1:00:00)". StatisticsWindow::fillPhaseTable looks for the " (" to break the cell
    // into two lines, so the two places have to change together.
    return QStringLiteral("%1 (%2)").arg(clock(startOfDay + elapsedHalfSeconds), elapsedClock(elapsedHalfSeconds));
}

// StatisticsWindow::offerPhases compares these titles to see whether the list of phases has
// changed and to find the chosen phase again, so the times in them are part of a phase's identity
// there. All five texts go through one arg() call: a marker label holding "%2" stays as it is,
// where chained calls would fill it in.
QString phaseTitle(const Phase& phase, int64_t startOfDay) {
    return QStringLiteral("%1 (%2–%3, %4–%5)")
        .arg(phaseName(phase), clock(startOfDay + phase.startHalfSeconds), clock(startOfDay + phase.endHalfSeconds),
             elapsedClock(phase.startHalfSeconds), elapsedClock(phase.endHalfSeconds));
}

namespace {

// Gives the same text as the name used in statisticsRows, so an event's level reads like the rows
// of the first table.
QString thresholdName(const StatisticsSettings& settings) {
    return QCoreApplication::translate("StatisticsTable", "閾値 %1 %").arg(fixed(settings.thresholdPercent, 1));
}
QString dropName(const StatisticsSettings& settings) {
    return QCoreApplication::translate("StatisticsTable", "低下 %1 %").arg(fixed(settings.dropPercent, 1));
}

}  // namespace

// Returns twelve headings in the order of the cells in phaseRows; the window creates its phase
// table with that many columns. A level's time and area headings take four lines, such as "閾値",
// "50.0 %", "下回り", "(秒)", and its event count takes three.
QStringList phaseHeadings(const StatisticsSettings& settings) {
    const QChar line = QLatin1Char('\n');
    // The level's name and its value on lines of their own: the widest
    // line sets a column's width.
    const QString t = QCoreApplication::translate("StatisticsTable", "閾値") + line +
                      fixed(settings.thresholdPercent, 1) + QStringLiteral(" %") + line;
    const QString d = QCoreApplication::translate("StatisticsTable", "低下") + line + fixed(settings.dropPercent, 1) +
                      QStringLiteral(" %") + line;
    const QString below = QCoreApplication::translate("StatisticsTable", "下回り") + line +
                          QCoreApplication::translate("StatisticsTable", "(秒)");
    const QString area = QCoreApplication::translate("StatisticsTable", "面積") + line +
                         QCoreApplication::translate("StatisticsTable", "(%·秒)");
    const QString events = QCoreApplication::translate("StatisticsTable", "イベント数");
    return {QCoreApplication::translate("StatisticsTable", "区間"),
            QCoreApplication::translate("StatisticsTable", "開始") + line +
                QCoreApplication::translate("StatisticsTable", "時刻 (経過)"),
            QCoreApplication::translate("StatisticsTable", "終了") + line +
                QCoreApplication::translate("StatisticsTable", "時刻 (経過)"),
            QCoreApplication::translate("StatisticsTable", "長さ") + line +
                QCoreApplication::translate("StatisticsTable", "(秒)"),
            QStringLiteral("rSO2") + line + QCoreApplication::translate("StatisticsTable", "有効") + line +
                QStringLiteral("(%)"),
            QStringLiteral("rSO2") + line + QCoreApplication::translate("StatisticsTable", "平均") + line +
                QStringLiteral("(%)"),
            t + below,
            t + area,
            t + events,
            d + below,
            d + area,
            d + events};
}

std::vector<QStringList> phaseRows(const std::vector<PhaseStatistics>& phases, int64_t startOfDay) {
    std::vector<QStringList> rows;
    for (const PhaseStatistics& p : phases) {
        const MeasurementStatistics& s = p.statistics;
        // Null when the phase has no drop statistics; the last three cells are then dashes, while
        // the three threshold cells before them hold numbers in any case.
        const LevelStatistics* drop = s.drop ? &*s.drop : nullptr;
        rows.push_back({phaseName(p.phase), dayAndElapsed(startOfDay, p.phase.startHalfSeconds),
                        dayAndElapsed(startOfDay, p.phase.endHalfSeconds), fixed(s.seconds, 1),
                        s.rso2.share ? fixed(100.0 * *s.rso2.share, 1) : kNone,
                        s.rso2.valid > 0 ? fixed(s.rso2.mean, 2) : kNone, fixed(s.threshold.seconds, 1),
                        fixed(s.threshold.areaPercentSeconds, 1), QString::number(s.threshold.events.size()),
                        drop ? fixed(drop->seconds, 1) : kNone, drop ? fixed(drop->areaPercentSeconds, 1) : kNone,
                        drop ? QString::number(drop->events.size()) : kNone});
    }
    return rows;
}

QStringList eventHeadings() {
    return {QCoreApplication::translate("StatisticsTable", "水準"),
            QCoreApplication::translate("StatisticsTable", "開始 時刻 (経過)"),
            QCoreApplication::translate("StatisticsTable", "終了 時刻 (経過)"),
            QCoreApplication::translate("StatisticsTable", "長さ (秒)"),
            QCoreApplication::translate("StatisticsTable", "最低 rSO2 (%)"),
            QCoreApplication::translate("StatisticsTable", "面積 (%·秒)")};
}

// Lists the threshold's events first and the drop's after them, each in the order the statistics
// hold them. A stretch below both levels appears once under each. The window uses a table row's
// number as the index into this list.
std::vector<EventRow> eventRows(const MeasurementStatistics& statistics, const StatisticsSettings& settings) {
    std::vector<EventRow> rows;
    // The recording's start of day: an event's time of day less its elapsed time.
    const auto add = [&rows](const QString& level, const LevelStatistics& l) {
        for (const DesaturationEvent& e : l.events) {
            // An event at 79200 half seconds of the day and 7200 elapsed gives 72000, a start at
            // 10:00:00. The end's time of day is then counted on from the same start, so it is not
            // wrapped at midnight.
            const int64_t startOfDay = e.startOfDayHalfSeconds - e.startElapsedHalfSeconds;
            rows.push_back({{level, dayAndElapsed(startOfDay, e.startElapsedHalfSeconds),
                             dayAndElapsed(startOfDay, e.endElapsedHalfSeconds), fixed(e.seconds, 1), fixed(e.nadir, 2),
                             fixed(e.areaPercentSeconds, 1)},
                            e.firstSample,
                            e.endSample});
        }
    };
    add(thresholdName(settings), statistics.threshold);
    if (statistics.drop) add(dropName(settings), *statistics.drop);
    return rows;
}

// Also used for the event table. The line breaks inside the headings are replaced before the row's
// own line end is added; the other way round the headings and the first row would run into one
// line.
QString phaseTsv(const QStringList& headings, const std::vector<QStringList>& rows) {
    // A two-line heading is one cell of a spreadsheet's row.
    QString out = headings.join(QLatin1Char('\t')).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
    for (const QStringList& r : rows) out += r.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return out;
}

QString statisticsCopy(const CopiedInterval& interval, const std::vector<StatisticsRow>& rows) {
    const QChar tab = QLatin1Char('\t'), line = QLatin1Char('\n');
    QString out = QCoreApplication::translate("StatisticsTable", "ファイル") + tab + interval.file + line;
    out += QCoreApplication::translate("StatisticsTable", "区間") + tab + interval.name + line;
    out += QCoreApplication::translate("StatisticsTable", "時刻") + tab + clock(interval.startOfDay) +
           QStringLiteral("–") + clock(interval.endOfDay) + line;
    out += QCoreApplication::translate("StatisticsTable", "経過") + tab + elapsedClock(interval.elapsedFrom) +
           QStringLiteral("–") + elapsedClock(interval.elapsedTo) + line + line;
    QStringList headings = statisticsHeadings();
    // The first value column is renamed after the interval here, as StatisticsWindow::refresh does
    // with the table's header. The column for the whole measurement keeps its heading.
    headings[1] = interval.name;
    out += headings.join(tab) + line;
    for (const StatisticsRow& r : rows)
        out += r.label + QLatin1Char('\t') + r.visible + QLatin1Char('\t') + r.whole + QLatin1Char('\n');
    return out;
}

}  // namespace vx31
