#include "beats/upstroke_template.h"

#include <cmath>
#include <cstddef>

namespace examview {

std::optional<UpstrokeTemplate> upstrokeTemplate(const std::vector<float>& level, int b, int c) {
    const int from = b - (c - b) / 2;
    if (!(b < c && from >= 0 && c < static_cast<int>(level.size())))
        return std::nullopt;
    return UpstrokeTemplate{{level.begin() + from, level.begin() + c + 1}, c - b};
}

std::optional<int> matchedB(const UpstrokeTemplate& upstroke, const std::vector<float>& level,
                            int r, int c, int reach) {
    const int length = static_cast<int>(upstroke.level.size());
    double mean = 0.0;
    for (const float v : upstroke.level)
        mean += v;
    mean /= length;
    double spread = 0.0;
    for (const float v : upstroke.level)
        spread += (v - mean) * (v - mean);
    if (!(spread > 0.0))
        return std::nullopt;
    std::optional<int> best;
    double bestSimilarity = 0.0;
    for (int end = c - reach; end <= c + reach; ++end) {
        const int start = end - length + 1;
        if (start <= r || end >= static_cast<int>(level.size()))
            continue;
        double sum = 0.0;
        for (int k = 0; k < length; ++k)
            sum += level[static_cast<std::size_t>(start + k)];
        const double stretchMean = sum / length;
        double variance = 0.0;
        double product = 0.0;
        for (int k = 0; k < length; ++k) {
            const double v = level[static_cast<std::size_t>(start + k)] - stretchMean;
            variance += v * v;
            product += v * (upstroke.level[static_cast<std::size_t>(k)] - mean);
        }
        if (!(variance > 0.0))
            continue;
        const double similarity = product / std::sqrt(variance * spread);
        if (!best || similarity > bestSimilarity) {
            best = end - upstroke.bToC;
            bestSimilarity = similarity;
        }
    }
    return best;
}

}  // namespace examview
