#pragma once

#include <string>

#include "export/export_content.h"

namespace examview {

// The CSV cells of text (file names, labels, units, reasons, headings), in every CSV the tool
// writes. A text that a spreadsheet would take for a formula (one that starts with =, +, -, @,
// a tab or a carriage return) gets a leading apostrophe, as spreadsheets expect of text; numbers
// are written as they are and never pass here.

// `text` as a CSV cell: neutralised, and in double quotes (each quote doubled) when it holds a
// comma, a quote or a line break, as RFC 4180 has it.
std::string csvText(const std::string& text);

// `text` neutralised and always in double quotes, each byte that is not part of valid UTF-8 (of
// a file's name) as \xNN, as the JSON lines write it.
std::string csvQuoted(const std::string& text);

// Where the markers of a CSV export go: beside it, "-markers" before the extension.
std::string markersCsvPath(const std::string& samplesPath);

// One row per sample: its number, its time in seconds and the three channels in their units
// (counts x gain, exact), under a header naming each channel "label [unit]".
std::string csvSamples(const ExportContent& content);

// One row per annotation in order of time: its text, its sample and its time in seconds.
std::string csvMarkers(const ExportContent& content);

}  // namespace examview
