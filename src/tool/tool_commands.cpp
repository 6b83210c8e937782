#include "tool/tool_commands.h"

#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <filesystem>
#include <iostream>

#include "analysis/exam_analysis.h"
#include "canvas/canvas_recording.h"
#include "canvas/null_canvas.h"
#include "commands/data_command.h"
#include "commands/place_command.h"
#include "commands/report.h"
#include "exam/exam_file.h"
#include "export/csv_export.h"
#include "export/edf_export.h"
#include "export/wfdb_export.h"
#include "qt/image_canvas.h"
#include "qt/painter_canvas.h"
#include "qt/window_font.h"
#include "tool/analysis_json.h"
#include "tool/output_file.h"

namespace examview {

namespace {

// The window's font size, from which the report's layout follows.
constexpr std::int32_t kWindowFontPoints = 8;

void reportError(const std::string& file, const std::string& message) {
    std::cerr << "examtool: " << file << ": " << message << '\n';
}

// Writes `bytes` of a picture or a document to `path` in full, or throws.
template <typename Write>
void saveFile(const std::string& path, Write&& write) {
    QSaveFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly) || !write(out) || !out.commit()) {
        throw std::runtime_error("cannot write " + path + ": " + out.errorString().toStdString());
    }
}

}  // namespace

int analyzeCommand(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& file : files) {
        const ExamAnalysis analysis = analyzeExamFile(file);
        if (analysis.error) {
            status = 1;
        }
        std::cout << analysisJson(analysis).dump(-1, ' ', false,
                                                 nlohmann::ordered_json::error_handler_t::replace)
                  << '\n';
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "examtool: cannot write the output\n";
        return 1;
    }
    return status;
}

int renderCommand(const std::string& file, const std::string& output, bool markers) {
    try {
        refuseInputAsOutput(file, output);
        ExamState state;
        state.record = readExamFile(file);
        ImageCanvas picture(QSize(kPictureWidthPx, kPictureHeightPx), windowFont());
        std::string drawError;
        try {
            drawData(picture, state, kPictureWidthPx, kPictureHeightPx);
            if (markers) {
                placeMarkers(picture, state);
            }
        } catch (const std::exception& error) {
            // The window shows what was drawn before the error; so does the picture.
            drawError = error.what();
        }
        saveFile(output,
                 [&](QIODevice& out) { return QImageWriter(&out, "png").write(picture.image()); });
        if (!drawError.empty()) {
            reportError(file, drawError);
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        reportError(file, error.what());
        return 1;
    }
}

int reportCommand(const std::string& file, const std::string& output, int dotsPerInch) {
    try {
        refuseInputAsOutput(file, output);
        ExamState state;
        state.record = readExamFile(file);
        // The Data command first: the header boxes and the stacking the report prints from.
        NullCanvas screen;
        drawData(screen, state, kPictureWidthPx, kPictureHeightPx);
        const HeaderTexts texts = headerTexts(state.record);
        saveFile(output, [&](QIODevice& out) {
            QPdfWriter writer(&out);
            writer.setResolution(dotsPerInch);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            const PrintDevice device = printDeviceOf(writer);
            // The whole page first: a report that fails half way writes no file.
            CanvasRecording page;
            printReport(page, state, ReportPage{device, kWindowFontPoints}, kHeaderCaptions, texts);
            QPainter painter(&writer);
            PainterCanvas(windowFont()).play(page, painter);
            return painter.end();
        });
        return 0;
    } catch (const std::exception& error) {
        reportError(file, error.what());
        return 1;
    }
}

int exportCommand(const std::string& file, const ExportRequest& request) {
    try {
        std::vector<std::string> outputs;
        for (const std::string& output :
             {request.edf, request.csv, request.csv.empty() ? "" : markersCsvPath(request.csv),
              request.wfdb.empty() ? "" : request.wfdb + ".hea",
              request.wfdb.empty() ? "" : request.wfdb + ".dat",
              request.wfdb.empty() ? "" : request.wfdb + ".atr"}) {
            if (!output.empty()) {
                refuseInputAsOutput(file, output);
            }
        }
        const ExamAnalysis analysis = analyzeExamFile(file);
        if (!analysis.recordRead) {
            reportError(file, *analysis.error);
            return 1;
        }
        const ExportContent content = exportContentOf(analysis, request.settings);
        // The record name is checked before anything is written.
        const std::string wfdbHea =
            request.wfdb.empty()
                ? ""
                : wfdbHeader(content, std::filesystem::path(request.wfdb).filename().string());
        if (!request.edf.empty()) {
            exportEdf(content, request.edf);
        }
        if (!request.wfdb.empty()) {
            writeOutputFile(request.wfdb + ".dat", wfdbSignals(content));
            writeOutputFile(request.wfdb + ".atr", wfdbAnnotations(content));
            writeOutputFile(request.wfdb + ".hea", wfdbHea);
        }
        if (!request.csv.empty()) {
            writeOutputFile(request.csv, csvSamples(content));
            writeOutputFile(markersCsvPath(request.csv), csvMarkers(content));
        }
        if (request.settings.windowMarkers && analysis.error) {
            reportError(file, *analysis.error + " (the window's markers after it are missing)");
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        reportError(file, error.what());
        return 1;
    }
}

}  // namespace examview
