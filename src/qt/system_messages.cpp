/*
 * Replaces a single category of the process-wide C locale, LC_MESSAGES.
 */
#include "qt/system_messages.h"

#include <clocale>

namespace examview {

void keepSystemMessagesEnglish() {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
}

}  // namespace examview
