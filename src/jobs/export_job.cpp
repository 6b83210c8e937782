#include "jobs/export_job.h"

#include "analysis/exam_analysis.h"
#include "analysis/window_marker_annotations.h"
#include "exam/joined_text.h"

namespace examview {

std::vector<std::string> ExportOutcome::warningTexts(
    const std::function<std::string(const Reason&)>& reasonText) const {
    std::vector<std::string> said = warnings.texts(reasonText);
    said.insert(said.end(), written.warnings.begin(), written.warnings.end());
    return said;
}

std::string ExportOutcome::refusal() const {
    return joinedText(written.refused, "; ");
}

void exportJob(const JobInput& input, const ExportRequest& request, ExportFiles& files,
               ExportOutcome& outcome) {
    const std::shared_ptr<const ExamRecord> record = checkedRecord(input, outcome.warnings);
    const ExamAnalysis analysis = analyzeExamRecord(input.file, *record);
    FileOptions options;
    options.rateHz = request.settings.rateHz;
    options.beat = request.settings.beat;
    options.corrections = request.corrections;
    const CorrectedBeats beats = correctedBeats(*record, input, options, outcome.warnings);
    outcome.written = files.write(exportContentOf(
        analysis.record, analysis.header, request.settings,
        request.windowMarkers ? windowMarkerAnnotations(analysis) : std::vector<ExportAnnotation>{},
        &beats.analysis));
    if (request.windowMarkers && analysis.error) {
        outcome.written.refused.push_back(*analysis.error +
                                          " (the window's markers after it are missing)");
    }
}

}  // namespace examview
