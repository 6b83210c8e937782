#include "jobs/review_page_job.h"

#include "review_page/review_page.h"

namespace examview {

void reviewPageJob(PageCanvas& canvas, const ReviewPage& page, const JobInput& input,
                   const FileOptions& options, BeatsOutcome& outcome) {
    beatsJob(input, options, outcome);
    drawReviewPage(canvas, page,
                   ReviewSubject{*outcome.record, input.file, outcome.beats->analysis});
}

}  // namespace examview
