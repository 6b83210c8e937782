#include "jobs/analyze_job.h"

namespace examview {

ExamAnalysis analyzeJob(const JobInput& input) {
    return input.record ? analyzeExamRecord(input.file, *input.record)
                        : analyzeExamFile(input.file);
}

}  // namespace examview
