#pragma once

#include "analysis/exam_analysis.h"
#include "jobs/job_input.h"

namespace examview {

// The window's analysis of `input` (Data and Place on a fresh state); what fails is its error.
ExamAnalysis analyzeJob(const JobInput& input);

}  // namespace examview
