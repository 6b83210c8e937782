// The beat analysis and the review page with any examination and any calibration: the first 24
// bytes are the sampling rate, the gain of dZ/dt and Z0 (doubles); the rest is the start of an
// examination record. A rate the tool would refuse is skipped. The page is drawn on a canvas that
// keeps nothing: what is tried is the layout of every figure and table, not the keeping of
// calls.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "beats/beat_analysis.h"
#include "canvas/null_canvas.h"
#include "review/review_page.h"

namespace {

double doubleAt(const std::uint8_t* data) {
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kValueBytes = 24;
    if (size < kValueBytes || !examview::isValidRateHz(doubleAt(data))) {
        return 0;
    }
    examview::Calibration calibration;
    calibration.icgGainOhmPerSPerCount = doubleAt(data + 8);
    calibration.z0Ohm = doubleAt(data + 16);
    std::vector<std::uint8_t> bytes(examview::kRecordSize, 0);
    std::copy_n(data + kValueBytes, std::min(size - kValueBytes, bytes.size()), bytes.begin());
    const examview::ExamRecord record = examview::decodeExamRecord(bytes.data());
    const examview::BeatAnalysis analysis =
        examview::analyzeBeats(record, doubleAt(data), calibration);
    examview::NullPageCanvas canvas;
    examview::drawReviewPage(canvas, examview::a4Landscape(150),
                             examview::ReviewSubject{record, "fuzz.dat", analysis});
    return 0;
}
