#pragma once

#include <cstdint>

#include "exam/exam_record.h"

namespace examview {

// The mean of all 7000 samples plus half the largest, rounded to nearest with halves to even.
std::int32_t detectionThreshold(const Channel& channel);

std::int32_t Channel1Threshold(const ExamRecord& record);
std::int32_t Channel2Threshold(const ExamRecord& record);

}  // namespace examview
