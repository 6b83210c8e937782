/*
 * Draws each examination at the fixed size of the window's picture and writes it as a PNG.
 * addDrawnOutputs sets up the inputs and outputs and is given renderFile for the single file,
 * which reads the record, runs Data and then Place on one ExamState, and encodes the image into
 * the staged output.
 */
#include <QImageWriter>
#include <memory>
#include <new>

#include "commands/data_command.h"
#include "commands/place_command.h"
#include "exam/exam_file.h"
#include "examtool_app/drawn_command.h"
#include "examtool_app/tool_commands.h"
#include "output/staged_outputs.h"
#include "qt/image_canvas.h"
#include "qt/window_font.h"

namespace examview {

namespace {

struct RenderOptions {
    BatchOptions batch;
    bool noMarkers = false;
};

FileOutcome renderFile(const RenderOptions& options, std::size_t index, StagedOutputs& outputs,
                       const std::string& staged) {
    ExamState state;
    state.record = readExamInput(options.batch.files[index]);
    ImageCanvas picture(QSize(kPictureWidthPx, kPictureHeightPx), windowFont());
    std::string drawError;
    try {
        drawData(picture, state, kPictureWidthPx, kPictureHeightPx);
        // Place works on the state that drawData filled, so it comes second, and an exception from
        // drawData skips it.
        if (!options.noMarkers) {
            placeMarkers(picture, state);
        }
    } catch (const std::bad_alloc&) {
        throw;  // a lack of memory fails the whole file, not one step of it
    } catch (const std::exception& error) {
        // The window shows what was drawn before the error; so does the picture.
        drawError = error.what();
    }
    // Reached after a drawing error too, so a file can end with both a PNG and an error in its
    // outcome.
    writeMade(outputs, staged, [&](QIODevice& device) {
        return QImageWriter(&device, "png").write(picture.image());
    });
    return {"", drawError};
}

}  // namespace

void addRenderCommand(CLI::App& app, std::function<int()>& run) {
    const auto options = std::make_shared<RenderOptions>();
    CLI::App* command = app.add_subcommand("render", "The picture of the window as a PNG");
    addDrawnOutputs(
        *command, options->batch, "The PNG", ".png", run,
        [options](std::size_t index, StagedOutputs& outputs, const std::string& staged) {
            return renderFile(*options, index, outputs, staged);
        });
    // Registered after the lambda above, yet seen by it, because renderFile reads the shared
    // options only when a file is drawn.
    command->add_flag("--no-markers", options->noMarkers, "Only the curves, without Place");
}

}  // namespace examview
