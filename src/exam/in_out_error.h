#pragma once

#include <stdexcept>
#include <string>

namespace examview {

// Codes of the examination file errors, as the messages of the system number them.
enum InOutCode : int {
    kFileNotFound = 2,
    kInvalidFilename = 3,
    kTooManyOpenFiles = 4,
    kFileAccessDenied = 5,
    kReadBeyondEndOfFile = 100,
    kDiskFull = 101,
    kInvalidNumericInput = 106,
};

// The message shown for an error code: "File not found", ..., or "I/O error N".
std::string inOutMessage(int code);

class InOutError : public std::runtime_error {
  public:
    explicit InOutError(int code) : InOutError(code, inOutMessage(code)) {}

    // The error of a host error number (errno) of opening, reading or closing: mapped onto the
    // codes above where one fits, else "I/O error N" with the host's number, even where that
    // number is also one of the codes above.
    static InOutError fromHostError(int hostError);

    int code() const { return m_code; }

  private:
    InOutError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}

    int m_code;
};

}  // namespace examview
