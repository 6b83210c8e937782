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
#include "python/reactivity_binding.h"

namespace py = pybind11;

PYBIND11_MODULE(_examview, module) {
    module.doc() = "Examinations, their beats and their exports through the Examview core";
    module.attr("__version__") = examview::kVersion;
    static py::exception<examview::InOutError> examError(module, "ExamError");
    // Where the file system is the cause, the error is also an OSError, with the file's name
    // where it is known; its text stays examtool's message, as an ExamError's. Held for the
    // module's life, as the module holds it.
    py::dict members;
    members["__str__"] = py::module_::import("builtins").attr("BaseException").attr("__str__");
    static const py::handle fileError = PyErr_NewExceptionWithDoc(
        "examview._examview.ExamFileError",
        "An ExamError whose cause is the file system: also an OSError, filename the path",
        py::make_tuple(examError, py::handle(PyExc_OSError)).ptr(), members.ptr());
    if (!fileError) {
        throw py::error_already_set();
    }
    module.add_object("ExamFileError", fileError);
    // What the core throws for a file or a record is the ExamError of examtool's message; the
    // module's own errors of arguments keep their Python types.
    py::register_exception_translator([](std::exception_ptr thrown) {
        const auto raiseFileError = [](const std::exception& error, const py::object& name) {
            py::object raised = fileError(examview::shownInMessage(error.what()));
            raised.attr("filename") = name;
            PyErr_SetObject(fileError.ptr(), raised.ptr());
        };
        try {
            if (thrown) {
                std::rethrow_exception(thrown);
            }
        } catch (const py::builtin_exception&) {
            throw;
        } catch (const examview::NamedInOutError& error) {
            raiseFileError(error, examview::pythonName(error.path));
        } catch (const examview::InOutError& error) {
            raiseFileError(error, py::none());
        } catch (const std::runtime_error& error) {
            examError(examview::shownInMessage(error.what()).c_str());
        }
    });
    examview::bindFileNames(module);
    examview::bindExam(module);
    examview::bindCalibrationSheet(module);
    examview::bindBeats(module);
    examview::bindExport(module);
    examview::bindReactivity(module);
}
