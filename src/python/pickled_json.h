#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace examview {

// The texts that one thread's values have pushed, each kept once in the pickle's memo, in a
// range of its indices that is the thread's own, from where its later values take them: many
// files' dicts then share their keys and common texts. The pickle must hold the thread's values
// in the order in which they were made.
class PickleMemo {
  public:
    PickleMemo(std::uint32_t first, std::uint32_t size) : next_(first), end_(first + size) {}

    // The text's index in the memo, if it has been kept.
    std::optional<std::uint32_t> indexOf(const std::string& text) const;
    // Keeps the text, and returns its index, while the range has room.
    std::optional<std::uint32_t> keep(const std::string& text);

  private:
    std::unordered_map<std::string, std::uint32_t> kept_;
    std::uint32_t next_;
    std::uint32_t end_;
};

// Appends to `pickle` the opcodes (pickle protocol 2, without its start and stop) that push
// the Python value json.loads makes of the JSON `text`, read as it is parsed (no document of it
// is made). Made without Python, so that a batch's threads make their files' values; Python then
// reads them all in one pickle.loads.
void appendPickled(std::string& pickle, std::string_view text, PickleMemo* memo = nullptr);

// The same for the values that the top object of `text` holds under each of `keys`, one after
// another (None for a key it does not hold), the rest of it passed over. The keys must stand in
// the text in their order (std::logic_error otherwise), as the memo keeps its texts in the order
// they are pushed.
void appendPickledMembers(std::string& pickle, std::string_view text,
                          const std::vector<std::string_view>& keys, PickleMemo* memo = nullptr);

// A whole pickle of one list of the values whose opcodes `pushed` hold, in their order.
std::string pickledList(const std::vector<const std::string*>& pushed);

}  // namespace examview
