#include "beats/beat_point.h"

#include "beats/beat_analysis.h"

namespace examview {

const char* pointLetter(BeatPoint point) {
    constexpr const char* kLetters[] = {"Q", "R", "B", "C", "X"};
    return kLetters[static_cast<int>(point)];
}

const char* pointKey(BeatPoint point) {
    constexpr const char* kKeys[] = {"q", "r", "b", "c", "x"};
    return kKeys[static_cast<int>(point)];
}

namespace {

template <typename Average>
auto& placedMsOf(Average& average, BeatPoint point) {
    switch (point) {
        case BeatPoint::Q:
            return average.qMs;
        case BeatPoint::B:
            return average.bMs;
        case BeatPoint::C:
            return average.cMs;
        case BeatPoint::X:
            return average.xMs;
        case BeatPoint::R:
            break;
    }
    throw std::logic_error("the averaged beat's R lies at 0");
}

}  // namespace

std::optional<double> pointMsOf(const AveragedBeat& average, BeatPoint point) {
    return point == BeatPoint::R ? std::optional<double>(0.0) : placedMsOf(average, point);
}

std::optional<double>& pointMsOf(AveragedBeat& average, BeatPoint point) {
    return placedMsOf(average, point);
}

}  // namespace examview
