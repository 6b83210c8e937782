#pragma once

#include <optional>

#include "exam/exam_record.h"
#include "export/decimal.h"

namespace examview {

// The digital range of a channel in EDF and the physical values it stands for: EDF states the
// gain only through the physical minimum and maximum, eight characters each, so they must be
// exact for the gain to read back as given.
struct EdfScaling {
    int digitalMin = -32768;
    int digitalMax = 32767;
    Decimal physicalMin;
    Decimal physicalMax;
};

// The widest digital range, up to the whole 16 bits and holding every sample of `channel`, whose
// physical ends (digital x gain) fit eight characters exactly; none when there is none (a gain
// of 1e-8, say).
std::optional<EdfScaling> edfScaling(const Channel& channel, const Decimal& gain);

}  // namespace examview
