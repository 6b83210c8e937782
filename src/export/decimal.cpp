#include "export/decimal.h"

#include "numeric/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace examview {

namespace {

constexpr int kMaxDigits = 14;
constexpr int kMaxExponent = 30;

}  // namespace

double Decimal::value() const {
    return static_cast<double>(digits) * std::pow(10.0, exponent);
}

std::optional<Decimal> parseDecimal(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    Decimal number;
    int significant = 0;
    bool anyDigit = false;
    bool afterPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (number.digits != 0 || c != '0') {
                if (++significant > kMaxDigits) {
                    return std::nullopt;
                }
            }
            number.digits = number.digits * 10 + (c - '0');
            number.exponent -= afterPoint ? 1 : 0;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') {
            return std::nullopt;
        }
        const std::optional<long long> exponent = integerFrom(std::string_view(text).substr(i + 1));
        if (!exponent || std::llabs(*exponent) > kMaxExponent) {
            return std::nullopt;
        }
        number.exponent += static_cast<int>(*exponent);
    }
    while (number.digits != 0 && number.digits % 10 == 0) {
        number.digits /= 10;
        ++number.exponent;
    }
    if (number.digits == 0) {
        number.exponent = 0;
    }
    if (negative) {
        number.digits = -number.digits;
    }
    return number;
}

std::optional<Decimal> decimalOf(double value) {
    return parseDecimal(numberText(value, 12));
}

void appendExactDecimal(std::string& out, std::int64_t digits, int exponent) {
    if (digits < 0) {
        out += '-';
    }
    char magnitude[24];
    const std::uint64_t unsignedMagnitude =
        digits < 0 ? 0 - static_cast<std::uint64_t>(digits) : static_cast<std::uint64_t>(digits);
    const auto length = static_cast<std::size_t>(
        std::to_chars(magnitude, magnitude + sizeof magnitude, unsignedMagnitude).ptr - magnitude);
    if (exponent >= 0) {
        out.append(magnitude, length);
        out.append(static_cast<std::size_t>(digits == 0 ? 0 : exponent), '0');
        return;
    }
    const auto places = static_cast<std::size_t>(-exponent);
    if (length <= places) {
        out += "0.";
        out.append(places - length, '0');
        out.append(magnitude, length);
    } else {
        out.append(magnitude, length - places);
        out += '.';
        out.append(magnitude + length - places, places);
    }
    while (out.back() == '0') {
        out.pop_back();
    }
    if (out.back() == '.') {
        out.pop_back();
    }
}

std::string exactDecimalText(std::int64_t digits, int exponent) {
    std::string text;
    appendExactDecimal(text, digits, exponent);
    return text;
}

}  // namespace examview
