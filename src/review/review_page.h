#pragma once

#include <string>

#include "canvas/page_canvas.h"
#include "exam/exam_record.h"
#include "review/review_geometry.h"

namespace examview {

// What a review page shows: the examination, its sampling rate and the name it was read under.
struct ReviewSubject {
    const ExamRecord& record;
    double rateHz = 0;
    std::string fileName;
};

// The review of an examination on one page.
void drawReviewPage(PageCanvas& canvas, const ReviewPage& page, const ReviewSubject& subject);

}  // namespace examview
