/*
 * Prints each examination as a single A4 page in a PDF. reportFile first runs the Data command on
 * a NullCanvas, only for the ExamState it leaves behind. The report is then recorded against the
 * metrics of the PDF page, and the finished recording is played through a QPainter onto the
 * writer.
 */
#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include "canvas/canvas_recording.h"
#include "canvas/null_canvas.h"
#include "commands/data_command.h"
#include "commands/report.h"
#include "exam/exam_file.h"
#include "examtool_app/drawn_command.h"
#include "examtool_app/tool_commands.h"
#include "output/staged_outputs.h"
#include "qt/painter_canvas.h"
#include "qt/window_font.h"

namespace examview {

namespace {

// The window's font size, from which the report's layout follows.
constexpr std::int32_t kWindowFontPoints = 8;

struct ReportOptions {
    BatchOptions batch;
    int dotsPerInch = 600;
};

FileOutcome reportFile(const ReportOptions& options, std::size_t index, StagedOutputs& outputs,
                       const std::string& staged) {
    ExamState state;
    state.record = readExamInput(options.batch.files[index]);
    // The Data command first: the header boxes and the stacking the report prints from.
    NullCanvas screen;
    // The size is that of the window's picture, not of the page, so the state does not depend on
    // --dpi.
    drawData(screen, state, kPictureWidthPx, kPictureHeightPx);
    const HeaderTexts texts = headerTexts(state.record);
    writeMade(outputs, staged, [&](QIODevice& device) {
        QPdfWriter writer(&device);
        // Resolution, size and margins are set before printDeviceOf reads them from the writer. At
        // 600 dots per inch the 210 mm of A4 are about 4960 dots.
        writer.setResolution(options.dotsPerInch);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        const PrintDevice page = printDeviceOf(writer);
        // The whole page first: a report that fails half way writes no file.
        CanvasRecording drawn;
        printReport(drawn, state, ReportPage{page, kWindowFontPoints}, kHeaderCaptions, texts);
        QPainter painter(&writer);
        // The constructor has already tried to begin painting; an inactive painter means that
        // failed, and false passes this on to writeMade.
        if (!painter.isActive()) {
            return false;
        }
        PainterCanvas(windowFont()).play(drawn, painter);
        // Ended explicitly for its result, which the painter's destructor would drop.
        return painter.end();
    });
    return {};
}

}  // namespace

void addReportCommand(CLI::App& app, std::function<int()>& run) {
    const auto options = std::make_shared<ReportOptions>();
    CLI::App* command = app.add_subcommand("report", "The one-page report as an A4 PDF");
    addDrawnOutputs(
        *command, options->batch, "The PDF", ".pdf", run,
        [options](std::size_t index, StagedOutputs& outputs, const std::string& staged) {
            return reportFile(*options, index, outputs, staged);
        });
    command
        ->add_option("--dpi", options->dotsPerInch,
                     "Dots per inch of the page; tick lengths, in dots, follow it as on paper")
        ->capture_default_str()
        ->check(CLI::Range(72, 9600));
}

}  // namespace examview
