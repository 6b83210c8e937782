#pragma once

#include <array>
#include <cstdint>

#include "exam/exam_record.h"
#include "review_page/review_geometry.h"

namespace examview {

// The part of the record a figure shows: the samples firstSample to lastSample (1 to 7000), and
// whether channel 3, ΔZ, is shown below the ECG and dZ/dt. The default is the whole record.
struct RecordView {
    int firstSample = 1;
    int lastSample = kSamplesPerChannel;
    bool deltaZ = true;
};

// `view` with its samples inside the record, at least `minSamples` of them, the first and last
// in order.
RecordView clampedView(RecordView view, int minSamples);

// `view` made `factor` times as long (below 1: shorter, zooming in), the sample `anchor` staying
// where it was across the view; at least `minSamples` long and inside the record.
RecordView zoomedView(const RecordView& view, int anchor, double factor, int minSamples);

// `view` moved by `samples` (negative: back), inside the record, its length kept.
RecordView scrolledView(const RecordView& view, int samples);

// Where the record figure puts the record in its box: the plot, one strip per channel shown
// (channel 1 on top), each on the range of its channel's 7000 samples, and a time axis on which
// sample k lies at (k - 1) / rateHz s and the view spans (firstSample - 1) / rateHz to
// lastSample / rateHz.
class RecordLayout {
  public:
    RecordLayout(const ReviewPage& page, const Box& box, const ExamRecord& record, double rateHz,
                 const RecordView& view);

    const Box& plot() const { return m_plot; }
    const RecordView& view() const { return m_view; }
    const LinearScale& time() const { return m_time; }
    double rateHz() const { return m_rateHz; }
    double firstSeconds() const;
    double lastSeconds() const;

    bool shows(int channel) const;
    const Box& stripBox(int channel) const { return m_strips[channel - 1].box; }
    std::int16_t minimum(int channel) const { return m_strips[channel - 1].minimum; }
    std::int16_t maximum(int channel) const { return m_strips[channel - 1].maximum; }
    // The strip of the channel shown at y, or 0 when y lies on none.
    int channelAt(std::int32_t y) const;

    std::int32_t xOf(int sample) const;
    std::int32_t yOf(int channel, double value) const;
    // The point of sample k of `channel` (1 to 3) on its curve.
    std::int32_t yOfSample(int channel, int sample) const;
    // The sample whose x lies nearest to `x`, within the record (not only within the view).
    int sampleAt(std::int32_t x) const;

  private:
    struct Strip {
        Box box;
        LinearScale values;
        std::int16_t minimum;
        std::int16_t maximum;
    };

    const ExamRecord& m_record;
    double m_rateHz;
    RecordView m_view;
    Box m_plot;
    LinearScale m_time;
    std::array<Strip, 3> m_strips;
};

}  // namespace examview
