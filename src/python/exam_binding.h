#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exam/exam_record.h"
#include "exam/in_out_error.h"
#include "jobs/job_input.h"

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

// `exam` as a job takes it.
JobInput jobInputOf(const PyExam& exam);

// Each of `warnings` as a UserWarning, where examtool tells them on stderr.
void warnUser(const std::vector<std::string>& warnings);

}  // namespace examview
