#include "export/decimal.h"

#include "numeric/number_text.h"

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

std::string exactDecimalText(std::int64_t digits, int exponent) {
    std::string magnitude = std::to_string(digits < 0 ? -digits : digits);
    if (exponent >= 0) {
        magnitude.append(static_cast<std::size_t>(digits == 0 ? 0 : exponent), '0');
    } else {
        const auto places = static_cast<std::size_t>(-exponent);
        if (magnitude.size() <= places) {
            magnitude.insert(0, places - magnitude.size() + 1, '0');
        }
        magnitude.insert(magnitude.size() - places, 1, '.');
        while (magnitude.back() == '0') {
            magnitude.pop_back();
        }
        if (magnitude.back() == '.') {
            magnitude.pop_back();
        }
    }
    return (digits < 0 ? "-" : "") + magnitude;
}

}  // namespace examview
