#pragma once

namespace examview {

// The points of a beat that the figures mark, on the record and on the averaged beat.
enum class BeatPointName { Q, R, B, C, X };

// The point's letter, as the figures and tables name it.
constexpr const char* pointLetter(BeatPointName point) {
    constexpr const char* kLetters[] = {"Q", "R", "B", "C", "X"};
    return kLetters[static_cast<int>(point)];
}

}  // namespace examview
