#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exam/exam_record.h"
#include "exam/in_out_error.h"

namespace examview {

// An examination as the module hands it out: the record as read, which the channels' arrays look
// into, and the name it was read under ("" for bytes).
struct PyExam {
    std::string file;
    std::shared_ptr<const ExamRecord> record;
    std::uint64_t inputBytes = 0;  // how many bytes the path or the bytes held
};

// The file system's error of reading the file at `path`: ExamFileError in Python, an ExamError
// and an OSError whose filename is the path.
struct NamedInOutError : InOutError {
    NamedInOutError(const InOutError& error, std::string name)
        : InOutError(error), path(std::move(name)) {}
    std::string path;
};

// read(), analyze() and the Exam type.
void bindExam(pybind11::module_& module);

// `source` as an examination: an Exam as it is, else a path or bytes read as read() reads them.
PyExam examOf(const pybind11::handle& source);

// Each of `warnings` as a UserWarning, where examtool tells them on stderr.
void warnUser(const std::vector<std::string>& warnings);

// The warnings of the examination check of `exam` (exam/examination_check.h), as examtool's beat
// analysis checks its inputs; throws its ExamInputError for an input that is no examination.
std::vector<std::string> examinationWarnings(const PyExam& exam);

}  // namespace examview
