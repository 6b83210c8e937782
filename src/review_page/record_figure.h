#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "beats/beat_point.h"
#include "canvas/page_canvas.h"
#include "exam/exam_record.h"
#include "review_page/record_layout.h"
#include "review_page/review_geometry.h"

namespace examview {

// A point marked on one channel (1 to 3) of the record, at a sample (1 to 7000): the point
// `point` of the beat `beat` (0-based, -1 for a mark of no beat). An emphasised mark is drawn
// larger.
struct RecordMark {
    int channel = 1;
    int sample = 1;
    Colour colour = Colour::Black;
    int beat = -1;
    BeatPoint point = BeatPoint::R;
    bool emphasised = false;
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
    // A stretch shaded in pale blue under everything: the beat pointed at.
    std::optional<RecordSpan> highlight;
    // Whether each mark of a beat has its point's letter beside it, in its colour.
    bool lettered = false;
};

// The channels' names as the figure labels them.
extern const char* const kChannelNames[3];

// The record in `box` as `view` shows it (by default the whole record): the channels one above
// the other, each on the range of its own 7000 samples and labelled with its name and extremes,
// a grid and a time axis in seconds (sample k at (k - 1) / rateHz), and over them the figure's
// shading, marks and labels (those of the samples in view), as RecordLayout places them.
void drawRecordFigure(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                      const ExamRecord& record, double rateHz, const RecordFigure& figure,
                      const RecordView& view = {});

// The mark nearest to (x, y) within `reachDots` of it, among those of a beat in view; nullptr
// when there is none.
const RecordMark* markNear(const RecordFigure& figure, const RecordLayout& layout, std::int32_t x,
                           std::int32_t y, std::int32_t reachDots);

}  // namespace examview
