#include "reactivity_page/condition_colours.h"

namespace examview {

Colour conditionColour(std::size_t index) {
    constexpr Colour kColours[] = {Colour::Black, Colour::Red,    Colour::Blue,
                                   Colour::Green, Colour::Purple, Colour::Orange};
    return kColours[index % (sizeof kColours / sizeof kColours[0])];
}

}  // namespace examview
