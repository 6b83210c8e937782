#include "export/sample_rate.h"

#include <numeric>

#include "export/decimal.h"

namespace examview {

namespace {

constexpr int kMaxDenominatorDigits = 17;  // what 12 significant digits of 0.001 Hz need, and more

}  // namespace

SampleRate sampleRateOf(double hz) {
    const std::optional<Decimal> rate = decimalOf(hz);
    if (!rate || rate->digits <= 0 || rate->exponent < -kMaxDenominatorDigits ||
        rate->exponent > 6) {
        return {0, 1};
    }
    SampleRate exact{rate->digits, 1};
    for (int e = rate->exponent; e > 0; --e) {
        exact.samples *= 10;
    }
    for (int e = rate->exponent; e < 0; ++e) {
        exact.perSeconds *= 10;
    }
    const std::int64_t common = std::gcd(exact.samples, exact.perSeconds);
    return {exact.samples / common, exact.perSeconds / common};
}

std::int64_t sampleTime(const SampleRate& rate, std::int64_t sample, std::int64_t unitsPerSecond) {
    const __int128 numerator = static_cast<__int128>(sample - 1) * rate.perSeconds * unitsPerSecond;
    return static_cast<std::int64_t>((numerator + rate.samples - 1) / rate.samples);
}

}  // namespace examview
