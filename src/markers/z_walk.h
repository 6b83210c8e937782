#pragma once

#include <cstdint>
#include <functional>

#include "exam/exam_record.h"
#include "markers/mpeak_table.h"

namespace examview {

// Walks the intervals between consecutive entries of the table while they increase, and calls
// `visit` with each Z position: where the tangent at the interval's steepest rise meets the value
// 0, rounded to nearest with halves to even. Positions without a sample of their own (below 1 or
// above 7000) are passed over. An interval without a positive slope throws FloatError.
void walkZ(const Channel& channel, const MPeakTable& table,
           const std::function<void(std::int32_t)>& visit);

}  // namespace examview
