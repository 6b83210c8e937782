// The page geometry and the printed report with whatever a print device reports: the first 20
// bytes are the printable width and height, the two resolutions and the font size; the rest is
// the start of an examination record.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "canvas/canvas_recording.h"
#include "commands/data_command.h"
#include "commands/report.h"
#include "exam/header_texts.h"

namespace {

std::int32_t int32At(const std::uint8_t* data) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    return static_cast<std::int32_t>(bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kDeviceBytes = 20;
    if (size < kDeviceBytes) {
        return 0;
    }
    const examview::ReportPage page{
        {int32At(data), int32At(data + 4), int32At(data + 8), int32At(data + 12)},
        int32At(data + 16)};
    std::vector<std::uint8_t> bytes(examview::kRecordSize, 0);
    std::copy_n(data + kDeviceBytes, std::min(size - kDeviceBytes, bytes.size()), bytes.begin());
    examview::ExamState state;
    state.record = examview::decodeExamRecord(bytes.data());
    examview::CanvasRecording canvas;
    try {
        examview::drawData(canvas, state, examview::kPictureWidthPx, examview::kPictureHeightPx);
    } catch (const std::exception&) {
        // Print before a successful Data: the report meets the empty range.
    }
    try {
        examview::printReport(canvas, state, page, examview::kHeaderCaptions,
                              examview::headerTexts(state.record));
    } catch (const std::exception&) {
    }
    return 0;
}
