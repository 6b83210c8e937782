#include "jobs/file_warnings.h"

#include "beats/beat_summary.h"
#include "exam/examination_check.h"
#include "exam/joined_text.h"

namespace examview {

std::vector<std::string> FileWarnings::texts(
    const std::function<std::string(const Reason&)>& reasonText) const {
    std::vector<std::string> said = examination;
    said.insert(said.end(), corrections.begin(), corrections.end());
    if (rate)
        said.push_back(rateWarningText(*rate));
    std::vector<std::string> marks;
    for (const Reason& mark : implausible)
        marks.push_back(reasonText(mark));
    if (!marks.empty())
        said.push_back("implausible results, check the calibration: " + joinedText(marks, "; "));
    return said;
}

std::shared_ptr<const ExamRecord> checkedRecord(const JobInput& input, FileWarnings& warnings) {
    if (!input.record)
        return std::make_shared<const ExamRecord>(
            readExamination(input.file, warnings.examination));
    if (std::string warning = examinationWarning(*input.record, input.inputBytes); !warning.empty())
        warnings.examination.push_back(std::move(warning));
    return input.record;
}

CorrectedBeats correctedBeats(const ExamRecord& record, const JobInput& input,
                              const FileOptions& options, FileWarnings& warnings) {
    CorrectedBeats beats = analyzeCorrected(record, input.file, options.rateHz, options.calibration,
                                            options.beat, options.corrections);
    warnings.corrections = beats.namedWarnings();
    warnings.rate = beats.analysis.summary.rateWarning;
    warnings.implausible = implausibleMarks(beats.analysis);
    return beats;
}

}  // namespace examview
