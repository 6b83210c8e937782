#include "python/pickled_json.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

void appendPickled(std::string& pickle, const nlohmann::ordered_json& value, PickleMemo* memo) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Type::boolean:
            pickle += value.get<bool>() ? kTrue : kFalse;
            return;
        case Type::number_integer:
            appendInteger(pickle, value.get<long long>());
            return;
        case Type::number_unsigned:
            appendUnsigned(pickle, value.get<unsigned long long>());
            return;
        case Type::number_float:
            appendFloat(pickle, value.get<double>());
            return;
        case Type::string:
            appendText(pickle, value.get_ref<const std::string&>(), memo);
            return;
        case Type::array:
            pickle += kEmptyList;
            if (!value.empty()) {
                pickle += kMark;
                for (const auto& item : value) {
                    appendPickled(pickle, item, memo);
                }
                pickle += kAppends;
            }
            return;
        case Type::object:
            pickle += kEmptyDict;
            if (!value.empty()) {
                pickle += kMark;
                for (const auto& [key, item] :
                     value.get_ref<const nlohmann::ordered_json::object_t&>()) {
                    appendText(pickle, key, memo);
                    appendPickled(pickle, item, memo);
                }
                pickle += kSetItems;
            }
            return;
        default:
            pickle += kNone;
            return;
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
