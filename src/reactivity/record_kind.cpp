/*
 * Judges from the held samples at the end of channels 1 and 2 whether a record looks padded; both
 * channels have to hold, so the shorter run decides.
 */
#include "reactivity/record_kind.h"

#include <algorithm>

namespace examview {

namespace {

int heldEnd(const Channel& channel) {
    const auto& samples = channel.samples;
    const auto last = samples.rbegin();
    // Searches backwards for the first sample that differs: 5, 7, 7, 7 gives 3. A constant channel
    // gives its full length, an empty one 0.
    const auto changed =
        std::find_if(last, samples.rend(), [&](std::int16_t value) { return value != *last; });
    return static_cast<int>(changed - last);
}

}  // namespace

int heldEndSamples(const ExamRecord& record) {
    return std::min(heldEnd(record.Channel1), heldEnd(record.Channel2));
}

bool looksPadded(const ExamRecord& record) {
    return heldEndSamples(record) >= kMinPaddingSamples;
}

}  // namespace examview
