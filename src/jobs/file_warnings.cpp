#include "jobs/file_warnings.h"

#include "beats/beat_summary.h"
#include "exam/examination_check.h"
#include "exam/joined_text.h"

namespace examview {

std::vector<std::string> FileWarnings::texts(const WarningWords& words) const {
    std::vector<std::string> said;
    for (const std::string& warning : examination)
        said.push_back(words.message(warning));
    for (const std::string& warning : corrections)
        said.push_back(words.message(warning));
    if (rate)
        said.push_back(words.rate(*rate));
    if (!implausible.empty())
        said.push_back(words.implausible(implausible));
    return said;
}

std::vector<std::string> FileWarnings::texts(
    const std::function<std::string(const Reason&)>& reasonText) const {
    return texts(WarningWords{[](const std::string& message) { return message; }, rateWarningText,
                              [&reasonText](const std::vector<Reason>& marks) {
                                  std::vector<std::string> said;
                                  for (const Reason& mark : marks)
                                      said.push_back(reasonText(mark));
                                  return "implausible results, check the calibration: " +
                                         joinedText(said, "; ");
                              }});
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
    noteAnalysis(beats.analysis, warnings);
    return beats;
}

void noteAnalysis(const BeatAnalysis& analysis, FileWarnings& warnings) {
    warnings.rate = analysis.summary.rateWarning;
    warnings.implausible = implausibleMarks(analysis);
}

}  // namespace examview
