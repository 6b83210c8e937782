#pragma once

#include <string>

#include "exam/exam_record.h"

namespace examview {

// Reads the first record of the examination file at `path`, for reading only. Throws
// InOutError; the file is closed on every path.
ExamRecord readExamFile(const std::string& path);

// examtool's read of the same record: "-" is standard input, and a pipe is waited for and read
// to its end. Throws InOutError like readExamFile.
ExamRecord readExamInput(const std::string& path);

}  // namespace examview
