// The whole-record beat analysis on any examination at any rate it accepts, calibrated, by a B
// rule: the first 4 bytes pick the rate, log-uniformly from 0.001 Hz to 1 MHz, and by their
// remainder the rule (a step of the pick moves the rate by a hair, so every rule meets every
// rate); the rest is the record, cut short or padded with zeros. One analysis an input, so that
// the fuzzer tries several times more records. Two seeds are real examinations of the
// ICG_OSToolbox recordings (BSD 3-Clause, see tests/beats/data/LICENSE.source).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "beats/beat_analysis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t pick = 0;
    std::memcpy(&pick, data, std::min<std::size_t>(size, sizeof pick));
    const double decades = std::log10(examview::kRateRange.highHz / examview::kRateRange.lowHz);
    const double rateHz =
        examview::kRateRange.lowHz * std::pow(10.0, decades * pick / 4294967296.0);
    std::vector<std::uint8_t> bytes(examview::kRecordSize, 0);
    if (size > sizeof pick) {
        std::copy_n(data + sizeof pick, std::min(size - sizeof pick, bytes.size()), bytes.begin());
    }
    examview::Calibration calibration;
    calibration.icgGainOhmPerSPerCount = 0.0005;
    calibration.z0Ohm = 25.0;
    const examview::ExamRecord record = examview::decodeExamRecord(bytes.data());
    const auto inRecord = [](const std::optional<int>& sample) {
        return !sample || (*sample >= 1 && *sample <= examview::kSamplesPerChannel);
    };
    const auto rule = static_cast<examview::BRule>(pick % examview::bRuleNames().size());
    const examview::BeatAnalysis analysis =
        examview::analyzeBeats(record, rateHz, calibration, {rule});
    for (const examview::Beat& beat : analysis.beats) {
        if (!beat.r || !inRecord(beat.r) || !inRecord(beat.q) || !inRecord(beat.b) ||
            !inRecord(beat.c) || !inRecord(beat.x))
            std::abort();
        // Q before R, B between R and C.
        if ((beat.q && *beat.q >= *beat.r) ||
            (beat.b && (*beat.b <= *beat.r || !beat.c || *beat.b >= *beat.c)))
            std::abort();
    }
    return 0;
}
