#include "python/export_binding.h"

#include <pybind11/stl.h>

#include "corrections/corrected_beats.h"
#include "corrections/corrections_file.h"
#include "export/export_files.h"
#include "export/export_options.h"
#include "jobs/export_job.h"
#include "python/beat_arguments.h"
#include "python/exam_binding.h"
#include "python/file_names.h"

namespace py = pybind11;

namespace examview {

namespace {

// {channel: value} as examtool's "N=VALUE" settings, refused with its reasons.
std::vector<std::string> channelSettings(const py::handle& given, ChannelSettingKind kind) {
    std::vector<std::string> settings;
    if (given.is_none()) {
        return settings;
    }
    for (const auto& [channel, value] : py::reinterpret_borrow<py::dict>(given)) {
        const std::string setting =
            std::string(py::str(channel)) + "=" + std::string(py::str(value));
        if (const std::string error = channelSettingError(setting, kind); !error.empty()) {
            throw py::value_error(setting + ": " + error);
        }
        settings.push_back(setting);
    }
    return settings;
}

std::string pathOf(const py::handle& path) {
    return path.is_none() ? std::string() : fileNameOf(path);
}

// As examtool, before anything is written: an output that is the examination's file, the
// corrections file beside it or the one of `corrections`, or another output of the export.
void refuseOutputClashes(const std::string& file, const std::string& corrections,
                         const std::vector<std::string>& paths) {
    OutputChecks checks;
    keepInputsAndCorrections(
        checks, file.empty() ? std::vector<std::string>() : std::vector<std::string>{file});
    if (corrections != kNoCorrections) {
        checks.keep(corrections, "the corrections file of corrections=");
    }
    try {
        checks.check(exportOutputs(paths, {"edf=", "wfdb=", "csv="}));
    } catch (const OutputError& error) {
        throw py::value_error(error.what());
    }
}

py::object exportExam(const py::handle& source, double rateHz, const py::handle& edf,
                      const py::handle& wfdb, const py::handle& csv, const py::handle& labels,
                      const py::handle& units, const py::handle& gains, bool windowMarkers,
                      const py::handle& bRule, const py::handle& corrections) {
    const std::string choice = correctionsChoiceOf(corrections);
    ExportSettings settings;
    if (!bRule.is_none()) {
        settings.beat.bRule = bRuleOf(bRule);
        settings.beat.bRuleChosen = true;
    }
    settings.rateHz = rateHz;
    settings.channels = exportChannelsOf(channelSettings(labels, ChannelSettingKind::Label),
                                         channelSettings(units, ChannelSettingKind::Unit),
                                         channelSettings(gains, ChannelSettingKind::Gain));
    const std::vector<std::string> paths{pathOf(edf), pathOf(wfdb), pathOf(csv)};
    if (paths == std::vector<std::string>(3)) {
        throw py::value_error("export() needs one or more of edf, wfdb and csv");
    }
    for (const std::string& path : paths) {
        if (path == "-") {
            throw py::value_error("export() writes files, not standard output");
        }
    }
    const PyExam exam = examOf(source);
    refuseOutputClashes(exam.file, choice, paths);
    ExportOutcome exported;
    {
        py::gil_scoped_release release;
        const InputFiles inputs(exam.file.empty() ? std::vector<std::string>()
                                                  : std::vector<std::string>{exam.file});
        ExportFiles files(inputs, paths);
        exportJob(jobInputOf(exam), ExportRequest{settings, windowMarkers, choice}, files,
                  exported);
    }
    warnUser(exported.warningTexts(englishText));
    // As examtool, the formats that could be written are; what was left out is the error.
    if (const std::string refused = exported.refusal(); !refused.empty()) {
        throw std::runtime_error(refused);
    }
    py::list names;
    for (const std::string& file : exported.written.files) {
        names.append(pythonName(file));
    }
    return names;
}

}  // namespace

void bindExport(py::module_& module) {
    module.def("export", &exportExam, py::arg("exam"), py::arg("rate"), py::kw_only(),
               py::arg("edf") = py::none(), py::arg("wfdb") = py::none(),
               py::arg("csv") = py::none(), py::arg("labels") = py::none(),
               py::arg("units") = py::none(), py::arg("gains") = py::none(),
               py::arg("window_markers") = false, py::arg("b_rule") = py::none(),
               py::arg("corrections") = py::none(),
               "Writes an examination (an Exam, a path or bytes) at `rate` Hz as EDF+ (edf=PATH), "
               "WFDB (wfdb=RECORD: .hea, .dat, .atr) and CSV (csv=PATH and its -markers.csv), "
               "as `examtool export` does: every file staged and put in place together. labels, "
               "units and gains are {channel: value} as its --label, --unit and --gain, b_rule its "
               "--b-rule, corrections its --corrections (None: NAME.beats.json beside a file read "
               "from a path, when it is there; \"none\" or False: none; a path: that file, "
               "which must be there). Returns "
               "the files written; what a format cannot hold is a warning (UserWarning), a format "
               "left out the ExamError after the others are written");
}

}  // namespace examview
