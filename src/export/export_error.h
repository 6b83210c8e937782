#pragma once

#include <stdexcept>

namespace examview {

// An export that could not be written as asked.
class ExportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace examview
