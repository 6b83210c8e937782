#pragma once

#include <string>

namespace examview {

// "PROGRAM: MESSAGE" and its line end, the message's outside texts shown as shownInMessage
// shows them, so that it stays one line (examtool, or examreview, which reads the same options).
std::string messageLine(const std::string& message);

// messageLine on stderr, in one write, so that parallel runs do not mix their lines.
void tellError(const std::string& message);

}  // namespace examview
