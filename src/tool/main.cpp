// examtool: the analysis of the window for many examination files, from the command line.

#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <cstdio>
#include <functional>

#include "examview/version.h"
#include "tool/beats_command.h"
#include "tool/calibration_options.h"
#include "tool/rate_option.h"
#include "tool/review_command.h"
#include "tool/tool_commands.h"

namespace {

// Qt's own notes are no errors of the tool's: stderr carries one line per error of a file.
void onlyQtFailures(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "examtool: %s\n", qPrintable(message));
    }
}

// Pictures and reports need Qt's drawing; the tool never shows a window.
int withGui(char* program, const std::function<int()>& command) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(onlyQtFailures);
    int argc = 1;
    char* argv[] = {program, nullptr};
    QGuiApplication application(argc, argv);
    return command();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"examtool: the analysis, pictures, reports and exports of examination files"};
    app.set_version_flag("--version", std::string("examtool ") + examview::kVersion);
    app.require_subcommand(1);

    std::vector<std::string> files;
    CLI::App* analyze =
        app.add_subcommand("analyze", "One JSON line per file: header, stacking, markers");
    analyze->add_option("FILE", files, "Examination files (.dat)")->required();

    std::string file;
    std::string output;
    bool noMarkers = false;
    CLI::App* render = app.add_subcommand("render", "The picture of the window as a PNG");
    render->add_option("FILE", file, "Examination file (.dat)")->required();
    render->add_option("-o,--output", output, "The PNG to write")->required();
    render->add_flag("--no-markers", noMarkers, "Only the curves, without Place");

    int dotsPerInch = 600;
    CLI::App* report = app.add_subcommand("report", "The one-page report as an A4 PDF");
    report->add_option("FILE", file, "Examination file (.dat)")->required();
    report->add_option("-o,--output", output, "The PDF to write")->required();
    report
        ->add_option("--dpi", dotsPerInch,
                     "Dots per inch of the page; tick lengths, in dots, follow it as on paper")
        ->capture_default_str()
        ->check(CLI::Range(72, 9600));

    double rateHz = 0;
    std::string edf;
    std::string csv;
    CLI::App* exporting =
        app.add_subcommand("export", "The samples and the markers as EDF+ or CSV");
    exporting->add_option("FILE", file, "Examination file (.dat)")->required();
    exporting->add_option("--rate", rateHz, "Sampling rate in Hz (the file does not hold it)")
        ->required()
        ->check(CLI::PositiveNumber);
    CLI::Option_group* format = exporting->add_option_group("format", "One of");
    format->add_option("--edf", edf, "The EDF+ file to write");
    format->add_option("--csv", csv, "The CSV to write (its markers beside it, -markers.csv)");
    format->require_option(1);

    examview::CalibrationOptions beatsCalibration;
    std::vector<std::string> beatFiles;
    double beatRateHz = 0;
    std::string beatsCsv;
    CLI::App* beats = app.add_subcommand(
        "beats", "One JSON line per file: every beat's R, B, C, X, intervals and the summary");
    beats->add_option("FILE", beatFiles, "Examination files (.dat)")->required();
    examview::addRateOption(*beats, beatRateHz);
    beatsCalibration.addTo(*beats);
    beats->add_option("--csv", beatsCsv, "Also one row per beat of every file in this CSV");

    double reviewRateHz = 0;
    examview::CalibrationOptions reviewCalibration;
    CLI::App* review =
        app.add_subcommand("review", "The beats of one examination on a page, as a PDF or a PNG");
    review->add_option("FILE", file, "Examination file (.dat)")->required();
    examview::addRateOption(*review, reviewRateHz);
    reviewCalibration.addTo(*review);
    review->add_option("-o,--output", output, "The page to write: OUT.pdf (A4) or OUT.png")
        ->required()
        ->check(CLI::Validator(
            [](std::string& name) -> std::string {
                return examview::isReviewOutputName(name)
                           ? std::string()
                           : "the output must end in .pdf or .png: " + name;
            },
            "OUT.pdf|OUT.png"));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? 0 : 2;
    }

    if (beats->parsed()) {
        return examview::beatsCommand(beatFiles, beatRateHz, beatsCalibration.given(), beatsCsv);
    }
    if (analyze->parsed()) {
        return examview::analyzeCommand(files);
    }
    if (render->parsed()) {
        return withGui(argv[0], [&] { return examview::renderCommand(file, output, !noMarkers); });
    }
    if (report->parsed()) {
        return withGui(argv[0], [&] { return examview::reportCommand(file, output, dotsPerInch); });
    }
    if (review->parsed()) {
        return withGui(argv[0], [&] {
            return examview::reviewCommand(file, reviewRateHz, reviewCalibration.given(), output);
        });
    }
    return examview::exportCommand(file, rateHz, edf, csv);
}
