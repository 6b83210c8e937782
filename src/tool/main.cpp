// examtool: the analysis of the window for many examination files, from the command line.

#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <cstdio>
#include <functional>

#include "examview/version.h"
#include "tool/beats_command.h"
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

    std::vector<std::string> beatFiles;
    double beatRateHz = 0;
    double icgGain = 0;
    double z0Ohm = 0;
    examview::Calibration calibration;
    std::string beatsCsv;
    CLI::App* beats = app.add_subcommand(
        "beats", "One JSON line per file: every beat's R, B, C, X, intervals and the summary");
    beats->add_option("FILE", beatFiles, "Examination files (.dat)")->required();
    beats->add_option("--rate", beatRateHz, "Sampling rate in Hz (the file does not hold it)")
        ->required()
        ->check(CLI::Validator(
            [](std::string& text) {
                double rateHz = 0;
                return CLI::detail::lexical_cast(text, rateHz) && examview::isValidRateHz(rateHz)
                           ? std::string()
                           : std::string("the rate must lie in 0.001..1000000 Hz");
            },
            "HZ in 0.001..1000000"));
    CLI::Option* gainOption =
        beats->add_option("--icg-gain", icgGain, "Ohm/s of dZ/dt per count of channel 2");
    CLI::Option* z0Option = beats->add_option("--z0", z0Ohm, "Base impedance Z0, Ohm");
    beats->add_option("--rho", calibration.rhoOhmCm, "Blood resistivity, Ohm cm")
        ->capture_default_str();
    beats->add_option("--cvp", calibration.cvpMmHg, "Central venous pressure, mmHg")
        ->capture_default_str();
    beats->add_option("--csv", beatsCsv, "Also one row per beat of every file in this CSV");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? 0 : 2;
    }

    if (beats->parsed()) {
        if (gainOption->count() > 0)
            calibration.icgGainOhmPerSPerCount = icgGain;
        if (z0Option->count() > 0)
            calibration.z0Ohm = z0Ohm;
        return examview::beatsCommand(beatFiles, beatRateHz, calibration, beatsCsv);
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
    return examview::exportCommand(file, rateHz, edf, csv);
}
