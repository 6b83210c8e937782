#include "plot/curves.h"

#include "numeric/round_half_even.h"

namespace examview {

namespace {

constexpr int kLastDrawnSample = 1001;
// Channels 2 and 3 are drawn this many device units below their mapped position.
constexpr std::int32_t kUpperChannelsDrop = 5;

void drawCurve(Canvas& canvas, const PlotWindow& window, std::int32_t totalSpan,
               const Channel& channel, std::int32_t lift, std::int64_t shift) {
    // A shift on a page of any size keeps the point a device coordinate.
    const auto pointY = [&](int k) {
        return saturateToInt32(ValueToY(window, channel.sampleAt(k) + lift, 0, totalSpan) + shift);
    };
    const std::int32_t firstY = pointY(1);
    canvas.moveTo(IndexToX(window, 1), firstY);
    for (int k = 2; k <= kLastDrawnSample; ++k) {
        const std::int32_t y = pointY(k);
        canvas.lineTo(IndexToX(window, k), y);
    }
}

}  // namespace

void drawCurves(Canvas& canvas, const ExamRecord& record, const PlotWindow& window,
                const Stacking& stacking, const CurveStyle& style) {
    struct Curve {
        const Channel& channel;
        std::int32_t lift;
        std::int32_t drop;
        Colour colour;
    };
    const Curve curves[] = {
        {record.Channel1, 0, 0, kChannelColours[0]},
        {record.Channel2, stacking.Channel2Offset, kUpperChannelsDrop, kChannelColours[1]},
        {record.Channel3, stacking.Channel3Offset, kUpperChannelsDrop, kChannelColours[2]},
    };
    for (const Curve& curve : curves) {
        if (style.setPenColours) {
            canvas.setPenColour(curve.colour);
        }
        drawCurve(canvas, window, stacking.TotalSpan, curve.channel, curve.lift,
                  std::int64_t{style.shift} + curve.drop);
    }
}

}  // namespace examview
