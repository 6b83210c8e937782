#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exam/exam_record.h"

namespace examview {

// The format has no signature, so that any input of at least one record reads as an
// examination. What its header can tell is checked before beats are looked for in it: that the
// input holds exactly one record, that the date reads as a date, that the electrode distance,
// height, weight and pressures lie in human ranges (exam/header_ranges.h), and that the patient
// name is text. The checks are counted in kExaminationChecks.
constexpr int kExaminationChecks = 8;

// What failed of the checks of `record`, read from an input of `inputBytes`, in words: "height
// 12332 cm outside 40-250 cm"; empty when every check passes.
std::vector<std::string> failedExaminationChecks(const ExamRecord& record,
                                                 std::uint64_t inputBytes);

// The warning of a record that failed some checks ("" when it failed none). Throws
// ExamInputError "not an examination: ..." naming what failed when most of them fail: such an
// input is no examination, and nothing measured on it means anything.
std::string examinationWarning(const ExamRecord& record, std::uint64_t inputBytes);

// examtool's read of an input of the beat analysis (readSizedExamInput) with its check: the
// record, the check's warning, if any, added to `warnings`. Throws what the read throws, and
// ExamInputError for an input that is no examination.
std::shared_ptr<const ExamRecord> readExamination(const std::string& path,
                                                  std::vector<std::string>& warnings);

}  // namespace examview
