#pragma once

#include <QFont>
#include <QIODevice>
#include <QPrinter>
#include <functional>
#include <vector>

#include "canvas/canvas_recording.h"
#include "review_page/review_geometry.h"

namespace examview {

// The review page's resolution in a PDF, and in a PNG, which shows the page at a screen's size.
constexpr int kReviewPdfDotsPerInch = 300;
constexpr int kReviewPngDotsPerInch = 150;

// The font the review page is set in.
QFont reviewFont();

// Review pages drawn beforehand (at kReviewPdfDotsPerInch) as an A4 landscape PDF on `out`, a
// page each in their order; false when it cannot be written.
bool writeReviewPdf(const std::vector<const CanvasRecording*>& pages, QIODevice& out);

// A review page drawn beforehand on `page` as a PNG of its size on `out`.
bool writeReviewPng(const CanvasRecording& drawn, const ReviewPage& page, QIODevice& out);

// The review page drawn by `draw` on a page of the printer's resolution, printed on `printer`
// (set to A4 landscape here); false when the printer cannot be drawn on.
bool printReviewPage(QPrinter& printer,
                     const std::function<void(PageCanvas&, const ReviewPage&)>& draw);

}  // namespace examview
