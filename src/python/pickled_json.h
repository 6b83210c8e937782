#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace examview {

// Appends to `pickle` the opcodes (pickle protocol 2, without its start and stop) that push
// the Python value json.loads would make of `value`'s text, a number that is not finite None
// as null is there. Made without Python, so that a batch's threads make their files' values;
// Python then reads them all in one pickle.loads.
void appendPickled(std::string& pickle, const nlohmann::ordered_json& value);

// A whole pickle of one list of the values whose opcodes `pushed` hold, in their order.
std::string pickledList(const std::vector<const std::string*>& pushed);

}  // namespace examview
