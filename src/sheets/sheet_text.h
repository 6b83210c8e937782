#pragma once

#include <optional>
#include <string>

namespace examview {

// How a calibration sheet's bytes are text. Spreadsheets write UTF-8 (with or without a byte
// order mark), UTF-16 with its byte order mark, or, on Russian Windows, code page 1251.
enum class SheetEncoding { Detect, Utf8, Utf16, Cp1251 };

// The encoding of that name ("utf-8", "utf-16", "cp1251"), as --sheet-encoding takes it.
std::optional<SheetEncoding> sheetEncodingNamed(const std::string& name);

// The sheet's bytes as UTF-8 text, without a byte order mark. Detect takes a byte order mark
// (UTF-8, UTF-16 LE or BE), else UTF-8 when the bytes are valid UTF-8, else code page 1251.
// UTF-16 chosen without a byte order mark is read little-endian, as Windows writes it; its
// unpaired surrogates become U+FFFD. Throws std::invalid_argument, naming the line, for UTF-16
// text that ends inside a character.
std::string sheetText(const std::string& bytes, SheetEncoding encoding);

}  // namespace examview
