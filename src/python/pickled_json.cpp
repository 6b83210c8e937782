#include "python/pickled_json.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace examview {

namespace {

// The opcodes of pickle protocol 2 that the values need.
constexpr char kProto = '\x80';
constexpr char kStop = '.';
constexpr char kMark = '(';
constexpr char kNone = 'N';
constexpr char kTrue = '\x88';
constexpr char kFalse = '\x89';
constexpr char kBinInt = 'J';      // 4 bytes, little-endian, signed
constexpr char kLong1 = '\x8a';    // a length byte, then little-endian two's complement
constexpr char kBinFloat = 'G';    // 8 bytes, big-endian IEEE 754
constexpr char kBinUnicode = 'X';  // 4 bytes of length, little-endian, then UTF-8
constexpr char kEmptyList = ']';
constexpr char kAppends = 'e';
constexpr char kEmptyDict = '}';
constexpr char kSetItems = 'u';
constexpr char kLongBinPut = 'r';  // 4 bytes of the memo's index, little-endian
constexpr char kLongBinGet = 'j';

void appendLittleEndian(std::string& pickle, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        pickle += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void appendInteger(std::string& pickle, long long value) {
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
        pickle += kBinInt;
        appendLittleEndian(pickle, static_cast<std::uint32_t>(value), 4);
    } else {
        pickle += kLong1;
        pickle += '\x08';
        appendLittleEndian(pickle, static_cast<std::uint64_t>(value), 8);
    }
}

void appendUnsigned(std::string& pickle, unsigned long long value) {
    if (value <= static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
        appendInteger(pickle, static_cast<long long>(value));
        return;
    }
    // A byte more, so that the top bit does not make it negative.
    pickle += kLong1;
    pickle += '\x09';
    appendLittleEndian(pickle, value, 8);
    pickle += '\0';
}

void appendFloat(std::string& pickle, double value) {
    if (!std::isfinite(value)) {
        pickle += kNone;
        return;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    pickle += kBinFloat;
    for (int i = 7; i >= 0; --i) {
        pickle += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
}

void appendText(std::string& pickle, const std::string& text, PickleMemo* memo) {
    if (memo != nullptr) {
        if (const std::optional<std::uint32_t> index = memo->indexOf(text)) {
            pickle += kLongBinGet;
            appendLittleEndian(pickle, *index, 4);
            return;
        }
    }
    pickle += kBinUnicode;
    appendLittleEndian(pickle, text.size(), 4);
    pickle += text;
    if (memo != nullptr) {
        if (const std::optional<std::uint32_t> index = memo->keep(text)) {
            pickle += kLongBinPut;
            appendLittleEndian(pickle, *index, 4);
        }
    }
}

}  // namespace

std::optional<std::uint32_t> PickleMemo::indexOf(const std::string& text) const {
    const auto at = kept_.find(text);
    return at != kept_.end() ? std::optional<std::uint32_t>(at->second) : std::nullopt;
}

std::optional<std::uint32_t> PickleMemo::keep(const std::string& text) {
    if (next_ == end_) {
        return std::nullopt;
    }
    kept_.emplace(text, next_);
    return next_++;
}

namespace {

// The events of a JSON text's parse as the opcodes of its value, into `sink` while it is set:
// the whole text, or (with `keys`) only the values of the top object's members of those names,
// each into its own buffer.
class PickleEvents : public nlohmann::json_sax<nlohmann::json> {
  public:
    PickleEvents(std::string* whole, std::vector<std::string>* members,
                 const std::vector<std::string_view>* keys, PickleMemo* memo)
        : sink_(whole), members_(members), keys_(keys), memo_(memo) {}

    bool null() override { return scalar(std::string(1, kNone)); }
    bool boolean(bool value) override { return scalar(std::string(1, value ? kTrue : kFalse)); }
    bool number_integer(number_integer_t value) override {
        std::string opcodes;
        appendInteger(opcodes, value);
        return scalar(opcodes);
    }
    bool number_unsigned(number_unsigned_t value) override {
        std::string opcodes;
        appendUnsigned(opcodes, value);
        return scalar(opcodes);
    }
    bool number_float(number_float_t value, const string_t&) override {
        std::string opcodes;
        appendFloat(opcodes, value);
        return scalar(opcodes);
    }
    bool string(string_t& value) override {
        if (sink_ != nullptr) {
            appendText(*sink_, value, memo_);
        }
        return ended();
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return opened(kEmptyDict); }
    bool key(string_t& name) override {
        if (keys_ != nullptr && depth_ == 1) {
            choose(name);
        } else if (sink_ != nullptr) {
            appendText(*sink_, name, memo_);
        }
        return true;
    }
    bool end_object() override { return closed(kSetItems); }
    bool start_array(std::size_t) override { return opened(kEmptyList); }
    bool end_array() override { return closed(kAppends); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool scalar(const std::string& opcodes) {
        if (sink_ != nullptr) {
            *sink_ += opcodes;
        }
        return ended();
    }
    // A value at the top object's level ends its member.
    bool ended() {
        if (keys_ != nullptr && depth_ == 1) {
            sink_ = nullptr;
        }
        return true;
    }
    // An empty container, then a mark for its items (none makes the container stay empty).
    bool opened(char empty) {
        if (sink_ != nullptr && !(keys_ != nullptr && depth_ == 0)) {
            *sink_ += empty;
            *sink_ += kMark;
        }
        ++depth_;
        return true;
    }
    bool closed(char take) {
        --depth_;
        if (sink_ != nullptr && !(keys_ != nullptr && depth_ == 0)) {
            *sink_ += take;
        }
        return ended();
    }
    // The member `name` of the top object goes into its buffer, if it is one of the keys; the
    // keys must come in their order, so that the memo keeps texts in the order they are pushed.
    void choose(const std::string& name) {
        for (std::size_t k = 0; k < keys_->size(); ++k) {
            if ((*keys_)[k] == name) {
                if (static_cast<long long>(k) <= lastChosen_) {
                    throw std::logic_error("a JSON member out of the order asked for: " + name);
                }
                lastChosen_ = static_cast<long long>(k);
                sink_ = &(*members_)[k];
                return;
            }
        }
        sink_ = nullptr;
    }

    std::string* sink_;
    std::vector<std::string>* members_;
    const std::vector<std::string_view>* keys_;
    PickleMemo* memo_;
    int depth_ = 0;
    long long lastChosen_ = -1;
};

void parseInto(std::string_view text, PickleEvents& events) {
    if (!nlohmann::json::sax_parse(text, &events)) {
        throw std::logic_error("not a JSON text to pickle");
    }
}

}  // namespace

void appendPickled(std::string& pickle, std::string_view text, PickleMemo* memo) {
    PickleEvents events(&pickle, nullptr, nullptr, memo);
    parseInto(text, events);
}

void appendPickledMembers(std::string& pickle, std::string_view text,
                          const std::vector<std::string_view>& keys, PickleMemo* memo) {
    std::vector<std::string> members(keys.size());
    PickleEvents events(nullptr, &members, &keys, memo);
    parseInto(text, events);
    for (const std::string& member : members) {
        pickle += member.empty() ? std::string(1, kNone) : member;
    }
}

std::string pickledList(const std::vector<const std::string*>& pushed) {
    std::size_t size = 6;
    for (const std::string* values : pushed) {
        size += values->size();
    }
    std::string pickle;
    pickle.reserve(size);
    pickle += kProto;
    pickle += '\x02';
    pickle += kEmptyList;
    pickle += kMark;
    for (const std::string* values : pushed) {
        pickle += *values;
    }
    pickle += kAppends;
    pickle += kStop;
    return pickle;
}

}  // namespace examview
