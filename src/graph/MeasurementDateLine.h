// SPDX-License-Identifier: Apache-2.0
#pragma once
// The date line above the plot, on screen and on paper: start date and time
// of the measurement followed by its end time, and a note when the file
// ends before that end time.

#include "data/MeasurementRecord.h"
#include "platform/Message.h"

namespace vx31 {

// MessageId::MeasurementDateLine, in the source wording "測定日時 %d年%02d月
// %02d日 %02d時%02d分%02d秒 終了時刻 %02d時%02d分%02d秒", the year shown as
// 2000 + startYear when startYear is below 100.
Message measurementDateLine(const MeasurementRecord& r);

// The note after the date line of a recording whose file ends early
// (MeasurementRecord::completeness): MessageId::IncompleteRecording, "（不完全:
// 記録が途中で終わっています）"; none (MessageId::None) for a whole one, so
// that its header is drawn as it always was.
Message incompleteRecordingNote(const MeasurementRecord& r);

}  // namespace vx31
