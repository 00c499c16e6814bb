#include "graph/MeasurementDateLine.h"

#include <cstdio>

#include "platform/Text.h"

namespace vx31 {

std::u16string measurementDateLine(const MeasurementRecord& r) {
    const int year = r.startYear < 100 ? r.startYear + 2000 : r.startYear;
    char buf[256];
    std::snprintf(buf, sizeof buf, "測定日時 %d年%02d月%02d日 %02d時%02d分%02d秒 終了時刻 %02d時%02d分%02d秒", year,
                  r.startMonth, r.startDay, r.startHour, r.startMinute, r.startSecond, r.endHour, r.endMinute,
                  r.endSecond);
    return fromUtf8(buf);
}

}  // namespace vx31
