#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace examview {

// The texts of a call, each one Python object, so that a table holds, and a worker sends, each
// text once, and the keys of many files' dicts are made once.
class PythonTexts {
  public:
    const pybind11::str& of(const std::string& text) {
        auto [at, isNew] = made_.try_emplace(text);
        if (isNew) {
            at->second = pybind11::str(text);
        }
        return at->second;
    }

  private:
    std::unordered_map<std::string, pybind11::str> made_;
};

// A new object array of `items`.
pybind11::array objectArray(std::vector<pybind11::object> items);

// A list of texts as a Python tuple, each text made once by `made`.
pybind11::tuple pythonTexts(const std::vector<std::string>& texts, PythonTexts& made);

// The list that `pickle` (pickledList's) holds, read with Python's collector of cycles paused.
pybind11::list unpickled(const std::string& pickle);

}  // namespace examview
