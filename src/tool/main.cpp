// examtool: the analysis of the window for many examination files, from the command line.

#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <cstdio>
#include <functional>

#include "examview/version.h"
#include "tool/export_options.h"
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

    examview::ExportRequest request;
    std::vector<std::string> labels;
    std::vector<std::string> units;
    std::vector<std::string> gains;
    CLI::App* exporting =
        app.add_subcommand("export", "The samples and the annotations as EDF+, WFDB or CSV");
    exporting->add_option("FILE", file, "Examination file (.dat)")->required();
    exporting
        ->add_option("--rate", request.settings.rateHz,
                     "Sampling rate in Hz (the file does not hold it)")
        ->required()
        ->check(CLI::PositiveNumber);
    CLI::Option_group* format = exporting->add_option_group("format", "One or more of");
    format->add_option("--edf", request.edf, "The EDF+ file to write");
    format->add_option("--wfdb", request.wfdb,
                       "The WFDB record to write: OUT.hea, OUT.dat and OUT.atr");
    format->add_option("--csv", request.csv,
                       "The CSV to write (its annotations beside it, -markers.csv)");
    format->require_option(1, 3);
    const auto channelSetting = [](bool gain) {
        return CLI::Validator(
            [gain](std::string& setting) { return examview::channelSettingError(setting, gain); },
            gain ? "N=VALUE" : "N=TEXT");
    };
    exporting->add_option("--label", labels, "The label of channel N (default \"Channel N\")")
        ->check(channelSetting(false));
    exporting->add_option("--unit", units, "The physical unit of channel N (default: counts)")
        ->check(channelSetting(false));
    exporting->add_option("--gain", gains, "Units per count of channel N (default 1)")
        ->check(channelSetting(true));
    exporting->add_flag("--window-markers", request.settings.windowMarkers,
                        "Also the window's R, M and Z markers (samples 1 to 1001)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? 0 : 2;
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
    request.settings.channels = examview::exportChannelsOf(labels, units, gains);
    return examview::exportCommand(file, request);
}
