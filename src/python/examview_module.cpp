// The `examview` Python module's native part: the examination, its analyses and its exports
// through the core, with Python's lock released while the core works.
#include <pybind11/pybind11.h>

#include "exam/in_out_error.h"
#include "exam/shown_text.h"
#include "examview/version.h"
#include "python/beat_arguments.h"
#include "python/beats_binding.h"
#include "python/exam_binding.h"
#include "python/export_binding.h"
#include "python/file_names.h"

namespace py = pybind11;

PYBIND11_MODULE(_examview, module) {
    module.doc() = "Examinations, their beats and their exports through the Examview core";
    module.attr("__version__") = examview::kVersion;
    static py::exception<examview::InOutError> examError(module, "ExamError");
    // What the core throws for a file or a record is the ExamError of examtool's message; the
    // module's own errors of arguments keep their Python types.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) {
                std::rethrow_exception(thrown);
            }
        } catch (const py::builtin_exception&) {
            throw;
        } catch (const std::runtime_error& error) {
            examError(examview::shownInMessage(error.what()).c_str());
        }
    });
    examview::bindFileNames(module);
    examview::bindExam(module);
    examview::bindCalibrationSheet(module);
    examview::bindBeats(module);
    examview::bindExport(module);
}
