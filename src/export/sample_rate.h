#pragma once

#include <cstdint>

namespace examview {

// A sampling rate as an exact fraction, samples per `perSeconds` seconds, so that the lengths of
// data records and the times of samples are computed without rounding.
struct SampleRate {
    std::int64_t samples = 0;
    std::int64_t perSeconds = 1;

    double hz() const { return static_cast<double>(samples) / static_cast<double>(perSeconds); }
};

// The rate that `hz` stands for, as the decimal of at most 12 significant digits it was given
// as: 360 is 360/1, 333.5 is 667/2. A zero rate when `hz` is not a positive decimal.
SampleRate sampleRateOf(double hz);

// The time of sample `sample` (1 to 7000, 7001 for the end of the recording) in units of
// 1 / `unitsPerSecond` s, rounded up: read back and multiplied by any rate up to 100 kHz,
// it falls on that sample whether the reader rounds or truncates.
std::int64_t sampleTime(const SampleRate& rate, std::int64_t sample, std::int64_t unitsPerSecond);

}  // namespace examview
