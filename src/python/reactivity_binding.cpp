#include "python/reactivity_binding.h"

#include <pybind11/stl.h>

#include "exam/joined_text.h"
#include "jobs/reactivity_job.h"
#include "python/beat_arguments.h"
#include "python/file_names.h"
#include "reactivity/reactivity_json.h"

namespace py = pybind11;

namespace examview {

namespace {

// The JSON lines of `examtool reactivity` and the files' warnings. The reasons a reactivity
// has no result are one ExamError, "; " between them.
py::tuple reactivityLines(const py::handle& sheetPath, const std::string& baseline,
                          const py::handle& rate, std::size_t jobs, const py::kwargs& keywords) {
    if (jobs == 0)
        throw py::value_error("jobs must be at least 1");
    if (keywords.contains("calibration"))
        throw py::type_error(
            "reactivity() takes no calibration: the sheet's own columns "
            "calibrate its files");
    const BeatArguments options = beatArgumentsOf(keywords);
    ReactivitySettings settings;
    settings.baseline = baseline;
    settings.rateHz = rateOf(rate);
    settings.calibration = options.calibration;
    settings.beat = options.beat;
    settings.corrections = options.corrections;
    settings.jobs = static_cast<unsigned>(jobs);
    const std::string path = fileNameOf(sheetPath);
    std::string lines;
    std::vector<std::string> warnings;
    {
        py::gil_scoped_release release;
        try {
            const ReactivityOutcome outcome = runReactivity(readReactivitySheet(path), settings);
            lines = reactivityJsonLines(outcome.result);
            warnings = warningLines(outcome, englishText);
        } catch (const ReactivityError& error) {
            throw std::runtime_error(joinedText(error.reasons(), "; "));
        }
    }
    return py::make_tuple(lines, warnings);
}

}  // namespace

void bindReactivity(py::module_& module) {
    module.def("reactivity_lines", &reactivityLines, py::arg("sheet"), py::arg("baseline"),
               py::arg("rate"), py::arg("jobs"),
               "examtool reactivity's JSON lines of a sheet, and the files' warnings (raises "
               "ExamError with examtool's messages)");
}

}  // namespace examview
