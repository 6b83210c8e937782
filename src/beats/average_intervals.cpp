#include "beats/average_intervals.h"

namespace examview {

void setAverageIntervals(AveragedBeat& average, std::optional<int> q, std::optional<int> b,
                         std::optional<int> x) {
    average.pepMs.reset();
    average.lvetMs.reset();
    if (q && b)
        average.pepMs = (*b - *q) * average.sampleMs;
    if (b && x)
        average.lvetMs = (*x - *b) * average.sampleMs;
}

}  // namespace examview
