#pragma once

#include <vector>

#include "beats/beat_reasons.h"
#include "exam/json_line.h"

namespace examview {

// A reason as its stable code and its text: {"code":"hr_out_of_range","text":"heart rate ..."}.
void writeReason(JsonLine& json, const Reason& reason);

// Reasons as a list of such objects.
void writeReasons(JsonLine& json, const std::vector<Reason>& reasons);

}  // namespace examview
