#pragma once

#include <string>

#include "beats/beat_analysis.h"
#include "canvas/page_canvas.h"
#include "exam/exam_record.h"
#include "review_page/review_geometry.h"

namespace examview {

// What a review page shows: the examination, the name it was read under and its beats.
struct ReviewSubject {
    const ExamRecord& record;
    std::string fileName;
    const BeatAnalysis& analysis;
};

// The review of an examination on one landscape page: a title with the header's values and a
// legend; the whole record with every beat's points; the averaged beat; the summary and the
// table of beats.
void drawReviewPage(PageCanvas& canvas, const ReviewPage& page, const ReviewSubject& subject);

}  // namespace examview
