// The review page with any examination, any calibration and any beats: the first 24 bytes are
// the sampling rate, the gain of dZ/dt and Z0 (doubles); the next 56544 the examination record
// (its start, where the input is shorter); then, where the input goes on, the beats as a user's
// corrections may leave them, 21 bytes each: the sample numbers of Q, R, B, C and X (signed
// 32-bit, 0 for none, any other folded into the record) and a byte of flags (set aside, against
// the beat's order, cut by the record's end), one beat per R in the order of R. So the page meets
// points in any order and any place without the cost of finding them, which the beats target
// tries; an input without beats has them found as examtool finds them. A rate the tool would
// refuse is skipped. The page is drawn on a canvas that keeps nothing: what is tried is the
// layout of every figure and table, not the keeping of calls.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "beats/beat_analysis.h"
#include "canvas/null_canvas.h"
#include "review_page/review_page.h"

namespace {

constexpr std::size_t kValueBytes = 24;
constexpr std::size_t kBeatBytes = 5 * 4 + 1;

double doubleAt(const std::uint8_t* data) {
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    return value;
}

std::optional<int> sampleAt(const std::uint8_t* data) {
    std::uint32_t value = 0;
    std::memcpy(&value, data, sizeof value);
    if (value == 0) {
        return std::nullopt;
    }
    return static_cast<int>((value - 1) % examview::kSamplesPerChannel) + 1;
}

// The beats the input gives after the record, one per R (the last given wins), in the order of R.
std::vector<examview::BeatPoints> beatsOf(const std::uint8_t* data, std::size_t size) {
    std::map<int, examview::BeatPoints> byR;
    for (std::size_t at = 0; at + kBeatBytes <= size; at += kBeatBytes) {
        examview::BeatPoints beat;
        beat.r = sampleAt(data + at + 4);
        if (!beat.r) {
            continue;
        }
        beat.q = sampleAt(data + at);
        beat.b = sampleAt(data + at + 8);
        beat.c = sampleAt(data + at + 12);
        beat.x = sampleAt(data + at + 16);
        const std::uint8_t flags = data[at + 20];
        beat.setAside = (flags & 1) != 0;
        beat.contradicted = (flags & 2) != 0;
        beat.endsWithin = (flags & 4) != 0;
        byR[*beat.r] = beat;
    }
    std::vector<examview::BeatPoints> beats;
    for (const auto& [r, beat] : byR) {
        beats.push_back(beat);
    }
    return beats;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kValueBytes || !examview::kRateRange.contains(doubleAt(data))) {
        return 0;
    }
    const double rateHz = doubleAt(data);
    examview::Calibration calibration;
    calibration.icgGainOhmPerSPerCount = doubleAt(data + 8);
    calibration.z0Ohm = doubleAt(data + 16);
    const std::size_t recordBytes = std::min(size - kValueBytes, examview::kRecordSize);
    std::vector<std::uint8_t> bytes(examview::kRecordSize, 0);
    std::copy_n(data + kValueBytes, recordBytes, bytes.begin());
    const examview::ExamRecord record = examview::decodeExamRecord(bytes.data());
    const std::size_t beatsAt = kValueBytes + recordBytes;
    const examview::BeatAnalysis analysis =
        size > beatsAt ? examview::evaluateBeats(
                             record, rateHz, beatsOf(data + beatsAt, size - beatsAt), calibration)
                       : examview::analyzeBeats(record, rateHz, calibration);
    examview::NullPageCanvas canvas;
    examview::drawReviewPage(canvas, examview::a4Landscape(150),
                             examview::ReviewSubject{record, "fuzz.dat", analysis});
    return 0;
}
