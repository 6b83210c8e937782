#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas/page_canvas.h"
#include "exam/exam_record.h"
#include "review/review_geometry.h"

namespace examview {

// A point marked on one channel (1 to 3) of the record, at a sample (1 to 7000).
struct RecordMark {
    int channel = 1;
    int sample = 1;
    Colour colour = Colour::Black;
};

// A stretch of samples shaded behind all three channels.
struct RecordSpan {
    int firstSample = 1;
    int lastSample = 1;
};

// A text over the channels, centred on a sample.
struct RecordLabel {
    int sample = 1;
    std::string text;
    Colour colour = Colour::Black;
};

struct RecordFigure {
    std::vector<RecordMark> marks;
    std::vector<RecordSpan> shaded;
    std::vector<RecordLabel> labels;
};

// The channels' names as the figure labels them.
extern const char* const kChannelNames[3];

// The whole record in `box`: the three channels one above the other, each on the range of its own
// 7000 samples and labelled with its name and extremes, a grid and a time axis in seconds (sample
// k at (k - 1) / rateHz), and over them the figure's shading, marks and labels.
void drawRecordFigure(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                      const ExamRecord& record, double rateHz, const RecordFigure& figure);

}  // namespace examview
