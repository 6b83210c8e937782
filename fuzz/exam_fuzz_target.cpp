// What a file goes through in the window: the Open command's read (short files included), the
// header texts, Data and Place on a recording canvas, with the M-peak table left over from the
// inputs before, as the window keeps it from one examination to the next.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "canvas/canvas_recording.h"
#include "exam/exam_file.h"
#include "exam/header_texts.h"
#include "commands/place_command.h"
#include "commands/data_command.h"

namespace {

// The bytes as a file of their own, read through the real Open path.
std::string asFile(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("examination", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();  // the harness itself failed, not the code under test
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static examview::ExamState state;  // lives across inputs, as the window's does
    try {
        state.record = examview::readExamFile(asFile(data, size));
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
