#pragma once

#include <optional>
#include <stdexcept>
#include <type_traits>

namespace examview {

struct AveragedBeat;

// The points of a beat, in the order they follow one another on the record: Q < R < B < C < X.
enum class BeatPoint { Q, R, B, C, X };
constexpr BeatPoint kBeatPoints[] = {BeatPoint::Q, BeatPoint::R, BeatPoint::B, BeatPoint::C,
                                     BeatPoint::X};
// The points a user places besides R, which names the beat and moves by itself.
constexpr BeatPoint kPlacedPoints[] = {BeatPoint::Q, BeatPoint::B, BeatPoint::C, BeatPoint::X};

// "Q": the point's letter, as the figures, the tables and the annotations name it.
const char* pointLetter(BeatPoint point);
// "q": the point's key in the files (NAME.beats.json, the JSON lines), in Beat::corrected and in
// messages.
const char* pointKey(BeatPoint point);

namespace detail {
template <typename Points, typename = void>
constexpr bool kHoldsR = false;
template <typename Points>
constexpr bool kHoldsR<Points, std::enable_if_t<std::is_same_v<
                                   decltype(std::remove_const_t<Points>::r), std::optional<int>>>> =
    true;
}  // namespace detail

// The point of anything that holds a beat's points by their keys as members: q, r, b, c and x of
// a Beat or its BeatPoints (1-based samples of the record); q, b, c and x of a user's
// corrections, which hold R apart (they name the beat by it, kPlacedPoints): asked for R, those
// throw std::logic_error.
template <typename Points>
auto& pointOf(Points& points, BeatPoint point) {
    switch (point) {
        case BeatPoint::Q:
            return points.q;
        case BeatPoint::B:
            return points.b;
        case BeatPoint::C:
            return points.c;
        case BeatPoint::X:
            return points.x;
        case BeatPoint::R:
            break;
    }
    if constexpr (detail::kHoldsR<Points>)
        return points.r;
    else
        throw std::logic_error("R is not one of the placed points");
}

// The point of the averaged beat in ms after R: R itself lies at 0.
std::optional<double> pointMsOf(const AveragedBeat& average, BeatPoint point);
// The same to set, for a placed point (kPlacedPoints); asked for R, it throws std::logic_error.
std::optional<double>& pointMsOf(AveragedBeat& average, BeatPoint point);

}  // namespace examview
