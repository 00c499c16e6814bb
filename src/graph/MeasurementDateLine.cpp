// SPDX-License-Identifier: Apache-2.0
#include "graph/MeasurementDateLine.h"

namespace vx31 {

// Builds the two header messages from a record, with the numbers in the order of the wording's
// placeholders.
Message measurementDateLine(const MeasurementRecord& r) {
    // A stored year of 24 is shown as 2024, while 1999 passes unchanged.
    const int year = r.startYear < 100 ? r.startYear + 2000 : r.startYear;
    return Message(MessageId::MeasurementDateLine, {year, r.startMonth, r.startDay, r.startHour, r.startMinute,
                                                    r.startSecond, r.endHour, r.endMinute, r.endSecond});
}

Message incompleteRecordingNote(const MeasurementRecord& r) {
    return r.completeness.complete ? Message() : Message(MessageId::IncompleteRecording);
}

}  // namespace vx31
