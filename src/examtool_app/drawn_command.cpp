#include "examtool_app/drawn_command.h"

#include <QBuffer>
#include <algorithm>
#include <new>

#include "examtool_app/address_room.h"
#include "examtool_app/offscreen_gui.h"
#include "examtool_app/output_refusals.h"
#include "output/staged_outputs.h"

namespace examview {

namespace {

// The address space a file's drawing may need beyond what the run holds: the font library's
// first load of its configuration and fonts, the page and its PDF or PNG. Under a limit that
// leaves less, fontconfig crashes in its own clean-up after a failed allocation (FcRuleDestroy
// while parsing its configuration) and Qt ends the run from a failed allocation inside its PDF
// engine, so such a file is refused before it is drawn. Qt's own start takes less than a MB
// more; once started without fonts, Qt loads them as it ends, so it is not started without room.
constexpr std::size_t kDrawingHeadroomBytes = 48u << 20;
constexpr std::size_t kGuiStartBytes = 8u << 20;

void checkDrawingMemory(std::size_t bytes) {
    if (!hasAddressRoom(bytes)) {
        throw std::bad_alloc();
    }
}

}  // namespace

void checkRoomToDraw(unsigned pages) {
    checkDrawingMemory(kDrawingHeadroomBytes * std::max(1u, pages));
}

int withDrawingReady(const std::function<int()>& command) {
    checkDrawingMemory(kDrawingHeadroomBytes + kGuiStartBytes);
    return withOffscreenGui(command);
}

int runDrawnOutputs(const BatchOptions& options, const std::string& extension,
                    const OneOutputWriter& write) {
    return withDrawingReady([&] {
        return runWithOneOutput(
            options, extension,
            [&, pages = jobsOf(options)](std::size_t index, StagedOutputs& outputs,
                                         const std::string& staged) {
                // Each job may be drawing a page at the same time.
                checkRoomToDraw(pages);
                return write(index, outputs, staged);
            });
    });
}

void addDrawnOutputs(CLI::App& command, BatchOptions& options, const std::string& what,
                     const std::string& extension, std::function<int()>& run,
                     const OneOutputWriter& write) {
    addInputOptions(command, options);
    addOutputOptions(command, options, what);
    command.callback([&options, extension, &run, write] {
        checkOutputChoice(options, true);
        refuseOutputClashes(options, {}, oneOutputSets(options, extension));
        run = [&options, extension, write] { return runDrawnOutputs(options, extension, write); };
    });
}

void writeMade(StagedOutputs& outputs, const std::string& staged,
               const std::function<bool(QIODevice& device)>& make) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // In memory, an image that cannot be had, a painter that cannot begin or bytes that cannot
    // be written all lack memory.
    if (!buffer.open(QIODevice::WriteOnly) || !make(buffer)) {
        throw std::bad_alloc();
    }
    outputs.write(staged,
                  std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace examview
