// What a file goes through in the window: the Open command's read (short files included), the
// header texts, Data and Place on a recording canvas, with the M-peak table left over from the
// inputs before, as the window keeps it from one examination to the next.

#include <cstddef>
#include <cstdint>

#include "canvas/canvas_recording.h"
#include "commands/data_command.h"
#include "commands/place_command.h"
#include "exam/exam_file.h"
#include "exam/header_texts.h"
#include "fuzz_file.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static examview::ExamState state;  // lives across inputs, as the window's does
    try {
        state.record = examview::readExamFile(examview::fuzzing::asFile(data, size));
    } catch (const std::exception&) {
        return 0;  // a failed Open keeps the examination before it
    }
    (void)examview::headerTexts(state.record);
    examview::CanvasRecording canvas;
    try {
        examview::drawData(canvas, state, examview::kPictureWidthPx, examview::kPictureHeightPx);
        examview::placeMarkers(canvas, state);
    } catch (const std::exception&) {
        // Floating point errors end a command; the next input goes on from what is left.
    }
    return 0;
}
