#include "exam/examination_check.h"

#include <iterator>
#include <utility>

#include "exam/exam_file.h"
#include "exam/header_ranges.h"
#include "exam/header_texts.h"
#include "exam/joined_text.h"
#include "exam/record_start.h"
#include "numeric/number_text.h"

namespace examview {

namespace {

struct HeaderNumber {
    const ValueRange& range;
    const char* unit;
    std::int16_t ExamRecord::*field;
};

const HeaderNumber kHeaderNumbers[] = {
    {kHumanElectrodeDistanceCm, "cm", &ExamRecord::ElectrodeDistance},
    {kHumanHeightCm, "cm", &ExamRecord::Height},
    {kHumanWeightKg, "kg", &ExamRecord::Weight},
    {kHumanSystolicMmHg, "mmHg", &ExamRecord::SystolicPressure},
    {kHumanDiastolicMmHg, "mmHg", &ExamRecord::DiastolicPressure},
};
static_assert(std::size(kHeaderNumbers) + 3 == kExaminationChecks);

// A name of code page 866 holds letters, digits, spaces and punctuation: no control character,
// and none of the box-drawing characters 0xB0 to 0xDF between the Cyrillic letters.
bool isNameText(const LengthPrefixedText& name) {
    const std::string stored = name.text();
    for (const char c : stored.substr(0, stored.find('\0'))) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || (byte >= 0xB0 && byte <= 0xDF))
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> failedExaminationChecks(const ExamRecord& record,
                                                 std::uint64_t inputBytes) {
    std::vector<std::string> failed;
    // A longer input, or a pipe that held more, gives its first record and no word of the rest.
    if (inputBytes != kRecordSize)
        failed.push_back(std::to_string(inputBytes) + " bytes where an examination holds " +
                         std::to_string(kRecordSize));
    if (!recordStart(recordDateText(record.RecordDate)))
        failed.push_back("the record date is no date");
    for (const HeaderNumber& number : kHeaderNumbers) {
        const double value = record.*number.field;
        if (!inRange(number.range, value))
            failed.push_back(std::string(number.range.name) + " " + numberText(value) + " " +
                             number.unit + " outside " + numberText(number.range.low) + "-" +
                             numberText(number.range.high) + " " + number.unit);
    }
    if (!isNameText(record.PatientName))
        failed.push_back("the patient name is no text");
    return failed;
}

std::string examinationWarning(const ExamRecord& record, std::uint64_t inputBytes) {
    const std::vector<std::string> failed = failedExaminationChecks(record, inputBytes);
    if (2 * static_cast<int>(failed.size()) > kExaminationChecks)
        throw ExamInputError("not an examination: " + joinedText(failed, "; "));
    return failed.empty() ? std::string()
                          : "may not be an examination: " + joinedText(failed, "; ");
}

std::shared_ptr<const ExamRecord> readExamination(const std::string& path,
                                                  std::vector<std::string>& warnings) {
    ExamInput input = readSizedExamInput(path);
    if (std::string warning = examinationWarning(*input.record, input.bytes); !warning.empty())
        warnings.push_back(std::move(warning));
    return std::move(input.record);
}

}  // namespace examview
