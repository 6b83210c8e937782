#pragma once

#include "canvas/page_canvas.h"
#include "jobs/beats_job.h"
#include "jobs/job_input.h"
#include "review_page/review_geometry.h"

namespace examview {

// The review page of `input` (review_page/review_page.h) drawn on `canvas`, laid out as `page`,
// with the beats as `options` ask; the analysis and its warnings into `outcome`. Throws as
// beatsJob does, before anything is drawn.
void reviewPageJob(PageCanvas& canvas, const ReviewPage& page, const JobInput& input,
                   const FileOptions& options, BeatsOutcome& outcome);

}  // namespace examview
