#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace examview {

// The one writer and the one reader of numbers in the system's files, options, sheets and
// messages. They never follow the locale (Qt and Python callers set it from the user's
// environment, where the decimal separator may be a comma): a number always reads "66.9".

// `value` to `significantDigits` significant digits in the shorter of plain and scientific
// notation, as printf's %g writes it in the C locale ("66.9", "0.0005", "1e-09"). Fifteen
// digits read back as the double they came from.
inline std::string numberText(double value, int significantDigits = 15) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general,
                                       significantDigits);
    return std::string(text, written.ptr);
}

// `value` with exactly `decimals` places after a decimal point, as printf's %.*f writes it in the
// C locale ("0.001000", "-12.5"), appended to `out`: rows of many cells are written in place.
inline void appendFixed(std::string& out, double value, int decimals) {
    const std::size_t start = out.size();
    for (std::size_t room = 32;; room *= 2) {
        out.resize(start + room);
        const auto written = std::to_chars(out.data() + start, out.data() + out.size(), value,
                                           std::chars_format::fixed, decimals);
        if (written.ec == std::errc()) {
            out.resize(static_cast<std::size_t>(written.ptr - out.data()));
            return;
        }
    }
}

// The same as a text of its own.
inline std::string fixedText(double value, int decimals) {
    std::string text;
    appendFixed(text, value, decimals);
    return text;
}

// `value` as JSON documents write a real, appended to `out`: the digits that read back as it
// (the shortest, but for a rare 16th or 17th digit), plainly where the decimal point falls from
// 10^-4 up to below 10^15 ("66.9", "0.0005", "72.0": a whole number keeps ".0", so that it still
// reads as a real), in scientific notation with at least two exponent digits beyond ("1e-05",
// "1.5e+15"); "null" for what is not finite, which JSON cannot write. The JSON library's own
// digits, so that the lines of examtool stay the texts they were.
void appendJsonNumber(std::string& out, double value);

// `value` in decimal digits appended to `out`.
inline void appendInteger(std::string& out, long long value) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

// `value` in `base` with at least `minDigits` digits, zeros in front: "07", "2027", "1b".
inline std::string integerText(long long value, int minDigits = 1, int base = 10) {
    char digits[72];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, base);
    std::string text(digits, written.ptr);
    const std::size_t sign = value < 0 ? 1 : 0;
    const auto wanted = static_cast<std::size_t>(minDigits);
    if (text.size() - sign < wanted) {
        text.insert(sign, wanted - (text.size() - sign), '0');
    }
    return text;
}

// `text` without the one plus sign that may lead it ("+5"), which from_chars does not read.
inline std::string_view withoutPlusSign(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

// The number that the whole of `text` writes, in plain or scientific notation with an optional
// sign ("1000", "+2.5e3", "-0.0005"; also "inf" and "nan"); no value for anything else (spaces,
// a decimal comma, hexadecimal) or for what is beyond a double's range.
inline std::optional<double> numberFrom(std::string_view text) {
    text = withoutPlusSign(text);
    double value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The whole number that the whole of `text` writes in decimal digits with an optional sign.
inline std::optional<long long> integerFrom(std::string_view text) {
    text = withoutPlusSign(text);
    long long value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace examview
