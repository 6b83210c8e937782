#pragma once

namespace examview {

// Call once the application object is made, which sets the C library's locale from the user's
// environment: the messages of the C library and of the print scheduler's client (a system's
// reason, the scheduler's reason for a refused job) then stay English, as every message of the
// system does, while the rest of the locale stays the user's. Messages take "C.UTF-8": the
// scheduler's client takes that as it stands, where for "C" it looks to LANG instead.
void keepSystemMessagesEnglish();

}  // namespace examview
