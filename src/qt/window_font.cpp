#include "qt/window_font.h"

namespace examview {

QFont windowFont() {
    // Asked for by its own name: a family that is not installed first sends the font system
    // through its whole list of fallbacks, which would cost every start.
    return QFont(QStringLiteral("Liberation Sans"), 8);
}

}  // namespace examview
