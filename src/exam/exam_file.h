#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "exam/exam_record.h"

namespace examview {

// Reads the first record of the examination file at `path`, for reading only. Throws
// InOutError; the file is closed on every path.
ExamRecord readExamFile(const std::string& path);

// examtool's read of the same record: "-" is standard input, and a pipe is waited for and read
// to its end. Throws InOutError like readExamFile, but ExamInputError, in the tool's own words,
// for a folder, an input shorter than a record and a standard input that is closed.
ExamRecord readExamInput(const std::string& path);

// An input as examtool reads it: its first record, and how many bytes the input held (a pipe's
// counted to its end; a device's only the record read from it).
struct ExamInput {
    std::shared_ptr<const ExamRecord> record;
    std::uint64_t bytes = 0;
};
ExamInput readSizedExamInput(const std::string& path);

class ExamInputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The record of an input holding `bytes`, for examinations that come from memory: fewer than
// kRecordSize bytes throw the ExamInputError that readExamInput throws for such an input.
ExamRecord readExamBytes(std::string_view bytes);

}  // namespace examview
