#pragma once

#include "exam/exam_record.h"

namespace examview {

// The record holds nothing that says it holds averaged beats. What tells one made of averaged
// beats is that it is padded: averaged beats fill fewer samples than the record has, and the
// rest holds the last value. A raw recording's noise never holds one value on both the ECG and
// dZ/dt for this many samples at its end; a record of averaged beats that fills every sample
// cannot be told from a raw one.
constexpr int kMinPaddingSamples = 100;

// How many samples at the end of channels 1 and 2 (the fewer of the two) hold the channel's
// last value, the last sample included.
int heldEndSamples(const ExamRecord& record);

bool looksPadded(const ExamRecord& record);

}  // namespace examview
