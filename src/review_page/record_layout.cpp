/*
 * Turns a range of samples and a box into dot positions for the record, and dots back into
 * samples. Zooming and scrolling both end in clampedView, and the constructor passes its view
 * through it too, so the scales are built on a range inside the record. The constructor fixes the
 * plot, the time scale and the strips once; the lookups only read them. The record is kept by
 * reference and must outlive the layout.
 */
#include "review_page/record_layout.h"

#include <algorithm>
#include <cmath>

namespace examview {

namespace {

// The layout of the figure, in millimetres.
constexpr double kLabelColumnMm = 19;
constexpr double kLabelBandMm = 5;
constexpr double kStripGapMm = 2.5;
constexpr double kAxisBandMm = 7;
// Room above and below the extremes of a channel, as a share of its range.
constexpr double kHeadroom = 0.06;

}  // namespace

RecordView clampedView(RecordView view, int minSamples) {
    const int span = std::clamp(minSamples, 1, kSamplesPerChannel);
    if (view.lastSample < view.firstSample) {
        std::swap(view.firstSample, view.lastSample);
    }
    // A short view grows to the right, even past the end of the record; the shift below brings it
    // back. With minSamples 100, the view 6990 to 6995 becomes 6990 to 7089 and then 6901 to 7000.
    if (view.lastSample - view.firstSample + 1 < span) {
        view.lastSample = view.firstSample + span - 1;
    }
    const int length = std::min(view.lastSample - view.firstSample + 1, kSamplesPerChannel);
    view.firstSample = std::clamp(view.firstSample, 1, kSamplesPerChannel - length + 1);
    view.lastSample = view.firstSample + length - 1;
    return view;
}

RecordView zoomedView(const RecordView& view, int anchor, double factor, int minSamples) {
    const double length = view.lastSample - view.firstSample + 1.0;
    const double newLength =
        std::clamp(std::nearbyint(length * factor), 1.0, static_cast<double>(kSamplesPerChannel));
    // A view of one sample has no extent to divide by, so its anchor counts as the middle. Halving
    // 1001 to 2000 about 1250 gives a share of 249/999, a start of 1250 - 124.4, rounded to 1126,
    // and an end of 1625.
    const double share = length > 1 ? (anchor - view.firstSample) / (length - 1) : 0.5;
    RecordView zoomed = view;
    zoomed.firstSample =
        static_cast<int>(std::nearbyint(anchor - std::clamp(share, 0.0, 1.0) * (newLength - 1)));
    zoomed.lastSample = zoomed.firstSample + static_cast<int>(newLength) - 1;
    return clampedView(zoomed, minSamples);
}

RecordView scrolledView(const RecordView& view, int samples) {
    RecordView scrolled = view;
    const int length = view.lastSample - view.firstSample + 1;
    // Only the start is limited, and the end follows from it, so a scroll stops at the edge of the
    // record without shortening the view. The inner max keeps the bounds in order for a view
    // longer than the record.
    scrolled.firstSample =
        std::clamp(view.firstSample + samples, 1, std::max(1, kSamplesPerChannel - length + 1));
    scrolled.lastSample = scrolled.firstSample + length - 1;
    return clampedView(scrolled, 1);
}

// Members are initialised in the order the class declares them: m_time reads m_rateHz, m_view and
// m_plot, so it must stay declared after them. The strips get placeholders because LinearScale has
// no default constructor.
RecordLayout::RecordLayout(const ReviewPage& page, const Box& box, const ExamRecord& record,
                           double rateHz, const RecordView& view)
    : m_record(record),
      m_rateHz(rateHz),
      m_view(clampedView(view, 2)),
      m_plot{box.left + page.dots(kLabelColumnMm), box.top + page.dots(kLabelBandMm), box.right,
             box.bottom - page.dots(kAxisBandMm)},
      m_time(firstSeconds(), lastSeconds(), m_plot.left, m_plot.right),
      m_strips{Strip{{}, LinearScale(0, 0, 0, 0), 0, 0}, Strip{{}, LinearScale(0, 0, 0, 0), 0, 0},
               Strip{{}, LinearScale(0, 0, 0, 0), 0, 0}} {
    // Two strips share the full height when channel 3 is hidden. Its strip is still computed, but
    // lies below the plot, so shows() decides whether to use it.
    const int shown = m_view.deltaZ ? 3 : 2;
    const std::int32_t gap = page.dots(kStripGapMm);
    const std::int32_t stripHeight = (m_plot.height() - (shown - 1) * gap) / shown;
    for (int channel = 1; channel <= 3; ++channel) {
        const Channel& samples = channelOf(record, channel);
        const auto [low, high] =
            std::minmax_element(samples.samples.begin(), samples.samples.end());
        const double room = (static_cast<double>(*high) - *low) * kHeadroom;
        const std::int32_t top = m_plot.top + (channel - 1) * (stripHeight + gap);
        const Box strip{m_plot.left, top, m_plot.right, top + stripHeight};
        // The bottom edge comes first, so larger values lie higher. Extremes of -100 and 300 give
        // a room of 24 and a scale from -124 to 324.
        m_strips[channel - 1] = Strip{
            strip, LinearScale(*low - room, *high + room, strip.bottom, strip.top), *low, *high};
    }
}

double RecordLayout::firstSeconds() const {
    return (m_view.firstSample - 1) / m_rateHz;
}

double RecordLayout::lastSeconds() const {
    return m_view.lastSample / m_rateHz;
}

bool RecordLayout::shows(int channel) const {
    return channel >= 1 && channel <= (m_view.deltaZ ? 3 : 2);
}

int RecordLayout::channelAt(std::int32_t y) const {
    for (int channel = 1; shows(channel); ++channel) {
        if (y >= stripBox(channel).top && y < stripBox(channel).bottom) {
            return channel;
        }
    }
    return 0;
}

std::int32_t RecordLayout::xOf(int sample) const {
    return m_time.at((sample - 1) / m_rateHz);
}

std::int32_t RecordLayout::yOf(int channel, double value) const {
    return m_strips[channel - 1].values.at(value);
}

std::int32_t RecordLayout::yOfSample(int channel, int sample) const {
    return yOf(channel, channelOf(m_record, channel).sampleAt(sample));
}

int RecordLayout::sampleAt(std::int32_t x) const {
    // Inverts the time scale; the max avoids dividing by zero in a plot without width.
    const double seconds = firstSeconds() + (static_cast<double>(x) - m_plot.left) /
                                                std::max(1, m_plot.width()) *
                                                (lastSeconds() - firstSeconds());
    const double sample = std::nearbyint(seconds * m_rateHz) + 1;
    return static_cast<int>(std::clamp(sample, 1.0, static_cast<double>(kSamplesPerChannel)));
}

}  // namespace examview
