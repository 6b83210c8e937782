#include "python/exam_binding.h"

#include <pybind11/numpy.h>

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "analysis/analysis_json.h"
#include "exam/exam_file.h"
#include "exam/header_texts.h"
#include "exam/shown_text.h"
#include "jobs/analyze_job.h"
#include "python/file_names.h"

namespace py = pybind11;

namespace examview {

namespace {

// The three channels lie one after another in the record, so one array with a stride between
// channels looks at all of them.
constexpr std::size_t kChannelStrideBytes =
    offsetof(ExamRecord, Channel2) - offsetof(ExamRecord, Channel1);
static_assert(offsetof(ExamRecord, Channel3) - offsetof(ExamRecord, Channel2) ==
              kChannelStrideBytes);

PyExam readSource(const py::handle& source) {
    if (py::isinstance<py::bytes>(source) || py::isinstance<py::bytearray>(source) ||
        py::isinstance<py::memoryview>(source)) {
        const py::buffer_info buffer = py::reinterpret_borrow<py::buffer>(source).request();
        const std::string_view bytes(static_cast<const char*>(buffer.ptr),
                                     static_cast<std::size_t>(buffer.size * buffer.itemsize));
        py::gil_scoped_release release;
        return {"", std::make_shared<const ExamRecord>(readExamBytes(bytes)), bytes.size()};
    }
    const std::string path = fileNameOf(source);
    py::gil_scoped_release release;
    try {
        ExamInput input = readSizedExamInput(path);
        return {path, std::move(input.record), input.bytes};
    } catch (const InOutError& error) {
        throw NamedInOutError(error, path);
    }
}

py::array channelsOf(const py::object& self) {
    const PyExam& exam = self.cast<const PyExam&>();
    const std::int16_t* first = exam.record->Channel1.samples.data();
    py::array channels(py::dtype::of<std::int16_t>(), {3, kSamplesPerChannel},
                       {static_cast<py::ssize_t>(kChannelStrideBytes),
                        static_cast<py::ssize_t>(sizeof(std::int16_t))},
                       first, self);
    // The array is the record's own memory, which an examination never changes.
    channels.attr("setflags")(py::arg("write") = false);
    return channels;
}

py::object analyze(const py::handle& source) {
    const PyExam exam = examOf(source);
    std::string line;
    {
        py::gil_scoped_release release;
        line = analysisJsonLine(analyzeJob(jobInputOf(exam)));
    }
    return py::module_::import("json").attr("loads")(line);
}

}  // namespace

void warnUser(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) {
        if (PyErr_WarnEx(PyExc_UserWarning, shownInMessage(warning).c_str(), 1) != 0) {
            throw py::error_already_set();
        }
    }
}

JobInput jobInputOf(const PyExam& exam) {
    return JobInput{exam.file, exam.record, exam.inputBytes};
}

PyExam examOf(const py::handle& source) {
    if (py::isinstance<PyExam>(source)) {
        return source.cast<PyExam>();
    }
    return readSource(source);
}

void bindExam(py::module_& module) {
    using Field = std::int16_t ExamRecord::*;
    py::class_<PyExam> exam(module, "Exam",
                            "An examination: its header and its three channels of 7000 samples");
    exam.def_property_readonly(
        "file", [](const PyExam& self) { return pythonName(self.file); },
        "The path it was read from, as os.fsdecode gives it (\"\" for bytes)");
    const std::pair<const char*, Field> numbers[] = {
        {"reg_number", &ExamRecord::RegNumber},
        {"electrode_distance", &ExamRecord::ElectrodeDistance},
        {"chest_girth", &ExamRecord::ChestGirth},
        {"height", &ExamRecord::Height},
        {"weight", &ExamRecord::Weight},
        {"systolic_pressure", &ExamRecord::SystolicPressure},
        {"diastolic_pressure", &ExamRecord::DiastolicPressure}};
    for (const auto& [name, field] : numbers) {
        exam.def_property_readonly(
            name, [field = field](const PyExam& self) { return (*self.record).*field; });
    }
    // The texts as the window's text boxes show them, decoded from the record's code page.
    exam.def_property_readonly("record_date",
                               [](const PyExam& self) { return headerTexts(*self.record)[1]; });
    exam.def_property_readonly("patient_name",
                               [](const PyExam& self) { return headerTexts(*self.record)[2]; });
    exam.def_property_readonly("channels", &channelsOf,
                               "Channels 1 to 3 as a read-only int16 array of shape (3, 7000), "
                               "in counts; the examination's own memory, not a copy");
    // A worker is sent the record as it was read, not its file's name to read again: the bytes
    // of the decoded record, for a process of the same build.
    static_assert(std::is_trivially_copyable_v<ExamRecord>);
    exam.def(py::pickle(
        [](const PyExam& self) {
            return py::make_tuple(
                py::bytes(self.file),
                py::bytes(reinterpret_cast<const char*>(self.record.get()), sizeof(ExamRecord)),
                self.inputBytes);
        },
        [](const py::tuple& state) {
            if (state.size() != 3 || state[1].cast<std::string>().size() != sizeof(ExamRecord)) {
                throw py::value_error("not the state of an examview.Exam");
            }
            const std::string record = state[1].cast<std::string>();
            auto decoded = std::make_shared<ExamRecord>();
            std::memcpy(decoded.get(), record.data(), sizeof(ExamRecord));
            return PyExam{state[0].cast<std::string>(), std::move(decoded),
                          state[2].cast<std::uint64_t>()};
        }));
    exam.def("__repr__", [](const PyExam& self) {
        return "<examview.Exam " +
               (self.file.empty() ? std::string("from bytes") : withInvalidUtf8Escaped(self.file)) +
               ">";
    });

    module.def("read", &examOf, py::arg("source"),
               "Reads the examination at a path (str, os.PathLike; \"-\": standard input) or in "
               "bytes, as examtool "
               "reads it; raises ExamError with examtool's message");
    module.def("analyze", &analyze, py::arg("exam"),
               "The window's analysis of an examination (an Exam, a path or bytes), as the JSON "
               "object of `examtool analyze`");
}

}  // namespace examview
