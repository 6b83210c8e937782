#include "beats/wave_template.h"

#include <cmath>
#include <cstddef>

namespace examview {

namespace {

std::optional<WaveTemplate> stretchOf(const std::vector<float>& level, int from, int to, int anchor,
                                      int point) {
    if (!(from >= 0 && from < to && to < static_cast<int>(level.size())))
        return std::nullopt;
    return WaveTemplate{
        {level.begin() + from, level.begin() + to + 1}, anchor - from, point - from};
}

}  // namespace

std::optional<WaveTemplate> upstrokeTemplate(const std::vector<float>& level, int b, int c) {
    if (!(b < c))
        return std::nullopt;
    return stretchOf(level, b - (c - b) / 2, c, c, b);
}

std::optional<WaveTemplate> troughTemplate(const std::vector<float>& level, int c, int x) {
    if (!(c < x))
        return std::nullopt;
    return stretchOf(level, c, x + (x - c) / 2, x, x);
}

std::optional<int> matchedPoint(const WaveTemplate& wave, const std::vector<float>& level, int r,
                                int near, int reach) {
    const int length = static_cast<int>(wave.level.size());
    double mean = 0.0;
    for (const float v : wave.level)
        mean += v;
    mean /= length;
    double spread = 0.0;
    for (const float v : wave.level)
        spread += (v - mean) * (v - mean);
    if (!(spread > 0.0))
        return std::nullopt;
    std::optional<int> best;
    double bestSimilarity = 0.0;
    for (int at = near - reach; at <= near + reach; ++at) {
        const int start = at - wave.anchor;
        if (start <= r || start + length > static_cast<int>(level.size()))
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
            product += v * (wave.level[static_cast<std::size_t>(k)] - mean);
        }
        if (!(variance > 0.0))
            continue;
        const double similarity = product / std::sqrt(variance * spread);
        if (!best || similarity > bestSimilarity) {
            best = start + wave.point;
            bestSimilarity = similarity;
        }
    }
    return best;
}

}  // namespace examview
