#pragma once

#include <cstdint>

#include "canvas/canvas.h"
#include "commands/exam_state.h"
#include "exam/header_texts.h"
#include "print/page_geometry.h"

namespace examview {

// The page and the window font's point size, from which every printed position follows.
struct ReportPage {
    PrintDevice device;
    std::int32_t fontSize = 0;
};

std::int32_t HeaderLeft(const ReportPage& page);
// Top of header line k (1 to 9): (k - 1) x fontSize / 2 mm, rounded, + 10 mm.
std::int32_t HeaderLineY(const ReportPage& page, int k);

// The one-page report on an open document: line k is captions[k] + " " + texts[k], then the
// three curves and the R, M and Z markers below them, each pass setting the page's window at its
// start. The M pass refills the M-peak table; the page's window stays in force afterwards.
void printReport(Canvas& canvas, ExamState& state, const ReportPage& page,
                 const HeaderTexts& captions, const HeaderTexts& texts);

}  // namespace examview
