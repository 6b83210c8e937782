#pragma once

#include "record_builder.h"

namespace examview::testing {

// Channel 1 from -200 to 800 (800, 0, -174, -200 at samples 1 to 4), channel 2 from -100 to
// 300, channel 3 from -50 to 150: TotalSpan 1600, Channel2Offset 1100, Channel3Offset 1450.
inline RecordBuilder stackingExample() {
    RecordBuilder builder;
    builder.sample(1, 1, 800).sample(1, 2, 0).sample(1, 3, -174).sample(1, 4, -200);
    builder.sample(2, 1, -100).sample(2, 2, 300);
    builder.sample(3, 1, -50).sample(3, 2, 150);
    return builder;
}

// An R pulse on channel 1 at sample 101 and an M pulse on channel 2 at 101 whose steepest rise
// meets 0 at sample 97: TotalSpan 800, Channel2Offset 500.
inline RecordBuilder markedExamination() {
    RecordBuilder builder;
    builder.sample(1, 100, 300).sample(1, 101, 500).sample(1, 102, 300);
    const std::int16_t channel2[] = {40, 80, 120, 160, 200, 300, 200};
    for (int i = 0; i < 7; ++i) {
        builder.sample(2, 96 + i, channel2[i]);
    }
    return builder;
}

}  // namespace examview::testing
